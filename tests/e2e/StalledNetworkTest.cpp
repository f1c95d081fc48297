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
#include <random>
#include <regex>
#include <string>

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
// within 200 ms (the resolver's own timeouts add up to a minute).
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
        EXPECT_LT(took, 0.2) << game.out() << game.err();
        // Drain the query so that the next case's is seen anew.
        char packet[512];
        while (resolver.Asked(0)) recv(resolver.fd, packet, sizeof packet, 0);
    }
}

using engine::testing::SilentServer;

// Under --fast the virtual clock stands still for a pending transfer (so that answers arrive at
// the same moment every run), but a stalled one holds it for the transfer's own time limit
// once (the promotion download gives up after 15 s without a byte), and the two minutes of
// play then run at full speed.
TEST(StalledNetworkTest, AFastSessionWaitsForAStalledTransferOnlyUpToItsOwnTimeout) {
    SilentServer server;
    ASSERT_GT(server.port, 0);
    e2e::TempDir dir;
    const std::string remote = dir.path() + "/remote-config.json";
    std::ofstream(remote) << R"({"CrossPromoURL": "http://127.0.0.1:)" << server.port
                          << R"(/descriptor.json"})";
    const auto start = std::chrono::steady_clock::now();
    e2e::Outcome r =
        e2e::Rickshaw("--headless --fast --seconds 120 --remote-config " + remote, dir.path() + "/data");
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    // 7200 frames of play, and those under the launch ad, which holds the game clock.
    std::smatch ran;
    ASSERT_TRUE(
        std::regex_search(r.out, ran, std::regex("rickshaw: ran (\\d+) frames, 120.00 s of game time")))
        << r.out;
    EXPECT_GE(std::stoi(ran[1]), 7200) << r.out;
    EXPECT_LE(std::stoi(ran[1]), 7200 + 30 * 5) << r.out;
    EXPECT_LT(took, 15.0 + 5.0) << "the transfer's low-speed limit is 15 s";
}

}  // namespace
