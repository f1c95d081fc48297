#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine::testing {

// A small HTTP/1.1 server on 127.0.0.1 (a free port) for every test that downloads. Each
// connection is answered on its own thread, from a table of routes (unknown paths get 404) or
// by a handler that sees every request.
class LoopbackHttpServer {
public:
    enum class Mode {
        Normal,   // status, headers, body, close
        Stall,    // headers and the body so far, then silence until the server stops
        Chunked,  // the body in chunked encoding (no length announced)
        Delayed,  // waits delayMs, then answers normally
        Held,     // waits for Release(), then answers normally (no answer if the server stops first)
    };
    struct Route {
        int status = 200;
        std::string reason = "OK";
        std::vector<std::pair<std::string, std::string>> headers{};
        std::string body{};
        Mode mode = Mode::Normal;
        size_t announcedLength = 0;  // Stall: Content-Length to announce (0: body size)
        int delayMs = 0;
    };

    struct Request {
        std::string path;
        int index = 0;  // 0 for the first request the server sees, over all paths
    };
    using Handler = std::function<Route(const Request&)>;

    LoopbackHttpServer();                          // answers from the route table
    explicit LoopbackHttpServer(Handler handler);  // answers every request through `handler`
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    void Add(const std::string& path, Route route);
    int port() const { return port_; }
    std::string Url(const std::string& path = "/") const;
    int requests(const std::string& path) const;  // requests seen for `path`
    int requests() const;                         // requests seen, over all paths
    void Release();                               // lets every Held answer go, now and later

private:
    void AcceptLoop();
    void Serve(int fd);
    bool WaitStopping(int ms);  // true when the server is stopping
    bool WaitReleased();        // false when the server stopped first

    int listenFd_ = -1;
    int wakePipe_[2] = {-1, -1};
    int port_ = 0;
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::condition_variable stopCv_;
    bool stopping_ = false;
    bool released_ = false;
    int total_ = 0;
    Handler handler_;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> counts_;
    std::vector<std::thread> connections_;
};

// A port on 127.0.0.1 that refuses connections: bound, never listening, held while alive.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace engine::testing
