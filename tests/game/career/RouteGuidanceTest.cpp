/*
 * Bakes a road into a navigation mesh, holds a vehicle on it and checks which registered
 * destination the route finder picks and how it lays its pooled arrows along the path. SetUp has
 * to bake the mesh and fetch the arrow template before Finder runs, because Finder hands that
 * template on. Time moves only through the harness: one h.Frame is enough for a destination to be
 * chosen, while arrows need h.Advance past the half-second refresh. Shown reduces the pool to the
 * indices of its active arrows for comparison. The last test stands apart and checks a line drawn
 * through two moving transforms.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/career/Vexa_PathDestination.h"
#include "game/career/Vexa_PathFinding.h"
#include "game/career/lr_LineController.h"
#include "game/career/lr_Testing.h"
#include "platform/engine.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/navigation/NavMesh.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "platform/engine/navigation/NavMeshSurface.h"
#include "platform/engine/physics/MeshCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/TriangleMesh.h"
#include "platform/vehicle.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// A flat strip of road from `a` to `b` (axis-aligned), `width` wide.
void Strip(Transform* parent, Vector3 a, Vector3 b, float width) {
    // Half the width is added on all four sides, so strips that share an end point overlap and the
    // bend has no gap. The first strip, 6 wide, covers x -3 to 3 and z -3 to 63, and the second
    // covers x -3 to 63 and z 57 to 63.
    const float h = width / 2;
    const float x0 = std::min(a.x, b.x) - h, x1 = std::max(a.x, b.x) + h;
    const float z0 = std::min(a.z, b.z) - h, z1 = std::max(a.z, b.z) + h;
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}};
    // Both triangles are wound the same way: the cross product of their edges from vertex 0 points
    // to +y, so the strip faces up.
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    SceneObject::Create("Strip", parent)->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
}

class RouteGuidanceTest : public ::testing::Test {
protected:
    // Built with the fixture, so it exists before SetUp creates any object. The pointers below do
    // not own what they point to and are filled by SetUp.
    engine::testing::Harness h;
    vehicle::VehicleController* car = nullptr;
    SceneObject* arrowTemplate = nullptr;

    // A Z-shaped road: north from the origin, east at z = 60, north again at x = 60. The
    // vehicle stands at its start, held still.
    void SetUp() override {
        SceneObject* roads = SceneObject::Create("Roads");
        roads->AddComponent<NavMeshSurface>()->settings.agentRadius = 0.5f;
        Strip(roads->transform(), {0, 0, 0}, {0, 0, 60}, 6);
        Strip(roads->transform(), {0, 0, 60}, {60, 0, 60}, 6);
        Strip(roads->transform(), {60, 0, 60}, {60, 0, 120}, 6);
        // A fatal failure here keeps the test body from running, so no test goes on without a
        // mesh.
        ASSERT_TRUE(NavMesh::Build());
        car = vehicle::Spawn(0, {0, 0.3f, 5}, Quaternion::identity(), true, true, false);
        // Kinematic, so gravity and contacts leave it alone and the distances and arrow positions
        // can be checked against an exact place.
        car->rigidbody()->isKinematic = true;
        Templates::Register("Arrow", [](SceneObject& root) { root.AddComponent<MeshRenderer>(); });
        arrowTemplate = Templates::Get("Arrow");
    }

    // The fields are set after the component is added but before the caller steps a frame, and the
    // tests rely on that order. The active argument is the finder's own flag, not the active state
    // of its object, and arrows is the size of the pool.
    Vexa_PathFinding* Finder(bool active = true, int arrows = 20) {
        SceneObject* route = SceneObject::Create("Route");
        // Zero speed keeps the agent from walking the route by itself.
        route->AddComponent<NavMeshAgent>()->speed = 0.0f;
        auto* finder = route->AddComponent<Vexa_PathFinding>();
        finder->active = active;
        finder->arrow = arrowTemplate;
        finder->totalArrowsLenth = arrows;
        return finder;
    }
    Transform* Point(Vector3 at) {
        SceneObject* o = SceneObject::Create("Destination");
        o->transform()->SetPosition(at);
        return o->transform();
    }
    // Returns ascending indices, and an empty list both when the pool is unbuilt and when each
    // arrow in it is off.
    static std::vector<int> Shown(const Vexa_PathFinding& f) {
        std::vector<int> out;
        for (size_t i = 0; i < f.arrowList.size(); ++i)
            if (f.arrowList[i]->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
};

TEST_F(RouteGuidanceTest, ChoosesTheNearestRegisteredDestination) {
    Vexa_PathFinding* f = Finder();
    h.Frame();
    const Vector3 at = car->transform()->position();
    // The farther point is registered first, so the nearer one can win only by distance, 200
    // against 300.
    Transform* far = Point(at + Vector3{300, 0, 0});
    Transform* near = Point(at + Vector3{0, 0, 200});
    f->AddDestination(far);
    f->AddDestination(near);
    h.Frame();
    EXPECT_EQ(f->currentDestination.get(), near);
    // The stored shortest distance is a vector, hence the comparison by its length.
    EXPECT_FLOAT_EQ(f->shortestDistaceToDes.magnitude(), 200.0f);

    // Equally near: the one registered first.
    Transform* twin = Point(at + Vector3{-200, 0, 0});
    f->RemoveDestination(far);
    f->AddDestination(twin);
    h.Frame();
    EXPECT_EQ(f->currentDestination.get(), near);
}

TEST_F(RouteGuidanceTest, DestinationsBeyondAbout1732UnitsAreNeverChosen) {
    Vexa_PathFinding* f = Finder();
    h.Frame();
    const Vector3 at = car->transform()->position();
    f->AddDestination(Point(at + Vector3{1500, 0, 1500}));  // about 2121 away
    // Longer than the half-second refresh, so the missing arrows are not just a refresh that is
    // still to come.
    h.Advance(1.0);
    EXPECT_FALSE(f->currentDestination);
    EXPECT_TRUE(Shown(*f).empty());

    // Within reach it is chosen; moved out of reach again it stays the current one.
    Transform* d = Point(at + Vector3{1000, 0, 999});
    // About 1413.5 away, the root of 1000² + 999². The first destination stays registered at about
    // 2121 and does not compete.
    f->AddDestination(d);
    h.Frame();
    EXPECT_EQ(f->currentDestination.get(), d);
    // The offset is 1000 times the square root of 3 long, about 1732.05, which already counts as
    // out of reach.
    d->SetPosition(at + Vector3{1000, 1000, 1000});
    h.Frame();
    EXPECT_EQ(f->currentDestination.get(), d);
}

TEST_F(RouteGuidanceTest, LaysOneStretchedArrowAlongEachSegmentOfThePath) {
    Vexa_PathFinding* f = Finder();
    h.Frame();
    f->AddDestination(Point({50, 0, 60}));  // round the first bend: the bend's two corners
    // Just past the half-second refresh, so the path and arrows have been laid once.
    h.Advance(0.6);
    const auto& corners = f->navMeshPath.corners;
    // Fatal on purpose: the loop below reads corners 0 to 3.
    ASSERT_EQ(corners.size(), 4u) << "one bend should give a path of four corners";
    EXPECT_EQ(f->totalWayPoints, 4);
    // Four corners make three segments, so arrows 0 to 2 are on and the other 17 of the pool stay
    // off.
    EXPECT_EQ(Shown(*f), (std::vector<int>{0, 1, 2}));
    for (int i = 0; i < 3; ++i) {
        Transform* a = f->arrowList[static_cast<size_t>(i)]->transform();
        const Vector3 from = corners[static_cast<size_t>(i)], to = corners[static_cast<size_t>(i) + 1];
        EXPECT_LT(Vector3::Distance(a->position(), from), 1e-3f) << i;
        // The arrow is stretched along its own z to the segment's length and starts at the
        // segment's first corner, while its width stays at 1.
        EXPECT_NEAR(a->localScale().z, Vector3::Distance(from, to), 1e-3f) << i;
        EXPECT_FLOAT_EQ(a->localScale().x, 1.0f);
        // A dot product of 0.9999 allows less than one degree between the arrow and its segment.
        EXPECT_GT(Vector3::Dot(a->forward(), (to - from).normalized()), 0.9999f) << i;
        EXPECT_EQ(a->parent()->gameObject()->name, "WayPointsArrows");
    }
    EXPECT_EQ(f->arrowList.size(), 20u);
    // The route object stands where the vehicle stood at the refresh.
    EXPECT_LT(Vector3::Distance(f->transform()->position(), car->transform()->position()), 1e-3f);
}

TEST_F(RouteGuidanceTest, APathLongerThanThePoolShowsOnlyItsFirstSegments) {
    // A pool of two, fewer than the segments of the route below.
    Vexa_PathFinding* f = Finder(true, 2);
    h.Frame();
    f->AddDestination(Point({60, 0, 115}));
    h.Advance(0.6);
    // More than three corners means at least three segments, so the pool runs out before the path
    // does.
    ASSERT_GT(f->navMeshPath.corners.size(), 3u);  // two bends
    EXPECT_EQ(Shown(*f), (std::vector<int>{0, 1}));
}

TEST_F(RouteGuidanceTest, RefreshesOnlyAfterMoreThanHalfASecondOfGameTime) {
    Vexa_PathFinding* f = Finder();
    f->AddDestination(Point({60, 0, 115}));
    h.Advance(0.4);
    EXPECT_TRUE(Shown(*f).empty());
    // 0.6 seconds in total, so the first refresh has happened and the next one is still some 0.4
    // seconds away.
    h.Advance(0.2);
    ASSERT_FALSE(Shown(*f).empty());
    const Vector3 first = f->arrowList[0]->transform()->position();

    // Moved: the arrows stay until the next refresh, at most half a second later.
    car->transform()->SetPosition({0, 0.3f, 30});
    h.Frame();
    EXPECT_EQ(f->arrowList[0]->transform()->position(), first);
    h.Advance(0.55);
    // The first arrow starts at the vehicle, now near z = 30 instead of 5, so 25 tells the new
    // placement from the old.
    EXPECT_GT(f->arrowList[0]->transform()->position().z, 25.0f);

    // The game clock stopped: no refresh.
    Time::SetTimeScale(0.0f);
    // A refresh would bring the first arrow back to about z = 10, below the limit of 25 checked
    // next.
    car->transform()->SetPosition({0, 0.3f, 10});
    h.Advance(2.0);
    EXPECT_GT(f->arrowList[0]->transform()->position().z, 25.0f);
}

TEST_F(RouteGuidanceTest, DestinationsRegisterOneSecondAfterTheyBecomeActive) {
    Vexa_PathFinding* f = Finder();
    h.Frame();
    SceneObject* d = SceneObject::Create("Destination");
    d->transform()->SetPosition({60, 0, 115});
    // Switched off before the component is added, so its one-second wait starts at the activation
    // below.
    d->SetActive(false);
    d->AddComponent<Vexa_PathDestination>();
    d->SetActive(true);
    h.Advance(0.9);
    EXPECT_TRUE(f->destinations.empty());
    // 1.05 seconds after activation, just past the wait.
    h.Advance(0.15);
    ASSERT_EQ(f->destinations.size(), 1u);
    EXPECT_EQ(f->destinations[0].get(), d->transform());
    // Registration alone lays no arrows; this lets a refresh follow it.
    h.Advance(0.6);
    EXPECT_EQ(f->currentDestination.get(), d->transform());
    const std::vector<int> shown = Shown(*f);
    ASSERT_FALSE(shown.empty());

    // Inactive: removed at once; refreshes stop and the arrows keep their placement.
    d->SetActive(false);
    EXPECT_TRUE(f->destinations.empty());
    EXPECT_FALSE(f->currentDestination);
    const Vector3 placed = f->arrowList[0]->transform()->position();
    car->transform()->SetPosition({0, 0.3f, 40});
    // Three refresh periods with the vehicle moved to z = 40: with no destination left, nothing is
    // recomputed.
    h.Advance(1.5);
    EXPECT_EQ(Shown(*f), shown);
    EXPECT_EQ(f->arrowList[0]->transform()->position(), placed);
}

TEST_F(RouteGuidanceTest, ADestinationWithoutARouteFinderIsNotRegisteredLater) {
    SceneObject* d = SceneObject::Create("Destination");
    d->AddComponent<Vexa_PathDestination>();
    // The destination's wait ends here with no finder to register with. It does not try again, so
    // a finder has to exist by the time the wait is over.
    h.Advance(1.5);
    Vexa_PathFinding* f = Finder();
    h.Advance(1.5);
    EXPECT_TRUE(f->destinations.empty());
}

TEST_F(RouteGuidanceTest, TheFirstRouteFinderCreatedWhileNoneLivesIsTheRegisteredOne) {
    Vexa_PathFinding* first = Finder();
    Vexa_PathFinding* second = Finder();
    EXPECT_EQ(Vexa_PathFinding::instance.get(), first);
    Destroy(first->gameObject());
    // The destruction is checked after a frame. The second finder is not moved up into the free
    // place; only one created afterwards takes it.
    h.Frame();
    EXPECT_FALSE(Vexa_PathFinding::instance);
    Vexa_PathFinding* third = Finder();
    EXPECT_EQ(Vexa_PathFinding::instance.get(), third);
    EXPECT_NE(second, third);
}

TEST_F(RouteGuidanceTest, AnInactiveRouteFinderDoesNothing) {
    Vexa_PathFinding* f = Finder(false);
    f->AddDestination(Point({60, 0, 115}));
    h.Advance(1.0);
    EXPECT_TRUE(f->arrowList.empty());
    EXPECT_FALSE(f->currentDestination);
    // With the flag off not even the parent object of the arrows is created.
    EXPECT_EQ(FindObject("WayPointsArrows"), nullptr);
}

TEST_F(RouteGuidanceTest, TheDebugViewDrawsThePathAsARedLine) {
    Vexa_PathFinding* f = Finder();
    // Set before the first frame, like the fields in Finder.
    f->debug = true;
    f->AddDestination(Point({60, 0, 115}));
    h.Advance(0.6);
    auto* line = FindObject("WayPointsArrows")->GetComponent<LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->color, Color::red());
    const auto& corners = f->navMeshPath.corners;
    // One line position per path corner, ending exactly on the last corner.
    ASSERT_EQ(line->positionCount(), static_cast<int>(corners.size()));
    EXPECT_EQ(line->GetPosition(line->positionCount() - 1), corners.back());
}

// ---------------------------------------------------------------- line through points

TEST(LineControllerTest, TheLineFollowsItsPointsEveryFrame) {
    engine::testing::Harness h;
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B");
    b->transform()->SetPosition({0, 5, 0});
    SceneObject* o = SceneObject::Create("Line");
    auto* renderer = o->AddComponent<LineRenderer>();
    auto* line = o->AddComponent<lr_LineController>();
    auto* setup = o->AddComponent<lr_Testing>();
    // The setup component passes the points on to the line controller, so both have to be set
    // before the first frame.
    setup->points = {a->transform(), b->transform()};
    setup->line = line;
    h.Frame();
    ASSERT_EQ(renderer->positionCount(), 2);
    EXPECT_EQ(renderer->GetPosition(1), (Vector3{0, 5, 0}));
    // Only the transform moves and nothing is handed over again, so the line must read its points
    // anew on the next frame.
    b->transform()->SetPosition({3, 5, 0});
    h.Frame();
    EXPECT_EQ(renderer->GetPosition(1), (Vector3{3, 5, 0}));
}

}  // namespace
