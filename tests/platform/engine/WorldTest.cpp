// What one World owns for a run: its object table, its main-thread work, its clocks, and the
// guard around every call into game code.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/engine/Check.h"
#include "platform/engine/ObjectTable.h"
#include "platform/engine/World.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// Throws something that is not a std::exception from the moment it is told to.
class Thrower : public Behaviour {
public:
    // Picks the hook that throws. It has to be set before the object becomes active, otherwise
    // Awake has already run by the time there is a name to match.
    std::string moment;
    int updates = 0;
    void Awake() override { Maybe("Awake"); }
    void Start() override { Maybe("Start"); }
    void Update() override {
        ++updates;
        Maybe("Update");
    }
    void LateUpdate() override { Maybe("LateUpdate"); }
    // Throws without looking at `moment`, since it runs only when the test schedules it through
    // Invoke.
    void Fire() { throw 42; }
    // Suspends before throwing, so the exception leaves a resumed routine and not the code in
    // front of the first wait.
    Routine Throws() {
        co_await NextFrame{};
        throw 42;
    }

private:
    // Compares text, not pointers, because `moment` is a std::string. The thrown int would slip
    // past a handler that catches only std::exception.
    void Maybe(const char* now) {
        if (moment == now) throw 42;
    }
};

// Counts its own updates, to show that an exception in one object does not cost another its frame.
class Survivor : public Behaviour {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(WorldTest, EveryCallIntoGameCodeIsGuardedAndNamesTheObjectAndTheMoment) {
    struct Case {
        const char* moment;
        const char* line;
    } cases[] = {
        {"Awake", "Unknown exception in bad.Awake"},
        {"Start", "Unknown exception in bad.Start"},
        {"Update", "Unknown exception in bad.Update"},
        {"LateUpdate", "Unknown exception in bad.LateUpdate"},
        {"Invoke", "Unknown exception in bad.Fire"},
        {"routine", "Unknown exception in bad.routine 'Throws'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        // Built inside the loop, so each case starts with a new harness and cannot pass on the
        // state an earlier case left.
        engine::testing::Harness h;
        auto* survivor = SceneObject::Create("good")->AddComponent<Survivor>();
        SceneObject* bad = SceneObject::Create("bad");
        // Inactive while the component is added, which holds Awake back until SetActive(true)
        // below. On an active object Awake would run inside AddComponent, before `moment` is
        // assigned, and the "Awake" case would never throw.
        bad->SetActive(false);
        auto* t = bad->AddComponent<Thrower>();
        t->moment = c.moment;
        bad->SetActive(true);
        // "Invoke" and "routine" match no hook name, so in these two cases the hooks stay quiet
        // and the only throw comes from the timer or the coroutine started here.
        if (std::string(c.moment) == "Invoke") t->Invoke(&Thrower::Fire, 0.0f, "Fire");
        if (std::string(c.moment) == "routine") t->StartCoroutine(t->Throws(), "Throws");
        h.Advance(0.1);
        EXPECT_TRUE(h.HasLog(c.line, LogLevel::Error));
        EXPECT_GE(survivor->updates, 3);  // the rest of every frame still ran
    }
}

TEST(WorldTest, MainThreadWorkAndSceneBuildersAreGuardedToo) {
    engine::testing::Harness h;
    h.SetBuildList({{"Broken", [](Scene&) { throw 42; }}});
    // Queued before the load, so the frames that LoadScene runs have to get past this exception as
    // well as the builder's.
    MainThread::Post([] { throw 7; });
    h.LoadScene("Broken");
    EXPECT_TRUE(h.HasLog("Unknown exception in main-thread work", LogLevel::Error));
    EXPECT_TRUE(h.HasLog("Unknown exception in the builder of scene 'Broken'", LogLevel::Error));
    // A scene whose builder threw still becomes the active one.
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Broken");
}

TEST(WorldTest, NoWorldIsMadeOnDemand) {
    // No harness is made in this test, so no world is installed. The assertion comes first because
    // the death check below means nothing if a world is left over.
    ASSERT_EQ(World::Current(), nullptr);
    EXPECT_DEATH(World::Get(), "the engine was used with no world installed");
}

TEST(WorldTest, WorkPostedToAWorldThatEndedNeverRunsInTheNext) {
    engine::testing::Harness h;
    bool ran = false;
    // Only queued here: Restart ends this world before a frame can run the work, and the Frame
    // after it gives the next world its chance to run it by mistake.
    MainThread::Post([&] { ran = true; });
    h.Restart();
    h.Frame();
    EXPECT_FALSE(ran);
}

TEST(WorldTest, AReferenceKeptFromAnEarlierWorldReadsNullInTheNext) {
    engine::testing::Harness h;
    Ref<SceneObject> old(SceneObject::Create("old"));
    // Shows that the reference was live in its own world, so the false at the end is the effect of
    // the restart.
    ASSERT_TRUE(old);
    h.Restart();
    // The new world's table reuses slot numbers; generations keep the old reference apart.
    for (int i = 0; i < 8; ++i) SceneObject::Create("new");
    EXPECT_FALSE(old);
}

// Holds a resource that cannot be copied, so a template carrying it cannot be copied whole.
class Uncopyable : public Behaviour {
public:
    // Declaring the deleted copy constructor suppresses the implicit default one, so it is asked
    // for explicitly; AddComponent<Uncopyable>() passes no arguments.
    Uncopyable() = default;
    Uncopyable(const Uncopyable&) = delete;
    std::unique_ptr<int> resource = std::make_unique<int>(1);
};

class PointsAtSibling : public Behaviour {
public:
    // In a copy this must not go on pointing at the template's component. As the sibling cannot be
    // copied, the test expects null.
    Ref<Uncopyable> sibling;
};

TEST(WorldTest, InstantiateFreesTheSlotOfAComponentItCannotCopy) {
    engine::testing::Harness h;
    Templates::Register("odd", [](SceneObject& root) {
        auto* u = root.AddComponent<Uncopyable>();
        root.AddComponent<PointsAtSibling>()->sibling = u;
    });
    SceneObject* tpl = Templates::Get("odd");
    // Counted after the template is built, so its own objects are already included and only what
    // Instantiate adds can change the number.
    const size_t before = ObjectTable::Get().liveCount();
    SceneObject* copy = Instantiate(*tpl);
    EXPECT_TRUE(h.HasLog("Instantiate: a component of 'odd' cannot be copied", LogLevel::Error));
    EXPECT_EQ(copy->GetComponent<Uncopyable>(), nullptr);
    EXPECT_FALSE(copy->GetComponent<PointsAtSibling>()->sibling);
    DestroyImmediate(copy);
    // Destroying the copy must bring the count back exactly. A slot taken for the component that
    // failed to copy and never released would leave it higher.
    EXPECT_EQ(ObjectTable::Get().liveCount(), before);
}

class Waiter : public Behaviour {
public:
    // Negative means "not yet": game time does not go below zero here, so the test can tell a
    // pending wait from a finished one.
    double resumedAt = -1;
    double invokedAt = -1;
    void Ping() { invokedAt = Time::timeAsDouble(); }
    Routine Wait(float seconds) {
        co_await WaitForSeconds(seconds);
        resumedAt = Time::timeAsDouble();
    }
};

// After a long session (here 41 days of game time) a float clock moves in steps of 0.25 s;
// waits and timers still end in the frame they are due in.
TEST(WorldTest, WaitsAndTimersStayExactInALongSession) {
    engine::testing::Harness h;
    auto* w = SceneObject::Create("w")->AddComponent<Waiter>();
    // Raised along with the time scale: one 8192 s frame then spans 2 fixed steps, where steps of
    // 0.02 s would make it 409,600.
    Time::SetFixedDeltaTime(4096.0f);
    Time::SetTimeScale(32768.0f);  // 8192 s of game time per quarter-second frame
    // 110 s in frames of 0.25 s is 440 frames, and 440 * 8192 s = 3,604,480 s, a little under 42
    // days.
    h.Advance(110.0, 0.25);
    Time::SetTimeScale(1.0f);
    Time::SetFixedDeltaTime(0.02f);
    // One frame at normal scale before the start is read. Steps of 1/64 s are exact in binary, so
    // the sums below carry no rounding error of their own.
    h.Frame(1.0 / 64);
    const double start = Time::timeAsDouble();
    ASSERT_DOUBLE_EQ(start, 440 * 8192.0 + 1.0 / 64);
    w->StartCoroutine(w->Wait(0.3f), "Wait");
    w->Invoke(&Waiter::Ping, 0.3f, "Ping");
    // 19/64 s is 0.296875 s, just short of the 0.3 s asked for, so neither may have ended. The
    // next frame reaches 20/64 = 0.3125 s.
    h.Advance(19.0 / 64, 1.0 / 64);
    EXPECT_LT(w->resumedAt, 0);
    EXPECT_LT(w->invokedAt, 0);
    h.Frame(1.0 / 64);  // the first frame at or past 0.3 s
    EXPECT_DOUBLE_EQ(w->resumedAt - start, 20.0 / 64);
    EXPECT_DOUBLE_EQ(w->invokedAt - start, 20.0 / 64);
}

class Wired : public Behaviour {
public:
    Ref<SceneObject> target;
    Ref<Survivor> helper;
    int ran = 0;
    // Passes each reference with its field name, which is how the log line can say which one is
    // empty.
    void Start() override {
        Required(target, "target");
        Required(helper, "helper");
    }
    void Update() override { ++ran; }
};

TEST(WorldTest, AReferenceTheSceneLeftEmptyIsNamedOnceAtStart) {
    engine::testing::Harness h;
    auto* w = SceneObject::Create("panel")->AddComponent<Wired>();
    // Only `helper` stays empty, so a count of exactly one shows both that the set reference is
    // not reported and that later frames do not repeat the message.
    w->target = SceneObject::Create("shown");
    h.Advance(0.2);
    EXPECT_EQ(h.CountLogs("Missing reference"), 1);
    EXPECT_TRUE(h.HasLog("Missing reference: panel (", LogLevel::Error));
    EXPECT_TRUE(h.HasLog("Wired).helper is not set in the scene", LogLevel::Error));
    EXPECT_GT(w->ran, 0);  // the component still runs
}

TEST(WorldTest, ABrokenInvariantIsReportedWithItsPlace) {
#ifdef NDEBUG
    engine::testing::Harness h;
    // A named variable, so that the logged condition text reads "slots > 3".
    const int slots = 2;
    // With NDEBUG a failed check logs and the program goes on; the macro yields the condition's
    // result, so callers can branch on it.
    EXPECT_FALSE(RICKSHAW_CHECK(slots > 3, "too few slots"));
    EXPECT_TRUE(RICKSHAW_CHECK(slots == 2, "two slots"));
    EXPECT_TRUE(h.HasLog("Check failed: too few slots (slots > 3) at", LogLevel::Error));
    EXPECT_TRUE(h.HasLog("WorldTest.cpp:", LogLevel::Error));
#else
    // Without NDEBUG the failed check ends the process, which EXPECT_DEATH observes in a child
    // process. The expected text is a regular expression, hence the escaped parentheses.
    EXPECT_DEATH(RICKSHAW_CHECK(1 > 3, "too few slots"),
                 "Check failed: too few slots \\(1 > 3\\) at .*WorldTest.cpp:");
#endif
}

}  // namespace
