#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "platform/app_services/ConfigDownload.h"

// The desktop's transport of ConfigDownload: libcurl.
namespace app_services {

namespace {

struct Body {
    std::string data;
    bool tooLarge = false;
};

size_t Collect(char* ptr, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    size_t n = size * count;
    if (body->data.size() + n > ConfigDownload::kMaxBodyBytes) {
        body->tooLarge = true;
        return 0;  // aborts the transfer
    }
    body->data.append(ptr, n);
    return n;
}

// Every option is checked: a libcurl without one of them (say, without a protocol limit)
// must not run the transfer with weaker rules than asked.
class Options {
public:
    explicit Options(CURL* curl) : curl_(curl) {}
    template <class V>
    Options& Set(CURLoption option, const char* name, V value) {
        if (failed_.empty()) {
            CURLcode rc = curl_easy_setopt(curl_, option, value);
            if (rc != CURLE_OK) failed_ = std::string("cannot set ") + name + ": " + curl_easy_strerror(rc);
        }
        return *this;
    }
    const std::string& failure() const { return failed_; }

private:
    CURL* curl_;
    std::string failed_;
};

// How often a transfer looks at its cancel flag while it waits for the network.
constexpr int kCancelPollMs = 50;

}  // namespace

ConfigDownload::Result ConfigDownload::GetHttp(const std::string& url, const std::atomic<bool>* cancel,
                                               long timeoutSeconds) {
    static std::once_flag init;
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    ConfigDownload::Result r;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), curl_multi_cleanup);
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
        curl_slist_append(nullptr, "Accept: application/json"), curl_slist_free_all);
    if (!curl || !multi || !headers) {
        r.error = "cannot start a transfer";
        return r;
    }
    Body body;
    char errorText[CURL_ERROR_SIZE] = {};
    Options o(curl.get());
    // The error buffer first, so that it holds the reason of any later failure.
    o.Set(CURLOPT_ERRORBUFFER, "CURLOPT_ERRORBUFFER", errorText)
        .Set(CURLOPT_URL, "CURLOPT_URL", url.c_str())
        .Set(CURLOPT_PROTOCOLS_STR, "CURLOPT_PROTOCOLS_STR", "http,https")
        // Redirects stay on the web: a server cannot send the client to file:// or elsewhere.
        .Set(CURLOPT_REDIR_PROTOCOLS_STR, "CURLOPT_REDIR_PROTOCOLS_STR", "http,https")
        .Set(CURLOPT_FOLLOWLOCATION, "CURLOPT_FOLLOWLOCATION", 1L)
        .Set(CURLOPT_MAXREDIRS, "CURLOPT_MAXREDIRS", ConfigDownload::kMaxRedirects)
        .Set(CURLOPT_CONNECTTIMEOUT, "CURLOPT_CONNECTTIMEOUT",
             std::min(ConfigDownload::kConnectTimeoutSeconds, timeoutSeconds))
        .Set(CURLOPT_TIMEOUT, "CURLOPT_TIMEOUT", timeoutSeconds)
        .Set(CURLOPT_MAXFILESIZE_LARGE, "CURLOPT_MAXFILESIZE_LARGE",
             static_cast<curl_off_t>(ConfigDownload::kMaxBodyBytes))
        .Set(CURLOPT_NOSIGNAL, "CURLOPT_NOSIGNAL", 1L)
        // Cleaning up does not wait for a name lookup still running in the resolver's thread.
        .Set(CURLOPT_QUICK_EXIT, "CURLOPT_QUICK_EXIT", 1L)
        .Set(CURLOPT_USERAGENT, "CURLOPT_USERAGENT", "rickshaw-remote-config/1.0")
        .Set(CURLOPT_WRITEFUNCTION, "CURLOPT_WRITEFUNCTION", Collect)
        .Set(CURLOPT_WRITEDATA, "CURLOPT_WRITEDATA", &body)
        .Set(CURLOPT_HTTPHEADER, "CURLOPT_HTTPHEADER", headers.get());
    if (!o.failure().empty()) {
        r.error = o.failure();
        return r;
    }

    // The multi interface waits in short slices, so that a cancel ends a stalled transfer
    // or a slow name lookup at once instead of after the timeouts.
    if (curl_multi_add_handle(multi.get(), curl.get()) != CURLM_OK) {
        r.error = "cannot start a transfer";
        return r;
    }
    CURLcode rc = CURLE_OK;
    bool cancelled = false;
    for (int running = 1; running;) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            rc = CURLE_FAILED_INIT;
            break;
        }
        if (!running) break;
        if (cancel && cancel->load()) {
            cancelled = true;
            break;
        }
        curl_multi_poll(multi.get(), nullptr, 0, kCancelPollMs, nullptr);
    }
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi.get(), &left))
        if (m->msg == CURLMSG_DONE) rc = m->data.result;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &r.httpStatus);
    curl_off_t retryAfter = 0;
    if (curl_easy_getinfo(curl.get(), CURLINFO_RETRY_AFTER, &retryAfter) == CURLE_OK)
        r.retryAfterSeconds = static_cast<double>(retryAfter);
    curl_multi_remove_handle(multi.get(), curl.get());

    if (cancelled) {
        r.error = "cancelled";
    } else if (body.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        r.error = "answer larger than 8 MiB";
    } else if (rc != CURLE_OK) {
        r.error = errorText[0] ? errorText : curl_easy_strerror(rc);
        r.timedOut = rc == CURLE_OPERATION_TIMEDOUT;
    } else if (r.httpStatus < 200 || r.httpStatus >= 300) {
        r.error = "HTTP status " + std::to_string(r.httpStatus);
    } else {
        r.ok = true;
        r.body = std::move(body.data);
    }
    return r;
}

}  // namespace app_services
