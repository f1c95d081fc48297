#pragma once
#include <memory>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"

namespace engine {

class Texture2D;

// `Arch`: a thin shell over the upper half of an elliptic tube lying along z, open below and at
// both ends (canopies, mudguards, aprons); it spans the unit cube, its rim along y = -0.5.
// `Sprite`: a soft round puff that always faces the camera, blended, unlit unless it is not
// emissive (then shaded by the light's overall strength); for particles. Its size is the
// transform's x scale times `size.x`.
enum class PrimitiveMesh { Box, Cylinder, Sphere, Capsule, Plane, Cone, Arch, Sprite };

// Draws one primitive mesh (unit size, centred on `center`, scaled by the transform and `size`)
// in a colour or texture. Data only: the window layer reads it.
class MeshRenderer : public Component {
public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    Vector3 center;                 // local offset of the mesh
    Vector3 size = Vector3::one();  // local size before the transform's scale
    Color color = Color::white();
    std::shared_ptr<Texture2D> texture;  // optional; multiplied by colour
    float textureTiling = 1.0f;
    bool castShadows = true;
    bool emissive = false;  // unlit (lamps, markers, arrows)

    bool enabled() const { return enabled_; }
    void SetEnabled(bool v) { enabled_ = v; }

private:
    bool enabled_ = true;
};

}  // namespace engine
