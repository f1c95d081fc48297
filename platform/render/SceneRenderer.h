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

// Draws a DrawList: instanced, one call per mesh and texture, Lambert shading under one
// directional light with a shadow map, linear fog towards the background colour.
class SceneRenderer {
public:
    struct View {
        Mat4 view, projection;
        engine::Vector3 eye;
        float farClip = 2000;
        bool fog = true;
        bool shadows = true;
        std::optional<engine::Color> clearColor;  // else the camera's background
    };
    // Resolves a texture of a batch to a GL texture (white when it has none).
    using TextureResolver = std::function<GLuint(const DrawBatch&)>;

    explicit SceneRenderer(TextureResolver textures);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    static View CameraView(const CameraState& camera, float aspect);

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
    // Culls against `viewProjection` and appends the survivors to upload_ as ranges.
    void Gather(const std::vector<DrawBatch>& batches, const Mat4& viewProjection, bool shadowCasters,
                std::vector<Range>& out);
    void GatherTransparent(const DrawList& list, const View& view, const Mat4& viewProjection,
                           std::vector<Range>& out);
    void Upload();
    void DrawRanges(const std::vector<Range>& ranges, GLint textureUniform);
    Mat4 LightViewProjection(const DrawList& list, const View& view) const;
    void RenderShadowMap(const DrawList& list, const Mat4& lightViewProjection);

    TextureResolver textures_;
    ShaderProgram lit_, depth_;
    struct {
        GLint viewProj, lightViewProj, lightDir, lightColor, ambient, viewDepth, fogColor, fogRange, texture,
            textured, shadowMap, shadowsOn;
    } u_{};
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
    std::vector<Range> opaqueRanges_, transparentRanges_, shadowRanges_;

    GLuint shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 1024;
    int drawCalls_ = 0;
};

}  // namespace render
