#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Vector3.h"

namespace engine {

class SceneObject;

// A fixed pool of soft sprites (or small primitive meshes) that fly, fall, shrink and fade
// away: bursts on demand and a stream while the emitter travels (dust, trails). The particles
// are child objects made once by Build; they are moved in world space, so they stay where they
// were thrown when the emitter moves on. Steady play only reuses them: a full pool takes over
// its oldest particle.
class ParticlePool : public Behaviour {
public:
    static constexpr const char* kParticleName = "Particle";

    int capacity = 24;
    PrimitiveMesh mesh = PrimitiveMesh::Sprite;
    float size = 0.3f;      // of a new particle; it shrinks over its life
    float endScale = 0.0f;  // its size at the end of its life against the start (above 1 grows)
    bool fade = true;       // the colour's alpha falls to nothing over the life
    Color color = Color::white();
    bool emissive = false;
    float lifetime = 0.6f;  // seconds of game time
    float speed = 3.0f;     // outward speed in a random direction
    Vector3 drift;          // velocity every particle starts with (dust rises, sparks fly up)
    float gravity = 0.0f;   // downward acceleration
    float perMetre = 0.0f;  // particles per metre the emitter travels; 0 for bursts only
    float minSpeed = 2.0f;  // emitter speed (units/s) below which the stream rests
    bool emitting = true;   // whether the travel stream runs

    // Makes the pool's particle objects; call once while the scene is built.
    void Build();
    void Awake() override;
    void Update() override;

    void Burst(int count);  // at the emitter
    void Burst(Vector3 at, int count);

    int pooled() const { return static_cast<int>(particles_.size()); }
    int live() const;
    int64_t emitted() const { return emitted_; }

private:
    struct Particle {
        SceneObject* object = nullptr;
        MeshRenderer* renderer = nullptr;
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
        bool live = false;
    };
    void Emit(Vector3 at);
    float Unit();  // -1..1

    std::vector<Particle> particles_;
    std::minstd_rand random_{7u};
    Vector3 lastPosition_;
    bool hasLast_ = false;
    float owed_ = 0.0f;  // fraction of a stream particle carried to the next frame
    int64_t emitted_ = 0;
};

}  // namespace engine
