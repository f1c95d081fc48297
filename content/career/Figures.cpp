/*
 * Assembles people from primitive shapes and supplies the animation that moves the standing ones.
 * Figure nests its parts under a child node called Figure, with a hip node for each leg; the
 * samplers registered by AddPassengerStates look these nodes up by name and set their local
 * angles. SeatedFigure has no such nodes, as its pose is fixed.
 */
#include "content/career/Figures.h"

#include <cmath>
#include <optional>

#include "content/common/Shapes.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/animation/Animator.h"

using namespace engine;
using namespace content::shapes;

namespace content::career {

namespace {
const Color kSkin{0.78f, 0.58f, 0.42f};
const Color kTrousers{0.2f, 0.22f, 0.3f};

// The legs swing in opposition, one full cycle per unit of phase: at amplitude 28, phase 0.25 puts
// the left leg at 28 degrees and the right at -28. A missing node is skipped.
void SwingLegs(Animator& a, float amplitude, float phase) {
    Transform* body = a.transform()->Find("Figure");
    if (!body) return;
    const float angle = amplitude * std::sin(phase * 2.0f * Mathf::PI);
    if (Transform* l = body->Find("LegL")) l->SetLocalEulerAngles({angle, 0, 0});
    if (Transform* r = body->Find("LegR")) r->SetLocalEulerAngles({-angle, 0, 0});
}

// Sets an absolute angle on the inner node, so the root keeps its own heading: -90 degrees at t =
// 0.5 gives -45, and t beyond 1 holds the final turn.
void Turn(Animator& a, float degrees, float t) {
    if (Transform* body = a.transform()->Find("Figure"))
        body->SetLocalEulerAngles({0, degrees * Mathf::Clamp01(t), 0});
    // Zero amplitude straightens legs that the walk may have left in mid-swing.
    SwingLegs(a, 0, 0);
}
}  // namespace

SceneObject* Figure(const std::string& name, Transform* parent, Color shirt, float height) {
    SceneObject* root = Node(name, parent);
    SceneObject* figure = Node("Figure", root->transform());
    // The proportions below are for a 1.7 m figure, and k scales them all to the wanted height.
    const float k = height / 1.7f;
    // Legs hang from the hips so that turning them swings the feet.
    for (const char* leg : {"LegL", "LegR"}) {
        // The fourth character of the node name picks the side, so renaming the legs affects this
        // as well as SwingLegs.
        const float x = leg[3] == 'L' ? -0.12f * k : 0.12f * k;
        SceneObject* hip = Node(leg, figure->transform(), {x, 0.85f * k, 0});
        Shape("Leg", hip->transform(), PrimitiveMesh::Box, {0, -0.42f * k, 0},
              {0.16f * k, 0.85f * k, 0.18f * k}, kTrousers);
    }
    Shape("Body", figure->transform(), PrimitiveMesh::Capsule, {0, 1.15f * k, 0},
          {0.5f * k, 0.65f * k, 0.32f * k}, shirt);
    Shape("Head", figure->transform(), PrimitiveMesh::Sphere, {0, 1.58f * k, 0}, Vector3::one() * (0.26f * k),
          kSkin);
    return root;
}

namespace {
// A box from `from` to `to` (local points), `thickness` across.
void Limb(const char* name, Transform* parent, Vector3 from, Vector3 to, float thickness, Color color) {
    // The node sits at the midpoint with its z axis along the limb, so the box's z size is the
    // full length. The two points must differ, or there is no direction to look along.
    SceneObject* o = Node(name, parent, (from + to) * 0.5f);
    o->transform()->SetLocalRotation(Quaternion::LookRotation((to - from).normalized()));
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = PrimitiveMesh::Box;
    r->size = {thickness, thickness, Vector3::Distance(from, to)};
    r->color = color;
}
}  // namespace

SceneObject* SeatedFigure(const std::string& name, Transform* parent, Color shirt,
                          std::optional<Vector3> hands) {
    SceneObject* root = Node(name, parent);
    Transform* t = root->transform();
    Shape("Thighs", t, PrimitiveMesh::Box, {0, 0.07f, 0.17f}, {0.34f, 0.14f, 0.4f}, kTrousers);
    Shape("Shins", t, PrimitiveMesh::Box, {0, -0.2f, 0.34f}, {0.3f, 0.42f, 0.13f}, kTrousers);
    Shape("Body", t, PrimitiveMesh::Capsule, {0, 0.33f, 0}, {0.4f, 0.5f, 0.26f}, shirt);
    Shape("Head", t, PrimitiveMesh::Sphere, {0, 0.68f, 0.02f}, Vector3::one() * 0.21f, kSkin);
    // Arms from the shoulders to the hands: on the handlebar's grips, else on the knees.
    const Vector3 grip = hands.value_or(Vector3{0.15f, 0.17f, 0.32f});
    for (float side : {-1.0f, 1.0f}) {
        const Vector3 shoulder{side * 0.19f, 0.5f, 0.02f};
        // The sign comes from side alone, so a grip given at x = 0.15 or -0.15 yields the same
        // pair of hands.
        const Vector3 hand{side * std::fabs(grip.x), grip.y, grip.z};
        Limb(side < 0 ? "ArmL" : "ArmR", t, shoulder, hand, 0.08f, shirt);
        Shape(side < 0 ? "HandL" : "HandR", t, PrimitiveMesh::Box, hand, Vector3::one() * 0.08f, kSkin);
    }
    return root;
}

void AddPassengerStates(Animator& animator) {
    animator.AddState("Walk", 0.7f, true).sample = [](Animator& a, float t) { SwingLegs(a, 28.0f, t); };
    animator.AddState("EnterRickshawL", 0.5f).sample = [](Animator& a, float t) { Turn(a, -90.0f, t); };
    animator.AddState("EnterRickshawR", 0.5f).sample = [](Animator& a, float t) { Turn(a, 90.0f, t); };
}

}  // namespace content::career
