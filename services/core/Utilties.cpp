/*
 * Passes link, toast and connectivity requests to a Java object through the Android bridge. The
 * Java-backed calls go through utilities(), which looks the object up once per world and keeps the
 * outcome. Standard exceptions from the bridge end here as log lines, so callers carry on without
 * handling them.
 */
#include "services/core/Utilties.h"

#include <exception>
#include <optional>

#include "platform/android.h"
#include "platform/app_utilities.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/System.h"
#include "platform/engine/api/CurrentWorld.h"
#include "services/core/UtilitiesObject.h"

namespace {

// The cache belongs to the current world, so a new world starts without an object and looks it up
// again.
std::optional<android::AndroidJavaObject>& Cached() {
    return engine::CurrentWorld::System<UtilitiesObject>().object;
}

void LogFailure(const char* what, const std::exception& e) {
    engine::Log::Error(std::string("Utilties.") + what + " failed: " + e.what());
}

}  // namespace

const android::AndroidJavaObject& Utilties::utilities() {
    std::optional<android::AndroidJavaObject>& cached = Cached();
    if (!cached) {
        try {
            android::AndroidJavaClass player(android::kEnginePlayerClass);
            auto activity = player.GetStatic<android::AndroidJavaObject>("currentActivity");
            android::AndroidJavaClass cls(app_utilities::Utilties::kJavaClassName);
            cached = cls.CallStatic<android::AndroidJavaObject>("getInstance", activity);
        } catch (const std::exception& e) {
            LogFailure("getInstance", e);
            // The empty object is cached as well: a failed lookup is not repeated on every call,
            // and the dereference below has a value to return.
            cached = android::AndroidJavaObject();
        }
    }
    return *cached;
}

void Utilties::OpenLinkInPlayStore(const std::string& url) {
    try {
        utilities().Call("OpenLinkInPlayStore", url);
    } catch (const std::exception& e) {
        LogFailure("OpenLinkInPlayStore", e);
    }
}

bool Utilties::IsConnected() {
    try {
        return utilities().Call<bool>("IsConnected");
    } catch (const std::exception& e) {
        LogFailure("IsConnected", e);
        // A bridge failure reads as offline to the caller; only the log tells the two apart.
        return false;
    }
}

bool Utilties::IsNetworkAvailable() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

void Utilties::ShowToast(const std::string& text) {
    try {
        utilities().Call("ShowToast", text);
    } catch (const std::exception& e) {
        LogFailure("ShowToast", e);
    }
}
