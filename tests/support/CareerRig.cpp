/*
 * Builds the career test scene in code, so no scene asset is needed. InstallScenes first hands
 * over the vehicle decorator and then the build list, whose "GamePlay" entry calls BuildController
 * when that scene is loaded. BuildController lays the ground, creates the screen pieces and the
 * level data, and ties them all to one GameManager. Steps then drives the loaded scene forward.
 */
#include "tests/support/CareerRig.h"

#include <memory>

#include "game/career/DummyCharacters.h"
#include "game/career/GameManager.h"
#include "game/career/MovePosition.h"
#include "game/career/againTimer.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/MeshCollider.h"
#include "platform/engine/physics/TriangleMesh.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/minimap.h"
#include "platform/vehicle.h"

using namespace engine;

namespace career_test {

// Only stores a callback; the parts are added when it is run on a template root. `fuel` is
// captured by value because the callback outlives this call. The root must already have a
// BoardingPoint and a VehicleController, since both results are used without a null check.
void FitTestVehicles(bool fuel) {
    vehicle::SetTemplateDecorator([fuel](SceneObject& root, int) {
        Transform* r = root.transform();
        r->Find("BoardingPoint")->gameObject()->AddComponent<MovePosition>();
        auto* seats = root.AddComponent<DummyCharacters>();
        for (int i = 0; i < 5; ++i) {
            SceneObject* f = SceneObject::Create("Figure" + std::to_string(i), r->Find("Body/Seats"));
            // Passenger figures start hidden, while the driver created below is left as created.
            f->SetActive(false);
            seats->Dummys.emplace_back(f);
        }
        seats->Driver = SceneObject::Create("DriverFigure", r->Find("Body/DriverSeat"));
        auto* animator = root.AddComponent<Animator>();
        animator->AddState("Spin", 0.5f, true);
        animator->Play("Spin");
        animator->SetEnabled(false);
        root.GetComponent<vehicle::VehicleController>()->useFuelConsumption = fuel;
    });
}

// A square of two triangles that share the diagonal from corner 0 to corner 2. Their vertex order
// gives both an upward normal: for 0, 1, 2 the cross product of the edges points along +y.
SceneObject* Ground(float half) {
    SceneObject* g = SceneObject::Create("Ground");
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    g->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
    return g;
}

namespace {
SceneObject* Panel(const std::string& name, Transform* parent) {
    RectTransform* r = RectTransform::Create(name, parent);
    r->gameObject()->SetActive(false);
    return r->gameObject();
}
Text* Label(const std::string& name, Transform* parent) {
    return RectTransform::Create(name, parent)->gameObject()->AddComponent<Text>();
}
}  // namespace

GameManager* BuildController(const RigOptions& o) {
    Ground();
    if (o.minimap) SceneObject::Create("Minimap")->AddComponent<minimap::Minimap>();
    SceneObject* c = SceneObject::Create("GameManager");
    c->transform()->SetPosition({0, 0.3f, -60});
    // The component is added before its references are filled in, so it is complete only when this
    // function returns.
    auto* gm = c->AddComponent<GameManager>();

    Transform* ui = Canvas::Create("HUD")->rectTransform();
    RectTransform* frame = RectTransform::Create("FuelFrame", ui);
    gm->fuelbar = RectTransform::Create("FuelBar", frame)->gameObject()->AddComponent<Image>();
    gm->status = Label("Status", ui);
    gm->destination = Label("Destination", ui);
    gm->fare = Label("Fare", ui);
    gm->statement = Panel("Statement", ui);
    gm->failpanel = Panel("FailPanel", ui);
    gm->Pausepanel = Panel("PausePanel", ui);
    gm->coinimg = Panel("CoinNotice", ui);
    // The countdown and the text it writes to share one hidden object, so a single activation
    // shows both.
    SceneObject* timer = Panel("Timer", ui);
    gm->timescript = timer->AddComponent<againTimer>();
    gm->timescript->timerText = timer->AddComponent<Text>();
    auto* horn = c->AddComponent<AudioSource>();
    horn->playOnAwake = false;
    horn->clip = AudioClip::Tone("Horn", 400, 0.5f);
    // The clip is short, so looping lets the horn sound for as long as it is left playing.
    horn->SetLoop(true);
    gm->horn = horn;

    // Index i means the same level in all six lists, so each turn must add one entry to every one.
    // The values differ by level to show which was used: level 2 starts at x = 80, turned 60
    // degrees, with a time of 80. The default ground ends at x = 150, so level 3 (x = 120) still
    // starts on it and level 4 (x = 160) would not.
    for (int i = 0; i < o.levels; ++i) {
        SceneObject* level = SceneObject::Create("Level" + std::to_string(i));
        level->SetActive(false);
        gm->Levels.emplace_back(level);
        SceneObject* start = SceneObject::Create("Start" + std::to_string(i));
        start->transform()->SetPosition({40.0f * i, 0.3f, 0});
        start->transform()->SetEulerAngles({0, 30.0f * i, 0});
        gm->Positions.emplace_back(start);
        gm->Status.push_back("status " + std::to_string(i));
        gm->Destination.push_back("destination " + std::to_string(i));
        gm->Fare.push_back("fare " + std::to_string(i));
        gm->time.push_back(60.0f + 10.0f * i);
    }
    return gm;
}

// The options are copied into the "GamePlay" builder, so each later load of that scene builds the
// same rig.
void InstallScenes(engine::testing::Harness& h, RigOptions options) {
    FitTestVehicles(options.fuel);
    h.SetBuildList({{"Start", [](Scene&) {}},
                    {"Menu", [](Scene&) {}},
                    {"GamePlay", [options](Scene&) { BuildController(options); }},
                    {"CarSelection", [](Scene&) {}},
                    {"LevelSelection", [](Scene&) {}}});
}

void Steps(engine::testing::Harness& h, int count) {
    for (int i = 0; i < count; ++i) h.Frame(0.02);
}

}  // namespace career_test
