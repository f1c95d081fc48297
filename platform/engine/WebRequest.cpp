/*
 * Runs GET downloads on one background thread that drives a curl multi handle, and hands each
 * result back to the main loop. Download builds a Transfer, queues it under the network mutex and
 * wakes the thread, which sets it up, gathers headers and body through curl callbacks and calls
 * the transfer's complete function. That function posts the result to the main thread, where the
 * request takes it. A request and its transfer share just the atomic Progress block: byte counts
 * flow out, the cancel flag flows in. Posted results hold the request and its world weakly, so an
 * answer for either one that has gone is dropped.
 */
#include "platform/engine/WebRequest.h"

#include <curl/curl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/EngineState.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/System.h"
#include "platform/engine/WebRequestSystem.h"
#include "platform/engine/WorkerRequests.h"
#include "platform/engine/api/CurrentWorld.h"

namespace engine {

// Declared a friend by WebRequest, so the file-local code can reach the private constructor,
// Complete and the progress block without making them public.
struct WebRequestInternals {
    using Progress = WebRequest::Progress;
    using Result = WebRequest::Result;
    static std::shared_ptr<WebRequest> Make(std::string url) {
        // A plain new, because make_shared could not call the private constructor.
        return std::shared_ptr<WebRequest>(new WebRequest(std::move(url)));
    }
    static void Complete(WebRequest& request, Result result) { request.Complete(std::move(result)); }
    static const std::shared_ptr<Progress>& progress(const WebRequest& request) { return request.progress_; }
};

namespace {

using Progress = WebRequestInternals::Progress;
using Result = WebRequestInternals::Result;

constexpr const char* kAborted = "Request aborted";

// Set once the network thread's static has been destroyed (process exit): requests that die
// later must not reach for it.
std::atomic<bool> gNetworkGone{false};

// Printable ASCII only, bounded: server texts end up in logs.
std::string Printable(std::string_view text, size_t limit = 200) {
    std::string out;
    for (char c : text) {
        if (out.size() >= limit) break;
        auto u = static_cast<unsigned char>(c);
        out += (u >= 0x20 && u < 0x7f) ? c : '?';
    }
    return out;
}

const char* ReasonPhrase(long code) {
    switch (code) {
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 410:
            return "Gone";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        default:
            // Reached for codes without a phrase above: 418 gives "Client Error", 599 gives
            // "Server Error". Finish asks for a phrase only from 400 up.
            return code < 500 ? "Client Error" : "Server Error";
    }
}

// "HTTP/1.1 404 Not Found" from the final status line; the standard phrase when the server
// sent none (HTTP/2 never does).
std::string StatusError(std::string_view statusLine, long code) {
    std::string version = "HTTP/1.1";
    std::string reason;
    // "HTTP/2 404" has no second space, so the reason stays empty and the result is "HTTP/2 404
    // Not Found". The number comes from curl's response code, not from this line.
    if (statusLine.starts_with("HTTP/")) {
        size_t sp = statusLine.find(' ');
        version = Printable(statusLine.substr(0, sp), 16);
        if (sp != std::string_view::npos) {
            std::string_view rest = statusLine.substr(sp + 1);
            size_t sp2 = rest.find(' ');
            if (sp2 != std::string_view::npos) reason = Printable(rest.substr(sp2 + 1), 100);
        }
    }
    while (!reason.empty() && reason.back() == ' ') reason.pop_back();
    if (reason.empty()) reason = ReasonPhrase(code);
    return version + " " + std::to_string(code) + " " + reason;
}

// One download's state, with one owner at a time: Download, then the pending queue, then the
// network thread. Curl keeps pointers to this object and to its error buffer, so it must stay at
// one address; it travels in a unique_ptr for that reason.
struct Transfer {
    std::string url;
    WebRequestOptions options;
    std::string userAgent;
    std::string noProxy;
    std::shared_ptr<Progress> progress;
    std::function<void(Result)> complete;          // runs on the network thread; posts to the main loop
    std::optional<WorkerRequests::Token> pending;  // until the answer is posted or the transfer dropped

    CURL* easy = nullptr;
    std::string body;
    std::string statusLine;
    // Set by OnBody, because curl reports a refused block only as a write error and TransportError
    // could not tell the cap from other failures.
    bool overCap = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The handle is cleaned up while the buffers it points to still exist, since members are
    // destroyed after this body. It must have left the multi handle by then; Remove sees to that.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }
};

std::string CapError(const Transfer& t) {
    return "Response body is over the limit of " + std::to_string(t.options.maxBodyBytes) + " bytes";
}

// The cap is tested before the code, as it shows up in two ways: curl's own size check, or a write
// error after OnBody refused a block.
std::string TransportError(CURLcode code, const Transfer& t) {
    if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) return CapError(t);
    std::string text;
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            text = "Cannot resolve destination host";
            break;
        case CURLE_COULDNT_CONNECT:
            text = "Cannot connect to destination host";
            break;
        case CURLE_OPERATION_TIMEDOUT:
            text = "Request timeout";
            break;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
            text = "Unable to complete SSL connection";
            break;
        case CURLE_UNSUPPORTED_PROTOCOL:
            text = "Unsupported protocol";
            break;
        case CURLE_URL_MALFORMAT:
            text = "Malformed URL";
            break;
        case CURLE_TOO_MANY_REDIRECTS:
            text = "Redirect limit exceeded";
            break;
        case CURLE_FILE_COULDNT_READ_FILE:
            text = "Cannot read file";
            break;
        case CURLE_ABORTED_BY_CALLBACK:
            text = kAborted;
            break;
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
            text = "Receiving data failed";
            break;
        default:
            text = curl_easy_strerror(code);
            break;
    }
    // Curl's detail is added only when it wrote one, which gives texts like "Cannot connect to
    // destination host (...)".
    if (t.errorBuffer[0]) text += std::string(" (") + Printable(t.errorBuffer) + ")";
    return text;
}

// The room left is found by subtracting a clamped size, so neither side can wrap around. With a
// limit of 100 and 90 bytes stored the room is 10: a block of 10 is kept, one of 11 aborts the
// transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // Counted here as well as by CURLOPT_MAXFILESIZE: chunked and compressed bodies announce no size.
    if (n > t->options.maxBodyBytes - std::min(t->body.size(), t->options.maxBodyBytes)) {
        t->overCap = true;
        return 0;  // anything but n aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // Curl passes the header line without a terminating zero, so the length has to come from n.
    std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {  // each response of a redirect chain starts a new one
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        t->statusLine = Printable(line);
    }
    return n;
}

// Curl calls this during the transfer; a non-zero return ends it with CURLE_ABORTED_BY_CALLBACK.
// Unknown sizes arrive as 0 and are stored so. Relaxed order is enough because each value stands
// alone and guards no other data.
int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    t->progress->expected.store(total > 0 ? static_cast<uint64_t>(total) : 0, std::memory_order_relaxed);
    t->progress->received.store(now > 0 ? static_cast<uint64_t>(now) : 0, std::memory_order_relaxed);
    return t->progress->cancel.load(std::memory_order_relaxed) ? 1 : 0;
}

// The negated test also catches NaN, so zero, negative, NaN and infinite values take the fallback.
// 0.0001 becomes 1 ms instead of rounding to 0, which curl would not read as a short timeout; the
// upper bound of one day is 86400000 ms and fits a 32-bit long.
long Millis(double seconds, double fallback) {
    if (!(seconds > 0) || !std::isfinite(seconds)) seconds = fallback;
    return static_cast<long>(std::llround(std::clamp(seconds, 0.001, 86400.0) * 1000.0));
}

// file: addresses must name a regular file: a FIFO or device would block the network thread
// or never end. Returns why not, or "" when it is one.
std::string FileProblem(const std::string& url) {
    // The address is parsed by libcurl's URL API with percent escapes decoded, so "%20" is tested
    // as a space. stat follows symbolic links: a link to a regular file passes.
    CURLU* u = curl_url();
    if (!u) return "out of memory";
    std::string problem = "malformed file address";
    char* path = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_PATH, &path, CURLU_URLDECODE) == CURLUE_OK && path) {
        struct stat st {};
        if (::stat(path, &st) != 0)
            problem = "no such file";
        else if (!S_ISREG(st.st_mode))
            problem = "not a regular file";
        else
            problem.clear();
    }
    // path is still null when parsing failed, which curl_free accepts.
    curl_free(path);
    curl_url_cleanup(u);
    return problem;
}

bool IsFileUrl(const std::string& url) {
    return url.size() >= 5 && std::equal(url.begin(), url.begin() + 5, "file:", [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// Sets every option of one transfer; false when libcurl refused one.
bool Configure(Transfer& t) {
    // Curl copies the string options, but keeps the plain pointers: the error buffer and the
    // transfer given to the callbacks.
    CURL* e = t.easy;
    const WebRequestOptions& o = t.options;
    bool ok = true;
    // One refusal leaves ok false for good, while the remaining options are still set. Limits are
    // clamped on the way: 50 redirects become 20, -1 becomes 0 and turns following off, and the
    // low-speed values stay at 1 or more because 0 would switch that check off.
    auto set = [&](CURLcode c) { ok = ok && c == CURLE_OK; };
    set(curl_easy_setopt(e, CURLOPT_URL, t.url.c_str()));
    set(curl_easy_setopt(e, CURLOPT_HTTPGET, 1L));
    set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
    // Cleaning up does not wait for a name lookup still running in the resolver's thread.
    set(curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L));
    set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer));
    set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, o.allowFile ? "http,https,file" : "http,https"));
    set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, o.maxRedirects > 0 ? 1L : 0L));
    set(curl_easy_setopt(e, CURLOPT_MAXREDIRS, std::clamp(o.maxRedirects, 0L, 20L)));
    set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(o.connectTimeoutSeconds, 10)));
    set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(o.timeoutSeconds, 30)));
    set(curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, std::max(o.lowSpeedBytesPerSecond, 1L)));
    set(curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, std::max(o.lowSpeedSeconds, 1L)));
    set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBodyBytes)));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
    set(curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, ""));
    set(curl_easy_setopt(e, CURLOPT_USERAGENT, t.userAgent.c_str()));
    set(curl_easy_setopt(e, CURLOPT_NOPROXY, t.noProxy.c_str()));
    set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody));
    set(curl_easy_setopt(e, CURLOPT_WRITEDATA, &t));
    set(curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader));
    set(curl_easy_setopt(e, CURLOPT_HEADERDATA, &t));
    set(curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L));
    set(curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress));
    set(curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t));
    return ok;
}

// The one network thread: a curl multi handle running every transfer at once, so that a
// stalled server delays nobody else.
class NetworkThread {
public:
    static NetworkThread& Get() {
        static NetworkThread instance;
        return instance;
    }
    ~NetworkThread() {
        // The thread is joined before the flag goes up: while Stop runs, this object can still be
        // used.
        Stop();
        gNetworkGone = true;
    }

    // Takes ownership of the transfer and starts the thread on first use.
    void Submit(std::unique_ptr<Transfer> t) {
        std::unique_lock lock(mutex_);
        if (!thread_.joinable()) Start();
        if (!multi_) {
            // Released first, so that the completion does not run under the network mutex.
            lock.unlock();
            Fail(*t, "Network unavailable (libcurl could not start)");
            return;
        }
        // Counted from the moment it is queued. Each way out lowers the count once: a failed
        // Begin, Remove, or Stop for those never picked up.
        ++count_;
        pending_.push_back(std::move(t));
        // Ends the thread's poll, which could otherwise sleep for up to a second. A wake-up sent
        // just before the poll starts is not lost: curl keeps it for the next one.
        curl_multi_wakeup(multi_);
    }

    void Wake() {
        std::lock_guard lock(mutex_);
        if (multi_) curl_multi_wakeup(multi_);
    }

    size_t count() const { return count_.load(); }

    // Ends the thread and answers what it never picked up. Without a running thread it does
    // nothing, so a second call is harmless.
    void Stop() {
        std::thread worker;
        {
            std::lock_guard lock(mutex_);
            if (!thread_.joinable()) return;
            stop_ = true;
            if (multi_) curl_multi_wakeup(multi_);
            // Moved out and joined without the mutex: Run locks it in every round, so joining
            // under it would deadlock.
            worker = std::move(thread_);
        }
        worker.join();
        std::lock_guard lock(mutex_);
        for (auto& t : pending_) Fail(*t, kAborted);
        count_ -= pending_.size();
        pending_.clear();
        // Run has removed its easy handles before it returned, so the multi handle is empty here.
        if (multi_) curl_multi_cleanup(multi_);
        multi_ = nullptr;
        stop_ = false;
    }

private:
    NetworkThread() = default;

    // The caller holds mutex_. If no multi handle can be made, thread_ stays unjoinable and the
    // next Submit tries again.
    void Start() {
        static std::once_flag init;
        // Global set-up happens once per process, though Start may run again after a Stop.
        std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi_ = curl_multi_init();
        if (!multi_) return;
        stop_ = false;
        thread_ = std::thread([this] { Run(); });
    }

    static void Fail(Transfer& t, std::string error) {
        Result r;
        r.error = std::move(error);
        t.complete(std::move(r));
    }

    // Adds a new transfer to the multi handle, or finishes it at once with an error.
    bool Begin(Transfer& t) {
        // Runs on the network thread. On false the transfer has been answered already; the caller
        // just drops it and lowers the count.
        if (t.options.allowFile && IsFileUrl(t.url)) {
            if (std::string problem = FileProblem(t.url); !problem.empty()) {
                Fail(t, "Cannot read file (" + problem + ")");
                return false;
            }
        }
        t.easy = curl_easy_init();
        if (!t.easy || !Configure(t)) {
            Fail(t, "Request could not be set up");
            return false;
        }
        if (curl_multi_add_handle(multi_, t.easy) != CURLM_OK) {
            Fail(t, "Request could not be started");
            return false;
        }
        return true;
    }

    static void Finish(Transfer& t, CURLcode code) {
        Result r;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.responseCode);
        // An HTTP error status is still a finished transfer for curl, so a 404 arrives here with
        // its body kept. After a transport failure the partial body is left behind, though the
        // code may be set, as when a 200 response exceeds the limit.
        if (code == CURLE_OK) {
            if (r.responseCode >= 400) r.error = StatusError(t.statusLine, r.responseCode);
            r.body = std::move(t.body);
        } else {
            r.error = TransportError(code, t);
        }
        // Posted before the transfer is destroyed and its pending token with it, so a virtual
        // clock released by the token finds the answer already queued.
        t.complete(std::move(r));
    }

    void Remove(std::vector<std::unique_ptr<Transfer>>& active, size_t i) {
        // The easy handle leaves the multi handle before the erase destroys it. Later entries move
        // down by one, so callers walk backwards or stop after the call.
        curl_multi_remove_handle(multi_, active[i]->easy);
        active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
        --count_;
    }

    void Run() {
        // Touched by this thread alone, so it needs no lock.
        std::vector<std::unique_ptr<Transfer>> active;
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> incoming;
            {
                std::lock_guard lock(mutex_);
                if (stop_) break;
                // Swapped out to keep the lock short: Begin may touch the disk and calls
                // completions.
                incoming.swap(pending_);
            }
            for (auto& t : incoming) {
                if (Begin(*t))
                    active.push_back(std::move(t));
                else
                    --count_;
            }
            // Requests that were dropped or aborted on the main loop need no answer.
            for (size_t i = active.size(); i-- > 0;)
                if (active[i]->progress->cancel.load()) Remove(active, i);

            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                for (size_t i = 0; i < active.size(); ++i) {
                    if (active[i]->easy != msg->easy_handle) continue;
                    // The message is not valid once its handle is removed, so its result is used
                    // first and the search ends after Remove.
                    Finish(*active[i], msg->data.result);
                    Remove(active, i);
                    break;
                }
            }
            // Sleeps until a socket is ready, a curl timer is due, a wake-up comes or one second
            // has passed.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        // Stopped (process exit): answer what is left so that no request waits forever.
        for (size_t i = active.size(); i-- > 0;) {
            Fail(*active[i], kAborted);
            Remove(active, i);
        }
    }

    // Guards the queue, the stop flag, the thread and the multi pointer. Run reads the pointer
    // without it, as it is set before the thread starts and cleared after the join.
    std::mutex mutex_;
    std::thread thread_;
    CURLM* multi_ = nullptr;
    bool stop_ = false;
    std::vector<std::unique_ptr<Transfer>> pending_;
    std::atomic<size_t> count_{0};
};

void WakeNetwork() {
    if (!gNetworkGone) NetworkThread::Get().Wake();
}

std::string NoProxyList() {
    // Loopback never goes through a proxy; keep what the environment already exempts.
    std::string list = "localhost,127.0.0.1,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        const char* v = std::getenv(name);
        if (v && *v) {
            list += ",";
            list += v;
            break;
        }
    }
    return list;
}

}  // namespace

WebRequest::WebRequest(std::string url) : url_(std::move(url)), progress_(std::make_shared<Progress>()) {}

WebRequest::~WebRequest() {
    if (!done_) {
        // The flag is set before the wake-up, so the round it triggers already sees it.
        progress_->cancel = true;
        WakeNetwork();
    }
}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url) {
    return Download(url, CurrentWorld::State().webDefaults);
}

std::shared_ptr<WebRequest> WebRequest::Download(const std::string& url, const WebRequestOptions& options) {
    auto request = WebRequestInternals::Make(url);
    auto& system = CurrentWorld::System<WebRequestSystem>();
    system.Track(request);

    auto t = std::make_unique<Transfer>();
    t->url = url;
    // A timeout of 30 s gives a wait budget of 31 s. The budget passes through the same Millis
    // fallback as curl's timeout, so the two agree for zero or NaN as well.
    t->options = options;
    // A virtual clock waits for the answer as long as the transfer may take, and no longer.
    t->pending.emplace(std::chrono::milliseconds(Millis(options.timeoutSeconds, 30)) +
                       WorkerRequests::kAnswerMargin);
    t->userAgent = "rickshaw/" + Application::version();
    t->noProxy = NoProxyList();
    t->progress = WebRequestInternals::progress(*request);
    // Weak handles, so a running download keeps neither its request nor its world's token alive.
    // Both are checked on the main loop, when the result is delivered.
    t->complete = [weak = std::weak_ptr<WebRequest>(request), token = system.token()](Result result) {
        MainThread::Post([weak, token, result = std::move(result)]() mutable {
            if (token.expired()) return;
            if (auto r = weak.lock()) WebRequestInternals::Complete(*r, std::move(result));
        });
    };
    NetworkThread::Get().Submit(std::move(t));
    return request;
}

WebRequestOptions WebRequest::defaultOptions() {
    return CurrentWorld::State().webDefaults;
}
void WebRequest::SetDefaultOptions(const WebRequestOptions& options) {
    CurrentWorld::State().webDefaults = options;
}

void WebRequest::Complete(Result result) {
    // An answer that was already on its way when Abort ended the request is ignored here.
    if (done_) return;
    responseCode_ = result.responseCode;
    error_ = std::move(result.error);
    body_ = std::move(result.body);
    done_ = true;
}

void WebRequest::Abort() {
    if (done_) return;
    progress_->cancel = true;
    // Completed here instead of waiting for the network thread, so isDone() is true when Abort
    // returns.
    Result r;
    r.error = kAborted;
    Complete(std::move(r));
    WakeNetwork();
}

float WebRequest::downloadProgress() const {
    if (done_) return 1.0f;
    uint64_t expected = progress_->expected.load(std::memory_order_relaxed);
    if (expected == 0) return 0.0f;
    uint64_t received = progress_->received.load(std::memory_order_relaxed);
    // Divided as doubles to keep large byte counts exact: 3 of 4 MiB gives 0.75. The counters are
    // read separately, hence the cap at 1.
    return std::min(1.0f, static_cast<float>(static_cast<double>(received) / static_cast<double>(expected)));
}

size_t WebRequest::ActiveTransfers() {
    return gNetworkGone ? 0 : NetworkThread::Get().count();
}

}  // namespace engine
