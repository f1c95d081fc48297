#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/render/Mat4.h"

namespace engine {
class BlobShadow;
class Texture2D;
class Transform;
class SceneObject;
}  // namespace engine

namespace render {

// Per-instance data as the mesh shaders read it.
struct MeshInstance {
    float model[16];
    float color[4];
    float params[4];  // emissive (0/1), texture tiling, unused, unused
};

struct DrawItem {
    MeshInstance gpu;
    engine::Vector3 centre;  // bounding sphere, world space
    float radius = 0;
};

// Instances that share a mesh and a texture, drawn with one instanced call.
struct DrawBatch {
    int mesh = 0;  // MeshId()
    const engine::Texture2D* texture = nullptr;
    std::shared_ptr<engine::Texture2D> textureOwner;
    std::vector<DrawItem> items;
    int idleFrames = 0;  // frames in a row without items
};

struct CameraState {
    engine::Vector3 position;
    engine::Quaternion rotation;
    float fieldOfView = 60, nearClip = 0.3f, farClip = 2000;
    engine::Color background = engine::Color::black();
};

struct LightState {
    engine::Vector3 direction{0.3f, -0.8f, 0.5f};  // the way the light travels
    engine::Color color = engine::Color::white();
    float intensity = 1.0f;
    float ambient = 0.35f;
    bool shadows = true;
};

// What the 3D pass draws in one frame, read from the world's active mesh renderers, the
// drawing camera and the first active light. View-independent: each view culls it itself.
// The batches outlive the frame: a steady frame refills the same item buffers and allocates
// nothing. A batch that has drawn nothing for a while is dropped, releasing its texture; one
// that is empty now and then (particles, a blinking marker) keeps its buffer. Plane batches
// come after all others, so that the ground is drawn behind what stands on it.
class DrawList {
public:
    DrawList();

    void Collect(const std::vector<std::unique_ptr<engine::SceneObject>>& objects);

    bool hasCamera = false;
    CameraState camera;
    bool hasLight = false;
    LightState light;
    std::vector<DrawBatch> opaque;
    std::vector<DrawBatch> transparent;  // alpha below 1: sorted and blended per view
    // Camera-facing soft sprites (particles), and the soft patches that blob shadows lay on the
    // ground; both are quads whose shape the sprite shader draws.
    DrawBatch sprites;
    DrawBatch blobs;
    size_t instanceCount() const;

    // Mesh ids: the primitive kind, and for capsules a bucket of height / diameter.
    static int MeshId(int primitive, float capsuleAspect);
    static constexpr int kCapsuleBase = 16;
    static float CapsuleAspectOf(int meshId);

private:
    void Visit(const engine::Transform& t, const Mat4& parentWorld, float& cameraDepth);
    void AddBlob(const engine::BlobShadow& blob, const Mat4& world);
    DrawBatch& BatchFor(bool transparent, int mesh, const std::shared_ptr<engine::Texture2D>& texture);

    using Key = std::pair<int, const engine::Texture2D*>;
    struct BatchIndex {
        std::map<Key, size_t> index;
        Key lastKey{-1, nullptr};  // consecutive items mostly share a batch
        size_t last = 0;
        bool changed = false;
    };
    static void Prune(std::vector<DrawBatch>& batches, BatchIndex& index);
    static constexpr int kKeepIdleFrames = 120;

    BatchIndex opaqueIndex_, transparentIndex_;
};

}  // namespace render
