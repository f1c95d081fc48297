#pragma once
// The career level's screen: countdown, fuel bar, minimap frame, the pause, horn and rotation
// controls, the mission statement and the pause, failure, passenger information and completion
// panels with their buttons, and the coin notice. Controls are bound to the level controller.
namespace engine {
class AudioSource;
class Button;
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine
class GameManager;
class againTimer;

namespace content {
class HoldButton;
class TouchControls;
}  // namespace content

namespace content::career {

struct CareerHud {
    engine::Text* timerText = nullptr;
    againTimer* timer = nullptr;  // on an inactive object until StartTimer
    engine::Image* fuelbar = nullptr;
    engine::Text* status = nullptr;
    engine::Text* destination = nullptr;
    engine::Text* fare = nullptr;
    engine::RectTransform* minimap = nullptr;

    engine::SceneObject* statement = nullptr;
    engine::SceneObject* pausePanel = nullptr;
    engine::SceneObject* failPanel = nullptr;
    engine::SceneObject* infoPanel = nullptr;
    engine::SceneObject* completePanel = nullptr;
    engine::SceneObject* coinNotice = nullptr;

    engine::Button* start = nullptr;
    engine::Button* pause = nullptr;
    engine::Button* resume = nullptr;
    engine::Button* pauseRestart = nullptr;
    engine::Button* pauseHome = nullptr;
    engine::Button* failRestart = nullptr;
    engine::Button* failHome = nullptr;
    engine::Button* infoOk = nullptr;
    engine::Button* next = nullptr;
    engine::Button* completeRestart = nullptr;
    engine::Button* completeHome = nullptr;
    engine::Button* rotate = nullptr;
    HoldButton* horn = nullptr;
    HoldButton* accelerator = nullptr;
    HoldButton* brake = nullptr;
    HoldButton* left = nullptr;
    HoldButton* right = nullptr;

    TouchControls* touchControls = nullptr;

    engine::AudioSource* hornSound = nullptr;
    engine::AudioSource* coinSound = nullptr;

    // Builds the canvas and binds every control to `controller`, whose scene references to the
    // screen it also sets.
    static CareerHud Build(GameManager& controller);
};

}  // namespace content::career
