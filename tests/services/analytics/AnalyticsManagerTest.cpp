/*
 * Sends events through the analytics dispatcher and checks what reaches the adapters attached to
 * the same object. The hosted back end is observed through the JSON lines in its events file, the
 * social one through its logged-event counter, and a recording adapter notes which SendEvent
 * overload was called. Dispatcher objects are filled with components while inactive and then
 * activated, so the manager finds its adapters at start-up. The tests cover events sent before an
 * adapter is ready, two dispatchers at once, delivery order and an adapter that throws.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/app_services.h"
#include "platform/engine.h"
#include "platform/engine/SystemInfo.h"
#include "platform/social_analytics.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/adapters/EngineAnalyticsAdapter.h"
#include "services/analytics/adapters/FacebookAnalyticsAdapter.h"
#include "services/analytics/adapters/FirebaseAnalyticsAdapter.h"
#include "tests/services/remote/RemoteTesting.h"
#include "tests/support/Harness.h"

using namespace Tarnwick::Analytics;
using namespace Tarnwick::Analytics::Adapter;
using app_services::Parameter;

namespace {

// Records the shapes it receives; throws on the name-only shape when told to.
class RecordingAdapter : public BaseAnalyticsAdapter {
public:
    std::vector<std::string> heard;
    bool throwOnNameOnly = false;
    using BaseAnalyticsAdapter::SendEvent;
    // The suffix names the overload that was chosen, not the value sent: an event "coins" with the
    // amount 5 is noted as "coins:int", and would be "coins:text" had the number been turned into
    // text on the way.
    void SendEvent(const std::string& name, const std::string&, const std::string&) override {
        heard.push_back(name + ":text");
    }
    void SendEvent(const std::string& name, const std::string&, int32_t) override {
        heard.push_back(name + ":int");
    }
    void SendEvent(const std::string& name) override {
        // Throws before the push, so an event that failed here leaves no entry in heard.
        if (throwOnNameOnly) throw std::runtime_error("back-end down");
        heard.push_back(name);
    }
};

class AnalyticsManagerTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    // The 100 ms keep the services check running past the first frame, which the early-event test
    // needs in order to send while the hosted adapter is not yet initialised.
    void SetUp() override { app_services::App::SetDependencyCheckDelay(std::chrono::milliseconds(100)); }

    std::string EventsFile() const { return h.dataDir() + "/" + app_services::Analytics::kFileName; }
    // Reads one JSON object per line, in the order written. Without a file the stream fails at
    // once and the result is empty; a line that is not valid JSON throws and so fails the test.
    std::vector<nlohmann::json> Events() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(EventsFile());
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    // A dispatcher object as a scene holds it: the components attached before its start-up.
    template <class... Adapters>
    engine::SceneObject* Dispatcher(const std::string& name) {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        // Deactivated before any component goes on. The fold below attaches the adapters from left
        // to right, which settles the order in which they hear events.
        o->SetActive(false);
        o->AddComponent<AnalyticsManager>();
        (o->AddComponent<Adapters>(), ...);
        // Activation comes last, so the manager's start-up sees the complete set of adapters.
        o->SetActive(true);
        return o;
    }
};

TEST_F(AnalyticsManagerTest, WithoutAdaptersEveryEventDoesNothing) {
    AnalyticsManager* m = AnalyticsManager::Instance();
    // With no dispatcher in the scene, Instance() makes an object of this name itself.
    EXPECT_EQ(m->gameObject()->name, "AnalyticsManager");
    EXPECT_TRUE(m->adapters.empty());
    m->SendEvent("a", "b", "c");
    m->SendEvent("a", "b", 1);
    m->SendEvent("a");
    m->SendEvent("a", std::vector<Parameter>{{"p", "v"}});
    h.Frame();
    EXPECT_FALSE(std::filesystem::exists(EventsFile()));
    EXPECT_TRUE(h.Logs().empty());
    EXPECT_EQ(AnalyticsManager::Instance(), m);
}

TEST_F(AnalyticsManagerTest, HostedAdapterDropsEventsBeforeTheServicesStartAndForwardsThemAfter) {
    Dispatcher<FirebaseAnalyticsAdapter, FacebookAnalyticsAdapter, EngineAnalyticsAdapter>("Analytics");
    AnalyticsManager* m = AnalyticsManager::Instance();
    ASSERT_EQ(m->adapters.size(), 3u);
    auto* hosted = m->gameObject()->GetComponent<FirebaseAnalyticsAdapter>();
    h.Frame();  // the adapters start; the services check is still running
    ASSERT_FALSE(hosted->inited);
    m->SendEvent("too_early", "level", 3);
    EXPECT_TRUE(h.HasLog(FirebaseAnalyticsAdapter::kNotInitialized, engine::LogLevel::Error));

    ASSERT_TRUE(rickshaw_test::PumpUntil(
        h, [&] { return hosted->inited; }, 10));
    m->SendEvent("level_end", "result", "won");
    m->SendEvent("coins", "amount", 250);
    m->SendEvent("menu_open");
    // One text, one 64-bit integer and one floating-point parameter, to show that numbers reach
    // the file as JSON numbers and not as text.
    m->SendEvent("purchase",
                 {Parameter("item", "car_2"), Parameter("price", int64_t{6500}), Parameter("ratio", 0.5)});
    h.Frame();

    std::vector<nlohmann::json> events = Events();
    ASSERT_EQ(events.size(), 4u);  // the early one is lost, not queued
    EXPECT_EQ(events[0]["name"], "level_end");
    EXPECT_EQ(events[0]["parameters"], nlohmann::json({{"result", "won"}}));
    EXPECT_EQ(events[1]["name"], "coins");
    EXPECT_EQ(events[1]["parameters"], nlohmann::json({{"amount", 250}}));
    EXPECT_EQ(events[2]["name"], "menu_open");
    // An event without parameters still carries the key, with an empty object as its value.
    EXPECT_EQ(events[2]["parameters"], nlohmann::json::object());
    EXPECT_EQ(events[3]["name"], "purchase");
    EXPECT_EQ(events[3]["parameters"], nlohmann::json({{"item", "car_2"}, {"price", 6500}, {"ratio", 0.5}}));
    for (const nlohmann::json& e : events)
        EXPECT_EQ(e["userId"], engine::SystemInfo::deviceUniqueIdentifier());
    EXPECT_TRUE(app_services::Analytics::analyticsCollectionEnabled());
}

TEST_F(AnalyticsManagerTest, SocialAdapterWaitsForInitLogsAndIgnoresParameterLists) {
    Dispatcher<FacebookAnalyticsAdapter, EngineAnalyticsAdapter>("Analytics");
    AnalyticsManager* m = AnalyticsManager::Instance();
    // The counter is static and can already hold events from earlier tests, so the checks compare
    // with this starting value and not with zero.
    const int64_t before = social_analytics::FB::loggedEventCount();
    m->SendEvent("menu_open");
    EXPECT_TRUE(h.HasLog(FacebookAnalyticsAdapter::kNotInitialized, engine::LogLevel::Warning));
    EXPECT_EQ(social_analytics::FB::loggedEventCount(), before);

    // No frame runs after this call, so the adapter must accept events as soon as it returns.
    FacebookAnalyticsAdapter::initLogs();
    m->SendEvent("level_end", "result", "won");
    m->SendEvent("coins", "amount", 250);
    m->SendEvent("menu_open");
    // The text, integer and name-only events each add one; the parameter list that follows adds
    // none.
    EXPECT_EQ(social_analytics::FB::loggedEventCount(), before + 3);
    m->SendEvent("purchase", std::vector<Parameter>{{"item", "car_2"}});
    EXPECT_EQ(social_analytics::FB::loggedEventCount(), before + 3);

    FacebookAnalyticsAdapter::AnalyticsEnabled = false;
    // Removes the warning logged for the first event, so that the check below can show that a
    // disabled adapter drops events without repeating it.
    h.ClearLogs();
    m->SendEvent("menu_open");
    EXPECT_EQ(social_analytics::FB::loggedEventCount(), before + 3);
    EXPECT_FALSE(h.HasLog(FacebookAnalyticsAdapter::kNotInitialized));
    EXPECT_FALSE(std::filesystem::exists(EventsFile()));  // no hosted adapter on this object
}

TEST_F(AnalyticsManagerTest, OfTwoDispatchersTheOneStartedLaterStays) {
    engine::SceneObject* first = Dispatcher<RecordingAdapter>("First");
    // A raw pointer could not tell that its object has been destroyed; the Ref turns false when
    // that happens.
    engine::Ref<engine::SceneObject> firstRef(first);
    engine::SceneObject* second = Dispatcher<RecordingAdapter>("Second");
    // The second dispatcher takes over on activation, before any frame has run; the first object
    // is checked as gone only after the next frame.
    EXPECT_EQ(AnalyticsManager::Instance()->gameObject(), second);
    h.Frame();
    EXPECT_FALSE(firstRef);
    AnalyticsManager::Instance()->SendEvent("menu_open");
    EXPECT_EQ(second->GetComponent<RecordingAdapter>()->heard, std::vector<std::string>{"menu_open"});
}

TEST_F(AnalyticsManagerTest, AdaptersHearEventsInAttachmentOrderAndAThrowingOneEndsTheEvent) {
    // Built by hand because the test needs a pointer to each of three adapters of the same type.
    engine::SceneObject* o = engine::SceneObject::Create("Analytics");
    o->SetActive(false);
    o->AddComponent<AnalyticsManager>();
    auto* a = o->AddComponent<RecordingAdapter>();
    auto* b = o->AddComponent<RecordingAdapter>();
    auto* c = o->AddComponent<RecordingAdapter>();
    o->SetActive(true);
    // Just the name-only overload throws, so "coins" reaches all three adapters, while "menu_open"
    // is heard by the first, fails in the second and does not get to the third.
    b->throwOnNameOnly = true;
    AnalyticsManager* m = AnalyticsManager::Instance();
    m->SendEvent("coins", "amount", 5);
    // The manager catches the exception and logs its text, so the code that sends an event does
    // not have to handle a failing back end.
    EXPECT_NO_THROW(m->SendEvent("menu_open"));
    EXPECT_EQ(a->heard, (std::vector<std::string>{"coins:int", "menu_open"}));
    EXPECT_EQ(b->heard, (std::vector<std::string>{"coins:int"}));
    EXPECT_EQ(c->heard, (std::vector<std::string>{"coins:int"}));  // never reached
    EXPECT_TRUE(h.HasLog("back-end down", engine::LogLevel::Error));
}

}  // namespace
