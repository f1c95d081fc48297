/*
 * Runs a small HTTP server on a thread of its own so that tests can fetch from a real socket. The
 * constructor binds and listens before it starts Serve, which accepts a connection, reads the
 * request head, asks the handler for a Response, writes it and closes. The destructor stops that
 * loop and joins the thread. stop_ and requests_ are atomic because the test's thread and the
 * server's both touch them.
 */
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

// A one-connection-at-a-time HTTP/1.1 server on 127.0.0.1 for tests: every request is answered
// by `handler` and the connection closed.
class LoopbackHttpServer {
public:
    struct Response {
        int status = 200;
        std::string body;
        // Inserted as they are between the generated headers, so a missing \r\n would fuse two of
        // them. Content-Type, Content-Length and Connection are already written by Serve.
        std::string headers;  // extra header lines, each ending in \r\n
    };
    using Handler = std::function<Response(const std::string& path)>;

    // The handler runs on the server thread, so state it shares with the test needs a lock and
    // must outlive this object.
    explicit LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port; getsockname below finds out which.
        addr.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 16);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, because Serve calls accept on fd_ straight away and needs it to be
        // listening.
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackHttpServer() {
        // Set before the shutdown that wakes a blocked accept, so the loop sees it on its next
        // check. The descriptor is closed after the join, as its number could otherwise be reused
        // while Serve still holds it.
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
    }

    std::string Url(const std::string& path = "/remote-config.json") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int requests() const { return requests_; }

    // A port nothing listens on: connections to it are refused.
    static int ClosedPort() {
        // Bound just long enough to learn a port number the kernel had free; listen is not called
        // on it.
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

private:
    void Serve() {
        while (!stop_) {
            int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            std::string request;
            char buf[4096];
            // Stops at the blank line that ends the headers; a request body is not waited for. The
            // head may arrive in several pieces, hence the search over the whole text so far.
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::recv(client, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<size_t>(n));
            }
            size_t sp1 = request.find(' '), sp2 = request.find(' ', sp1 + 1);
            // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so substr(4, 2) gives "/a". With no
            // space at all the path is empty.
            std::string path = sp1 == std::string::npos ? "" : request.substr(sp1 + 1, sp2 - sp1 - 1);
            // Counted before the answer is sent, so a client that has its answer finds its request
            // in requests().
            ++requests_;
            Response r = handler_(path);
            std::string head = "HTTP/1.1 " + std::to_string(r.status) +
                               " X\r\nContent-Type: application/json\r\n" +
                               "Content-Length: " + std::to_string(r.body.size()) + "\r\n" + r.headers +
                               "Connection: close\r\n\r\n";
            std::string all = head + r.body;
            size_t sent = 0;
            // send may take only part of the data. MSG_NOSIGNAL turns a vanished client into an
            // error return instead of a SIGPIPE that would end the test process.
            while (sent < all.size()) {
                ssize_t n = ::send(client, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            ::close(client);
        }
    }

    Handler handler_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

}  // namespace testing_support
