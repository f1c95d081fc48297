/*
 * Serves canned HTTP answers to tests over the loopback interface. One thread accepts connections
 * and starts a thread for each, which reads the request head, picks a route from the handler or
 * the table, and sends it in the route's mode. The mutex guards the routes, counters, flags and
 * thread list, and is released before a handler runs or an answer is sent. Delayed, held and
 * stalled answers wait on one condition variable, which stopping the server also wakes.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace engine::testing {

namespace {
// Returns a bound socket that is not yet listening; the caller must close it. Port 0 lets the
// system pick a free port, which getsockname then reads back into `port`.
int BindLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        throw std::runtime_error("bind failed");
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

// send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer into an
// error return instead of a SIGPIPE that would end the test process.
bool SendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    listenFd_ = BindLoopback(port_);
    if (::listen(listenFd_, 64) != 0 || ::pipe2(wakePipe_, O_CLOEXEC) != 0)
        throw std::runtime_error("listen failed");
    // Started last, because the loop polls both the listening socket and the pipe.
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : LoopbackHttpServer() {
    // The accept thread is already running here, so the handler is set under the lock.
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        // Set under the lock so that a thread about to wait cannot miss the change.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopCv_.notify_all();
    char c = 'x';
    (void)!::write(wakePipe_[1], &c, 1);
    // Joined before the connections: only this thread adds to the list, so afterwards it can be
    // walked without the lock.
    acceptThread_.join();
    for (auto& t : connections_) t.join();
    ::close(listenFd_);
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
}

void LoopbackHttpServer::Add(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LoopbackHttpServer::requests(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(path);
    return it == counts_.end() ? 0 : it->second;
}

int LoopbackHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return total_;
}

void LoopbackHttpServer::Release() {
    {
        std::lock_guard lock(mutex_);
        released_ = true;
    }
    stopCv_.notify_all();
}

bool LoopbackHttpServer::WaitReleased() {
    std::unique_lock lock(mutex_);
    // If the server is both released and stopping, the result is true and the held answer still
    // goes out.
    stopCv_.wait(lock, [this] { return stopping_ || released_; });
    return released_;
}

bool LoopbackHttpServer::WaitStopping(int ms) {
    std::unique_lock lock(mutex_);
    if (ms < 0) {
        stopCv_.wait(lock, [this] { return stopping_; });
        return true;
    }
    // False means the full delay passed without a stop.
    return stopCv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

void LoopbackHttpServer::AcceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        // Checked before the listening socket, so stopping wins over a waiting connection.
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, fd] {
            Serve(fd);
            ::close(fd);
        });
    }
}

void LoopbackHttpServer::Serve(int fd) {
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd p{fd, POLLIN, 0};
        // The five seconds apply to each read, not to the whole request.
        if (::poll(&p, 1, 5000) <= 0) return;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        request.append(buf, static_cast<size_t>(n));
    }
    // "GET /path HTTP/1.1"
    size_t a = request.find(' '), b = request.find(' ', a + 1);
    std::string path =
        a == std::string::npos || b == std::string::npos ? "" : request.substr(a + 1, b - a - 1);

    Route route;
    Handler handler;
    Request seen{path, 0};
    {
        std::lock_guard lock(mutex_);
        // Counted before answering, so a held or delayed request already shows in requests().
        ++counts_[path];
        seen.index = total_++;
        handler = handler_;
        auto it = routes_.find(path);
        if (handler) {
            // Called outside the lock below: a handler may be slow or ask the server things.
        } else if (it != routes_.end()) {
            // Copied, so the answer can be sent without the lock; the waits below take the same
            // mutex themselves.
            route = it->second;
        } else {
            route.status = 404;
            route.reason = "Not Found";
            route.body = "no such path";
        }
    }
    if (handler) route = handler(seen);
    if (route.mode == Mode::Delayed && WaitStopping(route.delayMs)) return;
    if (route.mode == Mode::Held && !WaitReleased()) return;  // stopped first: no answer

    std::string head = "HTTP/1.1 " + std::to_string(route.status) + " " + route.reason + "\r\n";
    for (auto& [k, v] : route.headers) head += k + ": " + v + "\r\n";
    head += "Connection: close\r\n";
    if (route.mode == Mode::Chunked) {
        head += "Transfer-Encoding: chunked\r\n\r\n";
        if (!SendAll(fd, head)) return;
        const size_t piece = 16384;
        // Each chunk is its size in hex, then its bytes. A body of 20000 bytes goes out as 4000
        // and e20, and the zero chunk ends it.
        for (size_t at = 0; at < route.body.size(); at += piece) {
            std::string part = route.body.substr(at, piece);
            char size[32];
            std::snprintf(size, sizeof size, "%zx\r\n", part.size());
            if (!SendAll(fd, size + part + "\r\n")) return;
        }
        SendAll(fd, "0\r\n\r\n");
        return;
    }
    // Announcing 100 for a 10-byte body leaves the client waiting for 90 more.
    size_t length =
        route.mode == Mode::Stall && route.announcedLength ? route.announcedLength : route.body.size();
    head += "Content-Length: " + std::to_string(length) + "\r\n\r\n";
    if (!SendAll(fd, head + route.body)) return;
    // Returning would close the connection, so the thread stays here until the server stops.
    if (route.mode == Mode::Stall) WaitStopping(-1);
}

RefusingPort::RefusingPort() {
    fd_ = BindLoopback(port_);
}
// Frees the port, which another socket may then take.
RefusingPort::~RefusingPort() {
    ::close(fd_);
}

}  // namespace engine::testing
