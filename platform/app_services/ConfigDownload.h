#pragma once
#include <atomic>
#include <cstddef>
#include <string>

namespace app_services {

// Blocking retrieval of the remote-config document: http(s) through libcurl with the same
// limits as the engine's web downloads, or a local file (file:// URL or plain path). Runs on a
// transfer thread of the remote-config service.
class ConfigDownload {
public:
    static constexpr long kConnectTimeoutSeconds = 10;
    static constexpr long kTotalTimeoutSeconds = 30;
    static constexpr size_t kMaxBodyBytes = 8u << 20;  // 8 MiB
    static constexpr long kMaxRedirects = 5;

    struct Result {
        bool ok = false;
        long httpStatus = 0;  // 0 for files and transport failures
        std::string body;
        std::string error;             // why it failed
        double retryAfterSeconds = 0;  // from a 429 answer's Retry-After
        bool timedOut = false;         // the server did not answer within the time limit
    };

    // `cancel`, when set from another thread, ends an http(s) transfer within 50 ms.
    // `timeoutSeconds` bounds the whole transfer, the connection included.
    static Result Get(const std::string& url, const std::atomic<bool>* cancel = nullptr,
                      long timeoutSeconds = kTotalTimeoutSeconds);
    // The local path a file:// URL names ("" when it is not one); plain paths are their own.
    static std::string LocalPath(const std::string& url);
    static bool IsHttpUrl(const std::string& url);

private:
    // The transport: libcurl on the desktop (ConfigDownloadHttp.cpp), the browser's fetch in
    // the web build (web/ConfigDownloadFetch.cpp).
    static Result GetHttp(const std::string& url, const std::atomic<bool>* cancel, long timeoutSeconds);
};

}  // namespace app_services
