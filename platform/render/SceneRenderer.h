#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/Gl.h"
#include "platform/render/Mat4.h"
#include "platform/render/ShaderProgram.h"

namespace render {

class TextureCache;

// Draws a DrawList: instanced, one call per mesh and texture, lit per pixel (or per vertex)
// by one directional light with a shadow map and a sky and ground ambient, under a sky
// gradient, with linear fog towards the background colour.
class SceneRenderer {
public:
    struct View {
        Mat4 view, projection;
        engine::Vector3 eye;
        float farClip = 2000;
        bool fog = true;
        bool shadows = true;
        // False keeps last frame's shadow map (and the light's view it was drawn from): the
        // casters that moved since lag a frame, at half the shadow work.
        bool refreshShadows = true;
        bool perPixel = true;      // lighting per pixel, else per vertex
        bool sky = false;          // a gradient from the background colour at the horizon upwards
        bool blobShadows = false;  // the list's blobs under bodies (where no shadow map falls)
        std::optional<engine::Color> clearColor;  // else the camera's background
    };
    // Resolves a texture of a batch to a GL texture (white when it has none).
    using TextureResolver = std::function<GLuint(const DrawBatch&)>;

    explicit SceneRenderer(TextureResolver textures);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // The camera's view, its far clip brought in to `drawDistance` when that is nearer.
    static View CameraView(const CameraState& camera, float aspect, float drawDistance = 1e30f);

    // The shadow map's side in texels and the half side of the square around the eye that it
    // covers, in metres; a new size reallocates the map.
    void SetShadowQuality(int mapSize, float distance);

    // Draws into the currently bound framebuffer within viewport (x, y, w, h); depth is
    // cleared there, colour only when `clear`.
    void Draw(const DrawList& list, const View& view, int x, int y, int w, int h, bool clear);

    int drawCalls() const { return drawCalls_; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    struct Range {
        int mesh;
        GLuint texture;
        bool textured;
        size_t first, count;
    };

    GpuMesh& Mesh(int id);
    // Culls against `viewProjection` and appends the survivors to upload_ as ranges, each
    // range sorted near to far from `eye` when one is given.
    void Gather(const std::vector<DrawBatch>& batches, const Mat4& viewProjection, bool shadowCasters,
                const engine::Vector3* eye, std::vector<Range>& out);
    void GatherTransparent(const DrawList& list, const View& view, const Mat4& viewProjection,
                           std::vector<Range>& out);
    void GatherSprites(const DrawBatch& batch, const Mat4& viewProjection, std::vector<Range>& out);
    void DrawSprites(const DrawList& list, const View& view, const Mat4& viewProjection,
                     const std::vector<Range>& ranges, bool billboard);
    void Upload();
    // With the lit programs of `shadowedVariant` (0 or kShadowed; each range picks the textured
    // one or not), or with whatever program is in use when it is -1 (the depth pass).
    void DrawRanges(const std::vector<Range>& ranges, int shadowedVariant);
    Mat4 LightViewProjection(const DrawList& list, const View& view) const;
    void AllocateShadowMap(int size);
    void DrawSky(const View& view, engine::Color horizon);
    void RenderShadowMap(const DrawList& list, const Mat4& lightViewProjection);

    TextureResolver textures_;
    struct LitProgram {
        ShaderProgram program;
        GLint eye = -1, viewProj = -1, lightViewProj = -1, lightDir = -1, lightColor = -1, ambient = -1,
              viewDepth = -1, fogColor = -1, fogRange = -1, texture = -1, shadowMap = -1;
    };
    static constexpr int kTextured = 1, kShadowed = 2, kPerPixel = 4, kLitVariants = 8;
    LitProgram lit_[kLitVariants];
    ShaderProgram depth_, sky_, sprite_;
    struct SpriteUniforms {
        GLint viewProj = -1, viewDepth = -1, right = -1, up = -1, billboard = -1, shade = -1, fogColor = -1,
              fogRange = -1;
    } spriteUniforms_;
    GLuint skyVao_ = 0, skyVbo_ = 0;
    float skyVertices_[5 * 2 * 13];  // x, y, r, g, b per vertex, two per row
    GLint depthViewProj_ = -1;
    std::map<int, GpuMesh> meshes_;
    GLuint instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    std::vector<MeshInstance> upload_;
    struct SortedItem {
        float distance;
        const DrawBatch* batch;
        const DrawItem* item;
    };
    std::vector<SortedItem> sorted_;
    std::vector<Range> opaqueRanges_, transparentRanges_, shadowRanges_, blobRanges_, spriteRanges_;

    GLuint shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 0, shadowRequested_ = 0;
    float shadowDistance_ = 40.0f;
    // The shadow map as last drawn: from this light view, with casters or empty.
    bool shadowMapValid_ = false, shadowMapHasCasters_ = false;
    Mat4 shadowLightViewProjection_;
    int drawCalls_ = 0;
};

}  // namespace render
