#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/engine.h"
#include "platform/engine/WorldScope.h"
#include "platform/engine/navigation/NavMesh.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "platform/engine/navigation/NavMeshSurface.h"
#include "platform/engine/navigation/NavMeshSystem.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// A road slab whose top is at y = 0.
SceneObject* Road(Transform* parent, Vector3 centre, Vector3 size) {
    auto* o = SceneObject::Create("Road", parent);
    o->transform()->SetPosition({centre.x, -0.5f, centre.z});
    o->AddComponent<BoxCollider>()->SetSize({size.x, 1, size.z});
    return o;
}

// An L of two 10 m wide roads: along +x from x = -5 to 105, then along +z up to z = 105.
SceneObject* LRoads() {
    auto* root = SceneObject::Create("Roads");
    root->AddComponent<NavMeshSurface>();
    Road(root->transform(), {50, 0, 0}, {110, 1, 10});
    Road(root->transform(), {100, 0, 50}, {10, 1, 110});
    return root;
}

float Flat(Vector3 a, Vector3 b) {
    return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z});
}

class NavMeshTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
};

// Runs that share a cache folder bake a mesh once: the next run takes it back (the same
// paths, nothing baked), and a damaged file is passed over and the mesh baked again.
TEST(NavMeshCacheTest, ALaterRunTakesTheBakedMeshBackAndADamagedFileIsBakedAgain) {
    char tmpl[] = "/tmp/rickshaw-navcache-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::filesystem::path folder = tmpl;
    struct Run {
        int bakes = -1, tiles = 0, polygons = 0;
        std::vector<Vector3> corners;
    };
    auto play = [&] {
        RunConfig config;
        config.headless = true;
        config.navCache = folder.string();
        WorldScope scope(std::make_unique<VirtualClock>(), config);
        LRoads();
        Run r;
        if (!NavMesh::Build()) return r;
        NavMeshSystem& nav = NavMeshSystem::Get();
        r.bakes = nav.bakeCount();
        r.tiles = nav.tileCount();
        r.polygons = nav.polygonCount();
        NavMeshPath path;
        if (NavMesh::CalculatePath({0, 0, 0}, {100, 0, 100}, path)) r.corners = path.corners;
        return r;
    };
    const Run baked = play();
    ASSERT_EQ(baked.bakes, 1);
    ASSERT_GE(baked.corners.size(), 3u);
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder)) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);

    const Run taken = play();
    EXPECT_EQ(taken.bakes, 0);
    EXPECT_EQ(taken.tiles, baked.tiles);
    EXPECT_EQ(taken.polygons, baked.polygons);
    ASSERT_EQ(taken.corners.size(), baked.corners.size());
    for (size_t i = 0; i < baked.corners.size(); ++i) {
        EXPECT_EQ(taken.corners[i].x, baked.corners[i].x) << "corner " << i;
        EXPECT_EQ(taken.corners[i].z, baked.corners[i].z) << "corner " << i;
    }

    {
        std::fstream f(files[0], std::ios::in | std::ios::out | std::ios::binary);
        const auto middle = static_cast<std::streamoff>(std::filesystem::file_size(files[0]) / 2);
        f.seekg(middle);
        const char byte = static_cast<char>(f.get());
        f.seekp(middle);
        f.put(static_cast<char>(~byte));
    }
    const Run rebaked = play();
    EXPECT_EQ(rebaked.bakes, 1);
    EXPECT_EQ(rebaked.corners.size(), baked.corners.size());
    std::filesystem::remove_all(folder);
}

TEST_F(NavMeshTest, PathAroundTheLCornerHasItsCornersInOrder) {
    LRoads();
    ASSERT_TRUE(NavMesh::Build());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, 0}, {100, 0, 100}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LT(Flat(path.corners.front(), {0, 0, 0}), 0.5f);     // the agent's end first
    EXPECT_LT(Flat(path.corners.back(), {100, 0, 100}), 0.5f);  // the destination's end last
    // Every turn hugs the inside of the bend, kept the agent's radius (to a voxel) off the edges (erosion
    // bevels the corner, so it may take two), and the corners run from start to end.
    for (size_t i = 1; i + 1 < path.corners.size(); ++i)
        EXPECT_LT(Flat(path.corners[i], {95.5f, 0, 4.5f}), 1.5f) << "corner " << i;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        EXPECT_GE(path.corners[i].x, path.corners[i - 1].x);
        EXPECT_GE(path.corners[i].z, path.corners[i - 1].z);
    }
    for (const Vector3& c : path.corners) EXPECT_NEAR(c.y, 0.0f, 0.3f);
    // Shorter than going through the corner of the road's outer edge, longer than the beeline.
    EXPECT_GT(path.Length(), Vector3::Distance({0, 0, 0}, {100, 0, 100}));
    EXPECT_LT(path.Length(), 200.0f);

    // Reversed, the corners come the other way round.
    NavMeshPath back;
    ASSERT_TRUE(NavMesh::CalculatePath({100, 0, 100}, {0, 0, 0}, back));
    ASSERT_EQ(back.corners.size(), path.corners.size());
    EXPECT_LT(Flat(back.corners.front(), {100, 0, 100}), 0.5f);
    EXPECT_LT(Flat(back.corners.back(), {0, 0, 0}), 0.5f);
    for (size_t i = 1; i + 1 < back.corners.size(); ++i)
        EXPECT_LT(Flat(back.corners[i], {95.5f, 0, 4.5f}), 1.5f) << "corner " << i;
}

TEST_F(NavMeshTest, UnreachableDestinationsArePartialAndOffMeshStartsInvalid) {
    SceneObject* roads = LRoads();
    Road(roads->transform(), {300, 0, 300}, {20, 1, 20});  // an island nobody can drive to
    ASSERT_TRUE(NavMesh::Build());
    struct Case {
        const char* what;
        Vector3 from, to;
        NavMeshPathStatus status;
    };
    const Case cases[] = {
        {"on the island", {0, 0, 0}, {300, 0, 300}, NavMeshPathStatus::PathPartial},
        {"off any road", {0, 0, 0}, {50, 0, 60}, NavMeshPathStatus::PathPartial},
        {"far below the road", {0, 0, 0}, {100, -30, 100}, NavMeshPathStatus::PathPartial},
        {"start off the mesh", {50, 0, 60}, {100, 0, 100}, NavMeshPathStatus::PathInvalid},
        {"within the road", {0, 0, 0}, {60, 0.5f, 2}, NavMeshPathStatus::PathComplete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshPath path;
        bool found = NavMesh::CalculatePath(c.from, c.to, path);
        EXPECT_EQ(path.status, c.status);
        EXPECT_EQ(found, c.status != NavMeshPathStatus::PathInvalid);
        if (c.status == NavMeshPathStatus::PathPartial) {
            // It still leads somewhere reachable, starting at the agent.
            ASSERT_GE(path.corners.size(), 1u);
            EXPECT_LT(Flat(path.corners.front(), c.from), 0.5f);
            EXPECT_GT(Vector3::Distance(path.corners.back(), c.to), 1.0f);
        }
        if (c.status == NavMeshPathStatus::PathInvalid) {
            EXPECT_TRUE(path.corners.empty());
        }
    }
}

TEST_F(NavMeshTest, OnlySurfaceGeometryThatIsStaticSolidAndActiveIsWalkable) {
    SceneObject* roads = LRoads();
    // A pushed box, a trigger zone and an inactive slab under the surface do not count.
    auto* crate = Road(roads->transform(), {300, 0, 0}, {20, 1, 20});
    crate->AddComponent<Rigidbody>();
    Road(roads->transform(), {0, 0, 300}, {20, 1, 20})->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Road(roads->transform(), {300, 0, 300}, {20, 1, 20})->SetActive(false);
    // Geometry outside any surface does not either.
    Road(nullptr, {-300, 0, 0}, {20, 1, 20});
    ASSERT_TRUE(NavMesh::Build());
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({50, 0, 0}, hit, 1.0f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.3f);
    for (Vector3 p : {Vector3{300, 0, 0}, Vector3{0, 0, 300}, Vector3{300, 0, 300}, Vector3{-300, 0, 0}})
        EXPECT_FALSE(NavMesh::SamplePosition(p, hit, 5.0f)) << p.x << "," << p.z;

    // Asked to, a surface also takes what lies under inactive objects.
    roads->GetComponent<NavMeshSurface>()->includeInactive = true;
    ASSERT_TRUE(NavMesh::Build());
    EXPECT_TRUE(NavMesh::SamplePosition({300, 0, 300}, hit, 1.0f));
    EXPECT_FALSE(NavMesh::SamplePosition({300, 0, 0}, hit, 5.0f));

    // Without any surface the mesh is empty.
    roads->GetComponent<NavMeshSurface>()->SetEnabled(false);
    EXPECT_FALSE(NavMesh::Build());
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {100, 0, 100}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
}

TEST_F(NavMeshTest, RenderMeshesCanBeTheWalkableGeometry) {
    auto* root = SceneObject::Create("Ground");
    root->AddComponent<NavMeshSurface>()->useGeometry = NavMeshSurface::Geometry::RenderMeshes;
    auto* plane = SceneObject::Create("Plane", root->transform());
    plane->transform()->SetLocalScale({40, 1, 40});
    plane->AddComponent<MeshRenderer>()->mesh = PrimitiveMesh::Plane;
    auto* block = SceneObject::Create("Block", root->transform());
    block->transform()->SetLocalScale({4, 4, 30});
    block->transform()->SetLocalPosition({0, 2, 5});
    block->AddComponent<MeshRenderer>();  // a wall across the middle
    ASSERT_TRUE(NavMesh::Build());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 5}, {10, 0, 5}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_GE(path.corners.size(), 3u);  // around the wall, not through it
    EXPECT_GT(path.Length(), 20.0f + 2.0f);
}

TEST_F(NavMeshTest, BuiltWhenASceneWithASurfaceLoadsAndDroppedWhenItIsReplaced) {
    h.SetBuildList(
        {{"City", [](Scene&) { LRoads(); }}, {"Menu", [](Scene&) { SceneObject::Create("Menu"); }}});
    EXPECT_FALSE(NavMesh::IsBuilt());
    h.LoadScene("City");
    EXPECT_TRUE(NavMesh::IsBuilt());
    EXPECT_GT(NavMesh::polygonCount(), 0);
    h.LoadScene("Menu");
    EXPECT_FALSE(NavMesh::IsBuilt());
}

// A level loaded again, straight away or after another scene, takes back the mesh it had; changed
// geometry is baked afresh.
TEST_F(NavMeshTest, ALevelLoadedAgainKeepsItsMeshAndChangedGeometryIsBakedAfresh) {
    h.SetBuildList({{"City", [](Scene&) { LRoads(); }},
                    {"Wider",
                     [](Scene&) {
                         Road(LRoads()->transform(), {50, 0, 30}, {110, 1, 10});
                     }},
                    {"Menu", [](Scene&) { SceneObject::Create("Menu"); }}});
    NavMeshSystem& nav = NavMeshSystem::Get();
    struct Step {
        const char* scene;
        int bakes;
        bool built;
        bool reachesTheNewRoad;  // a path across the extra road of "Wider" without the corner
    };
    for (const Step& step :
         {Step{"City", 1, true, false}, Step{"City", 1, true, false}, Step{"Menu", 1, false, false},
          Step{"City", 1, true, false}, Step{"Wider", 2, true, true}, Step{"Wider", 2, true, true},
          Step{"City", 2, true, false}, Step{"Menu", 2, false, false}, Step{"Wider", 3, true, true}}) {
        h.LoadScene(step.scene);
        EXPECT_EQ(nav.bakeCount(), step.bakes) << step.scene;
        EXPECT_EQ(NavMesh::IsBuilt(), step.built) << step.scene;
        if (!step.built) continue;
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath({10, 0, 0}, {50, 0, 30}, path)) << step.scene;
        EXPECT_EQ(path.status == NavMeshPathStatus::PathComplete, step.reachesTheNewRoad) << step.scene;
    }
}

class NavMeshAgentTest : public NavMeshTest {
protected:
    NavMeshAgent* MakeAgent(float speed) {
        LRoads();
        NavMesh::Build();
        auto* o = SceneObject::Create("Route");
        auto* agent = o->AddComponent<NavMeshAgent>();
        agent->speed = speed;
        return agent;
    }
};

TEST_F(NavMeshAgentTest, AgentWithSpeedZeroPlansButNeverMoves) {
    NavMeshAgent* agent = MakeAgent(0);
    ASSERT_TRUE(agent->SetDestination({100, 0, 100}));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_GE(agent->path().corners.size(), 3u);
    h.Advance(3.0);
    EXPECT_EQ(agent->transform()->position(), Vector3::zero());
    EXPECT_NEAR(agent->remainingDistance(), agent->path().Length(), 0.01f);
}

TEST_F(NavMeshAgentTest, AgentWithSpeedWalksThePathAndStops) {
    NavMeshAgent* agent = MakeAgent(20);
    ASSERT_TRUE(agent->SetDestination({100, 0, 100}));
    const float length = agent->path().Length();
    h.Advance(2.0);
    EXPECT_NEAR(length - agent->remainingDistance(), 40.0f, 1.0f);
    h.Advance(10.0);
    EXPECT_LT(Flat(agent->transform()->position(), {100, 0, 100}), 0.5f);
    EXPECT_GT(agent->transform()->forward().z, 0.99f);  // facing along the last leg
}

TEST_F(NavMeshAgentTest, DisabledAgentRefusesAndKeepsItsPath) {
    NavMeshAgent* agent = MakeAgent(0);
    ASSERT_TRUE(agent->SetDestination({100, 0, 100}));
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->SetDestination({0, 0, 0}));
    EXPECT_TRUE(h.HasLog("SetDestination", LogLevel::Error));
    EXPECT_EQ(agent->destination(), (Vector3{100, 0, 100}));
    agent->SetEnabled(true);
    agent->transform()->SetPosition({50, 0, 60});  // off the roads
    EXPECT_FALSE(agent->SetDestination({100, 0, 100}));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(agent->hasPath());
}

}  // namespace
