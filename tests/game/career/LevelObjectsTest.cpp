/*
 * Checks how career scenery is created from placement records and then shown or hidden by
 * distance. LevelObjectsHandler looks up a template for each record by prefab name and adds a copy
 * under its own transform; the RunTimeGenObj marker on the copy records where it stood when it was
 * last shown or hidden. ObjAppearanceManager collects the markers that exist when it is created
 * and walks them in batches, comparing those recorded positions with the player's. The tests
 * therefore build markers first, the manager second, and then move the clock with the harness. The
 * record format itself is tested by a round trip and by malformed input.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/career/LevelObjectsData.h"
#include "game/career/LevelObjectsHandler.h"
#include "game/career/ObjAppearanceManager.h"
#include "game/career/RunTimeGenObj.h"
#include "platform/android/DeviceProfile.h"
#include "platform/engine.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// A template carrying a marker that names it.
SceneObject* MakeTemplate(const std::string& name) {
    // The name is captured by value because the builder is stored and may run after this function
    // has returned. Writing it into the marker lets a test tell which template a copy came from,
    // independently of the object name given by the record.
    Templates::Register(name, [name](SceneObject& root) {
        root.AddComponent<RunTimeGenObj>()->prefabName = name;
        root.AddComponent<MeshRenderer>();
    });
    return Templates::Get(name);
}

// Scale and rotation are the same for each record and differ from the defaults: three unequal
// scale factors would reveal swapped axes, and a quarter turn would reveal a dropped rotation.
LevelObjectsData::LevelObjectsClass Record(const std::string& prefab, const std::string& object, Vector3 at) {
    LevelObjectsData::LevelObjectsClass r;
    r.position = at;
    r.scale = {2, 3, 4};
    r.rotation = Quaternion::Euler(0, 90, 0);
    r.prefabName = prefab;
    r.objectName = object;
    return r;
}

// Reads the current profile, changes one field and writes it back, so the other device values stay
// as they were. The profile is reached through static calls, which is why the fixture sets the
// amount itself instead of relying on the state left by an earlier test.
void SetAvailableMemory(double mb) {
    android::DeviceProfile profile = android::DeviceProfile::Current();
    profile.availableMemoryMB = mb;
    android::DeviceProfile::Set(profile);
}

class LevelObjectsHandlerTest : public ::testing::Test {
protected:
    // A member, so it is constructed before SetUp creates the first scene object and lives until
    // the test is over.
    engine::testing::Harness h;
    LevelObjectsHandler* handler = nullptr;

    void SetUp() override {
        // Ample memory, so that the memory gate does not decide the outcome of tests about
        // something else.
        SetAvailableMemory(4096);
        auto data = std::make_shared<LevelObjectsData>();
        // Tree appears on both sides of Lamp. One template must serve two copies, and generating
        // template by template instead of record by record would give a different order.
        data->list = {Record("Tree", "Tree_0", {10, 0, 5}), Record("Lamp", "Lamp_0", {-4, 0, 8}),
                      Record("Tree", "Tree_1", {30, 0, -2})};
        handler = SceneObject::Create("Decoration")->AddComponent<LevelObjectsHandler>();
        handler->listData = data;
        handler->prefabsToGenerate = {MakeTemplate("Tree"), MakeTemplate("Lamp")};
    }

    // Collects the handler's direct children, so a copy created elsewhere in the scene would be
    // missing from the result. The order is child order, which the tests compare with record
    // order.
    std::vector<SceneObject*> Generated() const {
        std::vector<SceneObject*> out;
        for (Transform* c : handler->transform()->children()) out.push_back(c->gameObject());
        return out;
    }
};

TEST_F(LevelObjectsHandlerTest, GeneratesEveryRecordInOrderAsChildrenWithItsPlacement) {
    handler->generateObjects(true);
    std::vector<SceneObject*> made = Generated();
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0]->name, "Tree_0");
    EXPECT_EQ(made[1]->name, "Lamp_0");
    EXPECT_EQ(made[2]->name, "Tree_1");
    EXPECT_EQ(made[1]->GetComponent<RunTimeGenObj>()->prefabName, "Lamp");
    Vector3 p = made[2]->transform()->position();
    EXPECT_FLOAT_EQ(p.x, 30);
    EXPECT_FLOAT_EQ(p.z, -2);
    EXPECT_EQ(made[2]->transform()->localScale(), (Vector3{2, 3, 4}));
    // Rotations are compared by the angle between them because rounding, or a quaternion with all
    // signs flipped, would fail an exact comparison of the same orientation.
    EXPECT_LT(Quaternion::Angle(made[2]->transform()->rotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
    for (SceneObject* o : made) EXPECT_TRUE(o->activeSelf());
    // The copies' markers recorded where they stand.
    EXPECT_TRUE(made[0]->GetComponent<RunTimeGenObj>()->isVisible);
    EXPECT_FLOAT_EQ(made[0]->GetComponent<RunTimeGenObj>()->currentPosition.x, 10);
}

TEST_F(LevelObjectsHandlerTest, InactiveGenerationLeavesCopiesHiddenWithTheirPositionRecorded) {
    handler->generateObjects(false);
    std::vector<SceneObject*> made = Generated();
    ASSERT_EQ(made.size(), 3u);
    for (SceneObject* o : made) {
        EXPECT_FALSE(o->activeSelf());
        EXPECT_FALSE(o->GetComponent<RunTimeGenObj>()->isVisible);
    }
    // 8 is the z of the Lamp_0 record. Hidden copies need a recorded position too, since the
    // distance check measures to it when deciding whether to show them.
    EXPECT_FLOAT_EQ(made[1]->GetComponent<RunTimeGenObj>()->currentPosition.z, 8);
}

// Both the children and listObjects are counted. A second pass that generated again would give 6
// children, and one that only re-listed the copies would give 6 entries.
TEST_F(LevelObjectsHandlerTest, ASecondRunGeneratesNothingWhileTheObjectsExist) {
    handler->generateObjects(true);
    handler->generateObjects(true);
    EXPECT_EQ(Generated().size(), 3u);
    EXPECT_EQ(handler->listObjects.size(), 3u);
}

// One setting of the memory gate: the threshold in megabytes given to the handler, the amount the
// device reports, and whether the three records should be generated.
struct MemoryCase {
    int64_t threshold;
    double measuredMb;
    bool generates;
};

class LevelObjectsMemoryGateTest : public LevelObjectsHandlerTest,
                                   public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(LevelObjectsMemoryGateTest, GeneratesOnlyWithEnoughAvailableMemory) {
    const MemoryCase c = GetParam();
    // Replaces the 4096 from SetUp, which has already run. It must come before generateObjects, as
    // nothing is generated afterwards to show the effect of a later change.
    SetAvailableMemory(c.measuredMb);
    handler->AvailableRamMb = c.threshold;
    handler->generateObjects(true);
    EXPECT_EQ(Generated().size(), c.generates ? 3u : 0u);
}

// The limit is inclusive: 480 against 500 blocks generation, while exactly 500 passes. Thresholds
// of 0 and -1 block nothing here, even with only 10 MB reported.
INSTANTIATE_TEST_SUITE_P(Thresholds, LevelObjectsMemoryGateTest,
                         ::testing::Values(MemoryCase{500, 480, false}, MemoryCase{500, 500, true},
                                           MemoryCase{500, 2048, true}, MemoryCase{0, 480, true},
                                           MemoryCase{-1, 10, true}));

TEST_F(LevelObjectsHandlerTest, PrefabNamesMatchExactlyAndUnknownRecordsAreSkipped) {
    EXPECT_EQ(handler->GetPrefab("Lamp"), handler->prefabsToGenerate[1].get());
    EXPECT_EQ(handler->GetPrefab("lamp"), nullptr);
    EXPECT_EQ(handler->GetPrefab("Lamp "), nullptr);

    // Edits a copy of the list and assigns it afterwards. The records become Tree, Bench, Lamp,
    // Tree; Bench has no template, so three objects remain and Lamp_0 moves up to index 1 without
    // leaving a gap.
    auto data = std::make_shared<LevelObjectsData>(*handler->listData);
    data->list.insert(data->list.begin() + 1, Record("Bench", "Bench_0", {0, 0, 0}));
    handler->listData = data;
    handler->generateObjects(true);
    std::vector<SceneObject*> made = Generated();
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[1]->name, "Lamp_0");
    EXPECT_TRUE(h.HasLog("Bench", LogLevel::Warning));
}

// The quotes in the second name check that strings are escaped on writing and restored on parsing.
// 1.5 has an exact binary form, so the position can be compared for equality.
TEST(LevelObjectsDataTest, ReadsBackWhatItWrites) {
    LevelObjectsData data;
    data.list = {Record("Tree", "Tree_0", {1.5f, 0, -7}), Record("Lamp", "Lamp_\"quoted\"", {0, 2, 0})};
    LevelObjectsData back = LevelObjectsData::Parse(data.ToJson());
    ASSERT_EQ(back.list.size(), 2u);
    EXPECT_EQ(back.list[0].position, (Vector3{1.5f, 0, -7}));
    EXPECT_EQ(back.list[0].scale, (Vector3{2, 3, 4}));
    EXPECT_EQ(back.list[1].objectName, "Lamp_\"quoted\"");
    EXPECT_LT(Quaternion::Angle(back.list[1].rotation, Quaternion::Euler(0, 90, 0)), 0.01f);
}

// The documents fail at different depths: the outermost value, the type of the list, the number of
// coordinates in a position, the type of a name, and absent names. The text is streamed into the
// assertion so that a failure shows which one was accepted.
TEST(LevelObjectsDataTest, RejectsDocumentsThatAreNotPlacementLists) {
    const char* bad[] = {
        "",
        "[]",
        "{\"list\": 3}",
        "{\"list\": [{\"position\": [0, 0], \"scale\": [1, 1, 1], \"rotation\": [0, 0, 0, 1], "
        "\"prefabName\": \"a\", \"objectName\": \"b\"}]}",
        "{\"list\": [{\"position\": [0, 0, 0], \"scale\": [1, 1, 1], \"rotation\": [0, 0, 0, 1], "
        "\"prefabName\": 5, \"objectName\": \"b\"}]}",
        "{\"list\": [{\"position\": [0, 0, 0], \"scale\": [1, 1, 1], \"rotation\": [0, 0, 0, 1]}]}",
    };
    for (const char* text : bad) EXPECT_THROW(LevelObjectsData::Parse(text), std::invalid_argument) << text;
}

// Parse throws on bad input, whereas Load turns the failure into a null pointer, which callers
// have to check for.
TEST(LevelObjectsDataTest, AnUnreadableAssetLoadsAsNothingAndIsReported) {
    engine::testing::Harness h;
    EXPECT_EQ(LevelObjectsData::Load(h.dataDir() + "/missing.json"), nullptr);
    const std::string path = h.dataDir() + "/broken.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load opens it.
    std::ofstream(path) << "{\"list\": [";
    EXPECT_EQ(LevelObjectsData::Load(path), nullptr);
    EXPECT_TRUE(h.HasLog("broken.json", LogLevel::Error));
}

// ---------------------------------------------------------------- appearance by distance

class ObjAppearanceManagerTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    SceneObject* player = nullptr;
    // In creation order. A marker's index here is its identity in the lists returned by Visible.
    std::vector<RunTimeGenObj*> markers;

    // The object is placed before the marker is added, because the marker's recorded position, not
    // the live one, is what the distance is measured to.
    RunTimeGenObj* Marker(Vector3 at) {
        SceneObject* o = SceneObject::Create("Marker" + std::to_string(markers.size()));
        o->transform()->SetPosition(at);
        markers.push_back(o->AddComponent<RunTimeGenObj>());
        return markers.back();
    }
    // Call this after creating the markers it should manage. The player is left at the origin, so
    // a marker's coordinates directly give its distance until a test moves the player.
    ObjAppearanceManager* Manager() {
        player = SceneObject::Create("Player");
        auto* m = SceneObject::Create("Appearance")->AddComponent<ObjAppearanceManager>();
        m->player = player->transform();
        return m;
    }
    std::vector<int> Visible() const {
        std::vector<int> out;
        for (size_t i = 0; i < markers.size(); ++i)
            if (markers[i]->isVisible) out.push_back(static_cast<int>(i));
        return out;
    }
};

// Both ends are included: Span(101, 249) holds 149 numbers. A start beyond the end gives an empty
// list.
std::vector<int> Span(int from, int to) {
    std::vector<int> out;
    for (int i = from; i <= to; ++i) out.push_back(i);
    return out;
}

TEST_F(ObjAppearanceManagerTest, ChecksWalkTheListInBatchesOfProcessOneFramePlusOne) {
    for (int i = 0; i < 250; ++i) Marker({100, 0, 0});  // all far: every examined marker is hidden
    ObjAppearanceManager* m = Manager();
    ASSERT_EQ(m->list.size(), 250u);

    h.Frame();  // first check: 0..100
    EXPECT_EQ(m->index, 101);
    EXPECT_EQ(Visible(), Span(101, 249));

    h.Advance(0.5);  // not due yet
    EXPECT_EQ(m->index, 101);
    h.Advance(0.5);  // second check: 101..201
    EXPECT_EQ(m->index, 202);
    EXPECT_EQ(Visible(), Span(202, 249));

    // Third check: 202..249, then round to 0..52. With the player beside them the hidden
    // ones among those come back.
    player->transform()->SetPosition({100, 0, 0});
    // This step must contain exactly one check. It examines 48 markers from 202 to the end and 53
    // from the start, 101 in total, which leaves index at 53; another check would carry it on to
    // 154.
    h.Advance(0.9);
    EXPECT_EQ(m->index, 53);
    std::vector<int> expected = Span(0, 52);
    for (int i : Span(202, 249)) expected.push_back(i);
    EXPECT_EQ(Visible(), expected);
}

// A marker's distance along z from the player at the origin, its state before the check and its
// expected state after it.
struct DistanceCase {
    float distance;
    bool startsVisible;
    bool visibleAfter;
};

class ObjAppearanceDistanceTest : public ObjAppearanceManagerTest,
                                  public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(ObjAppearanceDistanceTest, ShowsMarkersStrictlyNearerThanTheDistance) {
    const DistanceCase c = GetParam();
    RunTimeGenObj* marker = Marker({0, 0, c.distance});
    ObjAppearanceManager* m = Manager();
    // Hidden only once the manager exists, so the marker was active when the list was collected.
    if (!c.startsVisible) marker->gameObject()->SetActive(false);
    h.Frame();
    EXPECT_EQ(marker->isVisible, c.visibleAfter);
    EXPECT_EQ(marker->gameObject()->activeSelf(), c.visibleAfter);
    EXPECT_EQ(m->list.size(), 1u);
}

// 49.9 ends visible and 50.0 ends hidden from either starting state, so the outcome depends on
// distance alone, and exactly 50 counts as too far. The default batch looks at the lone marker
// repeatedly, so each result must also survive further looks.
INSTANTIATE_TEST_SUITE_P(Edges, ObjAppearanceDistanceTest,
                         ::testing::Values(DistanceCase{49.9f, false, true}, DistanceCase{49.9f, true, true},
                                           DistanceCase{50.0f, true, false},
                                           DistanceCase{50.0f, false, false},
                                           DistanceCase{0.0f, false, true}));

TEST_F(ObjAppearanceManagerTest, MeasuresToWhereTheMarkerWasLastShownOrHidden) {
    RunTimeGenObj* marker = Marker({0, 0, 10});
    ObjAppearanceManager* m = Manager();
    // Hiding the marker records 10, and the move to 500 goes unnoticed. The check therefore
    // measures 10, shows the marker, and showing it records 500. A second look in the same check
    // would hide it again, hence the batch of one.
    m->processOneFrame = 0;  // one marker per check
    marker->gameObject()->SetActive(false);
    marker->transform()->SetPosition({0, 0, 500});  // moved while hidden: not re-recorded
    h.Frame();
    EXPECT_TRUE(marker->isVisible);
    EXPECT_FLOAT_EQ(marker->currentPosition.z, 500);  // recorded again on showing

    // With the default batch the single marker is examined 101 times in one check: shown
    // (recorded at 500), then hidden by the next look at once.
    marker->gameObject()->SetActive(false);
    marker->transform()->SetPosition({0, 0, 10});
    marker->gameObject()->SetActive(true);
    marker->gameObject()->SetActive(false);  // recorded at 10 while hidden
    marker->transform()->SetPosition({0, 0, 500});
    m->processOneFrame = 100;
    // Called directly, so the result does not depend on when the clock makes the next check due.
    m->processVisibility();
    EXPECT_FALSE(marker->isVisible);
    EXPECT_FLOAT_EQ(marker->currentPosition.z, 500);
}

TEST_F(ObjAppearanceManagerTest, NoChecksWhileTheGameClockStands) {
    RunTimeGenObj* marker = Marker({0, 0, 10});
    Manager();
    h.Frame();
    Time::SetTimeScale(0.0f);
    // The marker is now 890 units away and would be hidden by the next check, so its staying
    // visible shows that no check ran during the five seconds.
    player->transform()->SetPosition({0, 0, 900});
    h.Advance(5.0);
    EXPECT_TRUE(marker->isVisible);
    Time::SetTimeScale(1.0f);
    h.Advance(1.0);
    EXPECT_FALSE(marker->isVisible);
}

TEST_F(ObjAppearanceManagerTest, ManagesOnlyMarkersThatExistedWhenItWasCreated) {
    Marker({0, 0, 400});
    ObjAppearanceManager* m = Manager();
    // Stands as far away as the managed marker. Its staying visible can only come from its absence
    // in the list.
    RunTimeGenObj* late = Marker({0, 0, 400});
    h.Frame();
    EXPECT_EQ(m->list.size(), 1u);
    EXPECT_FALSE(markers[0]->isVisible);
    EXPECT_TRUE(late->isVisible);
}

TEST_F(ObjAppearanceManagerTest, EmptyListsNegativeBatchesAndDestroyedMarkersAreHarmless) {
    ObjAppearanceManager* empty = Manager();
    h.Frame();
    EXPECT_EQ(empty->index, 0);

    RunTimeGenObj* gone = Marker({0, 0, 400});
    RunTimeGenObj* kept = Marker({0, 0, 400});
    ObjAppearanceManager* m = Manager();
    // Destroyed after the manager has collected it, so the walk has to pass an entry whose object
    // is gone and still reach the marker behind it.
    Destroy(gone->gameObject());
    h.Frame();
    h.Advance(1.0);
    EXPECT_FALSE(kept->isVisible);

    // A check examines processOneFrame plus one markers, which is none for -1. The marker stays
    // visible although it is 400 units away.
    m->processOneFrame = -1;
    kept->gameObject()->SetActive(true);
    m->processVisibility();
    EXPECT_TRUE(kept->isVisible);
}

}  // namespace
