/*
 * Pins down the order in which behaviours receive their callbacks, and what happens to objects
 * when they are activated, destroyed, copied or carried across scene loads. Tracer components
 * append "label.Callback" to a shared trace through a global pointer, and the tests compare that
 * trace or the per-callback counters. Time passes only when a test asks the harness for a frame,
 * an advance or a scene load, so the state between frames can be checked exactly.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// Points at the running test's trace, or is null when nothing should be recorded. It is a global
// because tracers are also created by scene builders and by copying, where no trace could be
// handed in.
std::vector<std::string>* gTrace = nullptr;

class Tracer : public Behaviour {
public:
    std::string label = "t";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    // Every call is counted but only the first is traced, so the expected trace does not depend on
    // how many fixed steps a frame takes. The same holds for Update and LateUpdate.
    void FixedUpdate() override {
        if (fixedCount++ == 0) Note("FixedUpdate");
    }
    void Update() override {
        if (updateCount++ == 0) Note("Update");
    }
    void LateUpdate() override {
        if (lateCount++ == 0) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    int fixedCount = 0, updateCount = 0, lateCount = 0;

private:
    void Note(const char* what) {
        // The check lets tracers that outlive the test body be torn down without a trace.
        if (gTrace) gTrace->push_back(label + "." + what);
    }
};

// Refers to a component and an object of its own tree, so that copying has both kinds of Ref to
// redirect.
class Holder : public Behaviour {
public:
    Ref<Tracer> other;
    Ref<SceneObject> child;
};

class LifecycleTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    std::vector<std::string> trace;
    void SetUp() override { gTrace = &trace; }
    // Needed because members are destroyed in reverse order: the trace goes before the harness,
    // and a callback raised while the harness shuts down would write into a dead vector.
    void TearDown() override { gTrace = nullptr; }
};

TEST_F(LifecycleTest, SceneObjectsAllAwakeBeforeAnyStartAndStartPrecedesUpdates) {
    h.SetBuildList({{"S", [](Scene&) {
                         for (const char* n : {"a", "b"}) {
                             auto* t = SceneObject::Create(n)->AddComponent<Tracer>();
                             t->label = n;  // set by the builder before Awake
                         }
                     }}});
    h.LoadScene("S");
    // Awake and OnEnable come as a pair for each object, but from Start on each phase finishes for
    // all objects before the next begins. The trace already reaches LateUpdate because the load
    // runs a frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start",
                                               "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                               "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringPlayAwakesAtOnceAndStartsNextFrame) {
    auto* t = SceneObject::Create("x")->AddComponent<Tracer>();
    EXPECT_EQ(trace, (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
    h.Frame();
    // Start and the first Update fall in the same frame, as the count of 1 below shows.
    EXPECT_EQ(trace.at(2), "t.Start");
    EXPECT_EQ(t->updateCount, 1);
}

TEST_F(LifecycleTest, ParentActivationDrivesChildrenEnableDisable) {
    auto* parent = SceneObject::Create("p");
    auto* child = SceneObject::Create("c", parent->transform());
    child->AddComponent<Tracer>();
    // Drops the Awake and OnEnable from creation, so that only the effects of the parent's
    // switches remain.
    trace.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child keeps its own flag while the parent is off, which is why turning the parent on
    // again is enough to enable it.
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"t.OnDisable", "t.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
    auto* o = SceneObject::Create("o");
    o->SetActive(false);
    o->AddComponent<Tracer>();
    // Adding a component to an inactive object calls nothing, not even Awake.
    EXPECT_TRUE(trace.empty());
    o->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToFrameEndAndRefsReadNull) {
    auto* o = SceneObject::Create("o");
    auto* kid = SceneObject::Create("kid", o->transform());
    Ref<Tracer> t = o->AddComponent<Tracer>();
    // Refs to the parent, the child and the child's transform show that destroying the parent
    // takes the whole tree along.
    Ref<SceneObject> ro = o, rk = kid;
    Ref<Transform> rt = kid->transform();
    h.Frame();
    Destroy(o);
    EXPECT_TRUE(t);  // still there until the frame ends
    h.Frame();
    EXPECT_FALSE(t);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rk);
    EXPECT_FALSE(rt);
    // The object's only tracer ends with OnDisable followed by OnDestroy, so these are the last
    // two entries.
    EXPECT_EQ(trace.back(), "t.OnDestroy");
    EXPECT_EQ(trace[trace.size() - 2], "t.OnDisable");
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    Ref<SceneObject> o = SceneObject::Create("o");
    Destroy(o.get(), 1.0f);
    // 0.9 s is short of the one-second delay; the next 0.2 s brings the total to 1.1 s and past
    // it.
    h.Advance(0.9);
    EXPECT_TRUE(o);
    h.Advance(0.2);
    EXPECT_FALSE(o);
}

TEST_F(LifecycleTest, DisabledBehaviourSkipsUpdateButKeepsLiving) {
    auto* t = SceneObject::Create("o")->AddComponent<Tracer>();
    h.Frame();
    t->SetEnabled(false);
    h.Frame();
    EXPECT_EQ(t->updateCount, 1);
    t->SetEnabled(true);
    h.Frame();
    EXPECT_EQ(t->updateCount, 2);
    // Enabling again resumes updates but must not run Start a second time.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "t.Start"), 1);
}

TEST_F(LifecycleTest, InstantiateCopiesTreeAndRemapsInternalRefs) {
    Templates::Register("pair", [](SceneObject& root) {
        auto* kid = SceneObject::Create("kid", root.transform());
        auto* tracer = kid->AddComponent<Tracer>();
        tracer->label = "copy";
        auto* holder = root.AddComponent<Holder>();
        holder->other = tracer;
        holder->child = kid;
    });
    auto* outside = SceneObject::Create("outside")->AddComponent<Tracer>();
    SceneObject* tpl = Templates::Get("pair");
    tpl->GetComponent<Holder>()->SetEnabled(true);
    // The two entries are the outside tracer's Awake and OnEnable.
    EXPECT_TRUE(trace.size() == 2);  // only the outside tracer woke; the template never runs
    SceneObject* a = Instantiate(*tpl, Vector3{1, 2, 3}, Quaternion::identity());
    SceneObject* b = Instantiate(*tpl, Vector3{4, 5, 6}, Quaternion::identity());
    auto* ha = a->GetComponent<Holder>();
    auto* hb = b->GetComponent<Holder>();
    // The copied Ref must lead to the tracer in the copy's own tree; if it still led to the
    // template, all copies would share one.
    EXPECT_NE(ha->other.get(), tpl->GetComponent<Holder>()->other.get());
    EXPECT_EQ(ha->other->gameObject()->transform()->parent(), a->transform());
    EXPECT_EQ(hb->child.get(), b->transform()->GetChild(0)->gameObject());
    EXPECT_EQ(ha->other->label, "copy");
    EXPECT_EQ(a->transform()->position(), (Vector3{1, 2, 3}));
    EXPECT_TRUE(a->activeInHierarchy());
    // One for each of the two copies made so far; the template adds none.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "copy.Awake"), 2);
    // A Ref to something outside the tree is copied as it is.
    tpl->GetComponent<Holder>()->other = outside;
    SceneObject* c = Instantiate(*tpl);
    EXPECT_EQ(c->GetComponent<Holder>()->other.get(), outside);
}

TEST_F(LifecycleTest, SingleLoadDestroysAllButSurvivors) {
    h.SetBuildList({{"A", [](Scene&) { SceneObject::Create("inA"); }},
                    {"B", [](Scene&) { SceneObject::Create("inB"); }}});
    h.LoadScene("A");
    Ref<SceneObject> keep = SceneObject::Create("keep");
    // Without this call, loading B below would destroy the object along with the rest of A.
    DontDestroyOnLoad(keep.get());
    Ref<SceneObject> inA = FindObject("inA");
    ASSERT_TRUE(inA);
    h.LoadScene("B");
    EXPECT_FALSE(inA);
    EXPECT_TRUE(keep);
    EXPECT_TRUE(FindObject("inB"));
    // An additive load keeps what is there: after the next frame both scenes' objects exist, and B
    // is still the active scene.
    SceneManager::LoadScene("A", LoadSceneMode::Additive);
    h.Frame();
    EXPECT_TRUE(FindObject("inB"));
    EXPECT_TRUE(FindObject("inA"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "B");
}

TEST_F(LifecycleTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    // A null builder is allowed for a scene that needs no content.
    h.SetBuildList({{"A", nullptr}, {"B", [](Scene&) { SceneObject::Create("inB"); }}});
    auto op = SceneManager::LoadSceneAsync("B");
    op->SetAllowSceneActivation(false);
    // Twenty frames are ample for the load to finish, so a progress of 0.9 afterwards means it is
    // held back and not merely slow.
    for (int i = 0; i < 20; ++i) h.Frame();
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_FALSE(FindObject("inB"));
    op->SetAllowSceneActivation(true);
    h.Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(FindObject("inB"));
}

TEST_F(LifecycleTest, FindObjectsOfTypeInCreationOrderActiveOnly) {
    auto* a = SceneObject::Create("a")->AddComponent<Tracer>();
    auto* b = SceneObject::Create("b")->AddComponent<Tracer>();
    auto* c = SceneObject::Create("c")->AddComponent<Tracer>();
    b->gameObject()->SetActive(false);
    EXPECT_EQ(FindObjectsOfType<Tracer>(), (std::vector<Tracer*>{a, c}));
    EXPECT_EQ(FindObjectsOfType<Tracer>(true), (std::vector<Tracer*>{a, b, c}));
    // The single lookup gives the first match in creation order.
    EXPECT_EQ(FindObjectOfType<Tracer>(), a);
}

}  // namespace
