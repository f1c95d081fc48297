/*
 * Draws the collected scene with instancing: instances that pass the frustum test are copied into
 * upload_, and a Range remembers which stretch of it belongs to a mesh and texture. Draw refreshes
 * the shadow map if it is due, gathers the visible instances, uploads them in one go and then
 * draws sky, opaque, blobs, transparent and sprites. upload_ is scratch shared by the shadow pass
 * and the main pass, so the first has to finish before the second starts gathering. Mesh buffers
 * are built on first use and kept until destruction; the GL context must be current throughout.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>

#include "platform/render/MeshData.h"

namespace render {

namespace {
using engine::Vector3;

// Lighting per pixel (PER_PIXEL): a sun with a highlight, and a sky light from above that
// turns into a warmer bounce from the ground below. The cheaper path lights per vertex, exact
// for the flat faces of boxes and planes, and leaves a software rasteriser only the lookups
// and fog per pixel.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iParams;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uViewDepth;  // the view matrix's z row: depth of a world point
#ifdef PER_PIXEL
uniform vec3 uEye;
out vec3 vNormal;
out vec3 vBase;
out float vEmissive;
out vec3 vToEye;
#else
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
out vec3 vAmbient;  // the colour under ambient light (all of it when emissive)
out vec3 vDiffuse;  // what the sun adds where it is not shadowed
#endif
out vec2 vUv;
out float vAlpha;
out float vDepth;
out vec3 vShadow;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The inverse transpose of a rotation times a scale is the model matrix divided by the
    // squared scale of each axis: three dot products instead of a matrix inverse per vertex
    // (which a software renderer pays on one core).
    mat3 m = mat3(model);
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vec3 n = normalize(m * (aNormal / max(s2, vec3(1e-12))));
#ifdef PER_PIXEL
    vNormal = n;
    vBase = iColor.rgb;
    vEmissive = iParams.x;
    vToEye = uEye - world.xyz;
#else
    if (iParams.x > 0.5) {
        vAmbient = iColor.rgb;
        vDiffuse = vec3(0.0);
    } else {
        // A little sky light from above keeps faces turned away from the sun readable.
        float sky = 0.5 + 0.5 * n.y;
        vAmbient = iColor.rgb * (uAmbient * (0.75 + 0.25 * sky));
        vDiffuse = iColor.rgb * uLightColor * max(dot(n, -uLightDir), 0.0);
    }
#endif
    vUv = aUv * iParams.y;
    vAlpha = iColor.a;
    vDepth = dot(uViewDepth, world);
    vShadow = (uLightViewProj * world).xyz * 0.5 + 0.5;  // orthographic: w is 1
    gl_Position = uViewProj * world;
}
)";

// Compiled in variants (TEXTURED, SHADOWS, PER_PIXEL) rather than branching on uniforms: a
// software rasteriser runs a texture lookup for every pixel a shader could reach it from.
const char* kLitFragment = R"(
#ifdef PER_PIXEL
in vec3 vNormal;
in vec3 vBase;
in float vEmissive;
in vec3 vToEye;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
#else
in vec3 vAmbient;
in vec3 vDiffuse;
#endif
in vec2 vUv;
in float vAlpha;
in float vDepth;
in vec3 vShadow;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
#ifdef SHADOWS
uniform sampler2DShadow uShadowMap;
float Lit() {
    vec3 p = vShadow;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // One linear comparison filters four texels: soft enough, and one lookup per fragment.
    return texture(uShadowMap, p);
}
#endif
out vec4 fragColor;
void main() {
#ifdef SHADOWS
    float lit = Lit();
#else
    float lit = 1.0;
#endif
#ifdef PER_PIXEL
    vec3 c = vBase;
    if (vEmissive < 0.5) {
        vec3 n = normalize(vNormal);
        vec3 ambient = mix(vec3(0.62, 0.56, 0.5), vec3(0.95, 1.0, 1.08), 0.5 + 0.5 * n.y) * uAmbient;
        float ndl = max(dot(n, -uLightDir), 0.0);
        vec3 h = normalize(normalize(vToEye) - uLightDir);
        float highlight = ndl > 0.0 ? pow(max(dot(n, h), 0.0), 40.0) * 0.3 : 0.0;
        c = vBase * (ambient + uLightColor * (ndl * lit)) + uLightColor * (highlight * lit);
    }
#else
    vec3 c = vAmbient + vDiffuse * lit;
#endif
    vec4 base = vec4(c, vAlpha);
#ifdef TEXTURED
    base *= texture(uTexture, vUv);
#endif
    // Fog by view depth: exact per fragment from per-vertex values, unlike the distance.
    float fog = clamp((vDepth - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    fragColor = vec4(mix(base.rgb, uFogColor, fog), base.a);
}
)";

// Rows of the sky's gradient, each vertex coloured on the CPU: the per-pixel work is one
// interpolated colour.
const char* kSkyVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec3 aColor;
out vec3 vColor;
void main() {
    vColor = aColor;
    gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";
const char* kSkyFragment = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";
// 12 rows have 13 edges of two vertices, 26 in the strip. The vertex buffer is sized from this,
// and skyVertices_ must hold five floats for each of them.
constexpr int kSkyRows = 12;

// Both stages have to be built with the same flags, because PER_PIXEL changes which values pass
// from the vertex to the fragment shader.
std::string Variant(const char* body, bool textured, bool shadows, bool perPixel) {
    // GLSL wants #version ahead of everything else, so the shared bodies leave it out and the
    // defines go in between.
    std::string source = "#version 330 core\n";
    if (textured) source += "#define TEXTURED\n";
    if (shadows) source += "#define SHADOWS\n";
    if (perPixel) source += "#define PER_PIXEL\n";
    return source + body;
}

// Uses the same attribute locations as the lit shader, so the vertex arrays and DrawRanges serve
// both; colour and parameters are simply not read.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
}
)";

// Empty because the shadow framebuffer has no colour attachment: the depth is written without a
// shader's help.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Soft sprites: particles turned to the camera (uBillboard 1) and blob shadows laid flat along
// their model's axes (0). The round shape and its soft rim are computed, not sampled, so the
// pass needs no texture; emissive sprites keep their colour, the others take the light's.
const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iParams;
uniform mat4 uViewProj;
uniform vec4 uViewDepth;
uniform vec3 uRight;
uniform vec3 uUp;
uniform float uBillboard;
uniform vec3 uShade;
out vec2 vCorner;
out vec4 vColor;
out float vDepth;
void main() {
    vec3 centre = iModel3.xyz;
    vec3 facing = centre + (uRight * aPosition.x + uUp * aPosition.y) * iModel0.x;
    vec3 lying = centre + iModel0.xyz * aPosition.x + iModel2.xyz * aPosition.y;
    vec3 world = mix(lying, facing, uBillboard);
    vCorner = aPosition.xy * 2.0;
    vColor = vec4(iParams.x > 0.5 ? iColor.rgb : iColor.rgb * uShade, iColor.a);
    vDepth = dot(uViewDepth, vec4(world, 1.0));
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";
// vCorner has length 1 at the rim. Halfway out r2 is 0.25, so a puff is down to 0.75 squared,
// about 0.56, while a blob is still at 1 because its fade starts at 0.3. Nearly invisible pixels
// are discarded before any blending.
const char* kSpriteFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
in float vDepth;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uBillboard;
out vec4 fragColor;
void main() {
    // A puff thins out from its centre; a blob is solid under the body and fades at its rim.
    float r2 = dot(vCorner, vCorner);
    float rim = max(1.0 - r2, 0.0);
    float shape = uBillboard > 0.5 ? rim * rim : 1.0 - smoothstep(0.3, 1.0, r2);
    float alpha = vColor.a * shape;
    if (alpha < 0.004) discard;
    float fog = clamp((vDepth - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    fragColor = vec4(mix(vColor.rgb, uFogColor, fog), alpha);
}
)";

// Once normalised, a*x + b*y + c*z + d is the signed distance of a point from the plane, positive
// on the inside.
struct Plane {
    float a, b, c, d;
};

// Frustum planes of a clip matrix (Gribb and Hartmann), normals pointing inside.
void FrustumPlanes(const Mat4& m, Plane out[6]) {
    auto row = [&](int r, int c) { return m.at(r, c); };
    // A point is inside when -w <= x <= w, and likewise for y and z. Row 3 plus row i is the lower
    // bound and row 3 minus row i the upper one, which gives left, right, bottom, top, near, far.
    for (int i = 0; i < 3; ++i) {
        for (int s = 0; s < 2; ++s) {
            float sign = s == 0 ? 1.0f : -1.0f;
            Plane& p = out[i * 2 + s];
            p.a = row(3, 0) + sign * row(i, 0);
            p.b = row(3, 1) + sign * row(i, 1);
            p.c = row(3, 2) + sign * row(i, 2);
            p.d = row(3, 3) + sign * row(i, 3);
            // Without unit normals the result would not be a distance, and SphereVisible could not
            // compare it with a radius. A zero normal is left alone instead of dividing by zero.
            float len = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
            if (len > 0) p.a /= len, p.b /= len, p.c /= len, p.d /= len;
        }
    }
}

// With a radius of 2, a centre 1.5 outside a plane still counts as visible and one 2.5 outside
// does not. A sphere near a corner of the frustum can pass though it is out of sight; that costs a
// draw but drops nothing visible.
bool SphereVisible(const Plane planes[6], Vector3 c, float r) {
    for (int i = 0; i < 6; ++i)
        if (planes[i].a * c.x + planes[i].b * c.y + planes[i].c * c.z + planes[i].d < -r) return false;
    return true;
}
}  // namespace

SceneRenderer::SceneRenderer(TextureResolver textures)
    : textures_(std::move(textures)),
      depth_(kDepthVertex, kDepthFragment),
      sky_(kSkyVertex, kSkyFragment),
      sprite_(kSpriteVertex, kSpriteFragment) {
    // Filled by position, so this order has to follow the order of the fields in SpriteUniforms.
    spriteUniforms_ = {sprite_.Uniform("uViewProj"), sprite_.Uniform("uViewDepth"), sprite_.Uniform("uRight"),
                       sprite_.Uniform("uUp"),       sprite_.Uniform("uBillboard"), sprite_.Uniform("uShade"),
                       sprite_.Uniform("uFogColor"), sprite_.Uniform("uFogRange")};
    // The bits of v choose the defines, so an index put together from kTextured, kShadowed and
    // kPerPixel finds the matching program in lit_.
    for (int v = 0; v < kLitVariants; ++v) {
        LitProgram& p = lit_[v];
        const bool textured = v & kTextured, shadows = v & kShadowed, perPixel = v & kPerPixel;
        p.program = ShaderProgram(Variant(kLitVertex, textured, shadows, perPixel).c_str(),
                                  Variant(kLitFragment, textured, shadows, perPixel).c_str());
        // Some variants lack some of these names, uEye without PER_PIXEL for one. GL gives such a
        // name location -1 and ignores writes to it, which lets Draw set the same list for each
        // variant.
        p.eye = p.program.Uniform("uEye");
        p.viewProj = p.program.Uniform("uViewProj");
        p.lightViewProj = p.program.Uniform("uLightViewProj");
        p.lightDir = p.program.Uniform("uLightDir");
        p.lightColor = p.program.Uniform("uLightColor");
        p.ambient = p.program.Uniform("uAmbient");
        p.viewDepth = p.program.Uniform("uViewDepth");
        p.fogColor = p.program.Uniform("uFogColor");
        p.fogRange = p.program.Uniform("uFogRange");
        p.texture = p.program.Uniform("uTexture");
        p.shadowMap = p.program.Uniform("uShadowMap");
    }
    depthViewProj_ = depth_.Uniform("uViewProj");
    glGenVertexArrays(1, &skyVao_);
    glBindVertexArray(skyVao_);
    glGenBuffers(1, &skyVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    // Two floats of position and three of colour per vertex: 5 * 26 floats, 520 bytes. Only the
    // storage is made here; DrawSky fills it.
    glBufferData(GL_ARRAY_BUFFER, sizeof(float) * 5 * 2 * (kSkyRows + 1), nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(float) * 5, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(float) * 5,
                          reinterpret_cast<void*>(sizeof(float) * 2));
    glBindVertexArray(0);
    // Gets its storage in Upload, once the number of instances is known.
    glGenBuffers(1, &instanceVbo_);

    glGenTextures(1, &shadowTexture_);
    glGenFramebuffers(1, &shadowFbo_);
    // The size asked for is kept apart from shadowSize_, the size obtained, so that a refusal can
    // be told from a change of setting.
    shadowRequested_ = 1024;
    AllocateShadowMap(shadowRequested_);
}

// Gives the shadow texture new storage, which loses its contents, hence the cleared valid flag. It
// ends with framebuffer 0 bound, so it must not run between binding a target and drawing into it.
void SceneRenderer::AllocateShadowMap(int size) {
    shadowMapValid_ = false;
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    // With the comparison below, linear filtering blends the results of four depth tests rather
    // than four depths, which softens the shadow's edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The shader reads this through sampler2DShadow, which needs the compare mode. A lookup yields
    // 1 where the fragment is no farther from the light than the stored depth, so 1 means lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // There is no colour attachment to draw to or read from; unless both are turned off, the
    // framebuffer can count as incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    // A size of 0 marks the map as unusable, and Draw then takes the variants without shadows.
    shadowSize_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE ? size : 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Cheap to call once per frame: the map is reallocated for a new size only, and a new distance
// just makes the next shadowed Draw render it again. A size of 0 or less keeps the present map.
void SceneRenderer::SetShadowQuality(int mapSize, float distance) {
    if (distance != shadowDistance_) shadowMapValid_ = false;
    shadowDistance_ = distance;
    // A size the driver refused is not asked for again every frame.
    if (mapSize > 0 && mapSize != shadowRequested_) {
        shadowRequested_ = mapSize;
        AllocateShadowMap(mapSize);
    }
}

// Frees the buffers of the meshes built so far along with the shared sky, instance and shadow
// objects.
SceneRenderer::~SceneRenderer() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteBuffers(1, &skyVbo_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTexture_);
}

SceneRenderer::View SceneRenderer::CameraView(const CameraState& camera, float aspect, float drawDistance) {
    View v;
    // A near plane of 0.3, a far plane of 1000 and a draw distance of 150 give 150. A draw
    // distance of 0 gives 0.6: for a positive near plane the far one stays beyond it, so the
    // projection has a depth range to divide by.
    const float farClip = std::max(camera.nearClip * 2, std::min(camera.farClip, drawDistance));
    v.view = Mat4::View(camera.position, camera.rotation);
    v.projection = Mat4::Perspective(camera.fieldOfView, aspect, camera.nearClip, farClip);
    v.eye = camera.position;
    v.farClip = farClip;
    return v;
}

// Returns the buffers for a mesh id, building them at the first request. Ids from kCapsuleBase up
// carry a capsule's aspect, the ones below are PrimitiveMesh values. Building leaves vertex array
// 0 bound and changes the array buffer, so a caller binds its own after this call.
SceneRenderer::GpuMesh& SceneRenderer::Mesh(int id) {
    auto it = meshes_.find(id);
    if (it != meshes_.end()) return it->second;
    MeshData data = id >= DrawList::kCapsuleBase ? MeshData::Capsule(DrawList::CapsuleAspectOf(id))
                                                 : MeshData::Make(static_cast<engine::PrimitiveMesh>(id));
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, data.vertices.size() * sizeof(MeshVertex), data.vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glGenBuffers(1, &m.ibo);
    // The vertex array records this index buffer binding, so it has to be made while the array is
    // bound; drawing then needs no index buffer of its own.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, data.indices.size() * sizeof(uint32_t), data.indices.data(),
                 GL_STATIC_DRAW);
    // Locations 3 to 6 hold the model matrix's columns, 7 the colour and 8 the parameters. The
    // divisor makes them advance once per instance instead of per vertex. Their pointers are set
    // in DrawRanges, since they depend on the range.
    for (int loc = 3; loc <= 8; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    return meshes_.emplace(id, m).first->second;
}

// Appends to upload_ without clearing it, so several gatherings can share one upload. With an eye
// the items of a batch are sorted by distance, but the batches keep the list's order; without one,
// items go in as they come.
void SceneRenderer::Gather(const std::vector<DrawBatch>& batches, const Mat4& viewProjection,
                           bool shadowCasters, const Vector3* eye, std::vector<Range>& out) {
    Plane planes[6];
    FrustumPlanes(viewProjection, planes);
    for (const DrawBatch& b : batches) {
        // An index rather than a pointer, as upload_ may move when it grows.
        size_t first = upload_.size();
        if (eye) {
            // Near to far: what is hidden behind a nearer instance then fails the depth test
            // before it is shaded, which a software rasteriser needs most in a street of houses.
            sorted_.clear();
            for (const DrawItem& item : b.items)
                if (SphereVisible(planes, item.centre, item.radius))
                    sorted_.push_back({(item.centre - *eye).sqrMagnitude(), &b, &item});
            std::sort(sorted_.begin(), sorted_.end(),
                      [](const SortedItem& x, const SortedItem& y) { return x.distance < y.distance; });
            for (const SortedItem& s : sorted_) upload_.push_back(s.item->gpu);
        } else {
            for (const DrawItem& item : b.items) {
                // A zero in params[2] marks an item that casts no shadow. The test belongs to the
                // unsorted path, the one RenderShadowMap takes by passing no eye.
                if (shadowCasters && item.gpu.params[2] == 0.0f) continue;
                if (!SphereVisible(planes, item.centre, item.radius)) continue;
                upload_.push_back(item.gpu);
            }
        }
        // A batch with nothing in view leaves no range and does not ask for its texture.
        if (upload_.size() > first)
            out.push_back({b.mesh, textures_(b), b.texture != nullptr, first, upload_.size() - first});
    }
}

// Sorts across batches, unlike Gather: blending gives the right picture only if farther surfaces
// are drawn first, whichever batch they come from. The entries point into the list, which must not
// change until the loop below has copied them.
void SceneRenderer::GatherTransparent(const DrawList& list, const View& view, const Mat4& viewProjection,
                                      std::vector<Range>& out) {
    Plane planes[6];
    FrustumPlanes(viewProjection, planes);
    sorted_.clear();
    for (const DrawBatch& b : list.transparent)
        for (const DrawItem& item : b.items)
            if (SphereVisible(planes, item.centre, item.radius))
                sorted_.push_back({(item.centre - view.eye).sqrMagnitude(), &b, &item});
    // Ties keep the list's order, as a stable sort would, without its scratch buffer.
    std::sort(sorted_.begin(), sorted_.end(), [](const SortedItem& a, const SortedItem& b) {
        if (a.distance != b.distance) return a.distance > b.distance;
        // std::less orders pointers even between separate arrays, where a plain < promises
        // nothing. Without such a tie-break, equally distant surfaces could swap places from frame
        // to frame and flicker.
        if (a.batch != b.batch) return std::less<const DrawBatch*>{}(a.batch, b.batch);
        return std::less<const DrawItem*>{}(a.item, b.item);
    });
    // Back to front; neighbours that share a batch still go in one call.
    for (size_t i = 0; i < sorted_.size();) {
        // Items sorted as A A B A make three ranges of 2, 1 and 1 instances; joining the last A to
        // the first two would break the order of depth.
        const DrawBatch* batch = sorted_[i].batch;
        size_t first = upload_.size();
        while (i < sorted_.size() && sorted_[i].batch == batch) upload_.push_back(sorted_[i++].item->gpu);
        out.push_back(
            {batch->mesh, textures_(*batch), batch->texture != nullptr, first, upload_.size() - first});
    }
}

// Makes at most one range, in the list's order and with no texture, since the sprite shader
// computes its shape.
void SceneRenderer::GatherSprites(const DrawBatch& batch, const Mat4& viewProjection,
                                  std::vector<Range>& out) {
    Plane planes[6];
    FrustumPlanes(viewProjection, planes);
    const size_t first = upload_.size();
    for (const DrawItem& item : batch.items)
        if (SphereVisible(planes, item.centre, item.radius)) upload_.push_back(item.gpu);
    if (upload_.size() > first) out.push_back({batch.mesh, 0, false, first, upload_.size() - first});
}

// Expects Draw to have turned blending on and depth writes off, and the instances to be uploaded.
// Blobs and particles share the program and differ in the billboard flag and the ranges.
void SceneRenderer::DrawSprites(const DrawList& list, const View& view, const Mat4& viewProjection,
                                const std::vector<Range>& ranges, bool billboard) {
    if (ranges.empty()) return;
    // A flat quad may show either side, so culling is off here and back on at the end for the mesh
    // pass that can follow.
    glDisable(GL_CULL_FACE);
    sprite_.Use();
    const SpriteUniforms& u = spriteUniforms_;
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, viewProjection.m);
    // The third row of the view matrix turns a world point into its depth in front of the eye,
    // which the fog goes by.
    glUniform4f(u.viewDepth, view.view.at(2, 0), view.view.at(2, 1), view.view.at(2, 2), view.view.at(2, 3));
    // The view matrix's first two rows are the eye's right and up in world space.
    glUniform3f(u.right, view.view.at(0, 0), view.view.at(0, 1), view.view.at(0, 2));
    glUniform3f(u.up, view.view.at(1, 0), view.view.at(1, 1), view.view.at(1, 2));
    glUniform1f(u.billboard, billboard ? 1.0f : 0.0f);
    // Dust and smoke are lit as a whole: ambient plus half the sun, as a puff lit from one side.
    const float li = list.light.intensity, a = list.light.ambient;
    // Ambient 0.4 with a sun of intensity 1 and red 0.8 gives 0.4 + 0.4 = 0.8; the cap keeps
    // strong light from pushing a puff above its own colour.
    glUniform3f(u.shade, std::min(1.0f, a + list.light.color.r * li * 0.5f),
                std::min(1.0f, a + list.light.color.g * li * 0.5f),
                std::min(1.0f, a + list.light.color.b * li * 0.5f));
    const engine::Color bg = view.clearColor.value_or(list.camera.background);
    glUniform3f(u.fogColor, bg.r, bg.g, bg.b);
    // With a far plane of 200 the fog starts at 110 and is full at 200, so things fade out before
    // they are clipped. Without fog the range lies so far away that the clamp in the shader gives
    // 0.
    if (view.fog)
        glUniform2f(u.fogRange, view.farClip * 0.55f, view.farClip);
    else
        glUniform2f(u.fogRange, 1e30f, 2e30f);
    // -1 keeps the sprite program in use, where a variant would switch to a lit one.
    DrawRanges(ranges, -1);
    glEnable(GL_CULL_FACE);
}

// Sends upload_ to the instance buffer and must come before the DrawRanges calls that read it.
// Draw may do this twice in a frame, for the shadows and for the scene; fresh storage each time
// leaves the earlier draws their own data.
void SceneRenderer::Upload() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    size_t bytes = upload_.size() * sizeof(MeshInstance);
    // Grows at least twofold: from 1000 bytes a need of 1200 makes 2000, and a need of 5000 makes
    // 5000. A scene that grows slowly thus seldom needs a larger buffer.
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, upload_.data());
}

// Draws the ranges in order, one instanced call for each. shadowedVariant holds the kShadowed and
// kPerPixel bits of the lit program, to which the range adds kTextured; a negative value leaves
// the program already in use, as the depth and sprite passes want.
void SceneRenderer::DrawRanges(const std::vector<Range>& ranges, int shadowedVariant) {
    const LitProgram* current = nullptr;
    for (const Range& r : ranges) {
        GpuMesh& m = Mesh(r.mesh);
        glBindVertexArray(m.vao);
        // glVertexAttribPointer takes the buffer bound at the time of the call, and Mesh may just
        // have bound its vertex buffer, so this cannot move out of the loop.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        const size_t stride = sizeof(MeshInstance);
        // GL 3.3 has no draw call that starts at a given instance, so the pointers are moved to
        // the range's first one: for first = 10 they start ten strides in.
        const size_t base = r.first * stride;
        // A mat4 does not fit in one attribute; its columns take four locations, 16 bytes apart.
        for (int col = 0; col < 4; ++col)
            glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + offsetof(MeshInstance, model) + col * 16));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(MeshInstance, params)));
        if (shadowedVariant >= 0) {
            const LitProgram& p = lit_[shadowedVariant | (r.textured ? kTextured : 0)];
            // Uniforms stay with their program, so the values Draw set beforehand survive these
            // switches.
            if (&p != current) {
                p.program.Use();
                current = &p;
            }
            if (r.textured) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, r.texture);
            }
        }
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(r.count));
        ++drawCalls_;
    }
    glBindVertexArray(0);
}

// Builds the light's orthographic view for a square of shadowDistance_ to each side. The result
// has to be kept with the map rendered from it, since the lookup needs the same matrix.
Mat4 SceneRenderer::LightViewProjection(const DrawList& list, const View& view) const {
    // A square around the part of the scene in front of the eye, snapped to whole shadow
    // texels so that the shadows do not shimmer while the camera moves.
    const float radius = shadowDistance_;
    Vector3 forward{view.view.at(2, 0), view.view.at(2, 1), view.view.at(2, 2)};
    // With a distance of 50 the centre lies 30 ahead, so under a light from straight above and a
    // level view the square reaches 80 ahead and 20 behind.
    Vector3 focus = view.eye + forward * (radius * 0.6f);
    Vector3 dir = list.light.direction.normalized();
    // A light with no usable direction shines straight down.
    if (dir.sqrMagnitude() < 1e-6f) dir = Vector3::down();
    // LookRotation needs an up vector that is not parallel to the direction, so a nearly vertical
    // light takes forward instead.
    engine::Quaternion q =
        engine::Quaternion::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up());
    // Placed at the world's origin, not at the camera: the grid of texels then stays put in the
    // world, and the snapping below can work.
    Mat4 lightView = Mat4::View({0, 0, 0}, q);
    Vector3 f = lightView.TransformPoint(focus);
    // A distance of 50 and a map of 1024 give texels of about 0.098. A focus at x = 12.34 falls in
    // the 126th step and snaps to about 12.305; until it crosses into the next step, the map does
    // not shift sideways.
    float texel = 2 * radius / static_cast<float>(shadowSize_ > 0 ? shadowSize_ : 1);
    f.x = std::floor(f.x / texel) * texel;
    f.y = std::floor(f.y / texel) * texel;
    // 250 units to either side of the focus along the light, so that tall or distant casters
    // between the light and the square are still in the map.
    Mat4 proj =
        Mat4::Ortho(f.x - radius, f.x + radius, f.y - radius, f.y + radius, f.z - 250.0f, f.z + 250.0f);
    return proj * lightView;
}

// Overwrites upload_ and the instance buffer, so it runs before Draw gathers for the screen. The
// framebuffer and the viewport are put back; the depth, culling and scissor state is not, and Draw
// sets its own.
void SceneRenderer::RenderShadowMap(const DrawList& list, const Mat4& lightViewProjection) {
    shadowRanges_.clear();
    upload_.clear();
    Gather(list.opaque, lightViewProjection, true, nullptr, shadowRanges_);
    // The texture keeps its old depths here. Draw sees the empty ranges and stops sampling it.
    if (shadowRanges_.empty()) return;
    Upload();
    GLint viewport[4], target = 0;
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);  // the window or an offscreen target
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    // glClear obeys the scissor rectangle, and one left from the screen would clear just a part of
    // the map.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);  // without the test GL writes no depth at all
    glDepthFunc(GL_LEQUAL);
    // glClear obeys the depth mask too: with writes off, the old depths would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Pushes the stored depths a little away from the light, more on steep slopes, so that a lit
    // surface does not shadow itself in stripes.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    depth_.Use();
    glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, lightViewProjection.m);
    glDisable(GL_CULL_FACE);  // thin planes and open shapes cast from both sides
    DrawRanges(shadowRanges_, -1);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

// Covers the whole viewport with a gradient that depends on the view's direction, so it stays
// fixed to the world as the camera turns. The horizon takes the background colour, which is also
// the fog's, so far objects fade into it.
void SceneRenderer::DrawSky(const View& view, engine::Color horizon) {
    // The view matrix's rows are the eye's axes; the projection's diagonal undoes the field of
    // view, so each screen corner's ray is known without an inverse.
    const Vector3 right{view.view.at(0, 0), view.view.at(0, 1), view.view.at(0, 2)};
    const Vector3 up{view.view.at(1, 0), view.view.at(1, 1), view.view.at(1, 2)};
    const Vector3 forward{view.view.at(2, 0), view.view.at(2, 1), view.view.at(2, 2)};
    const float px = view.projection.at(0, 0), py = view.projection.at(1, 1);
    // Red is lowered the most and blue the least: a horizon of (0.7, 0.8, 0.9) gives (0.405,
    // 0.536, 0.82). The added constants leave a trace of blue above a black horizon.
    const engine::Color zenith{horizon.r * 0.55f + 0.02f, horizon.g * 0.62f + 0.04f, horizon.b * 0.8f + 0.1f,
                               1};
    float* v = skyVertices_;
    for (int row = 0; row <= kSkyRows; ++row) {
        const float ndcY = -1.0f + 2.0f * row / kSkyRows;
        for (float ndcX : {-1.0f, 1.0f}) {
            // For a level camera with a 60 degree view py is about 1.73, so the top edge looks 30
            // degrees up and ray.y is 0.5. That makes t about 0.88, and about 0.98 after the
            // easing.
            Vector3 ray = (right * (ndcX / px) + up * (ndcY / py) + forward).normalized();
            // Deepens over the first 35 degrees above the horizon; below it the haze holds.
            float t = std::clamp(ray.y / 0.57f, 0.0f, 1.0f);
            // Rises fast at first and levels off at 1, so the gradient shows no edge where the
            // clamp sets in.
            t = t * (2 - t);
            *v++ = ndcX;
            *v++ = ndcY;
            *v++ = horizon.r + (zenith.r - horizon.r) * t;
            *v++ = horizon.g + (zenith.g - horizon.g) * t;
            *v++ = horizon.b + (zenith.b - horizon.b) * t;
        }
    }
    // The sky lies behind everything, so it neither tests nor writes depth; the cleared depth
    // buffer is still intact for the opaque pass.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    sky_.Use();
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    // The byte count is that of skyVertices_, so the storage made in the constructor must be at
    // least as large.
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof skyVertices_, skyVertices_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 2 * (kSkyRows + 1));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    ++drawCalls_;
}

// Draws into whichever framebuffer is bound, within the given rectangle. Without clear the colours
// already there stay and no sky is drawn, but the depth is cleared in either case.
void SceneRenderer::Draw(const DrawList& list, const View& view, int x, int y, int w, int h, bool clear) {
    drawCalls_ = 0;
    Mat4 viewProjection = view.projection * view.view;
    bool shadows = view.shadows && list.light.shadows && shadowSize_ > 0 && list.light.intensity > 0;
    // Between refreshes the old map is used again, unless its size or distance has changed since.
    if (shadows && (view.refreshShadows || !shadowMapValid_)) {
        // Saved along with the map: in frames that skip the refresh, a matrix made from the moved
        // camera would look up the wrong texels.
        shadowLightViewProjection_ = LightViewProjection(list, view);
        RenderShadowMap(list, shadowLightViewProjection_);
        shadowMapValid_ = true;
        shadowMapHasCasters_ = !shadowRanges_.empty();
    }
    // A map without casters was not even cleared, so the variants without the lookup are used,
    // which are cheaper as well.
    shadows = shadows && shadowMapHasCasters_;
    const Mat4& lightViewProjection = shadowLightViewProjection_;

    glViewport(x, y, w, h);
    // The viewport does not limit glClear but the scissor does; without it, drawing into a corner
    // would wipe the rest of the screen.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    const engine::Color bg = view.clearColor.value_or(list.camera.background);
    glDepthMask(GL_TRUE);
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_DEPTH_BUFFER_BIT | (clear ? GL_COLOR_BUFFER_BIT : 0));

    opaqueRanges_.clear();
    transparentRanges_.clear();
    // The shadow instances are already in the instance buffer and drawn from it, so the scratch is
    // free. The gatherings below all append to it, and a single Upload covers them.
    upload_.clear();
    // Ground and road planes come last in the list: what stands on them has filled the depth
    // buffer by then, so the rasteriser skips shading the ground hidden behind it.
    Gather(list.opaque, viewProjection, false, &view.eye, opaqueRanges_);
    GatherTransparent(list, view, viewProjection, transparentRanges_);
    blobRanges_.clear();
    spriteRanges_.clear();
    if (view.blobShadows) GatherSprites(list.blobs, viewProjection, blobRanges_);
    GatherSprites(list.sprites, viewProjection, spriteRanges_);
    // With nothing in view the clear colour is the whole picture, even when the view asks for a
    // sky.
    if (!upload_.empty()) {
        if (clear && view.sky) DrawSky(view, bg);
        Upload();
        const int variant = (shadows ? kShadowed : 0) | (view.perPixel ? kPerPixel : 0);
        const Vector3 d = list.light.direction.normalized();
        const float li = list.light.intensity;
        // DrawRanges switches between these two by whether a range has a texture, so both need
        // their uniforms before the first draw.
        for (int v : {variant, variant | kTextured}) {
            const LitProgram& p = lit_[v];
            p.program.Use();
            glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProjection.m);
            glUniformMatrix4fv(p.lightViewProj, 1, GL_FALSE, lightViewProjection.m);
            glUniform3f(p.lightDir, d.x, d.y, d.z);
            glUniform3f(p.lightColor, list.light.color.r * li, list.light.color.g * li,
                        list.light.color.b * li);
            glUniform1f(p.ambient, list.light.ambient);
            glUniform4f(p.viewDepth, view.view.at(2, 0), view.view.at(2, 1), view.view.at(2, 2),
                        view.view.at(2, 3));
            glUniform3f(p.fogColor, bg.r, bg.g, bg.b);
            // The same range as in DrawSprites, so sprites and meshes fade alike.
            if (view.fog)
                glUniform2f(p.fogRange, view.farClip * 0.55f, view.farClip);
            else
                glUniform2f(p.fogRange, 1e30f, 2e30f);
            // Colour textures live on unit 0 and the shadow map on unit 1. The two samplers differ
            // in type, and GL rejects a draw in which they point at the same unit.
            glUniform1i(p.texture, 0);
            glUniform1i(p.shadowMap, 1);
            glUniform3f(p.eye, view.eye.x, view.eye.y, view.eye.z);
        }
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Clockwise triangles count as front faces here, the opposite of GL's default; with the
        // default, culling would keep the other side of the meshes.
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        DrawRanges(opaqueRanges_, variant);

        glEnable(GL_BLEND);
        // The alpha channel has its own factors so an opaque background stays opaque: 0.5 over 1
        // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // The depth test stays on, so opaque objects still hide what is behind them, but blended
        // surfaces leave no depth that would cut off others drawn later.
        glDepthMask(GL_FALSE);
        // Blobs before the glass and water of the transparent pass: they lie on the ground.
        DrawSprites(list, view, viewProjection, blobRanges_, false);
        if (!transparentRanges_.empty()) DrawRanges(transparentRanges_, variant);
        // Last, because the transparent surfaces wrote no depth: a puff is blended over glass and
        // water even where it is behind them.
        DrawSprites(list, view, viewProjection, spriteRanges_, true);
        // Writes go back on because a later depth clear depends on the mask.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        // Not left bound for sampling while the next frame renders into it.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
    }
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace render
