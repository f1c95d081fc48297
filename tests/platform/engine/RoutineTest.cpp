/*
 * Checks when coroutines run, pause, resume and end, by stepping a world by hand one frame at a
 * time. A small behaviour supplies the coroutine bodies, which leave their marks in a counter and
 * a list of labels. Each test sets up its harness before it creates an object, starts coroutines
 * on that object and compares the marks, the log or the count of live routines with what the
 * frames so far should have produced.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/engine/World.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

class Runner : public Behaviour {
public:
    std::vector<std::string> trace;
    int ticks = 0;

    // Counts before it waits, so the start itself gives 1 and each resume adds 1. It has no end of
    // its own: only the engine can stop it.
    Routine Ticker() {
        while (true) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    // The label is taken by value, so the coroutine's frame owns the text it reads again after the
    // wait.
    Routine Child(std::string label) {
        trace.push_back(label + ".begin");
        co_await NextFrame{};
        trace.push_back(label + ".end");
    }
    Routine Parent() {
        trace.push_back("parent.begin");
        co_await Child("child");
        trace.push_back("parent.after");
    }
    Routine Sibling() {
        trace.push_back("sibling.begin");
        co_await NextFrame{};
        trace.push_back("sibling.end");
    }
    // Waits first, so the exception leaves during a later frame and not inside StartCoroutine.
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    // The condition reads through the pointer at each check, so the flag must outlive the wait.
    Routine Until(bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        trace.push_back("until");
    }
    Routine Load(std::shared_ptr<AsyncOperation> op) {
        co_await op;
        trace.push_back("loaded");
    }
};

TEST(RoutineTest, RunsAtOnceToFirstWaitThenOncePerFrame) {
    engine::testing::Harness h;
    auto* r = SceneObject::Create("r")->AddComponent<Runner>();
    r->StartCoroutine(r->Ticker());
    EXPECT_EQ(r->ticks, 1);
    h.Frame();
    h.Frame();
    EXPECT_EQ(r->ticks, 3);
}

TEST(RoutineTest, StopsWhenObjectDeactivatedOrDestroyedButNotWhenDisabled) {
    engine::testing::Harness h;
    auto* r = SceneObject::Create("r")->AddComponent<Runner>();
    r->StartCoroutine(r->Ticker());
    r->SetEnabled(false);
    h.Frame();
    EXPECT_EQ(r->ticks, 2);  // disabling the behaviour does not stop it
    r->gameObject()->SetActive(false);
    h.Frame();
    r->gameObject()->SetActive(true);
    h.Frame();
    EXPECT_EQ(r->ticks, 2);  // deactivation stopped it for good

    r->StartCoroutine(r->Ticker());
    EXPECT_EQ(r->ticks, 3);
    Destroy(r->gameObject());
    h.Frame();
    h.Frame();
    // The count covers the whole world, so zero shows that both the deactivated and the destroyed
    // run are gone.
    EXPECT_EQ(World::Get().routines().count(), 0u);
}

TEST(RoutineTest, NestedRoutineRunsFirstAndParentResumesRightAfterIt) {
    engine::testing::Harness h;
    auto* r = SceneObject::Create("r")->AddComponent<Runner>();
    r->StartCoroutine(r->Parent());
    r->StartCoroutine(r->Sibling());
    EXPECT_EQ(r->trace, (std::vector<std::string>{"parent.begin", "child.begin", "sibling.begin"}));
    // One frame is enough for the child to end and the parent to go on, both ahead of the sibling
    // that was started later.
    h.Frame();
    EXPECT_EQ(r->trace, (std::vector<std::string>{"parent.begin", "child.begin", "sibling.begin", "child.end",
                                                  "parent.after", "sibling.end"}));
}

TEST(RoutineTest, ExceptionEndsOnlyThatRoutineWithAnErrorLog) {
    engine::testing::Harness h;
    auto* r = SceneObject::Create("r")->AddComponent<Runner>();
    r->StartCoroutine(r->Throws(), "Throws");
    r->StartCoroutine(r->Ticker());
    h.Frame();
    h.Frame();
    EXPECT_TRUE(h.HasLog("boom", LogLevel::Error));
    // 1 at the start plus 2 frames: the throw in the first frame cost the ticker no turn.
    EXPECT_EQ(r->ticks, 3);
}

TEST(RoutineTest, WaitUntilAndAsyncOperations) {
    engine::testing::Harness h;
    h.SetBuildList({{"A", nullptr}});
    auto* r = SceneObject::Create("r")->AddComponent<Runner>();
    // Keeps the runner through the scene load, so its coroutine is still there to record the end.
    DontDestroyOnLoad(r->gameObject());
    bool flag = false;
    r->StartCoroutine(r->Until(&flag));
    r->StartCoroutine(r->Load(SceneManager::LoadSceneAsync("A")));
    h.Frame();
    EXPECT_TRUE(r->trace.empty());
    flag = true;
    h.Advance(0.5);
    EXPECT_EQ(r->trace, (std::vector<std::string>{"until", "loaded"}));
}

TEST(RoutineTest, InactiveObjectCannotStartRoutine) {
    engine::testing::Harness h;
    auto* r = SceneObject::Create("r")->AddComponent<Runner>();
    r->gameObject()->SetActive(false);
    // Calling Ticker() only creates the coroutine; the refused start returns 0 and none of the
    // body runs, so ticks stays 0.
    EXPECT_EQ(r->StartCoroutine(r->Ticker(), "Ticker"), 0u);
    EXPECT_EQ(r->ticks, 0);
    EXPECT_TRUE(h.HasLog("couldn't be started", LogLevel::Error));
}

}  // namespace
