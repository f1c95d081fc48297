#pragma once
// The career mode's parts of every vehicle template: the boarding marker, door zones that
// meet under the seat, the five seated passenger figures and the driver figure with the seat
// component, the animator of the rotation (flip upright) animation, and fuel consumption.
namespace engine {
class SceneObject;
}

namespace content::career {

// The vehicle package's template decorator (vehicle::SetTemplateDecorator).
void FitRickshaw(engine::SceneObject& root, int templateIndex);
// Sets FitRickshaw as the package's decorator for templates built from now on, and fits the
// templates this world has built already (a showroom may have spawned them first).
void InstallRickshawFittings();

// The animator state that PlayRotation runs: it turns the vehicle back onto its wheels.
inline constexpr const char* kUprightState = "Upright";
inline constexpr const char* kWheelDustName = "WheelDust";  // the dust emitter on every rickshaw
// Fuel burns at this share of the catalogue's rate, so that a full tank outlasts the longest
// level's time limit even at full throttle.
inline constexpr float kCareerFuelRate = 0.25f;

}  // namespace content::career
