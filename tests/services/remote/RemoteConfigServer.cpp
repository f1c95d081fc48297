/*
 * Serves scripted answers over loopback HTTP, with one thread accepting and one more for each
 * connection. A connection's thread reads the request headers, numbers the request, asks the
 * callback for an answer, sends it and closes the socket. A held answer waits on a condition
 * variable that both Release() and the destructor signal. The mutex guards the two flags and,
 * while connections are being accepted, the list of threads.
 */
#include "tests/services/remote/RemoteConfigServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace rickshaw_test {

RemoteConfigServer::RemoteConfigServer(std::function<Answer(int)> answer) : answer_(std::move(answer)) {
    listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 makes the system pick a free one, which getsockname() reads back below for the
    // address.
    addr.sin_port = 0;
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listenFd_, 16) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    socklen_t len = sizeof addr;
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // The pipe exists only to wake poll() at shutdown, so it must be there before the accept
    // thread starts.
    if (pipe(wake_) != 0) throw std::runtime_error("pipe");
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

RemoteConfigServer::~RemoteConfigServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    released_.notify_all();
    (void)!write(wake_[1], "x", 1);
    // The accept thread has to end first because it adds to connections_; after that the list can
    // be walked without the lock. The descriptors are closed last, when no thread uses them.
    acceptThread_.join();
    for (auto& t : connections_) t.join();
    close(listenFd_);
    close(wake_[0]);
    close(wake_[1]);
}

std::string RemoteConfigServer::Url() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/remote-config";
}

void RemoteConfigServer::Release() {
    {
        std::lock_guard lock(mutex_);
        release_ = true;
    }
    released_.notify_all();
}

void RemoteConfigServer::AcceptLoop() {
    while (true) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;
        // Checked before the listening socket, so a stop wins over a client that is waiting at the
        // same moment.
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        int fd = accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, fd] { Serve(fd); });
    }
}

void RemoteConfigServer::Serve(int fd) {
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) {
            close(fd);
            return;
        }
        request.append(buf, static_cast<size_t>(n));
    }
    // fetch_add() returns the old count, so the first request gets 0. A client that leaves before
    // its headers end is not counted.
    Answer a = answer_(requests_.fetch_add(1));
    if (a.hold) {
        std::unique_lock lock(mutex_);
        released_.wait(lock, [&] { return release_ || stopping_; });
        // If Release() came before the stop, the answer is still sent; otherwise the client sees
        // the connection close without a reply.
        if (stopping_ && !release_) {
            close(fd);
            return;
        }
    }
    std::string reply =
        "HTTP/1.1 " + std::to_string(a.status) + (a.status == 200 ? " OK" : " Error") +
        "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(a.body.size()) +
        "\r\nConnection: close\r\n\r\n" + a.body;
    size_t sent = 0;
    while (sent < reply.size()) {
        // send() may take only part of the reply, hence the loop. MSG_NOSIGNAL turns a vanished
        // client into an error here instead of a SIGPIPE that would end the test process.
        ssize_t n = send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    close(fd);
}

}  // namespace rickshaw_test
