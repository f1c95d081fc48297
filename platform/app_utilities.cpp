/*
 * Gives the app its Android-style helpers on the host: opening store links, reporting connectivity
 * and keeping one toast for display. Two registrations run during static initialisation, one
 * handing over a callback that clears the toast, the other describing the class to the Java
 * bridge. Bridged instance methods unpack their Java arguments, pass through getInstance with the
 * activity given at registration, and land in the same methods C++ callers use. The utility object
 * holds no data; the toast is shared process-wide under a mutex.
 */
#include "platform/app_utilities.h"

#include "platform/android/AndroidJavaException.h"
#include "platform/android/DeviceProfile.h"
#include "platform/android/JavaClassRegistry.h"
#include "platform/android/JavaInstance.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/ResetRegistry.h"
#include "platform/engine/Time.h"
#include "platform/engine/api/CurrentWorld.h"

namespace app_utilities {

namespace {

struct ToastState {
    std::mutex mutex;
    std::optional<Utilties::Toast> toast;
};
ToastState& Toasts() {
    static ToastState s;
    return s;
}

const bool kRegistered = engine::ResetRegistry::Add([] {
    std::lock_guard lock(Toasts().mutex);
    Toasts().toast.reset();
});

// The class as the service layer reaches it through the Java bridge.
const bool kBridged = android::JavaClassRegistry::Add(
    Utilties::kJavaClassName, [](android::JavaClass& utilities, const android::JavaValue& currentActivity) {
        using android::JavaInstance;
        using android::JavaType;
        using android::JavaTypeRef;
        using android::JavaValue;
        using Args = std::vector<JavaValue>;
        const JavaTypeRef kVoid = JavaTypeRef::Of(JavaType::Void);
        const JavaTypeRef kBoolean = JavaTypeRef::Of(JavaType::Boolean);
        const JavaTypeRef kString = JavaTypeRef::Of(JavaType::String);
        // A missing or non-string argument becomes an empty string instead of an error, so a bad
        // link ends in the warning of OpenLinkInPlayStore.
        auto text = [](const Args& a, size_t i) {
            auto* s = i < a.size() ? std::get_if<std::string>(&a[i]) : nullptr;
            return s ? *s : std::string();
        };
        auto native = [](const JavaValue& activity) -> Utilties& {
            auto* o = std::get_if<std::shared_ptr<JavaInstance>>(&activity);
            return Utilties::getInstance(o ? android::AndroidJavaObject(*o) : android::AndroidJavaObject());
        };
        utilities.AddConstructor({}, [](JavaInstance*, const Args&) { return JavaValue{}; });
        // Made once and captured below, so every bridged getInstance call hands back the same Java
        // object.
        auto theUtilities = utilities.New({});
        utilities
            .AddStaticMethod("getInstance", {JavaTypeRef::ObjectOf("android.content.Context")},
                             JavaTypeRef::ObjectOf(Utilties::kJavaClassName),
                             [theUtilities, native](JavaInstance*, const Args& a) -> JavaValue {
                                 // Called only for its check of the activity, which may throw; the
                                 // C++ reference it returns is not needed here.
                                 native(a.empty() ? JavaValue{} : a[0]);
                                 return theUtilities;
                             })
            .AddMethod("OpenLinkInPlayStore", {kString}, kVoid,
                       [currentActivity, native, text](JavaInstance*, const Args& a) -> JavaValue {
                           native(currentActivity).OpenLinkInPlayStore(text(a, 0));
                           return {};
                       })
            .AddMethod("IsConnected", {}, kBoolean,
                       [currentActivity, native](JavaInstance*, const Args&) -> JavaValue {
                           return native(currentActivity).IsConnected();
                       })
            .AddMethod("ShowToast", {kString}, kVoid,
                       [currentActivity, native, text](JavaInstance*, const Args& a) -> JavaValue {
                           native(currentActivity).ShowToast(text(a, 0));
                           return {};
                       });
    });

// Without a world there is no clock to read, so time counts as 0 and a toast shown then expires at
// 2.0.
double RealNow() {
    return engine::CurrentWorld::Exists() ? engine::Time::realtimeSinceStartupAsDouble() : 0.0;
}

}  // namespace

Utilties& Utilties::getInstance(const android::AndroidJavaObject& activity) {
    if (activity.IsNull())
        throw android::AndroidJavaException(
            "java.lang.NullPointerException: Utilties.getInstance needs the current activity");
    // Reached only with a non-null activity, so a failed first call creates nothing and a later
    // one can still succeed.
    static Utilties instance;
    return instance;
}

std::string Utilties::StoreWebLink(const std::string& url) {
    const std::string scheme = "market://";
    if (url.rfind(scheme, 0) != 0) return url;
    std::string rest = url.substr(scheme.size());
    if (rest.rfind("search", 0) == 0) return "https://play.google.com/store/" + rest;
    return "https://play.google.com/store/apps/" + rest;
}

void Utilties::OpenLinkInPlayStore(const std::string& url) {
    if (url.empty()) {
        engine::Log::Warning("Utilties.OpenLinkInPlayStore: no link given");
        return;
    }
    engine::Application::OpenURL(StoreWebLink(url));
}

bool Utilties::IsConnected() const {
    // A value fixed by the device profile, true or false, wins; the engine is asked only when the
    // profile leaves it open.
    if (auto fixed = android::DeviceProfile::Current().connected) return *fixed;
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

void Utilties::ShowToast(const std::string& text) {
    engine::Log::Info("Toast: " + text);
    std::lock_guard lock(Toasts().mutex);
    // Replaces a toast still showing; there is no queue. Shown at 10.0, it expires at 12.0.
    Toasts().toast = Toast{text, RealNow() + kToastSeconds};
}

std::optional<Utilties::Toast> Utilties::CurrentToast() {
    double now = RealNow();
    std::lock_guard lock(Toasts().mutex);
    // Expiry is applied lazily, on reading: a toast due at 12.0 is already gone at exactly 12.0.
    // The caller gets a copy, so it needs no lock to use it.
    if (Toasts().toast && Toasts().toast->expiresAt <= now) Toasts().toast.reset();
    return Toasts().toast;
}

}  // namespace app_utilities
