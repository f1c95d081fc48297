#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rickshaw_test {

// A loopback HTTP server that answers every GET with what `answer(n)` gives for the n-th request
// (0-based), for remote-config fetch tests. An answer may be held back until `Release()` (a slow
// network) or until the server stops.
class RemoteConfigServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        bool hold = false;
    };

    explicit RemoteConfigServer(std::function<Answer(int)> answer);
    ~RemoteConfigServer();
    RemoteConfigServer(const RemoteConfigServer&) = delete;
    RemoteConfigServer& operator=(const RemoteConfigServer&) = delete;

    std::string Url() const;
    int requests() const { return requests_.load(); }
    void Release();

private:
    void AcceptLoop();
    void Serve(int fd);

    std::function<Answer(int)> answer_;
    int listenFd_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    bool stopping_ = false;
    std::thread acceptThread_;
    std::vector<std::thread> connections_;
};

}  // namespace rickshaw_test
