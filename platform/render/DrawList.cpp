/*
 * Flattens the scene tree into instance batches grouped by mesh and texture, plus one camera and
 * one light for the frame. Collect empties last frame's items, walks down from each active root
 * with Visit, then lets Prune drop idle batches and restore their order. Visit carries the world
 * matrix down the tree, and BatchFor finds or creates the batch for an item. The index maps hold
 * positions in the batch vectors, so a change in the order of a vector requires a rebuild of its
 * map.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/BlobShadow.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Light.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"

namespace render {

namespace {
// Matrices are column-major with four floats per column, so the length of column c is the scale
// along that axis. The fourth float is left out.
float ColumnLength(const Mat4& m, int c) {
    return std::sqrt(m.m[c * 4] * m.m[c * 4] + m.m[c * 4 + 1] * m.m[c * 4 + 1] +
                     m.m[c * 4 + 2] * m.m[c * 4 + 2]);
}
constexpr int kCapsuleBuckets = 40;  // aspect 1 .. 5 in steps of 0.1
}  // namespace

int DrawList::MeshId(int primitive, float capsuleAspect) {
    if (primitive != static_cast<int>(engine::PrimitiveMesh::Capsule)) return primitive;
    int bucket = static_cast<int>(std::lround((std::clamp(capsuleAspect, 1.0f, 5.0f) - 1.0f) * 10.0f));
    return kCapsuleBase + std::clamp(bucket, 0, kCapsuleBuckets);
}

// Inverse of MeshId, meaningful for capsule ids only: id 29 gives back 2.3, the rounded aspect.
float DrawList::CapsuleAspectOf(int meshId) {
    return 1.0f + (meshId - kCapsuleBase) / 10.0f;
}

// These two batches have a fixed mesh and are filled directly, bypassing BatchFor and Prune.
DrawList::DrawList() {
    sprites.mesh = blobs.mesh = static_cast<int>(engine::PrimitiveMesh::Sprite);
}

size_t DrawList::instanceCount() const {
    size_t n = sprites.items.size() + blobs.items.size();
    for (const auto& b : opaque) n += b.items.size();
    for (const auto& b : transparent) n += b.items.size();
    return n;
}

// Use the returned reference at once: adding another batch to the same vector may move its
// elements.
DrawBatch& DrawList::BatchFor(bool transparentBatch, int mesh,
                              const std::shared_ptr<engine::Texture2D>& texture) {
    BatchIndex& set = transparentBatch ? transparentIndex_ : opaqueIndex_;
    std::vector<DrawBatch>& batches = transparentBatch ? transparent : opaque;
    // The raw pointer can serve as a key because the batch's textureOwner keeps the texture alive,
    // so its address cannot pass to another texture while the batch exists.
    const Key key{mesh, texture.get()};
    if (key == set.lastKey) return batches[set.last];
    auto it = set.index.find(key);
    if (it == set.index.end()) {
        // The size before emplace_back is the position the new batch will take.
        it = set.index.emplace(key, batches.size()).first;
        DrawBatch& b = batches.emplace_back();
        b.mesh = mesh;
        b.texture = texture.get();
        b.textureOwner = texture;
        // The new batch sits at the end, possibly behind plane batches, so Prune has to sort even
        // if nothing has expired.
        set.changed = true;
    }
    set.lastKey = key;
    set.last = it->second;
    return batches[it->second];
}

void DrawList::Prune(std::vector<DrawBatch>& batches, BatchIndex& set) {
    set.lastKey = {-1, nullptr};
    bool expired = false;
    for (DrawBatch& b : batches) {
        // One item resets the count. A batch goes on its 121st empty frame in a row, when the
        // count first exceeds 120.
        b.idleFrames = b.items.empty() ? b.idleFrames + 1 : 0;
        expired = expired || b.idleFrames > kKeepIdleFrames;
    }
    // A steady frame stops here and skips both the sort and the map rebuild.
    if (!expired && !set.changed) return;
    std::erase_if(batches, [](const DrawBatch& b) { return b.idleFrames > kKeepIdleFrames; });
    // The stable form keeps the relative order within both groups, so batches do not swap places
    // from one rebuild to the next.
    std::stable_partition(batches.begin(), batches.end(), [](const DrawBatch& b) {
        return b.mesh != static_cast<int>(engine::PrimitiveMesh::Plane);
    });
    // Erasing and partitioning moved the batches, so the stored positions no longer hold.
    set.index.clear();
    for (size_t i = 0; i < batches.size(); ++i)
        set.index.emplace(Key{batches[i].mesh, batches[i].texture}, i);
    set.changed = false;
}

void DrawList::Collect(const std::vector<std::unique_ptr<engine::SceneObject>>& objects) {
    hasCamera = false;
    hasLight = false;
    camera = CameraState{};
    light = LightState{};
    for (DrawBatch& b : opaque) b.items.clear();
    for (DrawBatch& b : transparent) b.items.clear();
    sprites.items.clear();
    blobs.items.clear();
    // The shortcut must not outlive a frame; -1 is no mesh id, so the first lookup goes through
    // the map.
    opaqueIndex_.lastKey = transparentIndex_.lastKey = {-1, nullptr};

    float cameraDepth = 0;
    for (const auto& o : objects) {
        // Only roots start a walk. Children are reached through their parent, which supplies the
        // matrix they need, and an inactive root hides its whole subtree.
        if (o->transform()->parent() || !o->activeSelf()) continue;
        if (o->scene() && o->scene()->templates) continue;
        Visit(*o->transform(), Mat4{}, cameraDepth);
    }
    // Runs after the walk, since the idle counts depend on which batches received items this
    // frame.
    Prune(opaque, opaqueIndex_);
    Prune(transparent, transparentIndex_);
}

void DrawList::AddBlob(const engine::BlobShadow& blob, const Mat4& world) {
    // Flat on the ground below the origin, turned with the object's heading only: a body that
    // tilts or jumps keeps its patch level.
    engine::Vector3 across{world.m[0], 0, world.m[2]}, along{world.m[8], 0, world.m[10]};
    const float scaleX = across.magnitude(), scaleZ = along.magnitude();
    // An axis that points straight up or down has no length on the ground; returning here also
    // avoids dividing by zero below.
    if (scaleX < 1e-6f || scaleZ < 1e-6f || blob.opacity <= 0.0f) return;
    // Dividing by the object's own scale makes blob.size the world size: with size.x = 2, an
    // object scaled by 3 still gets a patch 2 wide.
    across = across * (blob.size.x / scaleX);
    along = along * (blob.size.y / scaleZ);
    DrawItem item;
    std::fill(std::begin(item.gpu.model), std::end(item.gpu.model), 0.0f);
    item.gpu.model[0] = across.x, item.gpu.model[2] = across.z;
    item.gpu.model[5] = 1.0f;
    item.gpu.model[8] = along.x, item.gpu.model[10] = along.z;
    // Just above the road and its markings, which sit a few centimetres over the ground.
    item.gpu.model[12] = world.m[12], item.gpu.model[13] = world.m[13] - blob.drop + 0.06f;
    item.gpu.model[14] = world.m[14], item.gpu.model[15] = 1.0f;
    item.gpu.color[0] = item.gpu.color[1] = item.gpu.color[2] = 0.0f;
    item.gpu.color[3] = std::min(blob.opacity, 1.0f);
    item.gpu.params[0] = 1.0f;
    item.gpu.params[1] = item.gpu.params[2] = item.gpu.params[3] = 0.0f;
    item.centre = {world.m[12], world.m[13], world.m[14]};
    // Half the diagonal of a square on the longer side, with the factor just above the square root
    // of 2: a 2 by 1 patch gets about 1.41.
    item.radius = 0.5f * std::max(across.magnitude(), along.magnitude()) * 1.4143f;
    blobs.items.push_back(item);
}

// Depth first: an object's components are handled before its children. cameraDepth is shared by
// the whole walk, so cameras in different subtrees compete.
void DrawList::Visit(const engine::Transform& t, const Mat4& parentWorld, float& cameraDepth) {
    const engine::SceneObject& o = *t.gameObject();
    Mat4 world = parentWorld * Mat4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    for (const auto& c : o.components()) {
        if (auto* mr = engine::ComponentCast<engine::MeshRenderer>(c.get())) {
            if (!mr->enabled() || mr->color.a <= 0.0f) continue;
            // The renderer's centre and size apply to its mesh alone; children inherit world, not
            // model.
            Mat4 model = world * Mat4::TRS(mr->center, engine::Quaternion::identity(), mr->size);
            float sx = ColumnLength(model, 0), sy = ColumnLength(model, 1), sz = ColumnLength(model, 2);
            float widest = std::max(sx, sz);
            // The aspect is height over the wider horizontal scale. A zero width falls back to 1
            // instead of dividing by zero.
            int mesh = MeshId(static_cast<int>(mr->mesh), widest > 0 ? sy / widest : 1.0f);
            bool blended = mr->color.a < 0.999f;
            DrawItem item;
            if (mr->mesh == engine::PrimitiveMesh::Sprite) {
                // Only its place, size and colour matter: the shader turns it to the camera. The
                // soft rim takes the outer part of the quad, which is drawn half as large again
                // as the puff's size so that what shows is about that size.
                const float side = sx * 1.5f;
                std::fill(std::begin(item.gpu.model), std::end(item.gpu.model), 0.0f);
                item.gpu.model[0] = item.gpu.model[5] = item.gpu.model[10] = side;
                item.gpu.model[12] = model.m[12], item.gpu.model[13] = model.m[13];
                item.gpu.model[14] = model.m[14], item.gpu.model[15] = 1.0f;
                item.gpu.color[0] = mr->color.r, item.gpu.color[1] = mr->color.g;
                item.gpu.color[2] = mr->color.b, item.gpu.color[3] = mr->color.a;
                item.gpu.params[0] = mr->emissive ? 1.0f : 0.0f;
                item.gpu.params[1] = item.gpu.params[2] = item.gpu.params[3] = 0.0f;
                item.centre = {model.m[12], model.m[13], model.m[14]};
                // Half the diagonal of the square quad: a size of 2 gives side 3 and a radius of
                // about 2.12.
                item.radius = 0.7072f * side;
                sprites.items.push_back(item);
                continue;
            }
            std::copy(std::begin(model.m), std::end(model.m), item.gpu.model);
            item.gpu.color[0] = mr->color.r, item.gpu.color[1] = mr->color.g;
            item.gpu.color[2] = mr->color.b, item.gpu.color[3] = mr->color.a;
            item.gpu.params[0] = mr->emissive ? 1.0f : 0.0f;
            item.gpu.params[1] = mr->textureTiling;
            // A level plane is ground, a road or a marking: it would fill the whole shadow map
            // and shade nothing, since nothing stands under it.
            bool levelPlane =
                mr->mesh == engine::PrimitiveMesh::Plane && sy > 0 && std::fabs(model.m[5]) / sy > 0.87f;
            // model.m[5] / sy is the cosine of the plane's tilt, so 0.87 puts the limit near 30
            // degrees: a road sloping 20 degrees gives 0.94 and casts nothing, while an upright
            // plane gives 0 and may cast.
            item.gpu.params[2] = mr->castShadows && !levelPlane ? 1.0f : 0.0f;
            item.gpu.params[3] = 0;
            item.centre = {model.m[12], model.m[13], model.m[14]};
            // Half the space diagonal of a unit cube times the largest scale, which encloses a
            // mesh that fits that cube at any rotation. Scales of 1, 2 and 1 give about 1.73.
            item.radius = 0.8660254f * std::max({sx, sy, sz});
            BatchFor(blended, mesh, mr->texture).items.push_back(item);
        } else if (auto* cam = engine::ComponentCast<engine::Camera>(c.get())) {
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
        } else if (auto* blob = engine::ComponentCast<engine::BlobShadow>(c.get())) {
            AddBlob(*blob, world);
        } else if (auto* l = engine::ComponentCast<engine::Light>(c.get())) {
            // The first light met in the walk is kept and later ones are ignored.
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
        if (co->activeSelf()) Visit(*child, world, cameraDepth);
    }
}

}  // namespace render
