#pragma once
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/app_services.h"
#include "platform/engine.h"
#include "services/core/BuildSettings.h"
#include "services/promo/CrossPromoController.h"
#include "services/promo/SelfCrossPromoUtils.h"
#include "services/remote/RemoteConfigManager.h"
#include "tests/support/Harness.h"
#include "tests/support/LoopbackHttpServer.h"

namespace promo_test {

constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=";

struct App {
    std::string title, icon, id, utm;
    bool showPlayImg = true;
};

// A descriptor's text; `remote` is the "RemoteAndroid" object (none when empty).
inline std::string Descriptor(int version, const std::vector<App>& apps, const std::string& remote = "") {
    nlohmann::json list = nlohmann::json::array();
    for (const App& a : apps)
        list.push_back({{"title", a.title},
                        {"icon", a.icon},
                        {"Id", a.id},
                        {"utm", a.utm},
                        {"showPlayImg", a.showPlayImg}});
    nlohmann::json d = {{"Version", version}, {"AppsAndroid", list}};
    if (!remote.empty()) d["RemoteAndroid"] = nlohmann::json::parse(remote);
    return d.dump();
}

// PNG file bytes of a w x h image filled with `color`.
inline std::string Png(int w, int h, engine::Color color) {
    engine::Texture2D tex(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) tex.SetPixel(x, y, color);
    std::vector<uint8_t> png = tex.EncodeToPNG();
    return std::string(png.begin(), png.end());
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Build settings of this test: the store page, the makers' host and the built-in apps (none: no
// built-in descriptor).
inline void UseBuildSettings(engine::testing::Harness& h, const std::string& host,
                             const std::vector<Tarnwick::BuildSettings::PromoApp>& apps) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& a : apps) list.push_back({{"title", a.title}, {"Id", a.id}, {"iconPath", a.iconPath}});
    nlohmann::json s = {{"crossPromo",
                         {{"storeAppDetails", kStorePage},
                          {"makersHost", host},
                          {"utmSource", "rickshaw"},
                          {"utmMedium", "tile"},
                          {"utmCampaign", "test"},
                          {"builtInApps", list}}}};
    const std::string path = h.dataDir() + "/build-settings.json";
    WriteFile(path, s.dump());
    Tarnwick::BuildSettings::SetPath(path);
}

// Frames of `step` virtual seconds until `done` holds (each waits for the network and the
// services' worker threads). False when `limit` virtual seconds passed first.
inline bool PumpUntil(engine::testing::Harness& h, const std::function<bool()>& done, double limit = 60,
                      double step = 0.02) {
    for (double t = 0; t < limit; t += step) {
        if (done()) return true;
        h.Frame(step);
    }
    return done();
}

// Serves `values` (key -> text) as the remote configuration and waits for its first report.
inline Tarnwick::RemoteData::RemoteConfigManager* LoadRemote(engine::testing::Harness& h,
                                                             const nlohmann::json& values) {
    const std::string path = h.dataDir() + "/remote-config.json";
    WriteFile(path, values.dump());
    app_services::App::SetDependencyCheckDelay(std::chrono::seconds(0));
    app_services::RemoteConfig::SetConfigUrl("file://" + path);
    auto* m = Tarnwick::RemoteData::RemoteConfigManager::Instance();
    PumpUntil(h, [m] { return m->IsLoaded(); });
    return m;
}

// The controller as a scene would hold it: logging on, start-up at Awake.
inline CrossPromoController* StartController(bool logOn = true) {
    engine::SceneObject* o = engine::SceneObject::Create("CrossPromoController");
    o->SetActive(false);
    auto* c = o->AddComponent<CrossPromoController>();
    c->logOn = logOn;
    o->SetActive(true);
    return c;
}

inline std::string ImagePath(int i) {
    return SelfCrossPromoUtils::GetImagePath(i);
}

}  // namespace promo_test
