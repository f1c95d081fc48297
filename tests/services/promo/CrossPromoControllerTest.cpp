/*
 * Takes CrossPromoController through launches against a loopback HTTP server and checks which
 * descriptor it uses, which files it leaves and how many requests it makes. A test usually
 * prepares the server routes, the cached files and the remote parameters first and creates the
 * controller last, since the controller reads what is there when it starts. Transfers move on
 * while frames are pumped, so the tests wait for a condition or for SettleDownloads before they
 * look at files and counts. Table tests give each case a harness of its own but share the
 * fixture's server, so request counts run on from case to case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "services/promo/CrossPromoController.h"
#include "services/promo/SelfCrossPromoUtils.h"
#include "services/runtime/MemoryAdvisor.h"
#include "tests/services/promo/PromoTestSupport.h"

using namespace promo_test;
using engine::LogLevel;
using engine::testing::LoopbackHttpServer;
namespace fs = std::filesystem;

namespace {

class CrossPromoControllerTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    // Declared after the harness and so destroyed before it. It also lives through Restart and
    // through the extra harnesses some tests create, which is why a count may include requests of
    // an earlier run.
    LoopbackHttpServer server;

    // The empty list means no built-in apps: a test that wants that fallback has to set the build
    // settings again before it creates the controller.
    void SetUp() override { UseBuildSettings(h, server.Url(""), {}); }
    void TearDown() override {
        // Prints the log of the fixture's harness alone; a `fresh` harness local to a test is
        // already destroyed when this runs.
        if (!HasFailure()) return;
        for (auto& l : h.Logs()) std::fprintf(stderr, "  log: %s\n", l.text.c_str());
    }

    // `n` apps whose icons the server holds at /<tag><i>.png, each a distinct colour.
    std::vector<App> ServeApps(int n, const std::string& tag) {
        // Registers the routes as well as building the list. A test that wants a slow or failing
        // icon adds its own route for the same path after this call.
        std::vector<App> apps;
        for (int i = 0; i < n; ++i) {
            const std::string path = "/" + tag + std::to_string(i) + ".png";
            server.Add(path, {.body = Icon(tag, i)});
            apps.push_back({tag + " app " + std::to_string(i), server.Url(path),
                            "com.tarnwick.other." + tag + std::to_string(i), "&referrer=x"});
        }
        return apps;
    }
    static std::string Icon(const std::string& tag, int i) {
        // For tag "a" the shades at positions 0, 1 and 2 are 0.7, 0.0 and 0.3: (1 * 7 + 1 * 3) %
        // 10 is 0 at position 1. The first size also grows with the position, so pictures of one
        // tag differ even where a shade comes round again.
        const float shade = static_cast<float>((tag.size() * 7 + static_cast<size_t>(i) * 3) % 10) / 10.0f;
        return Png(40 + i, 20, {shade, 1.0f - shade, 0.5f, 1.0f});
    }
    // The path is fixed, so a second call changes what the next run downloads. A delay holds the
    // answer back and leaves a test time to look at the state before it arrives.
    void ServeDescriptor(const std::string& text, int delayMs = 0) {
        LoopbackHttpServer::Route r;
        r.body = text;
        if (delayMs > 0) {
            r.mode = LoopbackHttpServer::Mode::Delayed;
            r.delayMs = delayMs;
        }
        server.Add("/d.json", r);
    }
    // One view update, run to its end.
    void UpdateView(CrossPromoController* c) {
        // Lowered first, because the flag is still up from the previous update and the wait below
        // would end at once. A timeout in the ASSERT ends this helper, not the calling test.
        c->IsPromotionLoaded = false;
        c->StartCoroutine(c->updateUI(false, nullptr));
        ASSERT_TRUE(PumpUntil(h, [&] { return c->IsPromotionLoaded; }));
    }
    // Called before StartController in the tests where the controller should find the address at
    // start-up.
    void PointAtDescriptor() { LoadRemote(h, {{"CrossPromoURL", server.Url("/d.json")}}); }
    // Runs until the run's descriptor download and every transfer after it have ended.
    void SettleDownloads() {
        PumpUntil(
            h, [&] { return server.requests("/d.json") > 0; }, 10);
        // Quiet for several frames: a finished transfer is handed over at the next frame, where
        // the routine that waited may start the next one.
        int quiet = 0;
        // A running transfer sets the count back to zero. With 0, 0, 1, 0, 0, 0, 0, 0 active
        // transfers at successive checks, `quiet` goes 1, 2, 0, 1, 2, 3, 4, 5 and the wait ends at
        // the eighth.
        PumpUntil(
            h, [&] { return (quiet = engine::WebRequest::ActiveTransfers() == 0 ? quiet + 1 : 0) >= 5; }, 30);
    }
    std::string Cache() const { return ReadFile(SelfCrossPromoUtils::GetSettingsFilePath()); }
    bool CacheExists() const { return fs::exists(SelfCrossPromoUtils::GetSettingsFilePath()); }
    // Gives an empty list both without a descriptor and for one without items, so tests that care
    // about the difference check currentDescriptor() itself.
    std::vector<std::string> Titles(const CrossPromoController& c) const {
        std::vector<std::string> t;
        if (c.currentDescriptor())
            for (auto& i : c.currentDescriptor()->Items) t.push_back(i.AppTitle);
        return t;
    }
};

TEST_F(CrossPromoControllerTest, FirstLaunchDownloadsTheDescriptorThenEachIconInTurnAndCachesThem) {
    std::vector<App> apps = ServeApps(3, "a");
    for (int i = 0; i < 3; ++i) {  // slow icons: parallel fetches would overlap
        // Takes the place of the immediate route ServeApps has just added for the same icon.
        LoopbackHttpServer::Route r{
            .body = Icon("a", i), .mode = LoopbackHttpServer::Mode::Delayed, .delayMs = 80};
        server.Add("/a" + std::to_string(i) + ".png", r);
    }
    const std::string text = Descriptor(1, apps);
    ServeDescriptor(text);
    PointAtDescriptor();
    CrossPromoController* c = StartController();
    size_t mostAtOnce = 0;
    ASSERT_TRUE(PumpUntil(h, [&] {
        // Sampled each time the condition is tested, with the descriptor's own transfer included.
        // The expected 1 therefore says two things: a transfer was seen running, and no sample saw
        // two.
        mostAtOnce = std::max(mostAtOnce, engine::WebRequest::ActiveTransfers());
        return c->IsPromotionLoaded;
    }));
    EXPECT_EQ(mostAtOnce, 1u);
    EXPECT_EQ(server.requests("/d.json"), 1);
    EXPECT_EQ(Cache(), text);  // exactly as received
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(server.requests("/a" + std::to_string(i) + ".png"), 1);
        EXPECT_EQ(ReadFile(ImagePath(i)), Icon("a", i)) << i;
    }
    EXPECT_TRUE(
        h.HasLog("SelfCrossPromo: data path: " + SelfCrossPromoUtils::GetSettingsFilePath(), LogLevel::Info));
    EXPECT_TRUE(h.HasLog("SelfCrossPromo: Descriptor downloaded", LogLevel::Info));
    EXPECT_TRUE(h.HasLog("SelfCrossPromo: First time file load", LogLevel::Info));
    EXPECT_EQ(c->gameObject()->name, "CrossPromoController");
}

TEST_F(CrossPromoControllerTest, NextLaunchShowsTheCacheFirstAndANewerDownloadReplacesEveryImage) {
    ServeDescriptor(Descriptor(1, ServeApps(2, "old")));
    PointAtDescriptor();
    CrossPromoController* c = StartController();
    ASSERT_TRUE(PumpUntil(h, [&] { return c->IsPromotionLoaded; }));
    SettleDownloads();

    // Starts a second launch on the files the first one left. The build settings and the remote
    // parameters are given again, and `c` has to be fetched anew because the old pointer belongs
    // to the ended run.
    h.Restart();
    UseBuildSettings(h, server.Url(""), {});
    const std::string v2 = Descriptor(2, ServeApps(2, "new"));
    // The 300 ms delay keeps version 2 away long enough for the checks on the cached version 1
    // below.
    ServeDescriptor(v2, 300);
    PointAtDescriptor();
    c = StartController();
    // At once, from the cache: the old descriptor with its images, while the download runs.
    EXPECT_TRUE(c->IsPromotionLoaded);
    EXPECT_EQ(Titles(*c), (std::vector<std::string>{"old app 0", "old app 1"}));
    // The new run's request may already have reached the server; its answer has not.
    EXPECT_EQ(c->currentDescriptor()->Version, 1);
    ASSERT_TRUE(PumpUntil(h, [&] { return c->currentDescriptor()->Version == 2; }));
    // The version can change before the new icons are in place, so the transfers are waited out
    // before the files are compared.
    SettleDownloads();
    EXPECT_EQ(Cache(), v2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(ReadFile(ImagePath(i)), Icon("new", i)) << i;
    EXPECT_EQ(server.requests("/d.json"), 2);  // one per run
}

// Cache update rules for a downloaded descriptor against the cached one.
TEST_F(CrossPromoControllerTest, ADownloadReplacesTheCacheOnlyWhenItsVersionIsGreater) {
    struct Case {
        const char* name;
        int cachedVersion;  // -1: the cached text has no "Version"
        int cachedApps;
        // As for the cached one, -1 means a text without "Version".
        int downloadedVersion;
        int downloadedApps;
        bool replaces;
    } cases[] = {
        {"same version", 3, 2, 3, 3, false},
        {"older version", 3, 2, 2, 2, false},
        {"newer with fewer apps", 1, 3, 2, 1, true},
        {"no version against version 0", 0, 1, -1, 2, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        engine::testing::Harness fresh;
        UseBuildSettings(fresh, server.Url(""), {});
        // Works on the finished text, because Descriptor takes a version number in each call. The
        // case "no version against version 0" is built as version 0 and then stripped; it counts
        // as no greater than the cached 0, so the cache stays.
        auto strip = [](std::string t) {  // a descriptor without "Version"
            nlohmann::json j = nlohmann::json::parse(t);
            j.erase("Version");
            return j.dump();
        };
        std::string cached = Descriptor(std::max(k.cachedVersion, 0), ServeApps(k.cachedApps, "c"));
        if (k.cachedVersion < 0) cached = strip(cached);
        // Both the descriptor and its pictures must be in place before the controller starts,
        // since it reads the cache during start-up.
        WriteFile(SelfCrossPromoUtils::GetSettingsFilePath(), cached);
        for (int i = 0; i < k.cachedApps; ++i) WriteFile(ImagePath(i), Icon("c", i));
        // The extra remote parameter is in the downloaded text alone, which lets the check below
        // tell that this text was parsed even where it is refused.
        std::string downloaded =
            Descriptor(std::max(k.downloadedVersion, 0), ServeApps(k.downloadedApps, "d"),
                       R"({"ExtraIntersti": {"value": 0}})");
        if (k.downloadedVersion < 0) downloaded = strip(downloaded);
        ServeDescriptor(downloaded);
        LoadRemote(fresh, {{"CrossPromoURL", server.Url("/d.json")}});
        CrossPromoController* c = StartController();
        SettleDownloads();
        // Parsed before the comparison: the remote parameters are taken either way.
        EXPECT_TRUE(c->GetRemoteData().Has("ExtraIntersti"));
        if (k.replaces) {
            EXPECT_EQ(Cache(), downloaded);
            for (int i = 0; i < k.downloadedApps; ++i) EXPECT_EQ(ReadFile(ImagePath(i)), Icon("d", i)) << i;
            // Pictures are stored by position, so a shorter list must not leave old ones behind:
            // going from 3 apps to 1, the files at positions 1 and 2 have to be gone.
            for (int i = k.downloadedApps; i < k.cachedApps; ++i) EXPECT_FALSE(fs::exists(ImagePath(i))) << i;
        } else {
            EXPECT_EQ(Cache(), cached);
            for (int i = 0; i < k.cachedApps; ++i) EXPECT_EQ(ReadFile(ImagePath(i)), Icon("c", i)) << i;
            // In the first case the refused descriptor has 3 apps against 2 cached, so a file at
            // position 2 could come from nowhere but the refused one.
            EXPECT_FALSE(fs::exists(ImagePath(k.cachedApps)));
            EXPECT_TRUE(fresh.HasLog("SelfCrossPromo: Downloaded version is not new.", LogLevel::Info));
        }
    }
}

// Where the descriptor comes from when there is no download to take.
TEST_F(CrossPromoControllerTest, WithoutADownloadTheInlineThenTheBuiltInDescriptorIsUsedAndNeverCached) {
    struct Case {
        const char* name;
        bool cache;
        bool urlSet;  // the address answers 404
        bool inlineSet;
        bool builtIn;
        const char* firstTitle;  // "" when there is no descriptor
    } cases[] = {
        {"no address: inline", false, false, true, true, "inline app 0"},
        {"no address, no inline: built-in", false, false, false, true, "Built In One"},
        {"no address, nothing", false, false, false, false, ""},
        {"failed download, no cache: inline", false, true, true, true, "inline app 0"},
        {"failed download, no cache: built-in", false, true, false, true, "Built In One"},
        {"failed download with a cache: the cache", true, true, true, true, "cache app 0"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        engine::testing::Harness fresh;
        UseBuildSettings(fresh, server.Url(""),
                         k.builtIn ? std::vector<Tarnwick::BuildSettings::PromoApp>{{"Built In One",
                                                                                     "com.x.one", "/b0.png"}}
                                   : std::vector<Tarnwick::BuildSettings::PromoApp>{});
        const std::string cached = Descriptor(5, ServeApps(1, "cache"));
        if (k.cache) WriteFile(SelfCrossPromoUtils::GetSettingsFilePath(), cached);
        nlohmann::json remote = nlohmann::json::object();
        // No route is registered for this path, hence the 404. Without `urlSet` the parameter is
        // absent altogether, and that is a different path from a download that fails.
        if (k.urlSet) remote["CrossPromoURL"] = server.Url("/missing.json");
        if (k.inlineSet) remote["CrossPromoJSON"] = Descriptor(1, ServeApps(1, "inline"));
        LoadRemote(fresh, remote);
        std::vector<bool> told;
        // Added before the controller exists, because the cache is read and the listeners are told
        // during start-up.
        CrossPromoController::OnRemoteDataLoaded.Add(CrossPromoController::RemoteDataLoadedAction(
            [&](bool cachedData) { told.push_back(cachedData); }));
        CrossPromoController* c = StartController();
        const char* failed = "SelfCrossPromo: Descriptor download failed: HTTP/1.1 404";
        // Where an address is set, being told is not enough: the failed download comes later and
        // leads to a second reading of the sources. The half second after it gives a wrong second
        // call time to show up in `told`.
        PumpUntil(
            fresh, [&] { return !told.empty() && (!k.urlSet || fresh.HasLog(failed)); }, 10);
        fresh.Advance(0.5);
        if (std::string(k.firstTitle).empty()) {
            EXPECT_EQ(c->currentDescriptor(), nullptr);
        } else {
            ASSERT_NE(c->currentDescriptor(), nullptr);
            EXPECT_EQ(Titles(*c).front(), k.firstTitle);
        }
        // Told once: "cached" for the cache read at start-up, not for its reading again after the
        // failed download (the raise removed the listener).
        EXPECT_EQ(told, std::vector<bool>{k.cache});
        EXPECT_TRUE(c->IsRemoteDataLoaded);
        // True for the case that started with a cache file and false for the others, so neither an
        // inline nor a built-in descriptor has been written to disk.
        EXPECT_EQ(CacheExists(), k.cache);
        if (k.cache) {
            EXPECT_EQ(Cache(), cached);
        }
        if (k.urlSet) {
            EXPECT_TRUE(fresh.HasLog(failed, LogLevel::Error));
        }
    }
}

TEST_F(CrossPromoControllerTest, BuiltInDescriptorComesFromTheBuildSettingsWithIconsOnTheMakersHost) {
    // Swaps the empty settings from SetUp for the ones in the source tree. It has to come before
    // StartController, which builds the default descriptor from them.
    Tarnwick::BuildSettings::SetPath(RICKSHAW_SOURCE_DIR "/config/build-settings.json");
    CrossPromoController* c = StartController();
    engine::JsonNode d = engine::JsonNode::Parse(c->defaultJSON);
    EXPECT_EQ(d["Version"].AsInt(), 1);
    ASSERT_EQ(d["AppsAndroid"].Count(), 3u);
    const std::string host = Tarnwick::BuildSettings::Get()->promoHost;
    ASSERT_FALSE(host.empty());
    for (const engine::JsonNode& app : d["AppsAndroid"].Elements()) {
        EXPECT_FALSE(app["title"].AsString().empty());
        // rfind with position 0 can match nowhere but at the start, so a result of 0 means the
        // address begins with the host.
        EXPECT_EQ(app["icon"].AsString().rfind(host + "/", 0), 0u) << app["icon"].AsString();
        EXPECT_NE(app["Id"].AsString(), engine::Application::identifier());
        EXPECT_EQ(app["utm"].AsString().rfind("&referrer=utm_source=", 0), 0u);
        EXPECT_TRUE(app["showPlayImg"].AsBool());
    }
    // Present but empty: reading the remote parameters from the built-in descriptor gives an
    // object without entries.
    EXPECT_TRUE(d["RemoteAndroid"].IsObject());
    EXPECT_EQ(d["RemoteAndroid"].Count(), 0u);
}

TEST_F(CrossPromoControllerTest, DamagedCacheIsLoggedAndTreatedAsOlderThanAnyDownload) {
    const std::string good = Descriptor(4, ServeApps(2, "g"));
    struct Case {
        const char* name;
        // A std::string and not a C string, because the garbage case holds a zero byte that would
        // end the text early.
        std::string bytes;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\x00\x01binary", 16)},
        {"empty", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The working download comes first, which also puts a request for /d.json on the server's
        // count; the failing run, which asks for /missing.json, then passes the first wait of
        // SettleDownloads at once.
        for (bool downloadWorks : {true, false}) {
            SCOPED_TRACE(downloadWorks ? "download works" : "download fails");
            engine::testing::Harness fresh;
            UseBuildSettings(fresh, server.Url(""), {{"Built In One", "com.x.one", "/g0.png"}});
            WriteFile(SelfCrossPromoUtils::GetSettingsFilePath(), k.bytes);
            // The lowest version on purpose. The truncated cache was cut from a version 4 text,
            // yet nothing of that number may count against the download.
            const std::string downloaded = Descriptor(0, ServeApps(1, "n"));
            ServeDescriptor(downloaded);
            LoadRemote(fresh, {{"CrossPromoURL", server.Url(downloadWorks ? "/d.json" : "/missing.json")}});
            CrossPromoController* c = StartController();
            // Checked before any frame is pumped, so the cache must have been read and rejected
            // during the controller's creation.
            EXPECT_TRUE(fresh.HasLog("SelfCrossPromo: Json parse error_", LogLevel::Error));
            SettleDownloads();
            ASSERT_NE(c->currentDescriptor(), nullptr);
            if (downloadWorks) {
                EXPECT_EQ(Cache(), downloaded);  // even version 0 beats a damaged cache
                EXPECT_EQ(Titles(*c), std::vector<std::string>{"n app 0"});
            } else {
                EXPECT_EQ(Cache(), k.bytes);  // nothing better to put there
                // The built-in descriptor is used for the run while the damaged file stays as it
                // was: the fallback does not write over the cache.
                EXPECT_EQ(Titles(*c), std::vector<std::string>{"Built In One"});
            }
        }
    }
}

TEST_F(CrossPromoControllerTest, HostileDescriptorsAreRefusedAndTheFallbackApplies) {
    // 5 << 20 is 5,242,880 characters in the title alone. The text is valid JSON, so its size is
    // what gets it refused.
    const std::string big = Descriptor(9, {{std::string(5 << 20, 'x'), "", "com.big", ""}});
    const std::string deep =
        "{\"Version\": 9, \"AppsAndroid\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    // The apps share one icon address without a route, so the requests for that single path count
    // the icon fetches for the whole list.
    const std::string many = [&] {
        std::vector<App> apps(5000, App{"many", server.Url("/none.png"), "com.many", ""});
        return Descriptor(9, apps);
    }();
    struct Case {
        const char* name;
        std::string body;
        const char* log;
    } cases[] = {
        {"5 MiB", big, "SelfCrossPromo: Descriptor download failed: Response body is over the limit"},
        {"deeply nested", deep, "SelfCrossPromo: Error parsing downloaded descriptor file"},
        {"not JSON", "<html>", "SelfCrossPromo: Json parse error_"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        engine::testing::Harness fresh;
        UseBuildSettings(fresh, server.Url(""), {{"Built In One", "com.x.one", "/b0.png"}});
        ServeDescriptor(k.body);
        LoadRemote(fresh, {{"CrossPromoURL", server.Url("/d.json")}});
        CrossPromoController* c = StartController();
        SettleDownloads();
        EXPECT_TRUE(fresh.HasLog(k.log, LogLevel::Error));
        // The refused text must not reach the disk, where the next launch would read it as its
        // cache.
        EXPECT_FALSE(CacheExists());
        ASSERT_NE(c->currentDescriptor(), nullptr);
        EXPECT_EQ(Titles(*c), std::vector<std::string>{"Built In One"});
    }
    {
        SCOPED_TRACE("thousands of apps");
        engine::testing::Harness fresh;
        // No built-in apps here: this descriptor is accepted and shortened, not refused, so no
        // fallback should come into it.
        UseBuildSettings(fresh, server.Url(""), {});
        ServeDescriptor(many);
        LoadRemote(fresh, {{"CrossPromoURL", server.Url("/d.json")}});
        CrossPromoController* c = StartController();
        SettleDownloads();
        ASSERT_NE(c->currentDescriptor(), nullptr);
        EXPECT_EQ(c->currentDescriptor()->AppsCount, CrossPromoController::kMaxApps);
        // An upper bound, not an exact count: there may be no more than one request for each app
        // kept, and none for the entries beyond kMaxApps.
        EXPECT_LE(server.requests("/none.png"), CrossPromoController::kMaxApps);
    }
}

TEST_F(CrossPromoControllerTest, HostileIconsAreNotKeptAndTheirTilesStayEmpty) {
    server.Add("/text.png", {.body = "<html>not an image</html>"});
    server.Add("/huge.png", {.body = std::string(3 << 20, '\x89')});
    const std::string secret = h.dataDir() + "/secret.txt";
    WriteFile(secret, "secret");
    std::vector<App> apps = {
        {"text", server.Url("/text.png"), "com.a", ""},
        {"huge", server.Url("/huge.png"), "com.b", ""},
        {"local file", "file://" + secret, "com.c", ""},
        {"no icon", "", "com.d", ""},
    };
    ServeDescriptor(Descriptor(1, apps));
    PointAtDescriptor();
    CrossPromoController* c = StartController();
    // The flag goes up although no icon could be loaded: a failed picture leaves its tile empty
    // and does not hold up the rest.
    ASSERT_TRUE(PumpUntil(h, [&] { return c->IsPromotionLoaded; }));
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(fs::exists(ImagePath(i))) << i;
        EXPECT_EQ(SelfCrossPromoUtils::GetSprite(i), nullptr) << i;
    }
    EXPECT_TRUE(h.HasLog("SelfCrossPromo: WWW error: not a PNG or JPEG image", LogLevel::Error));
    EXPECT_TRUE(h.HasLog("SelfCrossPromo: WWW error: Response body is over the limit", LogLevel::Error));
    EXPECT_TRUE(h.HasLog("SelfCrossPromo: WWW error: Unsupported protocol", LogLevel::Error));
    // One line for each of the four apps, the one with an empty address included. The spelling has
    // to match the controller's message letter by letter.
    EXPECT_EQ(h.CountLogs("SelfCrossPromo: Failded to load image"), 4);
}

// A failed icon is left alone by the view updates of the next seconds and fetched again after
// the back-off (10 s, then 20 s, ...); after three failures it is given up for the run.
TEST_F(CrossPromoControllerTest, FailedIconIsFetchedAgainAfterItsBackOff) {
    std::vector<App> apps = ServeApps(1, "r");
    // Overrides the good route from ServeApps; the good picture is put back further down, before
    // the retry.
    server.Add("/r0.png", {.status = 503, .reason = "Service Unavailable", .body = "busy"});
    ServeDescriptor(Descriptor(1, apps));
    PointAtDescriptor();
    CrossPromoController* c = StartController();
    ASSERT_TRUE(PumpUntil(h, [&] { return c->IsPromotionLoaded; }));
    EXPECT_TRUE(h.HasLog("SelfCrossPromo: WWW error: HTTP/1.1 503 Service Unavailable", LogLevel::Error));
    EXPECT_TRUE(h.HasLog("SelfCrossPromo: Failded to load image", LogLevel::Error));
    // These updates run without moving the clock forward, so they fall within the 10 s back-off
    // and the count has to stay at the one request from start-up.
    for (int i = 0; i < 5; ++i) UpdateView(c);
    EXPECT_EQ(server.requests("/r0.png"), 1);
    server.Add("/r0.png", {.body = Icon("r", 0)});
    // Moves the clock just past the first back-off of 10 s, with no need to sit through it.
    h.AdvanceRealClock(10.5);
    UpdateView(c);
    EXPECT_EQ(server.requests("/r0.png"), 2);
    EXPECT_EQ(ReadFile(ImagePath(0)), Icon("r", 0));
}

TEST_F(CrossPromoControllerTest, IconThatKeepsFailingIsTriedThreeTimesPerRun) {
    std::vector<App> apps = ServeApps(1, "f");
    server.Add("/f0.png", {.body = "not an image"});
    ServeDescriptor(Descriptor(1, apps));
    PointAtDescriptor();
    CrossPromoController* c = StartController();
    ASSERT_TRUE(PumpUntil(h, [&] { return c->IsPromotionLoaded; }));
    // Each wait is half a second longer than the back-off due at that point if it keeps doubling.
    // The start-up try and the first two waits make three requests; the last three waits would
    // allow more, so the limit on tries is what keeps the count at 3.
    for (double wait : {10.5, 20.5, 40.5, 80.5, 160.5}) {
        h.AdvanceRealClock(wait);
        UpdateView(c);
    }
    EXPECT_EQ(server.requests("/f0.png"), 3);
    EXPECT_FALSE(fs::exists(ImagePath(0)));
}

TEST_F(CrossPromoControllerTest, ImagesAreKeyedByPositionSoAnInlineDescriptorReusesThem) {
    // A picture without any descriptor beside it. Its tag gives a shade of 0.9 against 0.7 for the
    // served "i" icon, so a fetch for position 0 would show in the bytes as well as in the request
    // count.
    WriteFile(ImagePath(0), Icon("earlier", 0));
    std::vector<App> apps = ServeApps(2, "i");
    LoadRemote(h, {{"CrossPromoJSON", Descriptor(1, apps)}});
    CrossPromoController* c = StartController();
    ASSERT_TRUE(PumpUntil(h, [&] { return c->IsPromotionLoaded; }));
    EXPECT_EQ(ReadFile(ImagePath(0)), Icon("earlier", 0));  // kept, not fetched
    EXPECT_EQ(server.requests("/i0.png"), 0);
    EXPECT_EQ(ReadFile(ImagePath(1)), Icon("i", 1));
    EXPECT_FALSE(CacheExists());
}

TEST_F(CrossPromoControllerTest, OwnAppIsLeftOutOfTheItemsButCountedAndImagesFollowTheItems) {
    std::vector<App> apps = ServeApps(3, "o");
    // Apps 0 and 2 remain as items, and the picture of app 2 is stored at position 1: files are
    // numbered by item, not by place in the descriptor. AppsCount still says 3.
    apps[1].id = engine::Application::identifier();
    ServeDescriptor(Descriptor(1, apps));
    PointAtDescriptor();
    CrossPromoController* c = StartController();
    ASSERT_TRUE(PumpUntil(h, [&] { return c->IsPromotionLoaded; }));
    SettleDownloads();
    EXPECT_EQ(c->currentDescriptor()->AppsCount, 3);
    EXPECT_EQ(Titles(*c), (std::vector<std::string>{"o app 0", "o app 2"}));
    EXPECT_EQ(ReadFile(ImagePath(0)), Icon("o", 0));
    EXPECT_EQ(ReadFile(ImagePath(1)), Icon("o", 2));
    EXPECT_FALSE(fs::exists(ImagePath(2)));
    EXPECT_TRUE(c->GetRemoteData().IsObject());  // no "RemoteAndroid": an empty node, not a missing one
    EXPECT_EQ(c->GetRemoteData().Count(), 0u);

    // A second launch whose descriptor lists nothing but the game itself, so it has apps but no
    // items.
    engine::testing::Harness fresh;
    UseBuildSettings(fresh, server.Url(""), {});
    LoadRemote(fresh,
               {{"CrossPromoJSON",
                 Descriptor(1, {{"me", server.Url("/o0.png"), engine::Application::identifier(), ""}})}});
    int loaded = 0;
    CrossPromoController::OnPromotionLoaded.Add(CrossPromoController::ImagesLoadedAction([&] { ++loaded; }));
    bool viewed = false;
    c = StartController();
    ASSERT_TRUE(PumpUntil(fresh, [&] { return c->IsPromotionLoaded; }));
    c->StartCoroutine(c->updateUI(false, [&](auto&&...) { viewed = true; }));
    EXPECT_TRUE(c->currentDescriptor()->Items.empty());
    // One notification from the start-up update and one from the update started above. An empty
    // list still ends in the notification, but there is no item to hand to the view callback, so
    // `viewed` stays false.
    EXPECT_EQ(loaded, 2);
    EXPECT_FALSE(viewed);
    EXPECT_EQ(server.requests("/o0.png"), 1);  // the first launch's only
}

// Tiles side by side show different apps: every round of draws hands out each app once, in a
// random order, before any app comes again.
TEST_F(CrossPromoControllerTest, TilesGetEveryAppOnceBeforeAnyAppComesAgain) {
    ServeDescriptor(Descriptor(1, ServeApps(4, "r")));
    PointAtDescriptor();
    CrossPromoController* c = StartController();
    ASSERT_TRUE(PumpUntil(h, [&] { return c->IsPromotionLoaded; }));
    SettleDownloads();
    const std::vector<std::string> all = Titles(*c);
    ASSERT_EQ(all.size(), 4u);
    std::vector<std::string> firstOrder;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::string> shown;
        for (size_t tile = 0; tile < all.size(); ++tile) {
            // Each draw is waited for before the next starts, so the order in `shown` is the order
            // of the draws and randomNumberofApps still belongs to the last one.
            const size_t before = shown.size();
            c->StartCoroutine(
                c->updateUI(false, [&](const std::string& title, auto&&...) { shown.push_back(title); }));
            ASSERT_TRUE(PumpUntil(h, [&] { return shown.size() > before; }));
            EXPECT_EQ(c->currentDescriptor()->Items[static_cast<size_t>(c->randomNumberofApps)].AppTitle,
                      shown.back());
        }
        // Saved before the sort, which destroys the drawn order. The sorted list can be compared
        // with `all` because the titles "r app 0" to "r app 3" are already in alphabetical order
        // there.
        if (round == 0) firstOrder = shown;
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, all);
    }
    // Four apps have 24 orders, one of them the descriptor's own. The check relies on the seed, so
    // a change to the seed or to how numbers are drawn can make it fail by chance.
    EXPECT_NE(firstOrder, all);  // still drawn at random, not handed out in order (seeded)
}

TEST_F(CrossPromoControllerTest, TheRemoteAddressArrivingLateStillGetsTheRunsOneDownload) {
    UseBuildSettings(h, server.Url(""), {{"Built In One", "com.x.one", "/b0.png"}});
    server.Add("/b0.png", {.body = Icon("b", 0)});
    const std::string text = Descriptor(2, ServeApps(1, "late"));
    ServeDescriptor(text);
    const std::string path = h.dataDir() + "/remote-config.json";
    WriteFile(path, nlohmann::json({{"CrossPromoURL", server.Url("/d.json")}}).dump());
    // The 200 ms delay keeps the remote values away until after the controller has started. The
    // file is set up by hand here, where other tests call LoadRemote before creating it.
    app_services::App::SetDependencyCheckDelay(std::chrono::milliseconds(200));
    app_services::RemoteConfig::SetConfigUrl("file://" + path);
    CrossPromoController* c = StartController();  // before the remote configuration
    EXPECT_EQ(Titles(*c), std::vector<std::string>{"Built In One"});
    // The start-up check is already marked as done although nothing was downloaded, so the late
    // address has to bring about the download in spite of this flag.
    EXPECT_TRUE(CrossPromoController::_updatesChecked);
    // The built-in descriptor is not cached, so a cache file appearing means the download has been
    // taken.
    ASSERT_TRUE(PumpUntil(h, [&] { return CacheExists(); }));
    SettleDownloads();
    EXPECT_EQ(Cache(), text);
    EXPECT_EQ(Titles(*c), std::vector<std::string>{"late app 0"});
    EXPECT_EQ(server.requests("/d.json"), 1);
    // The built-in app's picture at position 0 gave way to the downloaded app's.
    EXPECT_EQ(server.requests("/b0.png"), 1);
    EXPECT_EQ(ReadFile(ImagePath(0)), Icon("late", 0));
}

TEST_F(CrossPromoControllerTest, AnInlineDescriptorArrivingLateReachesTheTiles) {
    UseBuildSettings(h, server.Url(""), {{"Built In One", "com.x.one", "/b0.png"}});
    server.Add("/b0.png", {.body = Icon("b", 0)});
    const std::string path = h.dataDir() + "/remote-config.json";
    WriteFile(path, nlohmann::json({{"CrossPromoJSON", Descriptor(2, ServeApps(1, "inline"))}}).dump());
    app_services::App::SetDependencyCheckDelay(std::chrono::milliseconds(200));
    app_services::RemoteConfig::SetConfigUrl("file://" + path);
    CrossPromoController* c = StartController();  // before the remote configuration
    EXPECT_EQ(Titles(*c), std::vector<std::string>{"Built In One"});
    // Waits for the titles, because an inline descriptor leaves no cache file to wait for.
    ASSERT_TRUE(PumpUntil(h, [&] { return Titles(*c) == std::vector<std::string>{"inline app 0"}; }));
    // Nothing asks for /d.json in this test, so the first wait inside runs to its limit before the
    // quiet phase watches the icon transfers.
    SettleDownloads();
    EXPECT_EQ(ReadFile(ImagePath(0)), Icon("inline", 0));
}

TEST_F(CrossPromoControllerTest, BeforeTheRemoteAddressArrivesTheCacheStaysAndIsNotReplacedByTheBuiltIn) {
    UseBuildSettings(h, server.Url(""), {{"Built In One", "com.x.one", "/b0.png"}});
    // A complete cache, with descriptor and picture, so the tiles can be filled at start-up
    // without a transfer.
    WriteFile(SelfCrossPromoUtils::GetSettingsFilePath(), Descriptor(3, ServeApps(1, "kept")));
    WriteFile(ImagePath(0), Icon("kept", 0));
    const std::string text = Descriptor(4, ServeApps(1, "late"));
    ServeDescriptor(text);
    const std::string path = h.dataDir() + "/remote-config.json";
    WriteFile(path, nlohmann::json({{"CrossPromoURL", server.Url("/d.json")}}).dump());
    app_services::App::SetDependencyCheckDelay(std::chrono::milliseconds(200));
    app_services::RemoteConfig::SetConfigUrl("file://" + path);
    CrossPromoController* c = StartController();
    EXPECT_TRUE(c->IsPromotionLoaded);
    EXPECT_TRUE(CrossPromoController::_updatesChecked);  // done, with no address to fetch yet
    EXPECT_EQ(Titles(*c), std::vector<std::string>{"kept app 0"});
    // The cache file exists from the beginning, so the wait compares its content with the version
    // 4 text.
    ASSERT_TRUE(PumpUntil(h, [&] { return Cache() == text; }));
    SettleDownloads();
    EXPECT_EQ(Titles(*c), std::vector<std::string>{"late app 0"});
    EXPECT_EQ(ReadFile(ImagePath(0)), Icon("late", 0));
    // The built-in picture was not requested even once, so the built-in descriptor did not take
    // over in the time before the address arrived.
    EXPECT_EQ(server.requests("/b0.png"), 0);
}

TEST_F(CrossPromoControllerTest, TilesSwitchedOffStillReadTheCacheAndDownloadOnce) {
    const std::string cached = Descriptor(1, ServeApps(1, "s"));
    WriteFile(SelfCrossPromoUtils::GetSettingsFilePath(), cached);
    ServeDescriptor(Descriptor(2, ServeApps(1, "t")));
    PointAtDescriptor();
    // Stored before the controller is created, as it takes `showAds` from the setting at start-up.
    engine::Settings::SetInt("showCross", 0);
    CrossPromoController* c = StartController();
    EXPECT_FALSE(c->showAds);
    ASSERT_NE(c->currentDescriptor(), nullptr);
    EXPECT_EQ(c->currentDescriptor()->Version, 1);
    // IsPromotionLoaded stays down with the tiles off, so it cannot serve as the thing to wait for
    // here.
    SettleDownloads();
    EXPECT_EQ(server.requests("/d.json"), 1);
    EXPECT_EQ(c->currentDescriptor()->Version, 2);
    EXPECT_TRUE(h.HasLog("SelfCrossPromo: desciptor is NULL", LogLevel::Error));  // the view update refused
    EXPECT_FALSE(c->IsPromotionLoaded);
    // The newer descriptor is taken, but no icon is fetched for tiles that are not shown.
    EXPECT_EQ(server.requests("/t0.png"), 0);
}

TEST_F(CrossPromoControllerTest, NothingIsLoadedWhileMemoryIsShort) {
    WriteFile(SelfCrossPromoUtils::GetSettingsFilePath(), Descriptor(1, ServeApps(1, "m")));
    ServeDescriptor(Descriptor(2, {}));
    PointAtDescriptor();
    // Set before the controller starts. The cache and the address are both available, so the
    // memory state is what has to stop them from being used.
    Tarnwick::Quality::MemoryAdvisor::Instance()->memoryState =
        Tarnwick::Quality::MemoryAdvisor::MemoryState::ApproachingLimit;
    CrossPromoController* c = StartController();
    // Gives a download that should not happen the time to reach the server before the count is
    // checked.
    h.Advance(2);
    EXPECT_EQ(c->currentDescriptor(), nullptr);
    EXPECT_FALSE(CrossPromoController::_updatesChecked);
    EXPECT_EQ(server.requests("/d.json"), 0);
}

TEST_F(CrossPromoControllerTest, ASecondControllerRemovesItsObjectAndTheFirstStays) {
    CrossPromoController* first = CrossPromoController::Instance();
    // Instance() has already made the first controller, so this one is the duplicate. The Ref
    // turns false once the object is destroyed, where a raw pointer could not be asked; the frame
    // below lets the removal take effect.
    engine::Ref<engine::SceneObject> second(StartController()->gameObject());
    h.Frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(CrossPromoController::Instance(), first);
}

// A fresh install with the shipped build settings: the built-in apps' pictures come from the
// game's own folder, so the tiles fill without any network.
TEST_F(CrossPromoControllerTest, ShippedBuiltInDescriptorShowsItsOwnPicturesWithoutANetwork) {
    Tarnwick::BuildSettings::SetPath(RICKSHAW_SOURCE_DIR "/config/build-settings.json");
    CrossPromoController* c = StartController();
    ASSERT_TRUE(PumpUntil(
        h, [&] { return c->IsPromotionLoaded; }, 20));
    const fs::path icons = fs::path(RICKSHAW_SOURCE_DIR) / "config" / "promo" / "icons";
    // In the order of the shipped settings, because the pictures are stored by position: file i
    // must hold the same bytes as entry i.
    const char* shipped[] = {"tuktukparking.png", "hillcargo.png", "citybus.png"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(shipped[i]);
        ASSERT_TRUE(fs::exists(SelfCrossPromoUtils::GetImagePath(i)));
        EXPECT_EQ(ReadFile(SelfCrossPromoUtils::GetImagePath(i)), ReadFile((icons / shipped[i]).string()));
    }
    EXPECT_FALSE(h.HasLog("SelfCrossPromo: WWW error", LogLevel::Error));
}

// Only those pictures: any other local file named by a descriptor is refused like a bad host.
TEST_F(CrossPromoControllerTest, DescriptorsLoadNoLocalFileButTheShippedPictures) {
    Tarnwick::BuildSettings::SetPath(RICKSHAW_SOURCE_DIR "/config/build-settings.json");
    // One allowed and one refused address in the same descriptor, so the refusal of the second is
    // seen not to affect the first: position 0 gets its file and position 1 stays empty.
    const std::string shipped = Tarnwick::BuildSettings::Get()->promoHost + "/promo/icons/citybus.png";
    const std::string other = "file://" RICKSHAW_SOURCE_DIR "/docs/mainmenu-promo.png";
    ServeDescriptor(Descriptor(
        1, {{"shipped", shipped, "com.tarnwick.other.a", ""}, {"other", other, "com.tarnwick.other.b", ""}}));
    PointAtDescriptor();
    CrossPromoController* c = StartController();
    SettleDownloads();
    ASSERT_TRUE(PumpUntil(
        h, [&] { return c->IsPromotionLoaded; }, 20));
    EXPECT_TRUE(fs::exists(SelfCrossPromoUtils::GetImagePath(0)));
    EXPECT_FALSE(fs::exists(SelfCrossPromoUtils::GetImagePath(1)));
    EXPECT_TRUE(h.HasLog("SelfCrossPromo: WWW error", LogLevel::Error));
}

}  // namespace
