/*
 * Exercises WebRequest end to end against a loopback HTTP server: the server is given canned
 * routes, a request is started, and frames are run until its answer shows up. Transfers progress
 * on a network thread, but their results become visible when a frame runs, so the tests alternate
 * frames with short real sleeps. WaitForNoTransfers watches the transfer count alone and runs no
 * frames. The fixture shares one harness, one server and short default limits, while the world
 * tests build their own harness so that they can end it with requests still in flight.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/engine.h"
#include "platform/engine/WebRequest.h"
#include "tests/support/Harness.h"
#include "tests/support/LoopbackHttpServer.h"

using namespace engine;
using engine::testing::LoopbackHttpServer;
using Route = LoopbackHttpServer::Route;
using Mode = LoopbackHttpServer::Mode;

namespace {

// Runs frames (the virtual clock does not pace them) until `done` or `seconds` of real time.
bool PumpUntil(engine::testing::Harness& h, const std::function<bool()>& done, double seconds = 10) {
    // The deadline is on the steady clock because virtual time says nothing about how long a
    // socket takes. The predicate is called once after each frame, and once more if time runs out,
    // so a predicate that counts frames sees each of them.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        h.Frame();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

// Runs no frame while it waits, so an answer posted in the meantime stays undelivered. The count
// is read again at the end, so a transfer that stops right at the deadline still counts as
// success.
bool WaitForNoTransfers(double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (WebRequest::ActiveTransfers() != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return WebRequest::ActiveTransfers() == 0;
}

// Limits well below the defaults, so that failing transfers end within seconds. The low-speed
// limit of 1 s is shorter than the 5 s total timeout, so a silent server trips the low-speed limit
// first.
WebRequestOptions ShortOptions() {
    WebRequestOptions o;
    o.connectTimeoutSeconds = 2;
    o.timeoutSeconds = 5;
    o.lowSpeedSeconds = 1;
    return o;
}

// Members are destroyed in reverse order of declaration: the server goes first, then the harness
// with its world.
class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These frames run on the wall clock, as the window's do, while transfers are pending.
        h.SetWaitForWorkers(false);
        // Calls to Get without options use these defaults. They are reset with each world, so they
        // are set again for every test, after the harness exists.
        WebRequest::SetDefaultOptions(ShortOptions());
        server.Add("/ok", {.body = "hello, rickshaw"});
        server.Add("/missing", {.status = 404, .reason = "Not Found", .body = "gone"});
        server.Add("/teapot", {.status = 418, .reason = "I'm a teapot"});
        server.Add("/broken", {.status = 503, .reason = "Service Unavailable"});
        // Announces 1000 bytes and then stalls without a body; the next route sends 500 of its
        // 1000 first, which gives a steady progress of one half.
        server.Add("/stall", {.mode = Mode::Stall, .announcedLength = 1000});
        server.Add("/half", {.body = std::string(500, 'x'), .mode = Mode::Stall, .announcedLength = 1000});
        server.Add("/slow", {.body = "late", .mode = Mode::Delayed, .delayMs = 300});
        server.Add("/to-ok",
                   {.status = 302, .reason = "Found", .headers = {{"Location", server.Url("/ok")}}});
        server.Add("/loop",
                   {.status = 302, .reason = "Found", .headers = {{"Location", server.Url("/loop")}}});
    }

    // Starts a download and pumps frames until it is done. The check is an EXPECT because gtest's
    // ASSERT macros need a function returning void; after a timeout the caller therefore gets a
    // request that is still unfinished.
    std::shared_ptr<WebRequest> Fetch(const std::string& url, const WebRequestOptions& o = ShortOptions()) {
        auto r = WebRequest::Download(url, o);
        EXPECT_TRUE(PumpUntil(h, [&] { return r->isDone(); })) << url;
        return r;
    }

    engine::testing::Harness h;
    LoopbackHttpServer server;
};

TEST_F(WebRequestTest, SuccessGivesStatusTextAndBytes) {
    auto r = WebRequest::Get(server.Url("/ok"));
    // Holds however fast the loopback answer is, since no frame has run yet to deliver it.
    EXPECT_FALSE(r->isDone());
    ASSERT_TRUE(PumpUntil(h, [&] { return r->isDone(); }));
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->text(), "hello, rickshaw");
    // Fatal on mismatch, because the next line indexes the first byte.
    ASSERT_EQ(r->bytes().size(), r->text().size());
    EXPECT_EQ(r->bytes()[0], 'h');
    EXPECT_FLOAT_EQ(r->downloadProgress(), 1.0f);
}

TEST_F(WebRequestTest, ResultsAppearOnlyWhenAFrameRuns) {
    auto r = WebRequest::Get(server.Url("/ok"));
    // The network thread finishes and posts the answer; without a frame nothing is visible.
    ASSERT_TRUE(WaitForNoTransfers(5));
    EXPECT_FALSE(r->isDone());
    EXPECT_EQ(r->text(), "");
    h.Frame();
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->text(), "hello, rickshaw");
}

struct StatusCase {
    const char* path;
    long code;
    const char* error;
    const char* body;
};

TEST_F(WebRequestTest, HttpErrorStatusesAreErrorsWithTheStatusLine) {
    // The last path has no route in SetUp, so it checks the server's own 404 answer.
    const StatusCase cases[] = {
        {"/missing", 404, "HTTP/1.1 404 Not Found", "gone"},
        {"/teapot", 418, "HTTP/1.1 418 I'm a teapot", ""},
        {"/broken", 503, "HTTP/1.1 503 Service Unavailable", ""},
        {"/nowhere", 404, "HTTP/1.1 404 Not Found", "no such path"},
    };
    for (const auto& c : cases) {
        auto r = Fetch(server.Url(c.path));
        EXPECT_EQ(r->responseCode(), c.code) << c.path;
        EXPECT_EQ(r->error(), c.error) << c.path;
        // An HTTP error status keeps its body: the 404 reports an error and still yields "gone".
        EXPECT_EQ(r->text(), c.body) << c.path;
    }
}

TEST_F(WebRequestTest, RefusedConnectionIsAnError) {
    engine::testing::RefusingPort refusing;
    auto r = Fetch("http://127.0.0.1:" + std::to_string(refusing.port()) + "/x");
    EXPECT_NE(r->error().find("Cannot connect to destination host"), std::string::npos) << r->error();
    // No status line was ever received, so the code stays 0.
    EXPECT_EQ(r->responseCode(), 0);
    EXPECT_EQ(r->text(), "");
}

TEST_F(WebRequestTest, StalledServerTimesOutWhileFramesKeepRunning) {
    auto r = WebRequest::Get(server.Url("/stall"));
    int64_t framesInFlight = 0;
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(PumpUntil(h, [&] {
        // Counted inside the predicate, which runs once per frame, so this is the number of frames
        // that passed while the request was pending.
        if (!r->isDone()) ++framesInFlight;
        return r->isDone();
    }));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_NE(r->error().find("Request timeout"), std::string::npos) << r->error();
    EXPECT_EQ(r->text(), "");  // a partial body is not a result
    // With a 2 ms sleep per frame, a wait of about 1 s allows at most some 500 frames; 50 leaves
    // room for a slow machine but fails if frames block on the transfer.
    EXPECT_GT(framesInFlight, 50);
    EXPECT_LT(seconds, 4.0);  // the low-speed limit (1 s), not the 5 s timeout
}

TEST_F(WebRequestTest, StalledTransferDoesNotDelayOthers) {
    // Both limits lie far beyond the 5 s given to the other request, so the stalled one cannot end
    // by itself and free the way.
    auto patient = ShortOptions();
    patient.lowSpeedSeconds = 20;
    patient.timeoutSeconds = 30;
    auto stalled = WebRequest::Download(server.Url("/stall"), patient);
    auto ok = WebRequest::Get(server.Url("/ok"));
    ASSERT_TRUE(PumpUntil(
        h, [&] { return ok->isDone(); }, 5));
    EXPECT_EQ(ok->text(), "hello, rickshaw");
    EXPECT_FALSE(stalled->isDone());
}

TEST_F(WebRequestTest, BodyOverTheCapIsRefused) {
    // 65536 bytes, well over the 10000-byte cap set below.
    const std::string big(64 * 1024, 'b');
    server.Add("/big", {.body = big});                                 // announces its length
    server.Add("/big-chunked", {.body = big, .mode = Mode::Chunked});  // does not
    server.Add("/fits", {.body = big, .mode = Mode::Chunked});
    auto o = ShortOptions();
    o.maxBodyBytes = 10000;
    for (const char* path : {"/big", "/big-chunked"}) {
        auto r = Fetch(server.Url(path), o);
        EXPECT_NE(r->error().find("over the limit of 10000 bytes"), std::string::npos)
            << path << ": " << r->error();
        EXPECT_EQ(r->text(), "") << path;
    }
    // The cap is inclusive: a body of exactly 65536 bytes under a cap of 65536 is accepted.
    o.maxBodyBytes = big.size();
    auto r = Fetch(server.Url("/fits"), o);
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->text(), big);
}

TEST_F(WebRequestTest, DefaultCapIsEightMebibytes) {
    // 8 << 20 is 8388608, so this body of 8388609 bytes is one over. ShortOptions leaves
    // maxBodyBytes alone, which keeps the default in force.
    server.Add("/huge", {.body = std::string((size_t{8} << 20) + 1, 'h'), .mode = Mode::Chunked});
    auto r = Fetch(server.Url("/huge"));
    EXPECT_NE(r->error().find("over the limit of 8388608 bytes"), std::string::npos) << r->error();
}

TEST_F(WebRequestTest, RedirectsFollowHttpOnlyAndAreLimited) {
    const std::string secret = h.dataDir() + "/secret.txt";
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before any request could read it.
    std::ofstream(secret) << "local secret";
    server.Add("/to-file", {.status = 302, .reason = "Found", .headers = {{"Location", "file://" + secret}}});

    auto followed = Fetch(server.Url("/to-ok"));
    EXPECT_EQ(followed->error(), "");
    EXPECT_EQ(followed->text(), "hello, rickshaw");

    auto toFile = Fetch(server.Url("/to-file"));
    EXPECT_FALSE(toFile->error().empty());
    EXPECT_EQ(toFile->text().find("local secret"), std::string::npos);

    auto loop = Fetch(server.Url("/loop"));
    EXPECT_NE(loop->error().find("Redirect limit exceeded"), std::string::npos) << loop->error();
    EXPECT_EQ(server.requests("/loop"), 6);  // the first request and five redirects
}

TEST_F(WebRequestTest, FileAddressesReadRegularFilesOnly) {
    const std::string file = h.dataDir() + "/descriptor.json";
    std::ofstream(file) << "{\"Version\": 3}";
    const std::string fifo = h.dataDir() + "/pipe";
    // Fatal on failure: without the pipe its case below would still pass, as a missing file.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    auto ok = Fetch("file://" + file);
    EXPECT_EQ(ok->error(), "");
    EXPECT_EQ(ok->text(), "{\"Version\": 3}");

    struct Case {
        std::string url;
        const char* error;
    };
    const Case refused[] = {
        {"file://" + h.dataDir() + "/absent.json", "Cannot read file"},
        {"file://" + h.dataDir(), "Cannot read file"},  // a folder
        {"file://" + fifo, "Cannot read file"},         // would block the network thread
        {"ftp://127.0.0.1/x", "Unsupported protocol"},
        {"", ""},
        {"http://[broken", ""},
    };
    for (const auto& c : refused) {
        auto r = Fetch(c.url);
        EXPECT_FALSE(r->error().empty()) << c.url;
        // Matched as a substring, so the message may carry further detail around the expected
        // text.
        EXPECT_NE(r->error().find(c.error), std::string::npos) << c.url << ": " << r->error();
    }

    auto o = ShortOptions();
    // The same file was read successfully above; with files disallowed, its scheme is reported
    // like one that is not supported.
    o.allowFile = false;
    auto off = Fetch("file://" + file, o);
    EXPECT_NE(off->error().find("Unsupported protocol"), std::string::npos) << off->error();
}

// Awaits a request from a coroutine and records what it saw. The url must be set before the
// routine is started, since Fetch reads it at once.
class Downloader : public Behaviour {
public:
    std::string url, text, error;
    int framesWaited = 0;
    bool finished = false;
    std::shared_ptr<WebRequest> request;

    Routine Fetch() {
        request = WebRequest::Get(url);
        int64_t start = Time::frameCount();
        co_await request;
        framesWaited = static_cast<int>(Time::frameCount() - start);
        text = request->text();
        error = request->error();
        // Set last, so a test that sees it true can rely on the text, error and frame count.
        finished = true;
    }
};

TEST_F(WebRequestTest, RoutineAwaitsTheDownload) {
    auto* d = SceneObject::Create("downloader")->AddComponent<Downloader>();
    // The 300 ms delay stays under the fixture's 1 s low-speed limit, so the answer arrives before
    // the request would be given up.
    d->url = server.Url("/slow");
    d->StartCoroutine(d->Fetch());
    ASSERT_TRUE(PumpUntil(h, [&] { return d->finished; }));
    EXPECT_EQ(d->text, "late");
    EXPECT_EQ(d->error, "");
    EXPECT_GT(d->framesWaited, 1);  // the server answers after 300 ms
}

TEST_F(WebRequestTest, ProgressFollowsTheAnnouncedLengthThenAbortEndsAtOnce) {
    auto r = WebRequest::Get(server.Url("/half"));
    // The transfer runs on its own thread from the start: bytes may already be in.
    EXPECT_GE(r->downloadProgress(), 0.0f);
    // The server sends 500 of 1000 bytes and then stalls, so one half is the ceiling at any
    // moment.
    EXPECT_LE(r->downloadProgress(), 0.5f);
    // The 500 bytes may reach the progress callback in more than one piece.
    ASSERT_TRUE(PumpUntil(h, [&] { return r->downloadProgress() >= 0.49f; }));
    h.Frame();
    EXPECT_NEAR(r->downloadProgress(), 0.5f, 0.01f);  // 500 of the announced 1000 bytes, no more
    EXPECT_FALSE(r->isDone());
    r->Abort();
    // Abort takes effect within the call; no frame is needed to see it.
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), "Request aborted");
    EXPECT_TRUE(WaitForNoTransfers(2));
    // Gives anything the transfer had already posted a chance to land; the abort error must
    // survive it.
    h.Advance(0.5);
    EXPECT_EQ(r->error(), "Request aborted");
}

TEST_F(WebRequestTest, DroppedRequestStopsItsTransfer) {
    auto r = WebRequest::Get(server.Url("/half"));
    ASSERT_TRUE(PumpUntil(
        h, [&] { return r->downloadProgress() > 0; }, 3));
    EXPECT_EQ(WebRequest::ActiveTransfers(), 1u);
    // The lambda above captured by reference and holds no share, so this drops the test's only
    // reference.
    r.reset();
    EXPECT_TRUE(WaitForNoTransfers(2));
}

TEST(WebRequestWorldTest, WorldEndingWithRequestsInFlightDropsTheirAnswers) {
    // Declared before the harness, so the server outlives the world and its pending requests.
    LoopbackHttpServer server;
    server.Add("/slow", {.body = "late", .mode = Mode::Delayed, .delayMs = 300});
    server.Add("/stall", {.body = "x", .mode = Mode::Stall, .announcedLength = 10});
    std::shared_ptr<WebRequest> kept;
    {
        engine::testing::Harness h;
        h.SetWaitForWorkers(false);  // the frame must not wait for the answers
        auto* d = SceneObject::Create("downloader")->AddComponent<Downloader>();
        d->url = server.Url("/stall");
        d->StartCoroutine(d->Fetch());  // awaited by a routine of this world
        kept = WebRequest::Get(server.Url("/slow"));
        h.Frame();
    }  // the world ends with both in flight
    ASSERT_TRUE(kept->isDone());
    EXPECT_EQ(kept->error(), "Request aborted");
    // This test sets no short options, so the default low-speed limit of 15 s applies, and the
    // stalled transfer could not have timed out within these 2 s.
    EXPECT_TRUE(WaitForNoTransfers(2));  // both transfers stopped, not left to time out

    // The delayed answer must not land in the next world either.
    engine::testing::Harness next;
    next.Advance(0.5);
    // Real time, because advancing the virtual clock may take almost none. 400 ms outlasts the
    // server's 300 ms delay, and the frame after it would deliver a late answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    next.Frame();
    EXPECT_EQ(kept->text(), "");
    EXPECT_EQ(kept->error(), "Request aborted");
}

TEST(WebRequestWorldTest, DefaultOptionsResetWithTheWorld) {
    {
        engine::testing::Harness h;
        auto o = ShortOptions();
        WebRequest::SetDefaultOptions(o);
        // Shows that the change took hold, so the values read in the next world prove a reset.
        EXPECT_EQ(WebRequest::defaultOptions().lowSpeedSeconds, 1);
    }
    engine::testing::Harness h;
    const auto d = WebRequest::defaultOptions();
    EXPECT_EQ(d.connectTimeoutSeconds, 10);
    EXPECT_EQ(d.timeoutSeconds, 30);
    EXPECT_EQ(d.lowSpeedBytesPerSecond, 1);
    EXPECT_EQ(d.lowSpeedSeconds, 15);
    EXPECT_EQ(d.maxBodyBytes, size_t{8} << 20);
    EXPECT_EQ(d.maxRedirects, 5);
}

}  // namespace
