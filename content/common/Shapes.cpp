/*
 * Builds scene objects in layers: a bare node, then a drawn primitive or a trigger zone on top of
 * it, with one helper adding the box colliders. Positions are local to the parent.
 */
#include "content/common/Shapes.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/BoxCollider.h"

using namespace engine;

namespace content::shapes {

SceneObject* Node(const std::string& name, Transform* parent, Vector3 at, bool active) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform()->SetLocalPosition(at);
    o->SetActive(active);
    return o;
}

SceneObject* Shape(const std::string& name, Transform* parent, PrimitiveMesh mesh, Vector3 at, Vector3 size,
                   Color color, Vector3 euler) {
    SceneObject* o = Node(name, parent, at);
    o->transform()->SetLocalEulerAngles(euler);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    // The size goes to the renderer, not the transform's scale, so children are not stretched and
    // a collider needs the size passed separately.
    r->size = size;
    r->color = color;
    return o;
}

SceneObject* SolidBox(const std::string& name, Transform* parent, Vector3 at, Vector3 size, Color color) {
    SceneObject* o = Shape(name, parent, PrimitiveMesh::Box, at, size, color);
    AddBox(o, size, false);
    return o;
}

BoxCollider* AddBox(SceneObject* object, Vector3 size, bool trigger, Vector3 center) {
    auto* box = object->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
    box->SetIsTrigger(trigger);
    return box;
}

SceneObject* Zone(const std::string& name, const std::string& tag, Transform* parent, Vector3 at,
                  Vector3 size, bool active) {
    // With `active` false the zone is still given its tag and trigger, so activating the object
    // later is enough to bring it into play.
    SceneObject* o = Node(name, parent, at, active);
    o->tag = tag;
    AddBox(o, size, true);
    return o;
}

}  // namespace content::shapes
