/*
 * Checks how the memory advisor turns device readings into a state, tells its listeners and takes
 * thresholds from remote configuration. A test describes a device through UseDevice, asks the
 * advisor for a state and compares it with the one the thresholds imply. The fixture's tests run
 * on the default thresholds; the threshold tests build their own harness and point the
 * configuration at a document before the advisor is created. There the config manager announces
 * its result while frames are pumped, and the advisor then reads its thresholds again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/android.h"
#include "platform/app_services.h"
#include "platform/engine.h"
#include "services/remote/RemoteConfigManager.h"
#include "services/runtime/MemoryAdvisor.h"
#include "tests/services/remote/RemoteTesting.h"
#include "tests/support/Harness.h"

using Tarnwick::Quality::MemoryAdvisor;
using State = MemoryAdvisor::MemoryState;

namespace {

// Only the available memory has to be given. The heap defaults mean 100 MB in use out of at most
// 200, a free share of 0.5, which is far above the 0.12 threshold and so raises no alarm.
struct Device {
    double availableMB;
    double heapMaxMB = 200, heapTotalMB = 100, heapFreeMB = 0;
};

// Replaces the whole static profile, so a heap field left out of the Device returns to its default
// instead of keeping the value of the previous call.
void UseDevice(const Device& d) {
    android::DeviceProfile p;
    p.availableMemoryMB = d.availableMB;
    p.heapMaxMB = d.heapMaxMB;
    p.heapTotalMB = d.heapTotalMB;
    p.heapFreeMB = d.heapFreeMB;
    android::DeviceProfile::Set(p);
}

// Keeps the calls in the order received, so a test can check their number as well as their values.
// Action binds the method to this one object, which makes two recorders two distinct listeners.
struct StateRecorder {
    std::vector<std::pair<State, int64_t>> calls;
    void OnChanged(State s, int64_t avlRam) { calls.emplace_back(s, avlRam); }
    MemoryAdvisor::MemoryStateChanged Action() { return {this, &StateRecorder::OnChanged}; }
};

class MemoryAdvisorTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    // No remote report: the thresholds stay the catalogue default "0.1,100,0.12,150".
    void SetUp() override { app_services::App::SetDependencyCheckDelay(std::chrono::hours(1)); }
};

TEST_F(MemoryAdvisorTest, ClassifiesHeapShareAndAvailableMemoryUnderTheDefaultThresholds) {
    // The free share is taken of the maximum heap: (200 - 190) / 200 = 0.05 is below 0.1 and
    // critical, while (200 - 178) / 200 = 0.11 lies between 0.1 and 0.12 and only approaches the
    // limit. For available memory the two steps are 100 and 150 MB. The last row passes both
    // checks, with 95 % free and 300 MB available, yet is critical because the heap may still grow
    // by 900 MB.
    struct Case {
        const char* what;
        Device device;
        State expected;
    } cases[] = {
        {"120 MB available, half the heap free", {120}, State::ApproachingLimit},
        {"90 MB available", {90}, State::Critical},
        {"plenty of memory, half the heap free", {4000}, State::OK},
        {"heap 95 % used", {4000, 200, 190, 0}, State::Critical},
        {"heap 89 % used", {4000, 200, 178, 0}, State::ApproachingLimit},
        {"heap could outgrow what the system has", {300, 1000, 100, 50}, State::Critical},
    };
    MemoryAdvisor* advisor = MemoryAdvisor::Instance();
    for (const Case& c : cases) {
        UseDevice(c.device);
        EXPECT_EQ(advisor->GetMemoryState(true), c.expected) << c.what;
        EXPECT_EQ(advisor->GetMemoryState(false), c.expected) << c.what;
    }
    EXPECT_EQ(advisor->criticalHeap, 0.1);
    EXPECT_EQ(advisor->nearCriticalRamMB, 150);
}

TEST_F(MemoryAdvisorTest, AvailableRamIsMeasuredAndTruncatedToWholeMegabytes) {
    // 120.7 must give 120, which rounding would turn into 121. The second profile shows that the
    // value is read again on a later call.
    UseDevice({120.7});
    MemoryAdvisor* advisor = MemoryAdvisor::Instance();
    EXPECT_EQ(advisor->AvailableRamMb(), 120);
    UseDevice({3000.2});
    EXPECT_EQ(advisor->AvailableRamMb(), 3000);
    EXPECT_EQ(advisor->sdkVer, 34);
}

TEST_F(MemoryAdvisorTest, ListenersHearEachChangeOnceWithTheAvailableBytes) {
    UseDevice({4000});
    MemoryAdvisor* advisor = MemoryAdvisor::Instance();
    // Fixes the starting state before anyone listens, so the step to critical is the first change
    // the recorders can hear.
    ASSERT_EQ(advisor->GetMemoryState(true), State::OK);
    StateRecorder a, b;
    MemoryAdvisor::AddOnMemoryStateChanged(a.Action());
    MemoryAdvisor::AddOnMemoryStateChanged(b.Action());
    UseDevice({90});
    advisor->GetMemoryState(true);
    advisor->GetMemoryState(true);  // stays critical: nobody is called
    // Listeners get bytes although the thresholds are in megabytes: 90 * 1048576 = 94371840.
    const int64_t bytes = 90 * int64_t{1048576};
    EXPECT_EQ(a.calls, (std::vector<std::pair<State, int64_t>>{{State::Critical, bytes}}));
    EXPECT_EQ(b.calls, a.calls);
    EXPECT_TRUE(h.HasLog("aaa memState=OK", engine::LogLevel::Error));

    // A newly built action has to match the one added earlier, since it names the same object and
    // method. From here only b hears changes.
    MemoryAdvisor::RemoveOnMemoryStateChanged(a.Action());
    UseDevice({4000});
    advisor->GetMemoryState(true);
    EXPECT_EQ(a.calls.size(), 1u);
    ASSERT_EQ(b.calls.size(), 2u);
    EXPECT_EQ(b.calls[1].first, State::OK);
    EXPECT_EQ(h.CountLogs("aaa memState="), 1);  // a change back to OK is not logged
}

TEST_F(MemoryAdvisorTest, OneSurvivingAdvisorAndADuplicateRemovesItself) {
    MemoryAdvisor* advisor = MemoryAdvisor::Instance();
    EXPECT_EQ(advisor->gameObject()->name, "MemoryAdvisor");
    EXPECT_TRUE(advisor->gameObject()->scene()->persistent);
    // The newcomer has to go, not the first advisor: one frame later a single advisor is left and
    // Instance still returns the old pointer.
    engine::SceneObject::Create("Another")->AddComponent<MemoryAdvisor>();
    h.Frame();
    EXPECT_EQ(engine::FindObjectsOfType<MemoryAdvisor>(true).size(), 1u);
    EXPECT_EQ(MemoryAdvisor::Instance(), advisor);
}

// The thresholds as the advisor reads them from a remote `MemAdvisorMB`.
struct Thresholds {
    double criticalHeap;
    int64_t criticalRamMB;
    double nearCriticalHeap;
    int64_t nearCriticalRamMB;
    bool operator==(const Thresholds&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Thresholds& t) {
    return o << t.criticalHeap << "," << t.criticalRamMB << "," << t.nearCriticalHeap << ","
             << t.nearCriticalRamMB;
}

TEST(MemoryAdvisorThresholdsTest, RemoteValueIsReadPartByPartAndBadPartsAreLoggedAndSkipped) {
    // A refused or absent part keeps its default while the others are still read, with one
    // exception: a refused second part keeps the third at its default too, so 0.2,x,0.4,500 gives
    // 0.2, 100, 0.12, 500. A lone first part or a missing fourth part is accepted without a log;
    // two parts alone log the missing third.
    struct Case {
        const char* remote;
        Thresholds expected;
        const char* failureLog;  // null: no failure
    } cases[] = {
        {" 0.15 , 120 , 0.2 , 400 ", {0.15, 120, 0.2, 400}, nullptr},
        {"abc,200,0.3,300", {0.1, 200, 0.3, 300}, "aaa memAdv threshold criticalHeap (abc) is not a number"},
        {"0.05,50", {0.05, 50, 0.12, 150}, "aaa memAdv threshold nearCriticalHeap is missing"},
        {"0.3", {0.3, 100, 0.12, 150}, nullptr},
        {"0.2,300,0.4", {0.2, 300, 0.4, 150}, nullptr},
        {"0.2,x,0.4,500",
         {0.2, 100, 0.12, 500},
         "aaa memAdv threshold criticalRamMB (x) is not a whole number"},
        {"0.2,300,0.4,many", {0.2, 300, 0.4, 150}, "aaa memAdv threshold nearCriticalRamMB (many)"},
        // Values that parse but mean nothing a device can be: refused like unparsable parts.
        {"Infinity,200,0.3,300", {0.1, 200, 0.3, 300}, "criticalHeap (Infinity) is outside 0 to 0.5"},
        {"NaN,200,0.3,300", {0.1, 200, 0.3, 300}, "criticalHeap (NaN) is outside 0 to 0.5"},
        {"1e300,200,0.3,300", {0.1, 200, 0.3, 300}, "criticalHeap (1e300) is outside 0 to 0.5"},
        {"0.99,200,0.3,300", {0.1, 200, 0.3, 300}, "criticalHeap (0.99) is outside 0 to 0.5"},
        {"-0.1,200,0.3,300", {0.1, 200, 0.3, 300}, "criticalHeap (-0.1) is outside 0 to 0.5"},
        {"0.1,999999,0.3,300", {0.1, 100, 0.12, 300}, "criticalRamMB (999999) is outside 0 to 4096 MB"},
        {"0.2,300,0.4,-5", {0.2, 300, 0.4, 150}, "nearCriticalRamMB (-5) is outside 0 to 4096 MB"},
        {"0.2,300,0.4,9223372036854775807", {0.2, 300, 0.4, 150}, "nearCriticalRamMB (9223372036854775807)"},
        {"0.2,300,-Infinity,400", {0.2, 300, 0.12, 400}, "nearCriticalHeap (-Infinity) is outside"},
    };
    for (const Case& c : cases) {
        // Each row gets its own harness, so the advisor starts from the defaults again and the log
        // holds no lines from the row before.
        engine::testing::Harness h;
        app_services::App::SetDependencyCheckDelay(std::chrono::seconds(0));
        // The row's text goes into the JSON unescaped, so it must contain no quotes or
        // backslashes.
        rickshaw_test::ServeDocument(h, std::string(R"({"MemAdvisorMB": ")") + c.remote + "\"}");
        UseDevice({4000});
        MemoryAdvisor* advisor = MemoryAdvisor::Instance();
        auto* manager = Tarnwick::RemoteData::RemoteConfigManager::Instance();
        // The remote values arrive only while frames are pumped; comparing before the load would
        // see the defaults.
        ASSERT_TRUE(rickshaw_test::PumpUntil(h, [&] { return manager->IsLoaded(); })) << c.remote;
        Thresholds got{advisor->criticalHeap, advisor->criticalRamMB, advisor->nearCriticalHeap,
                       advisor->nearCriticalRamMB};
        EXPECT_EQ(got, c.expected) << c.remote;
        if (c.failureLog)
            EXPECT_TRUE(h.HasLog(c.failureLog, engine::LogLevel::Error)) << c.remote;
        else
            EXPECT_FALSE(h.HasLog("aaa memAdv threshold")) << c.remote;
    }
}

TEST(MemoryAdvisorThresholdsTest, AdvisorListensToOneAnnouncementOnlyAndMeasuresWithTheNewThresholds) {
    engine::testing::Harness h;
    app_services::App::SetDependencyCheckDelay(std::chrono::seconds(0));
    rickshaw_test::ServeDocument(h, R"({"MemAdvisorMB": "0.1,400,0.12,1000"})");
    UseDevice({300});
    MemoryAdvisor* advisor = MemoryAdvisor::Instance();
    StateRecorder rec;
    MemoryAdvisor::AddOnMemoryStateChanged(rec.Action());
    h.Frame();
    EXPECT_EQ(advisor->GetMemoryState(false), State::OK);  // 300 MB is plenty by the defaults
    auto* manager = Tarnwick::RemoteData::RemoteConfigManager::Instance();
    // Counted before the load, because the advisor leaves the list when the announcement reaches
    // it; afterwards the count must be lower by exactly one.
    const size_t listening = manager->onRemoteConfigLoaded.count();
    ASSERT_TRUE(rickshaw_test::PumpUntil(h, [&] { return manager->IsLoaded(); }));
    // The announcement re-read the thresholds and measured: below 400 MB is critical now.
    EXPECT_EQ(advisor->GetMemoryState(false), State::Critical);
    EXPECT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(manager->onRemoteConfigLoaded.count(), listening - 1);
}

// A first fetch that fails announces no values: the thresholds of the document that arrives
// later still apply.
TEST(MemoryAdvisorThresholdsTest, AFailedFirstFetchKeepsTheAdvisorListeningForTheThresholds) {
    engine::testing::Harness h;
    app_services::App::SetDependencyCheckDelay(std::chrono::seconds(0));
    const std::string doc = h.dataDir() + "/late.json";
    app_services::RemoteConfig::SetConfigUrl("file://" + doc);  // not there yet: the fetch fails
    UseDevice({300});
    MemoryAdvisor* advisor = MemoryAdvisor::Instance();
    auto* manager = Tarnwick::RemoteData::RemoteConfigManager::Instance();
    int announcements = 0;
    manager->AddListener(Tarnwick::RemoteData::RemoteConfigManager::RemoteConfigLoadedAction(
        [&](bool, int32_t) { ++announcements; }));
    ASSERT_TRUE(rickshaw_test::PumpUntil(
        h, [&] { return announcements > 0; }, 200, 0.1));
    EXPECT_EQ(advisor->GetMemoryState(false), State::OK);

    // The temporary stream closes at the end of this statement, so the whole document is on disk
    // before the next frame is pumped.
    std::ofstream(doc) << R"({"MemAdvisorMB": "0.1,400,0.12,1000"})";
    ASSERT_TRUE(rickshaw_test::PumpUntil(
        h, [&] { return advisor->criticalRamMB == 400; }, 900, 0.1))
        << announcements << " announcements";
    EXPECT_EQ(advisor->GetMemoryState(false), State::Critical);
    app_services::RemoteConfig::SetConfigUrl("");
}

}  // namespace
