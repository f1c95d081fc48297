/*
 * Checks the component that runs the services' dependency check and announces its end, together
 * with the messaging component that waits for it. The status goes from 7 to 0, and at that change
 * the subscribers of the static event are called and dropped. A user of the services therefore has
 * to test the status first and subscribe only while it is not yet 0. The last test covers
 * messaging's reward coroutines, which wait in game time before adding to a stored total.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/app_services.h"
#include "platform/engine.h"
#include "services/analytics/FirebaseInitializer.h"
#include "services/analytics/FirebaseMessaging.h"
#include "tests/services/remote/RemoteTesting.h"
#include "tests/support/Harness.h"

namespace {

struct Counter {
    int calls = 0;
    void OnInit() { ++calls; }
    // Binds this very object by address, so the calls are counted on the instance that the test
    // reads.
    FirebaseInitializer::InitializeAction Action() { return {this, &Counter::OnInit}; }
};

class FirebaseInitializerTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    void SetUp() override { app_services::App::SetDependencyCheckDelay(std::chrono::milliseconds(1)); }
    // Returns false when the limit passes before the status reaches 0, so callers assert the
    // result.
    bool PumpUntilAvailable(FirebaseInitializer* f) {
        return rickshaw_test::PumpUntil(h, [&] { return f->dependencyStatus == 0; });
    }
};

TEST_F(FirebaseInitializerTest, StatusBecomesAvailableOnceAndEarlySubscribersAreCalledOnce) {
    FirebaseInitializer* f = FirebaseInitializer::Instance();
    EXPECT_EQ(f->dependencyStatus, 7);
    EXPECT_FALSE(f->isInitialized());
    // The stored time lies 10 s ahead of the present, and no frame runs between the creation and
    // this check.
    EXPECT_FLOAT_EQ(f->lastCheckTime, engine::Time::realtimeSinceStartup() + 10.0f);
    Counter early, late;
    FirebaseInitializer::OnFirebaseInitialize.Add(early.Action());
    ASSERT_TRUE(PumpUntilAvailable(f));
    EXPECT_TRUE(f->isInitialized());
    EXPECT_EQ(early.calls, 1);
    // The raise empties the list, which is why the early subscriber's count stays at 1 below.
    EXPECT_TRUE(FirebaseInitializer::OnFirebaseInitialize.empty());
    // Too late for the event: callers must test the status first.
    FirebaseInitializer::OnFirebaseInitialize.Add(late.Action());
    h.Advance(1.0);
    EXPECT_EQ(late.calls, 0);
    EXPECT_EQ(early.calls, 1);
}

TEST_F(FirebaseInitializerTest, FailedDependencyCheckStillMakesTheServicesAvailable) {
    // It is the end of the check that makes the services available, not its outcome.
    app_services::App::SetDependencyCheckResult(app_services::DependencyStatus::UnavailableOther);
    FirebaseInitializer* f = FirebaseInitializer::Instance();
    ASSERT_TRUE(PumpUntilAvailable(f));
    EXPECT_EQ(f->dependencyStatus, 0);
}

TEST_F(FirebaseInitializerTest, SecondInitializerFromALaterSceneDestroysItself) {
    FirebaseInitializer* f = FirebaseInitializer::Instance();
    EXPECT_EQ(f->gameObject()->name, "FirebaseInitializer");
    h.SetBuildList(
        {{"Menu", [](engine::Scene&) {
              engine::SceneObject::Create("FirebaseInitializer")->AddComponent<FirebaseInitializer>();
          }}});
    h.LoadScene("Menu");
    h.Frame();
    // The first initializer has to survive the scene change and the one made by the scene's
    // builder has to go, which leaves exactly one.
    ASSERT_EQ(engine::FindObjectsOfType<FirebaseInitializer>(true).size(), 1u);
    EXPECT_EQ(FirebaseInitializer::Instance(), f);
}

TEST_F(FirebaseInitializerTest, MessagingInitialisesWhenTheServicesAreAvailable) {
    // A check that outlasts the first frame even on a busy machine.
    app_services::App::SetDependencyCheckDelay(std::chrono::milliseconds(300));
    auto* early = engine::SceneObject::Create("Messaging")->AddComponent<FirebaseMessaging>();
    h.Frame();  // starts before the check has finished: subscribes
    EXPECT_FALSE(early->inited);
    ASSERT_TRUE(PumpUntilAvailable(FirebaseInitializer::Instance()));
    // No further frame is run, so the subscriber must have been called by the time the status is
    // seen as 0.
    EXPECT_TRUE(early->inited);
    auto* late = engine::SceneObject::Create("Messaging2")->AddComponent<FirebaseMessaging>();
    h.Frame();  // starts after: initialises at once
    EXPECT_TRUE(late->inited);
}

TEST_F(FirebaseInitializerTest, RewardRoutinesAddToEarningAfterTheirGameTimeWait) {
    auto* m = engine::SceneObject::Create("Messaging")->AddComponent<FirebaseMessaging>();
    engine::Settings::SetInt("Earning", 5);
    m->StartCoroutine(m->WaitAndAddMoney(2.0f, 100));
    m->StartCoroutine(m->WaitAndAddGems(3.0f, 20));
    // Stops just short of the first wait of 2 s. Later, 0.3 s more make 2.2 s of game time and add
    // 100 (5 + 100 = 105); another 1.0 s makes 3.2 s, past the second wait of 3 s, and adds 20
    // (125). Both routines add to the same "Earning" value.
    h.Advance(1.9, 0.1);
    EXPECT_EQ(engine::Settings::GetInt("Earning"), 5);
    engine::Time::SetTimeScale(0);  // game time stands: nothing is added
    h.Advance(5.0, 0.1);
    EXPECT_EQ(engine::Settings::GetInt("Earning"), 5);
    engine::Time::SetTimeScale(1);
    h.Advance(0.3, 0.1);
    EXPECT_EQ(engine::Settings::GetInt("Earning"), 105);
    h.Advance(1.0, 0.1);
    EXPECT_EQ(engine::Settings::GetInt("Earning"), 125);
}

}  // namespace
