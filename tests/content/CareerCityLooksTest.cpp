// What the shipped career city shows a player: buildings of many heights and colours with
// their window bands, sidewalks with kerbs and the street furniture beside the roads (never on
// them), a zebra crossing on every way into a junction, and a pulsing beacon over every
// level's pickup zone and destination.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "content/GamePlayScene.h"
#include "content/career/BeaconPulse.h"
#include "content/career/CareerCity.h"
#include "content/career/CareerLevels.h"
#include "game/career/GameManager.h"
#include "game/career/ParkingTrigger.h"
#include "game/career/RunTimeGenObj.h"
#include "game/shell/MenuManager.h"
#include "platform/engine.h"
#include "tests/content/PlayBuildLists.h"
#include "tests/support/Harness.h"

using namespace engine;
using content::career::CareerCity;

namespace {

// How far a point lies from the centre line of the nearest road beside it.
float OffsetFromRoad(Vector3 p) {
    // Both coordinates are measured against the same list of lines, because every value in it is a
    // road at that x and another at that z. A point 3 from one line in x and 40 from the nearest
    // in z gives 3. The large start value is replaced by the first distance.
    float best = 1e9f;
    for (float g : CareerCity::kRoadLines) best = std::min({best, std::fabs(p.x - g), std::fabs(p.z - g)});
    return best;
}

// Returns direct children only, matched by the start of their names, so "Building" also finds
// "BuildingUpper". A missing parent gives an empty list rather than a failure, which is why
// callers also check how many they got.
std::vector<SceneObject*> ChildrenNamed(const char* parent, const std::string& prefix) {
    std::vector<SceneObject*> out;
    SceneObject* root = FindObject(parent);
    if (!root) return out;
    for (Transform* t : root->transform()->children())
        if (t->gameObject()->name.rfind(prefix, 0) == 0) out.push_back(t->gameObject());
    return out;
}

class CareerCityLooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The build list and the level have to be in place before the scene loads, so that its
        // components find them when they wake.
        h.SetBuildList(content_test::CareerBuildList());
        MenuManager::checklevel = 0;
        h.LoadScene("GamePlay");
        h.Frame();
        gm = GameManager::instance.get();
        // A fatal failure in SetUp skips the test body, so the tests may use gm without checking
        // it again.
        ASSERT_NE(gm, nullptr);
    }
    engine::testing::Harness h;
    GameManager* gm = nullptr;
};

TEST_F(CareerCityLooksTest, BuildingsVaryInHeightAndColourAndShareOneFacadeBandedPerStorey) {
    std::vector<SceneObject*> buildings = ChildrenNamed("Buildings", "Building");
    // The lower bound also keeps the loop below from passing over an empty list.
    ASSERT_GT(buildings.size(), 100u);
    std::set<int> heights;
    std::set<std::tuple<int, int, int>> colours;
    std::set<const Texture2D*> facades;
    float lowest = 1e9f, highest = 0;
    for (SceneObject* b : buildings) {
        auto* r = b->GetComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr) << b->name;
        ASSERT_NE(r->texture, nullptr) << b->name << " has no window bands";
        // A face 34 high needs a tiling of 10, since 34 / 10 = 3.4.
        facades.insert(r->texture.get());
        // One band of windows per storey: the facade repeats once per storey up the face.
        EXPECT_NEAR(r->size.y / r->textureTiling, 3.4f, 0.01f) << b->name;
        // Upper parts must carry the facade too, but they are left out of the height and colour
        // statistics, which would otherwise count one building more than once.
        if (b->name.find("Upper") != std::string::npos) continue;
        heights.insert(static_cast<int>(std::lround(r->size.y)));
        // Each channel is cut into steps of 1/20, so nearly equal tints count once: 0.52 and 0.54
        // both become 10.
        colours.insert({static_cast<int>(r->color.r * 20), static_cast<int>(r->color.g * 20),
                        static_cast<int>(r->color.b * 20)});
        lowest = std::min(lowest, r->size.y);
        highest = std::max(highest, r->size.y);
    }
    // The set holds texture addresses, so equal-looking copies of the facade would count as
    // several.
    EXPECT_EQ(facades.size(), 1u) << "every building should share one facade (one instanced draw)";
    EXPECT_GE(heights.size(), 12u);
    EXPECT_GE(colours.size(), 8u);
    EXPECT_LT(lowest, 15.0f);
    EXPECT_GT(highest, 50.0f);
}

TEST_F(CareerCityLooksTest, SidewalksAndKerbsLineEveryRoadWithoutCrossingOne) {
    int kerbs = 0, walks = 0;
    for (const char* prefix : {"WalkX", "WalkZ", "KerbX", "KerbZ"}) {
        for (SceneObject* o : ChildrenNamed("Sidewalks", prefix)) {
            auto* r = o->GetComponent<MeshRenderer>();
            ASSERT_NE(r, nullptr);
            const Transform* t = o->transform();
            // Sampling stops 0.1 short of each end, so a piece that ends exactly at a road's edge
            // is not taken for one that crosses it.
            const float half = r->size.x / 2 - 0.1f;
            // Checks 21 evenly spaced points along the piece's own right axis, so rotated pieces
            // are covered too. A length of 40 gives half = 19.9 and points from -19.9 to 19.9,
            // 1.99 apart.
            for (int k = 0; k <= 20; ++k) {
                const Vector3 p =
                    t->position() + t->right() * (-half + 2 * half * static_cast<float>(k) / 20);
                ASSERT_FALSE(CareerCity::OnRoad(p))
                    << o->name << " reaches onto the road at " << p.x << ", " << p.z;
            }
            const bool kerb = prefix[0] == 'K';
            // Kerbs hug the road's edge; the paving runs from there outward.
            if (kerb) {
                // The kerb's centre line must lie 0.15 outside the road's edge.
                EXPECT_NEAR(OffsetFromRoad(t->position()), CareerCity::kRoadWidth / 2 + 0.15f, 0.01f)
                    << o->name;
                EXPECT_NE(r->texture, nullptr) << o->name << " is not painted";
            }
            (kerb ? kerbs : walks)++;
        }
    }
    // Both sides of both kinds of road, on every stretch between crossings.
    const int stretches =
        static_cast<int>(CareerCity::kRoadLines.size() * (CareerCity::kRoadLines.size() + 1));
    // Each of n lines is cut into n + 1 stretches by the n lines across it. With n = 3 that is 12
    // stretches per direction, and two directions with two sides each make 48 kerbs.
    EXPECT_EQ(kerbs, 2 * 2 * stretches);
    EXPECT_EQ(walks, 2 * 2 * stretches);
}

TEST_F(CareerCityLooksTest, LampsAndTreesStandBesideTheRoadsAndNeverOnThem) {
    int lamps = 0, roadsideTrees = 0;
    for (RunTimeGenObj* m : FindObjectsOfType<RunTimeGenObj>(true)) {
        const Vector3 p = m->transform()->position();
        ASSERT_FALSE(CareerCity::OnRoad(p)) << m->gameObject()->name << " stands on the road";
        const float offset = OffsetFromRoad(p);
        // The strip is open at both ends: for a road 12 wide it takes offsets above 6 and below
        // 11. Anything nearer would already have failed the road check above.
        const bool onSidewalk =
            offset > CareerCity::kRoadWidth / 2 && offset < CareerCity::kRoadWidth / 2 + 5.0f;
        if (m->prefabName == "Lamp") {
            EXPECT_TRUE(onSidewalk) << m->gameObject()->name << " at " << offset << " m from the road";
            ++lamps;
        }
        // A tree may stand further from the roads; it just isn't counted here. A lamp outside the
        // strip fails the test.
        if (m->prefabName == "Tree" && onSidewalk) ++roadsideTrees;
    }
    EXPECT_GT(lamps, 100);
    EXPECT_GT(roadsideTrees, 200);
}

TEST_F(CareerCityLooksTest, EveryWayIntoAJunctionHasAZebraCrossingOnTheRoad) {
    std::vector<SceneObject*> zebras = ChildrenNamed("Crossings", "Zebra");
    const size_t crossings = CareerCity::kRoadLines.size() * CareerCity::kRoadLines.size();
    // Every line crosses every other-direction line, and each crossing is entered from four sides:
    // 3 lines would give 9 crossings and 36 zebras.
    EXPECT_EQ(zebras.size(), 4 * crossings);
    for (SceneObject* z : zebras) {
        const Vector3 p = z->transform()->position();
        EXPECT_TRUE(CareerCity::OnRoad(p)) << z->name << " at " << p.x << ", " << p.z;
        // Just before the crossing, not in it: on one road only.
        const bool alongX = OffsetFromRoad({p.x, 0, 1e6f}) > CareerCity::kRoadWidth / 2;
        // Pushing one coordinate out to 1e6 takes it out of the minimum, so only the other is
        // measured. Outside both bands means off the road and inside both means in a junction; a
        // zebra must be outside exactly one.
        const bool alongZ = OffsetFromRoad({1e6f, 0, p.z}) > CareerCity::kRoadWidth / 2;
        EXPECT_NE(alongX, alongZ) << z->name << " lies in a crossing";
        EXPECT_NE(z->GetComponent<MeshRenderer>()->texture, nullptr);
    }
}

TEST_F(CareerCityLooksTest, EveryLevelsPickupAndDestinationCarryATallPulsingBeacon) {
    // Fatal, because the loop indexes the level table by the position in gm->Levels.
    ASSERT_EQ(gm->Levels.size(), static_cast<size_t>(content::career::kCareerLevelCount));
    for (size_t i = 0; i < gm->Levels.size(); ++i) {
        const content::career::CareerLevel& level = content::career::kCareerLevels[i];
        Transform* root = gm->Levels[i]->transform();
        for (auto [zone, at] :
             {std::pair{"PickupZone", level.pickup}, std::pair{"Destination", level.destination}}) {
            // The slash makes the search go down a level, to the Beacon under this very zone, so
            // one zone's beacon can't stand in for the other's.
            Transform* beacon = root->Find(std::string(zone) + "/Beacon");
            ASSERT_NE(beacon, nullptr) << "level " << i + 1 << " " << zone;
            auto* pulse = beacon->gameObject()->GetComponent<content::career::BeaconPulse>();
            ASSERT_TRUE(pulse && pulse->beam && pulse->ring) << "level " << i + 1 << " " << zone;
            EXPECT_GE(pulse->beam->size.y, 40.0f);
            EXPECT_TRUE(pulse->beam->emissive && pulse->ring->emissive);
            EXPECT_NEAR(beacon->position().x, at.x, 0.01f);
            EXPECT_NEAR(beacon->position().z, at.z, 0.01f);
            EXPECT_NEAR(beacon->position().y, 0.0f, 0.01f);
        }
    }

    // The played level's pickup beacon pulses: its ring grows while it fades, then starts over.
    Transform* beacon = gm->Levels[0]->transform()->Find("PickupZone/Beacon");
    auto* pulse = beacon->gameObject()->GetComponent<content::career::BeaconPulse>();
    // The sampling below needs an active beacon; an inactive one would not be animated.
    ASSERT_TRUE(beacon->gameObject()->activeInHierarchy());
    std::vector<std::pair<float, float>> seen;  // ring diameter, alpha
    // Each sample is taken before the advance, a fifth of a period apart. The first five must fall
    // within one pulse, so the first has to come in its opening fifth: starting at 0.1 of the
    // period they land on 0.1, 0.3, 0.5, 0.7 and 0.9, and the sixth is back at 0.1.
    for (int k = 0; k < 6; ++k) {
        seen.emplace_back(pulse->ring->size.x, pulse->ring->color.a);
        h.Advance(pulse->period / 5);
    }
    // Stops before the sixth sample, where the ring has started over and the comparison turns
    // round.
    for (size_t k = 1; k < 5; ++k) {
        EXPECT_GT(seen[k].first, seen[k - 1].first);
        EXPECT_LT(seen[k].second, seen[k - 1].second);
    }
    EXPECT_LT(seen[5].first, seen[4].first) << "a new pulse starts small";
}

}  // namespace
