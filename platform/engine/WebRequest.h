#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

// Limits of one download. The defaults are the safe ones the game runs with; tests shorten the
// timeouts.
struct WebRequestOptions {
    double connectTimeoutSeconds = 10;
    double timeoutSeconds = 30;  // the whole transfer
    // Slower than lowSpeedBytesPerSecond for lowSpeedSeconds aborts the transfer. libcurl
    // averages the speed over its last 5 s, so a server that goes silent after sending data is
    // cut up to 5 s later than that.
    long lowSpeedBytesPerSecond = 1;
    long lowSpeedSeconds = 15;
    size_t maxBodyBytes = size_t{8} << 20;
    long maxRedirects = 5;  // redirects go to http and https only
    bool allowFile = true;  // file: addresses (local descriptors, tests)
};

// One GET download (http, https, file) run by libcurl on the shared network thread and
// completed on the main loop: the results appear at the start of a frame, all at once.
// Awaitable from a routine (`co_await request;`). Every failure ends as an error text.
class WebRequest {
public:
    // Starts a download with the process-wide default options.
    static std::shared_ptr<WebRequest> Get(const std::string& url);
    static std::shared_ptr<WebRequest> Download(const std::string& url, const WebRequestOptions& options);

    // The options Get() uses; every world starts with WebRequestOptions{}.
    static WebRequestOptions defaultOptions();
    static void SetDefaultOptions(const WebRequestOptions& options);

    ~WebRequest();  // a transfer still running is aborted
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return url_; }
    bool isDone() const { return done_; }
    // Empty on success. Otherwise: the status line for HTTP status >= 400
    // ("HTTP/1.1 404 Not Found"), or what went wrong ("Cannot connect to destination host (...)").
    const std::string& error() const { return error_; }
    long responseCode() const { return responseCode_; }  // 0 for file: and failed connections
    // The body: kept for HTTP error statuses, empty after a transport failure.
    const std::string& text() const { return body_; }
    std::span<const uint8_t> bytes() const {
        return {reinterpret_cast<const uint8_t*>(body_.data()), body_.size()};
    }
    // 0..1 while running (0 while the size is unknown), 1 once done.
    float downloadProgress() const;

    // Ends the request at once with the error "Request aborted"; no-op when done.
    void Abort();

    // Transfers the network thread is still running (finished or aborted ones excluded).
    static size_t ActiveTransfers();

private:
    friend struct WebRequestInternals;
    // Shared with the network thread.
    struct Progress {
        std::atomic<bool> cancel{false};
        std::atomic<uint64_t> received{0};
        std::atomic<uint64_t> expected{0};
    };
    struct Result {
        long responseCode = 0;
        std::string error;
        std::string body;
    };

    explicit WebRequest(std::string url);
    void Complete(Result result);

    std::string url_;
    bool done_ = false;
    std::string error_;
    long responseCode_ = 0;
    std::string body_;
    std::shared_ptr<Progress> progress_;
};

}  // namespace engine
