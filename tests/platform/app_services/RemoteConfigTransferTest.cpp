// Quitting never waits for a remote-config transfer: a server that takes the request and never
// answers is cancelled and its thread joined at once, long before the transfer's timeouts.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/app_services/RemoteConfig.h"
#include "platform/engine/WorkerRequests.h"
#include "tests/support/Harness.h"
#include "tests/support/SilentServer.h"

using app_services::RemoteConfig;

namespace {

using engine::testing::SilentServer;

TEST(RemoteConfigTransferTest, StopTransfersCancelsAStalledFetchAndJoinsItsThread) {
    engine::testing::Harness h;
    SilentServer server;
    ASSERT_GT(server.port, 0);
    RemoteConfig::SetConfigUrl("http://127.0.0.1:" + std::to_string(server.port) + "/remote-config.json");
    auto fetch = RemoteConfig::DefaultInstance().FetchAsync(std::chrono::seconds(0));
    // A caller's state in a continuation, as the remote-config adapter keeps itself there.
    auto caller = std::make_shared<int>(0);
    std::weak_ptr<int> callerAlive = caller;
    fetch.ContinueWith([caller](app_services::Task<void>) {});
    caller.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // connected, waiting for an answer
    ASSERT_FALSE(fetch.IsCompleted());

    const auto start = std::chrono::steady_clock::now();
    RemoteConfig::StopTransfers();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(took, 2.0) << "the transfer's own timeout is " << 30 << " s";
    EXPECT_EQ(engine::WorkerRequests::pending(), 0u);  // the thread is gone with its request
    EXPECT_FALSE(fetch.IsCompleted());                 // nobody is left to hear the answer
    EXPECT_TRUE(callerAlive.expired()) << "the stopped fetch still holds its continuation";
    auto again = RemoteConfig::DefaultInstance().FetchAsync(std::chrono::seconds(0));
    EXPECT_EQ(engine::WorkerRequests::pending(), 1u) << "the next fetch shared the abandoned one";
    RemoteConfig::StopTransfers();
}

}  // namespace
