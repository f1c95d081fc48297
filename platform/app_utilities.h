#pragma once
#include <mutex>
#include <optional>
#include <string>

#include "platform/android/AndroidJavaObject.h"

namespace app_utilities {

// The app's own Android utility class (Java: com.tarnwick.utilities.Utilties), backed by the
// host: links open through the engine's OpenURL, connectivity is the engine's internet
// reachability (or the device profile's "connected"), a toast is logged and kept for the
// window layer to draw. Reached from the service layer through the Java bridge:
//   AndroidJavaClass(Utilties::kJavaClassName).CallStatic<AndroidJavaObject>("getInstance", activity)
class Utilties {
public:
    static constexpr const char* kJavaClassName = "com.tarnwick.utilities.Utilties";
    static constexpr double kToastSeconds = 2.0;  // a short toast

    struct Toast {
        std::string text;
        double expiresAt = 0;  // real time since start-up
    };

    // The single utility object. `activity` is the current activity; a null reference raises
    // android::AndroidJavaException as the Java class would.
    static Utilties& getInstance(const android::AndroidJavaObject& activity);

    // A store link or web link. The desktop has no store app: market:// links open the
    // store's web page instead.
    void OpenLinkInPlayStore(const std::string& url);
    bool IsConnected() const;
    void ShowToast(const std::string& text);

    // The toast on screen at this moment, if any (real time).
    static std::optional<Toast> CurrentToast();
    // market://details?id=x -> https://play.google.com/store/apps/details?id=x; other links
    // unchanged.
    static std::string StoreWebLink(const std::string& url);

private:
    Utilties() = default;
};

}  // namespace app_utilities
