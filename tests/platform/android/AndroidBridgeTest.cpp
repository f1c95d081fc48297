/*
 * Reads device facts through Java class, method and field names, the way app code on Android does,
 * and compares them with the DeviceProfile in force. The helpers at the top hide the chains of
 * bridge calls (activity, then system service, then record), so the tests deal in plain numbers
 * and strings. The profile is shared static state: a test creates its Harness first, sets or loads
 * a profile, and only then takes the reading that depends on it. Where a profile leaves a field
 * open, the figure comes from the host, so such tests compare against /proc, the environment or
 * the process itself. The last tests cover how the bridge fails and how profile files are parsed.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "platform/android.h"
#include "tests/support/Harness.h"

using namespace android;

namespace {

// Sets (or clears) an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    // Copies the old value before changing anything, because the pointer from getenv may no longer
    // be valid after setenv or unsetenv. A null value removes the variable for the scope.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Objects for the same name may nest, since locals are destroyed in reverse order: with LANG
    // set to "de_AT.UTF-8" and then to "C", the inner one puts back "de_AT.UTF-8" and the outer
    // one the host's value.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* name_;
    // nullopt means the variable did not exist, which is restored differently from one that
    // existed but was empty.
    std::optional<std::string> old_;
};

AndroidJavaObject CurrentActivity() {
    return AndroidJavaClass(kEnginePlayerClass).GetStatic<AndroidJavaObject>("currentActivity");
}

// Takes the name of a static field, not the service's own name: the field's string is looked up on
// the activity and that string goes to getSystemService.
AndroidJavaObject SystemService(const char* constant) {
    AndroidJavaObject activity = CurrentActivity();
    return activity.Call<AndroidJavaObject>("getSystemService", activity.GetStatic<std::string>(constant));
}

struct MemoryReading {
    int64_t availMem, totalMem, threshold;
    bool lowMemory;
};

// getMemoryInfo returns nothing and fills the record it is given, so the record must exist before
// the call and its fields are read after it.
MemoryReading ReadMemoryInfo() {
    AndroidJavaObject manager = SystemService("ACTIVITY_SERVICE");
    AndroidJavaObject info("android.app.ActivityManager$MemoryInfo");
    manager.Call("getMemoryInfo", info);
    return {info.Get<int64_t>("availMem"), info.Get<int64_t>("totalMem"), info.Get<int64_t>("threshold"),
            info.Get<bool>("lowMemory")};
}

// Returns bytes, or -1 if the file can't be read or has no such line. Each pass takes three words,
// as in "MemAvailable: 2048 kB", which gives 2097152; this holds only while the lines up to the
// wanted one carry a unit.
int64_t MemAvailableFromProc() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    int64_t kb = 0;
    std::string unit;
    while (in >> key >> kb >> unit)
        if (key == "MemAvailable:") return kb * 1024;
    return -1;
}

// A SIM country that is absent or empty arrives here as an empty string, so one check covers both;
// the result is empty if the network has none either.
std::string CountryOfSim() {
    AndroidJavaObject telephony = SystemService("TELEPHONY_SERVICE");
    std::string country = telephony.Call<std::string>("getSimCountryIso");
    if (country.empty()) country = telephony.Call<std::string>("getNetworkCountryIso");
    return country;
}

std::string LocaleCountry() {
    return AndroidJavaClass("java.util.Locale")
        .CallStatic<AndroidJavaObject>("getDefault")
        .Call<std::string>("getCountry");
}

TEST(AndroidMemoryTest, ProfileMegabytesAreReportedInBytes) {
    engine::testing::Harness h;
    DeviceProfile p;
    p.availableMemoryMB = 120;
    p.totalMemoryMB = 3000;
    p.lowMemoryThresholdMB = 200;
    DeviceProfile::Set(p);
    MemoryReading m = ReadMemoryInfo();
    EXPECT_EQ(m.availMem, int64_t{120} * 1048576);
    EXPECT_EQ(m.totalMem, int64_t{3000} * 1048576);
    EXPECT_EQ(m.threshold, int64_t{200} * 1048576);
    // No field of the profile sets this flag here; it follows from 120 MB available being under
    // the 200 MB threshold.
    EXPECT_TRUE(m.lowMemory);
}

TEST(AndroidMemoryTest, AvailableMemoryComesFromTheHostWhenTheProfileLeavesItOpen) {
    engine::testing::Harness h;
    DeviceProfile::Set(DeviceProfile{});
    int64_t before = MemAvailableFromProc();
    MemoryReading m = ReadMemoryInfo();
    int64_t after = MemAvailableFromProc();
    // A reading of -1 would make the bounds below meaningless, so the test stops here.
    ASSERT_GT(before, 0);
    // Other programs allocate meanwhile: the reading lies near the two samples around it.
    EXPECT_GE(m.availMem, std::min(before, after) - (int64_t{64} << 20));
    // The slack is 64 MiB (67108864 bytes) on either side of the two samples.
    EXPECT_LE(m.availMem, std::max(before, after) + (int64_t{64} << 20));
    EXPECT_GE(m.totalMem, m.availMem);
    // Memory exactly at the threshold already counts as low.
    EXPECT_EQ(m.lowMemory, m.availMem <= m.threshold);
}

TEST(AndroidMemoryTest, ProfileChangedWhileRunningIsSeenByTheNextReading) {
    engine::testing::Harness h;
    std::string path = h.dataDir() + "/low.json";
    std::ofstream(path) << R"({"availableMemoryMB": 90, "totalMemoryMB": 2048})";
    DeviceProfile p;
    p.availableMemoryMB = 3000;
    DeviceProfile::Set(p);
    AndroidJavaObject manager = SystemService("ACTIVITY_SERVICE");
    AndroidJavaObject info("android.app.ActivityManager$MemoryInfo");  // one record, reused
    manager.Call("getMemoryInfo", info);
    EXPECT_EQ(info.Get<int64_t>("availMem"), int64_t{3000} * 1048576);
    // The manager was obtained under the old profile and is not fetched again, so the 90 MB below
    // shows that figures are looked up at the call, not when the object is made.
    ASSERT_TRUE(DeviceProfile::Load(path));
    manager.Call("getMemoryInfo", info);
    EXPECT_EQ(info.Get<int64_t>("availMem"), int64_t{90} * 1048576);
}

TEST(AndroidMemoryTest, RuntimeHeapFiguresFromProfileOrProcess) {
    engine::testing::Harness h;
    AndroidJavaObject runtime =
        AndroidJavaClass("java.lang.Runtime").CallStatic<AndroidJavaObject>("getRuntime");
    // With nothing set, the exact figures depend on the process, so only their order can be
    // checked: free <= total <= max.
    DeviceProfile::Set(DeviceProfile{});
    int64_t max = runtime.Call<int64_t>("maxMemory"), total = runtime.Call<int64_t>("totalMemory"),
            free = runtime.Call<int64_t>("freeMemory");
    EXPECT_GT(total, 0);
    EXPECT_LE(free, total);
    EXPECT_LE(total, max);

    DeviceProfile p;
    p.heapMaxMB = 200;
    p.heapTotalMB = 100;
    // Zero is a value like any other and must not be taken for an open field, or the process's own
    // figure would show up below.
    p.heapFreeMB = 0;
    DeviceProfile::Set(p);
    EXPECT_EQ(runtime.Call<int64_t>("maxMemory"), int64_t{200} << 20);
    EXPECT_EQ(runtime.Call<int64_t>("totalMemory"), int64_t{100} << 20);
    EXPECT_EQ(runtime.Call<int64_t>("freeMemory"), 0);
}

// The heap in use is what the program holds, under any allocator: a freed block no longer
// counts, even where the allocator keeps its pages (a sanitizer's quarantine).
TEST(AndroidMemoryTest, HeapInUseFollowsTheProgramsAllocations) {
    engine::testing::Harness h;
    DeviceProfile::Set(DeviceProfile{});
    AndroidJavaObject runtime =
        AndroidJavaClass("java.lang.Runtime").CallStatic<AndroidJavaObject>("getRuntime");
    auto inUse = [&] { return runtime.Call<int64_t>("totalMemory") - runtime.Call<int64_t>("freeMemory"); };
    constexpr int64_t kBlock = int64_t{64} << 20;
    const int64_t before = inUse();
    auto block = std::make_unique<char[]>(kBlock);
    // Writing to the block makes its pages really used, not just reserved.
    std::memset(block.get(), 1, kBlock);
    asm volatile("" : : "r"(block.get()) : "memory");  // keeps the block from being optimised away
    const int64_t holding = inUse();
    block.reset();
    const int64_t after = inUse();
    // A tenth of the block is left for other allocations between readings: of 67108864 bytes, at
    // least 60397977 must appear here and vanish again after the reset.
    EXPECT_GE(holding - before, kBlock * 9 / 10);
    EXPECT_LE(after, holding - kBlock * 9 / 10);
    EXPECT_GT(runtime.Call<int64_t>("maxMemory"), holding);
}

TEST(AndroidBuildTest, ApiLevelIsTheProfiles) {
    engine::testing::Harness h;
    DeviceProfile p;
    p.sdkInt = 29;
    DeviceProfile::Set(p);
    EXPECT_EQ(AndroidJavaClass("android.os.Build$VERSION").GetStatic<int>("SDK_INT"), 29);
}

TEST(AndroidCountryTest, TelephonyCountryIsTheProfilesWithItsCase) {
    struct Case {
        std::optional<std::string> sim, network;
        std::string expected;
    };
    const Case cases[] = {
        {"US", "de", "US"},          // SIM first, capitals kept
        {std::nullopt, "de", "de"},  // no SIM country: the network's
        {"", "Fr", "Fr"},            // an empty SIM answer also falls through
        {std::nullopt, std::nullopt, ""},
    };
    engine::testing::Harness h;
    for (const Case& c : cases) {
        DeviceProfile p;
        p.simCountryIso = c.sim;
        p.networkCountryIso = c.network;
        DeviceProfile::Set(p);
        EXPECT_EQ(CountryOfSim(), c.expected) << "sim " << c.sim.value_or("null");
    }
}

TEST(AndroidCountryTest, LocaleFallsBackToLang) {
    engine::testing::Harness h;
    // LC_ALL takes precedence over LANG, so a value set on the host would hide the one under test.
    ScopedEnv noLcAll("LC_ALL", nullptr);
    ScopedEnv lang("LANG", "de_AT.UTF-8");
    DeviceProfile::Set(DeviceProfile{});
    EXPECT_EQ(LocaleCountry(), "AT");
    EXPECT_EQ(AndroidJavaClass("java.util.Locale")
                  .CallStatic<AndroidJavaObject>("getDefault")
                  .Call<std::string>("getLanguage"),
              "de");

    DeviceProfile p;
    // LANG still says de_AT here, so GB shows that the profile wins over the environment, and that
    // the region is returned in capitals however it was written.
    p.locale = "en-gb";
    DeviceProfile::Set(p);
    EXPECT_EQ(LocaleCountry(), "GB");

    // The "C" locale names no region, which gives an empty country.
    ScopedEnv posix("LANG", "C");
    DeviceProfile::Set(DeviceProfile{});
    EXPECT_EQ(LocaleCountry(), "");
}

TEST(AndroidBridgeTest, UnknownMembersRaiseLikeTheBridge) {
    engine::testing::Harness h;
    // The class is looked up on construction, so the exception comes before any member is used.
    EXPECT_THROW(AndroidJavaClass("com.example.Missing"), AndroidJavaException);
    AndroidJavaObject activity = CurrentActivity();
    ASSERT_FALSE(activity.IsNull());
    EXPECT_THROW(activity.Call<std::string>("noSuchMethod"), AndroidJavaException);
    // The right name with the wrong signature is another method to JNI.
    AndroidJavaObject runtime =
        AndroidJavaClass("java.lang.Runtime").CallStatic<AndroidJavaObject>("getRuntime");
    // The return type is part of a JNI signature: maxMemory gives a long, so asking for an int
    // looks for a method that does not exist. The same goes for the static field below.
    EXPECT_THROW(runtime.Call<int>("maxMemory"), AndroidJavaException);
    EXPECT_THROW(AndroidJavaClass("android.os.Build$VERSION").GetStatic<int64_t>("SDK_INT"),
                 AndroidJavaException);
    AndroidJavaObject manager = SystemService("ACTIVITY_SERVICE");
    // The activity is a valid object but of the wrong class for this parameter.
    EXPECT_THROW(manager.Call("getMemoryInfo", activity), AndroidJavaException);
    EXPECT_THROW(AndroidJavaObject().Call<int64_t>("maxMemory"), AndroidJavaException);
    try {
        activity.Call<int>("getPackageName");
        // Reached only if the call above did not throw; FAIL records the failure and returns from
        // the test.
        FAIL() << "no exception";
    } catch (const AndroidJavaException& e) {
        EXPECT_NE(std::string(e.what()).find("NoSuchMethodError"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("getPackageName()I"), std::string::npos) << e.what();
    }
    // An unknown service name is an ordinary null result, not an exception.
    EXPECT_TRUE(activity.Call<AndroidJavaObject>("getSystemService", std::string("nothing")).IsNull());
}

TEST(DeviceProfileTest, FileIsReadAndBadFilesAreRefused) {
    engine::testing::Harness h;
    std::string good = h.dataDir() + "/good.json";
    // A null leaves a field open, and "_note" shows that a key with a leading underscore may hold
    // a remark.
    std::ofstream(good) << R"({"sdkInt": 30, "simCountryIso": "Us", "locale": null, "connected": false,
                              "heapMaxMB": 256.5, "_note": "comments are allowed"})";
    DeviceProfile::SetPath(good);
    DeviceProfile p = DeviceProfile::Current();
    EXPECT_EQ(p.sdkInt, 30);
    EXPECT_EQ(p.simCountryIso, "Us");
    EXPECT_EQ(p.connected, false);
    // The fraction survives the conversion: 256.5 MB is 268435456 + 524288 = 268959744 bytes.
    EXPECT_EQ(DeviceProfile::MegabytesToBytes(*p.heapMaxMB), int64_t{256} * 1048576 + 524288);

    // Wrong type, negative, too large, not an object and not JSON. For the third, 2^43 MB times
    // 2^20 is 2^63, one more than an int64_t can hold.
    const char* bad[] = {R"({"sdkInt": "thirty"})",
                         R"({"availableMemoryMB": -1})",
                         R"({"availableMemoryMB": 8796093022208})",  // 2^43 MB: bytes past 2^63
                         R"({"heapMaxMB": 1e300})",
                         R"({"totalMemoryMB": 16777217})",
                         "[1, 2]",
                         "{not json"};
    for (const char* text : bad) {
        std::string path = h.dataDir() + "/bad.json";
        std::ofstream(path) << text;
        EXPECT_FALSE(DeviceProfile::Load(path)) << text;
        // A refused file must change nothing, so the level from good.json is still there after
        // each attempt.
        EXPECT_EQ(DeviceProfile::Current().sdkInt, 30) << "the profile in use stays";
    }
    EXPECT_TRUE(h.HasLog("Device profile", engine::LogLevel::Error));
}

TEST(DeviceProfileTest, ShippedProfileLoads) {
    engine::testing::Harness h;
    EXPECT_TRUE(DeviceProfile::Load(DeviceProfile::DefaultPath()));
    // Checks the log as well as the result, so a misspelt or renamed field in the shipped file is
    // noticed.
    EXPECT_FALSE(h.HasLog("unknown field"));
}

}  // namespace
