/*
 * Walks the active object trees once a frame and sorts their mesh renderers into instanced
 * batches, noting one camera and one light on the way. Collect empties the batches, Visit carries
 * the world matrix down the hierarchy and adds an item through BatchFor for each visible renderer,
 * and Prune then ages, drops and reorders batches. Batches are found by position through an index
 * that persists between frames, so whatever moves a batch must also rebuild that index.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Light.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace render {

namespace {
// Length of one axis of a column-major matrix, which is the scale along that axis once rotation is
// mixed in.
float ColumnLength(const Mat4& m, int c) {
    return std::sqrt(m.m[c * 4] * m.m[c * 4] + m.m[c * 4 + 1] * m.m[c * 4 + 1] +
                     m.m[c * 4 + 2] * m.m[c * 4 + 2]);
}
constexpr int kCapsuleBuckets = 40;  // aspect 1 .. 5 in steps of 0.1
}  // namespace

// Capsules are quantised so that similar ones share a mesh and a batch. An aspect of 2.34 gives
// bucket 13 and id 29, which CapsuleAspectOf turns back into 2.3. Other primitive values pass
// through unchanged and must stay below kCapsuleBase to keep ids distinct.
int DrawList::MeshId(int primitive, float capsuleAspect) {
    if (primitive != static_cast<int>(engine::PrimitiveMesh::Capsule)) return primitive;
    int bucket = static_cast<int>(std::lround((std::clamp(capsuleAspect, 1.0f, 5.0f) - 1.0f) * 10.0f));
    return kCapsuleBase + std::clamp(bucket, 0, kCapsuleBuckets);
}

float DrawList::CapsuleAspectOf(int meshId) {
    return 1.0f + (meshId - kCapsuleBase) / 10.0f;
}

size_t DrawList::instanceCount() const {
    size_t n = 0;
    for (const auto& b : opaque) n += b.items.size();
    for (const auto& b : transparent) n += b.items.size();
    return n;
}

// The returned reference lasts only until the next batch is added to the same vector, so use it at
// once, as Visit does.
DrawBatch& DrawList::BatchFor(bool transparentBatch, int mesh,
                              const std::shared_ptr<engine::Texture2D>& texture) {
    BatchIndex& set = transparentBatch ? transparentIndex_ : opaqueIndex_;
    std::vector<DrawBatch>& batches = transparentBatch ? transparent : opaque;
    const Key key{mesh, texture.get()};
    if (key == set.lastKey) return batches[set.last];
    auto it = set.index.find(key);
    if (it == set.index.end()) {
        it = set.index.emplace(key, batches.size()).first;
        DrawBatch& b = batches.emplace_back();
        b.mesh = mesh;
        b.texture = texture.get();
        // Shared ownership keeps the texture alive while its raw pointer serves as a key;
        // otherwise a new texture at a reused address could land in this batch.
        b.textureOwner = texture;
        set.changed = true;
    }
    set.lastKey = key;
    set.last = it->second;
    return batches[it->second];
}

// Runs after the frame's items are in, since an empty batch counts as idle. A batch goes on its
// 121st empty frame in a row.
void DrawList::Prune(std::vector<DrawBatch>& batches, BatchIndex& set) {
    set.lastKey = {-1, nullptr};
    bool expired = false;
    for (DrawBatch& b : batches) {
        b.idleFrames = b.items.empty() ? b.idleFrames + 1 : 0;
        expired = expired || b.idleFrames > kKeepIdleFrames;
    }
    // Order and index can only go stale when a batch was added or is about to be erased, so steady
    // frames stop here.
    if (!expired && !set.changed) return;
    std::erase_if(batches, [](const DrawBatch& b) { return b.idleFrames > kKeepIdleFrames; });
    std::stable_partition(batches.begin(), batches.end(), [](const DrawBatch& b) {
        return b.mesh != static_cast<int>(engine::PrimitiveMesh::Plane);
    });
    // Erasing and partitioning shift positions, so the stored ones are all rebuilt.
    set.index.clear();
    for (size_t i = 0; i < batches.size(); ++i)
        set.index.emplace(Key{batches[i].mesh, batches[i].texture}, i);
    set.changed = false;
}

void DrawList::Collect(const engine::World& world) {
    hasCamera = false;
    hasLight = false;
    camera = CameraState{};
    light = LightState{};
    for (DrawBatch& b : opaque) b.items.clear();
    for (DrawBatch& b : transparent) b.items.clear();
    opaqueIndex_.lastKey = transparentIndex_.lastKey = {-1, nullptr};

    float cameraDepth = 0;
    for (const auto& o : world.objects()) {
        // Only roots start a walk; children are reached through Visit, which gives them their
        // parent's matrix.
        if (o->transform()->parent() || !o->activeSelf()) continue;
        if (o->scene() && o->scene()->templates) continue;
        Visit(*o->transform(), Mat4{}, cameraDepth);
    }
    Prune(opaque, opaqueIndex_);
    Prune(transparent, transparentIndex_);
}

void DrawList::Visit(const engine::Transform& t, const Mat4& parentWorld, float& cameraDepth) {
    const engine::SceneObject& o = *t.gameObject();
    Mat4 world = parentWorld * Mat4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    for (const auto& c : o.components()) {
        if (auto* mr = dynamic_cast<const engine::MeshRenderer*>(c.get())) {
            if (!mr->enabled() || mr->color.a <= 0.0f) continue;
            Mat4 model = world * Mat4::TRS(mr->center, engine::Quaternion::identity(), mr->size);
            float sx = ColumnLength(model, 0), sy = ColumnLength(model, 1), sz = ColumnLength(model, 2);
            float widest = std::max(sx, sz);
            // A zero width falls back to aspect 1 instead of dividing by zero.
            int mesh = MeshId(static_cast<int>(mr->mesh), widest > 0 ? sy / widest : 1.0f);
            bool blended = mr->color.a < 0.999f;
            DrawItem item;
            std::copy(std::begin(model.m), std::end(model.m), item.gpu.model);
            item.gpu.color[0] = mr->color.r, item.gpu.color[1] = mr->color.g;
            item.gpu.color[2] = mr->color.b, item.gpu.color[3] = mr->color.a;
            item.gpu.params[0] = mr->emissive ? 1.0f : 0.0f;
            item.gpu.params[1] = mr->textureTiling;
            // A level plane is ground, a road or a marking: it would fill the whole shadow map
            // and shade nothing, since nothing stands under it.
            bool levelPlane =
                mr->mesh == engine::PrimitiveMesh::Plane && sy > 0 && std::fabs(model.m[5]) / sy > 0.87f;
            // model.m[5] / sy is the vertical part of the plane's unit up axis, so 0.87 accepts a
            // tilt of up to about 29.5 degrees, facing up or down.
            item.gpu.params[2] = mr->castShadows && !levelPlane ? 1.0f : 0.0f;
            item.gpu.params[3] = 0;
            item.centre = {model.m[12], model.m[13], model.m[14]};
            // Half the diagonal of a unit cube, times the largest scale: a 2 x 1 x 1 box gets
            // radius 1.73, more than it needs but never too small for an unsheared box.
            item.radius = 0.8660254f * std::max({sx, sy, sz});
            BatchFor(blended, mesh, mr->texture).items.push_back(item);
        } else if (auto* cam = dynamic_cast<const engine::Camera*>(c.get())) {
            // The highest depth wins; at equal depth the camera visited later replaces the earlier
            // one.
            if (!cam->enabled() || (hasCamera && cam->depth < cameraDepth)) continue;
            hasCamera = true;
            cameraDepth = cam->depth;
            camera.position = t.position();
            camera.rotation = t.rotation();
            camera.fieldOfView = cam->fieldOfView;
            camera.nearClip = cam->nearClipPlane;
            camera.farClip = cam->farClipPlane;
            camera.background = cam->backgroundColor;
        } else if (auto* l = dynamic_cast<const engine::Light*>(c.get())) {
            if (hasLight) continue;
            hasLight = true;
            light.direction = t.forward();
            light.color = l->color;
            light.intensity = l->intensity;
            light.ambient = l->ambient;
            light.shadows = l->shadows;
        }
    }
    for (const engine::Transform* child : t.children()) {
        const engine::SceneObject* co = child->gameObject();
        // An inactive child hides its whole subtree, because the walk does not go below it.
        if (co->activeSelf()) Visit(*child, world, cameraDepth);
    }
}

}  // namespace render
