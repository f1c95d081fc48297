/*
 * Builds one JSON snapshot of the running game from live engine state, asking the engine afresh on
 * each call and keeping nothing between calls. Scene, clock, ad and vehicle come first, then the
 * controls and texts with their rectangles. The engine counts y upwards from the bottom, so each
 * rectangle is flipped against the screen height before it goes out.
 */
#include "app/web/PageProbe.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/autopilot/AdEventLog.h"
#include "platform/engine/Application.h"
#include "platform/engine/ObjectApi.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/api/CurrentWorld.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Screen.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIAutomation.h"
#include "platform/engine/ui/UIDrawItem.h"
#include "platform/engine/ui/UISystem.h"
#include "platform/primary_ads/Sandbox.h"
#include "platform/render/AdOverlayLayer.h"
#include "platform/vehicle/VehicleController.h"

namespace app {

namespace {

// A rectangle of the screen, top-left origin (the engine's screen points start bottom-left).
nlohmann::json RectOf(const engine::RectTransform& rt, const std::string& name) {
    auto c = rt.GetWorldCorners();
    // Corners 0 and 2 are opposite each other; min and max keep the width and height from going
    // negative if the element is mirrored.
    float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
    float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
    float h = static_cast<float>(engine::Screen::height());
    // The top edge becomes y: on a screen 1080 high, an element from 100 to 300 is given as y 780,
    // h 200.
    return {{"name", name}, {"x", x0}, {"y", h - y1}, {"w", x1 - x0}, {"h", y1 - y0}};
}

}  // namespace

std::string PageProbe::Json() {
    using engine::Application;
    nlohmann::json out;
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    out["scene"] = scene ? scene->name : "";
    out["time"] = engine::Time::timeAsDouble();
    out["paused"] = Application::isPaused();
    out["screen"] = {{"w", engine::Screen::width()}, {"h", engine::Screen::height()}};

    primary_ads::Sandbox* sandbox = primary_ads::Sandbox::Find();
    auto overlay = sandbox ? sandbox->FullScreenOverlay() : std::nullopt;
    // The "ad" key is present either way, empty when no overlay is up; "adClose" appears only
    // while the ad can be closed.
    out["ad"] = overlay ? AdEventLog::FormatOf(overlay->kind) : "";
    if (overlay && overlay->closable) {
        const int w = engine::Screen::width(), h = engine::Screen::height();
        engine::Rect r = render::AdOverlayLayer::CloseButtonRect(w, h);
        // Same flip from a bottom edge and a height: with h 800, a button at y 740 and 40 high
        // lands at 20.
        out["adClose"] = {{"x", r.x}, {"y", h - r.y - r.height}, {"w", r.width}, {"h", r.height}};
    }

    if (auto* vehicle = engine::FindObjectOfType<vehicle::VehicleController>()) {
        engine::Vector3 f = vehicle->transform()->forward();
        // Heading is in degrees from -180 to 180: facing +z gives 0, facing +x gives 90.
        out["vehicle"] = {{"speed", vehicle->speed()},
                          {"steer", vehicle->steerAngle()},
                          {"heading", std::atan2(f.x, f.z) * 180.0 / M_PI}};
    } else {
        // An explicit null keeps the key in place for scenes without a vehicle.
        out["vehicle"] = nullptr;
    }

    // Only what a tap reaches counts as a control on screen: one under a panel is covered,
    // not in the way.
    nlohmann::json controls = nlohmann::json::array();
    for (engine::Selectable* s : engine::FindObjectsOfType<engine::Selectable>()) {
        auto* rt = dynamic_cast<const engine::RectTransform*>(s->transform());
        if (!rt || !engine::UIAutomation::IsReachable(*s)) continue;
        nlohmann::json rect = RectOf(*rt, s->gameObject()->name);
        rect["pressed"] = s->isPressed();
        controls.push_back(std::move(rect));
    }
    // Starting from array() makes an empty list come out as [] rather than null; texts does the
    // same.
    out["controls"] = std::move(controls);
    // Texts as drawn this frame: a faded or hidden one is not on screen.
    nlohmann::json texts = nlohmann::json::array();
    if (auto* ui = engine::CurrentWorld::FindSystem<engine::UISystem>()) {
        const float h = static_cast<float>(engine::Screen::height());
        for (const engine::UIDrawItem& item : ui->BuildDrawList()) {
            auto* text = engine::ComponentCast<engine::Text>(item.graphic);
            // The text's own alpha and the inherited tint multiply, so either one at 0 leaves the
            // text out.
            if (!text || text->text.empty() || text->color.a * item.tint.a <= 0) continue;
            // Takes the bounds of all the item's corners, so a rotated text gets the upright box
            // around it.
            float x0 = item.corners[0].x, x1 = x0, y0 = item.corners[0].y, y1 = y0;
            for (const engine::Vector3& c : item.corners) {
                x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
                y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
            }
            // Here the name is the displayed string itself, while a control goes by its object's
            // name.
            texts.push_back({{"name", text->text}, {"x", x0}, {"y", h - y1}, {"w", x1 - x0}, {"h", y1 - y0}});
        }
    }
    out["texts"] = std::move(texts);
    // dump() throws on a string that is not valid UTF-8, so object names and displayed texts must
    // be UTF-8.
    return out.dump();
}

}  // namespace app
