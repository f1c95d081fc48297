#include <gtest/gtest.h>

#include "tests/platform/engine/physics/PhysicsRig.h"
#include "tests/support/Harness.h"

using namespace engine;
using namespace physics_test;

namespace {

TEST(RaycastTest, FindsTheNearestColliderAndSkipsTriggersWhenAsked) {
    engine::testing::Harness h;
    // The top face is at -0.5 + 1/2 = 0, the height expected for the hit point below.
    SceneObject* floor = StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    // Spans y 1 to 3 over the floor, so a downward ray meets the trigger first. From y 10 that is
    // a distance of 7.
    SceneObject* zone = StaticBox("Zone", {0, 2, 0}, {2, 2, 2}, true);
    SceneObject* car = SceneObject::Create("Car");
    car->transform()->SetPosition({5, 0.5f, 0});
    auto* chassis = SceneObject::Create("Chassis", car->transform());
    chassis->AddComponent<BoxCollider>();
    auto* cabin = SceneObject::Create("Cabin", car->transform());
    cabin->transform()->SetLocalPosition({0, 1.5f, 0});
    cabin->AddComponent<BoxCollider>();
    car->AddComponent<Rigidbody>()->isKinematic = true;

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, zone->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit, 100.0f, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, floor->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_GT(hit.normal.y, 0.99f);
    EXPECT_EQ(hit.rigidbody(), nullptr);
    // Five units down from y 10 ends at y 5, short of the zone's top at 3.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down(), 5.0f));
    // A direction of zero length gives no hit instead of an error.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::zero(), 50.0f));

    // A body made of two child colliders: the hit names the child that was struck.
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, Vector3::down(), hit));
    // The cabin's centre is at y 0.5 + 1.5 = 2, above the chassis at 0.5, so a ray from above
    // strikes it first.
    EXPECT_EQ(hit.collider, cabin->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody(), car->GetComponent<Rigidbody>());
    // At y 0.5 the ray runs over the floor and under the cabin, leaving the chassis as the first
    // thing in its way.
    ASSERT_TRUE(Physics::Raycast({3, 0.5f, 0}, Vector3::right(), hit));
    EXPECT_EQ(hit.collider, chassis->GetComponent<BoxCollider>());

    // Disabled and deactivated colliders are not there.
    cabin->GetComponent<BoxCollider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, chassis->GetComponent<BoxCollider>());
    zone->SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, floor->GetComponent<BoxCollider>());
}

TEST(RaycastTest, MeshColliderIsStaticGeometryAndScaledShapesFollowTheirObjects) {
    engine::testing::Harness h;
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    mesh->triangles = {0, 2, 1, 0, 3, 2};
    SceneObject* ground = SceneObject::Create("Ground");
    ground->transform()->SetLocalScale({10, 1, 10});
    ground->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({8, 5, 8}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, ground->GetComponent<MeshCollider>());
    EXPECT_FALSE(Physics::Raycast({12, 5, 8}, Vector3::down(), 50.0f));

    // A ball dropped on it comes to rest on the surface.
    SceneObject* ball = Ball("Ball", {3, 2, 3});
    h.Advance(2.0, kStep);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);

    SceneObject* box = StaticBox("Box", {30, 0, 0}, {1, 1, 1});
    box->transform()->SetLocalScale({4, 1, 1});
    ASSERT_TRUE(Physics::Raycast({31.8f, 5, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, box->GetComponent<BoxCollider>());
    box->transform()->SetLocalScale({1, 1, 1});
    EXPECT_FALSE(Physics::Raycast({31.8f, 5, 0}, Vector3::down(), 50.0f));
    // Moving a collider's centre moves its shape, static or riding on a body.
    box->GetComponent<BoxCollider>()->SetCenter({1.8f, 0, 0});
    EXPECT_TRUE(Physics::Raycast({31.8f, 5, 0}, Vector3::down(), 50.0f));
    SceneObject* car = SceneObject::Create("Car");
    car->transform()->SetPosition({60, 0, 0});
    auto* shell = car->AddComponent<BoxCollider>();
    car->AddComponent<Rigidbody>()->isKinematic = true;
    EXPECT_FALSE(Physics::Raycast({62, 5, 0}, Vector3::down(), 50.0f));
    shell->SetCenter({2, 0, 0});
    ASSERT_TRUE(Physics::Raycast({62, 5, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, shell);
}

// The system looks only at colliders that changed since its last look: every kind of change,
// made anywhere above a collider, must still reach the simulation before the next query.
TEST(RaycastTest, ChangesAboveAColliderReachTheNextQuery) {
    engine::testing::Harness h;
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* arm = SceneObject::Create("Arm", root->transform());
    SceneObject* post = StaticBox("Post", {0, 0, 0}, {1, 1, 1});
    post->transform()->SetParent(arm->transform());
    auto* box = post->GetComponent<BoxCollider>();
    auto hitsAt = [](float x, float z = 0) { return Physics::Raycast({x, 5, z}, Vector3::down(), 50.0f); };
    ASSERT_TRUE(hitsAt(0));

    root->transform()->SetPosition({10, 0, 0});  // a write two levels up
    EXPECT_FALSE(hitsAt(0));
    EXPECT_TRUE(hitsAt(10));

    // Under a parent the system has never seen, which then moves.
    SceneObject* carrier = SceneObject::Create("Carrier");
    arm->transform()->SetParent(carrier->transform());
    EXPECT_TRUE(hitsAt(10));
    carrier->transform()->SetPosition({0, 0, 20});
    EXPECT_FALSE(hitsAt(10));
    EXPECT_TRUE(hitsAt(10, 20));

    // Activity of an ancestor, and the collider's own settings.
    carrier->SetActive(false);
    EXPECT_FALSE(hitsAt(10, 20));
    carrier->SetActive(true);
    EXPECT_TRUE(hitsAt(10, 20));
    box->SetSize({8, 1, 1});
    EXPECT_TRUE(hitsAt(13.5f, 20));
    box->SetEnabled(false);
    EXPECT_FALSE(hitsAt(10, 20));
    box->SetEnabled(true);
    SceneObject* ball = SceneObject::Create("Ball", carrier->transform());
    auto* sphere = ball->AddComponent<SphereCollider>();
    ball->transform()->SetLocalPosition({10, 0, 5});
    EXPECT_FALSE(hitsAt(11.5f, 25));
    sphere->SetRadius(2);
    EXPECT_TRUE(hitsAt(11.5f, 25));

    // An object marked for destruction is out at once, before the frame ends.
    engine::Destroy(post);
    EXPECT_FALSE(hitsAt(10, 20));
    EXPECT_TRUE(hitsAt(10, 25));
}

}  // namespace
