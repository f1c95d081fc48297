/*
 * Runs a small particle pool and a camera shake at a fixed frame step and checks them through
 * their counters and the scene objects they move. The fixture registers a scene with an emitter
 * and a camera, loads it and finds the pool in it. The particles are children of the emitter,
 * switched on while they live, so ActiveChildren should agree with live(). Burst or movement
 * throws particles, and the frames that follow age them. Times in the tests are chosen against the
 * half-second lifetime set in the fixture.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/engine/CameraShake.h"
#include "platform/engine/ParticlePool.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// Thirty of these make one second, which the loops of 30 frames below rely on.
constexpr double kFrame = 1.0 / 30.0;

class ParticlePoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene's contents are made by this function when the scene is loaded, so the list has
        // to be set before LoadScene.
        h.SetBuildList({{"Pool", [](Scene&) {
                             auto* pool = SceneObject::Create("Emitter")->AddComponent<ParticlePool>();
                             pool->capacity = 8;
                             pool->lifetime = 0.5f;
                             pool->speed = 2.0f;
                             // Comes after the settings, since the particles are made here: a
                             // capacity of 8 gives eight children.
                             pool->Build();
                             SceneObject::Create("Camera")->AddComponent<CameraShake>();
                         }}});
        h.LoadScene("Pool");
        pool = FindObjectOfType<ParticlePool>();
        ASSERT_NE(pool, nullptr);
    }
    int ActiveChildren() const {
        int n = 0;
        for (Transform* c : pool->transform()->children()) n += c->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }
    engine::testing::Harness h;
    ParticlePool* pool = nullptr;
};

TEST_F(ParticlePoolTest, ABurstShowsParticlesThatFlyOutAndHideAtTheEndOfTheirLife) {
    EXPECT_EQ(pool->pooled(), 8);
    EXPECT_EQ(ActiveChildren(), 0);
    pool->Burst({5, 1, 0}, 3);
    EXPECT_EQ(pool->live(), 3);
    EXPECT_EQ(ActiveChildren(), 3);
    // 0.2 s into a life of 0.5 s, so the particles are still showing but already smaller and
    // fainter.
    h.Advance(0.2, kFrame);
    float farthest = 0;
    for (Transform* c : pool->transform()->children())
        if (c->gameObject()->activeSelf()) {
            farthest = std::max(farthest, Vector3::Distance(c->position(), {5, 1, 0}));
            EXPECT_LT(c->localScale().x, pool->size);  // shrinking away
            auto* sprite = c->gameObject()->GetComponent<MeshRenderer>();
            EXPECT_EQ(sprite->mesh, PrimitiveMesh::Sprite);
            EXPECT_LT(sprite->color.a, pool->color.a);  // and fading
            EXPECT_GT(sprite->color.a, 0.0f);
        }
    // At speed 2 a particle covers about 0.4 units in 0.2 s, so 0.1 leaves ample room.
    EXPECT_GT(farthest, 0.1f);
    // 0.2 + 0.4 = 0.6 s, past the lifetime.
    h.Advance(0.4, kFrame);
    EXPECT_EQ(pool->live(), 0);
    EXPECT_EQ(ActiveChildren(), 0);
}

TEST_F(ParticlePoolTest, AFullPoolReusesItsOldestParticleInsteadOfGrowing) {
    pool->Burst(3);
    h.Advance(0.3, kFrame);  // the first three are older than the rest
    // 3 + 5 fills the eight places exactly, so nothing is taken over yet.
    pool->Burst(5);
    EXPECT_EQ(pool->live(), 8);
    // Twenty into eight places: places are reused more than once within this call. The count of
    // throws still takes in each one, 3 + 5 + 20 = 28, while the pool stays at eight.
    pool->Burst(20);
    EXPECT_EQ(pool->pooled(), 8);
    EXPECT_EQ(pool->transform()->childCount(), 8);
    EXPECT_EQ(pool->live(), 8);
    EXPECT_EQ(pool->emitted(), 28);
    // The three oldest were taken over: all eight now end together, a full lifetime from now.
    h.Advance(0.4, kFrame);
    EXPECT_EQ(pool->live(), 8);
    // 0.6 s after the last burst. Had the first three kept their old age of 0.3 s, they would have
    // been gone at the check before this one.
    h.Advance(0.2, kFrame);
    EXPECT_EQ(pool->live(), 0);
}

TEST_F(ParticlePoolTest, TheStreamFollowsTheDistanceTravelledAndRestsWhileStanding) {
    // Half a particle per unit travelled, so 10 units throw about five; the bounds of 4 and 6
    // allow for the remainder at either end.
    pool->perMetre = 0.5f;
    pool->minSpeed = 2.0f;
    h.Frame(kFrame);
    h.Advance(1.0, kFrame);
    EXPECT_EQ(pool->emitted(), 0);  // standing still
    // 10 units/s for a second: about five particles, left behind where they were thrown.
    for (int f = 0; f < 30; ++f) {
        pool->transform()->SetPosition(pool->transform()->position() + Vector3{0, 0, 10.0f / 30});
        h.Frame(kFrame);
    }
    EXPECT_GE(pool->emitted(), 4);
    EXPECT_LE(pool->emitted(), 6);
    for (Transform* c : pool->transform()->children())
        if (c->gameObject()->activeSelf()) {
            // Though children of the emitter, the particles must not travel with it. The extra
            // unit covers their own flight, at most 2 × 0.5 = 1.
            EXPECT_LT(c->position().z, pool->transform()->position().z + 1.0f);
        }
    // Creeping along below the stream's speed, and with the stream off, adds none.
    const int64_t before = pool->emitted();
    for (int f = 0; f < 30; ++f) {
        // 1 unit/s is below minSpeed, so the distance covered here must throw nothing.
        pool->transform()->SetPosition(pool->transform()->position() + Vector3{0, 0, 1.0f / 30});
        h.Frame(kFrame);
    }
    pool->emitting = false;
    for (int f = 0; f < 30; ++f) {
        // Back at 10 units/s, well above minSpeed, so only the emitting switch can hold the stream
        // back.
        pool->transform()->SetPosition(pool->transform()->position() + Vector3{0, 0, 10.0f / 30});
        h.Frame(kFrame);
    }
    EXPECT_EQ(pool->emitted(), before);
}

TEST_F(ParticlePoolTest, AShakeJittersTheCameraAndGivesBackItsOwnRotation) {
    auto* shake = FindObjectOfType<CameraShake>();
    Transform* cam = shake->transform();
    const Quaternion base = Quaternion::Euler(14, 0, 0);
    // Set before the shake starts, because this is the rotation the camera must return to.
    cam->SetLocalRotation(base);
    shake->Shake();
    EXPECT_TRUE(shake->shaking());
    float largest = 0;
    for (int f = 0; f < 5; ++f) {
        h.Frame(kFrame);
        // Keeps the largest swing of five frames, as a single frame's jitter may happen to be
        // close to none.
        largest = std::max(largest, Quaternion::Angle(cam->localRotation(), base));
    }
    EXPECT_GT(largest, 0.2f);
    EXPECT_LT(largest, shake->degrees * 1.5f);
    h.Advance(0.5, kFrame);
    EXPECT_FALSE(shake->shaking());
    // A small tolerance and not equality, since the angle comes from floating-point rotations.
    EXPECT_LT(Quaternion::Angle(cam->localRotation(), base), 0.01f);
}

}  // namespace
