// Hosts that never answer cost the game no more than their transfers' own timeouts: quitting
// does not wait for a name lookup, and a --fast session waits for a stalled transfer once.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <string>

#include "platform/app_services/ConfigDownload.h"
#include "platform/app_services/RemoteConfig.h"
#include "tests/support/GameProcess.h"
#include "tests/support/RunningGame.h"
#include "tests/support/SilentServer.h"

namespace {

// A UDP socket on port 53 of a loopback address of its own, which reads nothing.
struct SilentResolver {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    std::string address;
    SilentResolver() {
        std::mt19937 rng(static_cast<uint32_t>(getpid()));
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(53);
        for (int attempt = 0; attempt < 20 && address.empty(); ++attempt) {
            const std::string candidate =
                "127.53." + std::to_string(rng() % 250 + 1) + "." + std::to_string(rng() % 250 + 1);
            inet_pton(AF_INET, candidate.c_str(), &a.sin_addr);
            if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) address = candidate;
        }
    }
    ~SilentResolver() { close(fd); }
    // Whether a query arrived within `ms` (it stays unread: the asker waits for its answer).
    bool Asked(int ms) const {
        pollfd p{fd, POLLIN, 0};
        return poll(&p, 1, ms) == 1;
    }
};

// The game runs in a private mount namespace whose resolver is a loopback address that takes
// queries and never answers; a SIGTERM while a download looks up its host ends the process
// within three seconds (the resolver's own timeouts add up to a minute; the seconds leave room
// for the quit's own work in a sanitizer build on a busy machine: 1.1 s under ThreadSanitizer).
TEST(StalledNetworkTest, QuitDoesNotWaitForANameLookupThatNeverAnswers) {
    if (std::system("unshare -m true 2>/dev/null") != 0)
        GTEST_SKIP() << "no private mount namespaces here (unshare -m needs CAP_SYS_ADMIN)";
    SilentResolver resolver;
    if (resolver.address.empty()) GTEST_SKIP() << "cannot bind a UDP socket on port 53 of a loopback address";
    e2e::TempDir dir;
    const std::string resolv = dir.path() + "/resolv.conf";
    std::ofstream(resolv) << "nameserver " << resolver.address << "\noptions timeout:30 attempts:2\n";
    const std::string promo = dir.path() + "/promo-remote-config.json";
    std::ofstream(promo) << R"({"CrossPromoURL": "http://promo.lookup.test/descriptor.json"})";

    struct Case {
        const char* downloader;
        std::string remoteConfig;
    } cases[] = {
        {"the promotion downloader", promo},
        {"the remote-config download", "http://config.lookup.test/remote-config.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.downloader);
        e2e::TempDir data;
        e2e::RunningGame game({
            // The main menu starts both downloads at once (after the title card, five seconds in).
            .args = {"--headless", "--scene", "MainMenu", "--data-dir", data.path(), "--remote-config",
                     c.remoteConfig},
            .wrapper = {"unshare", "-m", "sh", "-c",
                        "mount --bind '" + resolv + "' /etc/resolv.conf && exec \"$0\" \"$@\""},
        });
        ASSERT_TRUE(resolver.Asked(30000)) << game.out() << game.err();
        const auto start = std::chrono::steady_clock::now();
        game.Signal(SIGTERM);
        EXPECT_EQ(game.Wait(std::chrono::seconds(90)), 143) << game.out() << game.err();
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(took, 3.0) << game.out() << game.err();
        // Drain the query so that the next case's is seen anew.
        char packet[512];
        while (resolver.Asked(0)) recv(resolver.fd, packet, sizeof packet, 0);
    }
}

using app_services::ConfigDownload;
using app_services::RemoteConfig;
using engine::testing::SilentServer;

// Under --fast the virtual clock stands still for a pending transfer (so that answers arrive at
// the same moment every run), but a stalled one holds it for the transfer's own time limit
// once, and the two minutes of play then run at full speed: the promotion download gives up
// after 15 s without a byte; the remote-config fetch after 30 s, and its retries (every 40 s
// of game time) from the host that timed out are held to a short limit of their own.
TEST(StalledNetworkTest, AFastSessionWaitsForAStalledTransferOnlyUpToItsOwnTimeout) {
    SilentServer server;
    ASSERT_GT(server.port, 0);
    const std::string host = "http://127.0.0.1:" + std::to_string(server.port);
    e2e::TempDir dir;
    const std::string promo = dir.path() + "/remote-config.json";
    std::ofstream(promo) << R"({"CrossPromoURL": ")" << host << R"(/descriptor.json"})";
    constexpr double kRetries = 3;  // at most, in two minutes
    struct Case {
        const char* downloader;
        std::string remoteConfig;
        double stalls;  // the wall time the session may stand still in all
        int failures;   // remote-config fetches that fail in the session
    } cases[] = {
        {"the promotion downloader", promo, 15, 0},
        {"the remote-config fetch", host + "/remote-config.json",
         ConfigDownload::kTotalTimeoutSeconds + kRetries * RemoteConfig::kStalledRetryTimeoutSeconds, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.downloader);
        e2e::TempDir data;
        const auto start = std::chrono::steady_clock::now();
        e2e::Outcome r = e2e::Rickshaw(
            "--headless --fast --verbose --seconds 120 --remote-config " + c.remoteConfig, data.path());
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        // 7200 frames of play, and those under the launch ad, which holds the game clock.
        std::smatch ran;
        ASSERT_TRUE(
            std::regex_search(r.out, ran, std::regex("rickshaw: ran (\\d+) frames, 120.00 s of game time")))
            << r.out;
        EXPECT_GE(std::stoi(ran[1]), 7200) << r.out;
        EXPECT_LE(std::stoi(ran[1]), 7200 + 30 * 5) << r.out;
        EXPECT_LT(took, c.stalls + 5.0) << r.err;
        // The retries were made (at 40 s and 80 s of game time), not skipped.
        const std::regex failed("Remote config fetch from [^\\n]* failed: [^\\n]*timed out");
        const auto failures =
            std::distance(std::sregex_iterator(r.err.begin(), r.err.end(), failed), std::sregex_iterator());
        EXPECT_EQ(failures, c.failures) << r.err;
    }
}

}  // namespace
