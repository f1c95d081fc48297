/*
 * Gathers the triangles a navigation mesh is built from, out of either physics colliders or
 * rendered meshes. Collect walks one object's subtree or a flat object list, filters what may
 * contribute, and hands each component to AddCollider or AddRenderer. Those reduce most shapes to
 * oriented boxes in world space; planes and mesh colliders add triangles directly. Both routes end
 * in AddTriangle, which fixes the winding. Collect appends without clearing, so several surfaces
 * can share one NavGeometry.
 */
#include "platform/engine/navigation/NavGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/navigation/NavMeshSurface.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/TriangleMesh.h"

namespace engine {

namespace {

// Mirrored objects have negative scale; the absolute value keeps extents positive and lets the
// sphere's max pick the largest factor, where -3 would otherwise lose to 1.
Vector3 AbsScale(const Transform& t) {
    Vector3 s = t.lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// An oriented box from a local centre and size on a transform.
void AddLocalBox(NavGeometry& g, const Transform& t, Vector3 centre, Vector3 size) {
    Vector3 s = Vector3::Scale(size, AbsScale(t)) * 0.5f;
    Quaternion q = t.rotation();
    g.AddBox(t.TransformPoint(centre), q * Vector3{s.x, 0, 0}, q * Vector3{0, s.y, 0},
             q * Vector3{0, 0, s.z});
}

void AddCollider(NavGeometry& g, const Collider& c) {
    const Transform& t = *c.transform();
    ColliderShape shape = c.shape();
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            AddLocalBox(g, t, c.center(), shape.size);
            break;
        case ColliderShape::Kind::Sphere: {
            Vector3 s = AbsScale(t);
            // The largest axis scale sets the ball's size, and a cube stands in for it. Radius 0.5
            // at scale (2, 1, 1) gives d = 2 and ls = (1, 2, 2), which AddLocalBox scales back to
            // 2 on each side.
            float d = 2 * shape.radius * std::max({s.x, s.y, s.z});
            Vector3 ls{d / s.x, d / s.y, d / s.z};  // undo the scale AddLocalBox applies
            AddLocalBox(g, t, c.center(), ls);
            break;
        }
        case ColliderShape::Kind::Capsule: {
            Vector3 size{2 * shape.radius, 2 * shape.radius, 2 * shape.radius};
            // A capsule becomes its bounding box, never shorter than its diameter: radius 0.5,
            // height 2, direction 1 gives 1 x 2 x 1 before scaling.
            float length = std::max(shape.height, 2 * shape.radius);
            if (shape.direction == 0) size.x = length;
            if (shape.direction == 1) size.y = length;
            if (shape.direction == 2) size.z = length;
            AddLocalBox(g, t, c.center(), size);
            break;
        }
        case ColliderShape::Kind::Mesh: {
            if (!shape.mesh) break;
            const TriangleMesh& m = *shape.mesh;
            const int n = static_cast<int>(m.vertices.size());
            for (int i = 0; i + 2 < static_cast<int>(m.triangles.size()); i += 3) {
                int a = m.triangles[i], b = m.triangles[i + 1], d = m.triangles[i + 2];
                if (a < 0 || b < 0 || d < 0 || a >= n || b >= n || d >= n) continue;
                // With up as the outward side, triangles that face down are flipped, so the
                // winding stored in the mesh does not matter.
                g.AddTriangle(t.TransformPoint(m.vertices[a]), t.TransformPoint(m.vertices[b]),
                              t.TransformPoint(m.vertices[d]), Vector3::up());
            }
            break;
        }
    }
}

void AddRenderer(NavGeometry& g, const MeshRenderer& r) {
    const Transform& t = *r.transform();
    Vector3 size = r.size;
    // A plane is a flat sheet, so size.y is ignored and one upward quad replaces the six faces of
    // a box.
    if (r.mesh == PrimitiveMesh::Plane) {
        Vector3 s = AbsScale(t);
        Quaternion q = t.rotation();
        Vector3 c = t.TransformPoint(r.center);
        Vector3 u = q * Vector3{size.x * s.x * 0.5f, 0, 0};
        Vector3 v = q * Vector3{0, 0, size.z * s.z * 0.5f};
        g.AddTriangle(c - u - v, c + u - v, c + u + v, Vector3::up());
        g.AddTriangle(c - u - v, c + u + v, c - u + v, Vector3::up());
        return;
    }
    AddLocalBox(g, t, r.center, size);
}

void CollectObject(NavGeometry& g, const SceneObject& o, NavMeshSurface::Geometry what) {
    if (what == NavMeshSurface::Geometry::PhysicsColliders) {
        // Colliders attached to a rigidbody are left out because a baked mesh cannot follow a
        // moving body.
        for (Collider* c : o.GetComponents<Collider>())
            if (c->enabled() && !c->isTrigger() && !c->attachedRigidbody()) AddCollider(g, *c);
    } else {
        for (MeshRenderer* r : o.GetComponents<MeshRenderer>())
            if (r->enabled()) AddRenderer(g, *r);
    }
}

void CollectTree(NavGeometry& g, const SceneObject& o, NavMeshSurface::Geometry what, bool includeInactive) {
    // Returning here drops the whole subtree. includeInactive lets inactive objects through, but
    // not those about to be destroyed.
    if (o.isDestroyPending() || (!includeInactive && !o.activeInHierarchy())) return;
    CollectObject(g, o, what);
    for (Transform* c : o.transform()->children()) CollectTree(g, *c->gameObject(), what, includeInactive);
}

}  // namespace

// With a at the origin, b = (1, 0, 0) and c = (0, 0, 1) the normal is (0, -1, 0), so b and c are
// swapped when outward is up.
void NavGeometry::AddTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward) {
    // Recast takes (b - a) x (c - a) as the face normal.
    if (Vector3::Dot(Vector3::Cross(b - a, c - a), outward) < 0) std::swap(b, c);
    const int base = vertexCount();
    for (Vector3 p : {a, b, c}) vertices.insert(vertices.end(), {p.x, p.y, p.z});
    triangles.insert(triangles.end(), {base, base + 1, base + 2});
}

void NavGeometry::AddBox(Vector3 c, Vector3 hx, Vector3 hy, Vector3 hz) {
    auto quad = [&](Vector3 centre, Vector3 u, Vector3 v, Vector3 n) {
        AddTriangle(centre - u - v, centre + u - v, centre + u + v, n);
        AddTriangle(centre - u - v, centre + u + v, centre - u + v, n);
    };
    quad(c + hy, hx, hz, hy);
    quad(c - hy, hx, hz, -hy);
    quad(c + hx, hy, hz, hx);
    quad(c - hx, hy, hz, -hx);
    quad(c + hz, hx, hy, hz);
    quad(c - hz, hx, hy, -hz);
}

void NavGeometry::Collect(const NavMeshSurface& surface,
                          const std::vector<std::unique_ptr<SceneObject>>& objects) {
    if (surface.collectObjects == NavMeshSurface::CollectObjects::Children) {
        if (surface.gameObject())
            CollectTree(*this, *surface.gameObject(), surface.useGeometry, surface.includeInactive);
        return;
    }
    // No descent into children here: each entry adds just its own components, and null, dying and
    // template-scene objects add none.
    for (auto& o : objects) {
        if (!o || o->isDestroyPending() || (o->scene() && o->scene()->templates)) continue;
        if (!surface.includeInactive && !o->activeInHierarchy()) continue;
        CollectObject(*this, *o, surface.useGeometry);
    }
}

}  // namespace engine
