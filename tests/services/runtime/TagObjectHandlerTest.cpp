/*
 * Exercises a registry that keeps a list of scene objects per tag and tells the listeners of a tag
 * when its list changes. Most cases drive the registry directly and compare the recorded events,
 * in order, with an expected list. The rest go through the component that registers its own object
 * when enabled and removes it when disabled, or load whole scenes to check which registry
 * survives. An event carries the full list left after the change, not just the object that was
 * added or removed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "services/runtime/TagObject.h"
#include "services/runtime/TagObjectHandler.h"
#include "tests/support/Harness.h"

using engine::Ref;
using engine::SceneObject;
using Tarnwick::Quality::ObjectChangeAction;
using Tarnwick::Quality::TagObject;
using Tarnwick::Quality::TagObjectHandler;

namespace {

struct Change {
    std::string tag;
    std::vector<SceneObject*> objects;
    bool isRemoved;
    bool operator==(const Change&) const = default;
};

// Keeps each event as plain values, so a test can compare the whole history, order included, in
// one expectation.
struct Recorder {
    std::vector<Change> changes;
    void OnChange(const std::string& tag, const std::vector<Ref<SceneObject>>& lst, bool isRemoved) {
        Change c{tag, {}, isRemoved};
        for (auto& r : lst) c.objects.push_back(r.get());
        changes.push_back(c);
    }
    // Builds a new action on each call. RemoveChangeListener is given such a fresh one, so actions
    // must match by recorder and method, not by identity.
    ObjectChangeAction Action() { return {this, &Recorder::OnChange}; }
};

class TagObjectHandlerTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so the harness must stay first: the registry
    // and both objects below need a running engine.
    engine::testing::Harness h;
    TagObjectHandler* reg = TagObjectHandler::Instance();
    Recorder rec;
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b");
};

TEST_F(TagObjectHandlerTest, AddingTheSameObjectTwiceKeepsOneEntryAndRaisesOneEvent) {
    reg->RegisterChangeListener(rec.Action(), "Enemy");
    reg->AddObject(a, "Enemy");
    reg->AddObject(a, "Enemy");
    reg->AddObject(b, "Enemy");
    // The second add of a leaves no trace, while the event for b lists a as well.
    EXPECT_EQ(rec.changes, (std::vector<Change>{{"Enemy", {a}, false}, {"Enemy", {a, b}, false}}));
    EXPECT_EQ(reg->Details("Enemy").gameObjects.size(), 2u);
}

TEST_F(TagObjectHandlerTest, RemovingAnUnregisteredObjectStillRaisesWithAnUnchangedSnapshot) {
    reg->AddObject(a, "Enemy");
    reg->RegisterChangeListener(rec.Action(), "Enemy");
    // Registering on a tag that already holds a raises an event at once; it is dropped here so
    // that only the removals are compared.
    rec.changes.clear();
    reg->RemoveObject(b, "Enemy");
    reg->RemoveObject(a, "Enemy");
    EXPECT_EQ(rec.changes, (std::vector<Change>{{"Enemy", {a}, true}, {"Enemy", {}, true}}));
}

TEST_F(TagObjectHandlerTest, ListenerOnAnUnusedTagIsCalledOnlyWhenAnObjectArrives) {
    EXPECT_FALSE(reg->HasEntry("Coin"));
    reg->RegisterChangeListener(rec.Action(), "Coin");
    // Registering a listener is enough to create the entry, but an empty entry raises nothing.
    EXPECT_TRUE(reg->HasEntry("Coin"));
    EXPECT_TRUE(rec.changes.empty());
    reg->AddObject(a, "Coin");
    EXPECT_EQ(rec.changes, (std::vector<Change>{{"Coin", {a}, false}}));
}

TEST_F(TagObjectHandlerTest, ListenerOnANonEmptyTagHearsTheCurrentSnapshotAtOnce) {
    reg->AddObject(a, "Coin");
    reg->AddObject(b, "Coin");
    reg->RegisterChangeListener(rec.Action(), "Coin");
    EXPECT_EQ(rec.changes, (std::vector<Change>{{"Coin", {a, b}, false}}));
}

TEST_F(TagObjectHandlerTest, RemovedListenerHearsNothingMoreAndOtherTagsAreSeparate) {
    Recorder other;
    reg->RegisterChangeListener(rec.Action(), "Coin");
    reg->RegisterChangeListener(other.Action(), "Fuel");
    reg->AddObject(a, "Fuel");
    reg->RemoveChangeListener(rec.Action(), "Coin");
    // This add would reach rec if its listener were still registered.
    reg->AddObject(b, "Coin");
    EXPECT_TRUE(rec.changes.empty());
    EXPECT_EQ(other.changes, (std::vector<Change>{{"Fuel", {a}, false}}));
}

TEST_F(TagObjectHandlerTest, TagObjectRegistersWhileEnabledUnderItsObjectsTag) {
    // The tag has to be set before the component is added, because adding it registers the object
    // straight away.
    a->tag = "Coin";
    reg->RegisterChangeListener(rec.Action(), "Coin");
    auto* t = a->AddComponent<TagObject>();
    EXPECT_EQ(t->mTag, "Coin");
    t->SetEnabled(false);
    t->SetEnabled(true);
    a->SetActive(false);
    // The four events are the add on creation, the removal on disable, the add on enable and the
    // removal when the whole object is deactivated.
    EXPECT_EQ(rec.changes,
              (std::vector<Change>{
                  {"Coin", {a}, false}, {"Coin", {}, true}, {"Coin", {a}, false}, {"Coin", {}, true}}));
}

TEST_F(TagObjectHandlerTest, TagChangedMovesTheObjectAndDisableUsesTheSceneTag) {
    a->tag = "Coin";
    auto* t = a->AddComponent<TagObject>();
    t->TagChanged("Fuel");
    EXPECT_TRUE(reg->Details("Coin").gameObjects.empty());
    ASSERT_EQ(reg->Details("Fuel").gameObjects.size(), 1u);
    // The scene tag stayed "Coin": disabling removes under "Coin", so "Fuel" keeps the object.
    t->SetEnabled(false);
    EXPECT_EQ(reg->Details("Fuel").gameObjects.size(), 1u);
}

TEST_F(TagObjectHandlerTest, TagObjectInASceneFindsTheSceneRegistryAndASecondRegistryRemovesItself) {
    h.SetBuildList({{"Level", [](engine::Scene&) {
                         auto* o = SceneObject::Create("coin");
                         o->tag = "Coin";
                         o->AddComponent<TagObject>();  // awakes before the registry below
                         SceneObject::Create("TagObjectHandler")->AddComponent<TagObjectHandler>();
                         SceneObject::Create("Second")->AddComponent<TagObjectHandler>();
                     }}});
    h.LoadScene("Level");
    h.Frame();
    // The registry is looked up again after the load, since the fixture's pointer belongs to the
    // time before it.
    auto all = engine::FindObjectsOfType<TagObjectHandler>(true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->gameObject()->name, "TagObjectHandler");
    EXPECT_EQ(TagObjectHandler::Instance(), all[0]);
    // The registry lives in the loaded scene rather than outlasting it.
    EXPECT_FALSE(all[0]->gameObject()->scene()->persistent);
    EXPECT_EQ(all[0]->Details("Coin").gameObjects.size(), 1u);
}

TEST_F(TagObjectHandlerTest, UnloadingTheSceneLeavesNoStrayRegistryBehind) {
    h.SetBuildList({{"Level",
                     [](engine::Scene&) {
                         SceneObject::Create("TagObjectHandler")->AddComponent<TagObjectHandler>();
                         SceneObject::Create("coin")->AddComponent<TagObject>();
                     }},
                    {"Empty", [](engine::Scene&) {}}});
    h.LoadScene("Level");
    // The coin's component goes away in the same unload as the registry, and its clean-up must not
    // bring a new registry into being.
    h.LoadScene("Empty");
    h.Frame();
    EXPECT_EQ(engine::FindObjectsOfType<TagObjectHandler>(true).size(), 0u);
}

}  // namespace
