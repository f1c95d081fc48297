// libFuzzer target: the promotion descriptor as downloaded. Any bytes give a descriptor with at
// most kMaxApps apps, or none; the remote data node is always an object.
// Build and run with fuzz/fuzz.sh (clang, libFuzzer, ASan and UBSan): fuzz/fuzz.sh build; fuzz/fuzz.sh run
// NAME.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/engine/WorldScope.h"
#include "services/ServiceSystems.h"
#include "services/promo/CrossPromoController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The fuzzing process's one world; it is never torn down.
    static engine::WorldScope* const world = [] {
        auto* scope =
            new engine::WorldScope(std::make_unique<engine::VirtualClock>(), {}, &Tarnwick::InstallSystems);
        engine::Application::SetPersistentDataPath("/tmp");
        engine::Log::SetEcho(false);
        return scope;
    }();
    (void)world;
    static CrossPromoController* controller =
        engine::SceneObject::Create("Fuzz")->AddComponent<CrossPromoController>();
    auto desc = controller->parseResponse(std::string(reinterpret_cast<const char*>(data), size), false);
    if (desc && (desc->AppsCount > CrossPromoController::kMaxApps ||
                 desc->Items.size() > static_cast<size_t>(desc->AppsCount)))
        std::abort();
    if (!controller->GetRemoteData().IsObject()) std::abort();
    return 0;
}
