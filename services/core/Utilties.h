#pragma once
#include <string>

#include "platform/android/AndroidJavaObject.h"

// The bridge to the app's own Android utility class com.tarnwick.utilities.Utilties. The utility
// object is obtained once, on first use, from the current activity. A failing Java call is logged
// and answered as "nothing happened" (false for IsConnected).
class Utilties {
public:
    Utilties() = default;

    static void OpenLinkInPlayStore(const std::string& url);
    static bool IsConnected();
    // True unless the engine reports the internet as not reachable; no Java call.
    static bool IsNetworkAvailable();
    static void ShowToast(const std::string& text);

    // The utility object (the null reference when it could not be obtained).
    static const android::AndroidJavaObject& utilities();
};
