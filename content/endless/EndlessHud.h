#pragma once
#include <vector>

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace engine
class myGameController;
namespace content {
class TouchControls;
}
class myPlayerMoves;
class RunSummary;

namespace content::endless {

// The endless run's screen: fuel and boost bars, the distance so far, cash, the steering, jump, boost and
// pause controls, the pause and fail panels, the free-resume heart and notices, the crash overlay and the
// rewards for helicopter drops. Controls are bound to the runner and the controller.
struct EndlessHud {
    engine::Image* fuel = nullptr;
    engine::Image* boost = nullptr;
    engine::Text* cash = nullptr;
    engine::Text* distance = nullptr;  // metres driven this run
    engine::Button* left = nullptr;
    engine::Button* right = nullptr;
    engine::Button* jump = nullptr;
    engine::Button* boostButton = nullptr;
    engine::Button* pause = nullptr;
    engine::Button* resume = nullptr;
    engine::Button* pauseHome = nullptr;
    engine::Button* retry = nullptr;
    engine::Button* failHome = nullptr;
    engine::SceneObject* pausePanel = nullptr;
    engine::SceneObject* failPanel = nullptr;
    engine::SceneObject* heart = nullptr;
    engine::SceneObject* text1 = nullptr;
    engine::SceneObject* text2 = nullptr;
    engine::SceneObject* crashImage = nullptr;
    std::vector<engine::SceneObject*> bravo;
    content::TouchControls* touchControls = nullptr;
    RunSummary* summary = nullptr;

    static EndlessHud Build(myPlayerMoves& runner, myGameController& controller);
};

}  // namespace content::endless
