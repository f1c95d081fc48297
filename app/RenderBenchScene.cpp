/*
 * Registers a scene whose builder sets up a fixed load for the renderer: a lit ground, rows of
 * turning boxes and a canvas of moving meters. Build makes the objects, and the Spin and Meter
 * behaviours then change transforms and canvas from the engine's clock. Positions, colours and
 * speeds come from loop counters, not random numbers, so two runs get the same layout.
 */
#include "app/RenderBenchScene.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace app {

namespace {
using namespace engine;

// Turns its object slowly so that every frame has fresh transforms to upload.
class Spin : public Behaviour {
public:
    // Scaled by the frame's delta time in Update, so the turning speed does not depend on the
    // frame rate being measured.
    float degreesPerSecond = 20;
    void Update() override { transform()->Rotate({0, degreesPerSecond * Time::deltaTime(), 0}); }
};

// Fills and counts, so that the canvas changes every frame as a game HUD does.
class Meter : public Behaviour {
public:
    Ref<Image> image;
    Ref<Text> label;
    float phase = 0;
    void Update() override {
        // Maps the sine from -1..1 to 0..1, the range of a fill amount. A sine of 0 gives 0.5 and
        // the label "50%"; the cast cuts decimals off, so 0.999 shows as "99%".
        float t = 0.5f + 0.5f * std::sin(Time::time() * 2 + phase);
        if (image) image->SetFillAmount(t);
        if (label) label->text = std::to_string(static_cast<int>(t * 100)) + "%";
    }
};

// A HUD of 100 elements: 50 meters (a filled image each, radial or horizontal) with 50 labels.
void BuildCanvas() {
    Canvas* canvas = Canvas::Create("HUD");
    for (int i = 0; i < 50; ++i) {
        // Ten columns and five rows; i / 10 is meant as integer division. Meter 23 is in column 3,
        // row 2, at x = 680, y = 480.
        float x = 110 + (i % 10) * 190.0f, y = 120 + (i / 10) * 180.0f;
        RectTransform* cell = RectTransform::Create("Meter", canvas->transform());
        cell->SetAnchors({0, 0}, {0, 0});
        cell->SetAnchoredPosition({x, y});
        cell->SetSizeDelta({120, 120});
        auto* img = cell->gameObject()->AddComponent<Image>();
        img->type = Image::Type::Filled;
        img->fillMethod = i % 2 ? Image::FillMethod::Radial360 : Image::FillMethod::Horizontal;
        img->color = {0.95f, 0.6f + 0.008f * i, 0.1f, 0.85f};
        // The label is a sibling of the meter, not its child, so it repeats the anchors and takes
        // its place from the same x and y.
        RectTransform* text = RectTransform::Create("Label", canvas->transform());
        text->SetAnchors({0, 0}, {0, 0});
        text->SetAnchoredPosition({x, y - 80});
        text->SetSizeDelta({160, 40});
        auto* t = text->gameObject()->AddComponent<Text>();
        t->fontSize = 28;
        t->alignment = TextAnchor::MiddleCenter;
        t->color = Color::white();
        auto* m = cell->gameObject()->AddComponent<Meter>();
        m->image = img;
        m->label = t;
        m->phase = i * 0.3f;
    }
}

void Build(Scene&) {
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 14, -26});
    cam->transform()->LookAt(Vector3{0, 0, 6});

    SceneObject* sun = SceneObject::Create("Directional Light");
    sun->AddComponent<Light>();
    sun->transform()->SetEulerAngles({50, -30, 0});

    SceneObject* ground = SceneObject::Create("Ground");
    auto* g = ground->AddComponent<MeshRenderer>();
    g->mesh = PrimitiveMesh::Plane;
    g->size = {80, 1, 80};
    g->color = {0.35f, 0.55f, 0.3f, 1};

    // 20 x 15 boxes, each with its own colour and turning with its row.
    SceneObject* field = SceneObject::Create("Boxes");
    for (int z = 0; z < 15; ++z) {
        SceneObject* row = SceneObject::Create("Row", field->transform());
        row->transform()->SetLocalPosition({0, 0, z * 2.5f - 10});
        // Spin sits on the row, so 15 behaviours turn all 300 boxes, at 5 to 19 degrees a second.
        row->AddComponent<Spin>()->degreesPerSecond = 5.0f + z;
        for (int x = 0; x < 20; ++x) {
            SceneObject* box = SceneObject::Create("Box", row->transform());
            box->transform()->SetLocalPosition({x * 2.2f - 21, 0.6f + 0.2f * std::sin(x * 0.7f), 0});
            box->transform()->SetLocalEulerAngles({0, x * 13.0f, 0});
            auto* mr = box->AddComponent<MeshRenderer>();
            // The factors keep each channel within 0..1 over the whole grid: red ends at 0.965,
            // green at 0.81 and blue at 0.33.
            mr->color = {0.3f + 0.035f * x, 0.25f + 0.04f * z, 0.9f - 0.03f * x, 1};
            mr->size = {1.2f, 1.2f, 1.2f};
        }
    }
    BuildCanvas();
}
}  // namespace

void AddRenderBenchScene() {
    // Works on a copy and appends at the end, so the scenes already listed keep their build
    // indices, including the start-up scene at 0.
    auto list = SceneManager::buildList();
    list.push_back({"render-bench", &Build});
    SceneManager::SetBuildList(std::move(list));
}

}  // namespace app
