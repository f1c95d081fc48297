// The browser build's WebRequest: the page's fetch instead of libcurl, with the desktop's
// limits and error texts. A transfer starts and ends on the main thread, which the browser
// never blocks on it; the answer is posted to the main loop, so that it appears at the start
// of a frame as on the desktop.
#include "platform/engine/WebRequest.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/fetch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_map>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/EngineState.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/WebRequestSystem.h"
#include "platform/engine/api/CurrentWorld.h"

namespace engine {

struct WebRequestInternals {
    using Progress = WebRequest::Progress;
    using Result = WebRequest::Result;
    static std::shared_ptr<WebRequest> Make(std::string url) {
        return std::shared_ptr<WebRequest>(new WebRequest(std::move(url)));
    }
    static void Complete(WebRequest& request, Result result) { request.Complete(std::move(result)); }
    static const std::shared_ptr<Progress>& progress(const WebRequest& request) { return request.progress_; }
};

namespace {

using Progress = WebRequestInternals::Progress;
using Result = WebRequestInternals::Result;

constexpr const char* kAborted = "Request aborted";

struct Transfer {
    WebRequestOptions options;
    double startMs = 0;  // the fetch reports a timeout as an error: told apart by the time taken
    std::shared_ptr<Progress> progress;
    std::function<void(Result)> complete;
    bool overCap = false;
    // The low-speed cut the desktop's transport makes: under the least speed for that long.
    uint64_t id = 0;  // what the watch's timer names, for the fetch may be gone by then
    uint64_t watchedBytes = 0;
    double slowSinceMs = 0;
};

// Live transfers by their fetch; the fetch's user data is this key, so a callback for a
// transfer already ended finds nothing.
std::unordered_map<emscripten_fetch_t*, std::unique_ptr<Transfer>>& Live() {
    static std::unordered_map<emscripten_fetch_t*, std::unique_ptr<Transfer>> live;
    return live;
}

std::string Printable(std::string_view text, size_t limit = 100) {
    std::string out;
    for (char c : text) {
        if (out.size() >= limit) break;
        auto u = static_cast<unsigned char>(c);
        out += (u >= 0x20 && u < 0x7f) ? c : '?';
    }
    return out;
}

// The fetch API hides the protocol version: the status line reads as HTTP/1.1 would.
std::string StatusError(const emscripten_fetch_t* f) {
    std::string reason = Printable(f->statusText);
    if (reason.empty()) reason = f->status < 500 ? "Client Error" : "Server Error";
    return "HTTP/1.1 " + std::to_string(f->status) + " " + reason;
}

bool HasScheme(const std::string& url, std::string_view scheme) {
    if (url.size() <= scheme.size() || url[scheme.size()] != ':') return false;
    return std::equal(scheme.begin(), scheme.end(), url.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

double TimeoutMs(const WebRequestOptions& o) {
    return 1000 * (o.timeoutSeconds > 0 ? std::min(o.timeoutSeconds, 86400.0) : 30.0);
}

// Ends a transfer once: its answer goes to the main loop, the fetch is released.
void Finish(emscripten_fetch_t* f, Result result) {
    auto& live = Live();
    auto it = live.find(f);
    if (it == live.end()) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    live.erase(it);
    emscripten_fetch_close(f);
    t->complete(std::move(result));
}

void OnSuccess(emscripten_fetch_t* f) {
    auto it = Live().find(f);
    if (it == Live().end()) return;
    Result r;
    r.responseCode = f->status;
    if (f->numBytes > it->second->options.maxBodyBytes) {
        r.error = "Response body is over the limit of " + std::to_string(it->second->options.maxBodyBytes) +
                  " bytes";
    } else {
        if (f->status >= 400) r.error = StatusError(f);
        r.body.assign(f->data, static_cast<size_t>(f->numBytes));
    }
    Finish(f, std::move(r));
}

void OnError(emscripten_fetch_t* f) {
    auto it = Live().find(f);
    if (it == Live().end()) return;
    Result r;
    r.responseCode = f->status;
    if (f->status >= 400) {
        r.error = StatusError(f);
        if (f->data) r.body.assign(f->data, static_cast<size_t>(f->numBytes));
    } else if (it->second->overCap) {
        r.error = "Response body is over the limit of " + std::to_string(it->second->options.maxBodyBytes) +
                  " bytes";
    } else if (it->second->progress->cancel) {
        r.error = kAborted;
    } else if (double taken = emscripten_get_now() - it->second->startMs;
               taken >= TimeoutMs(it->second->options) - 50) {
        r.error = "Request timeout (Operation timed out after " + std::to_string(static_cast<long>(taken)) +
                  " milliseconds with " + std::to_string(it->second->progress->received.load()) +
                  " bytes received)";
    } else if (f->readyState == 4 && f->status == 0 && f->numBytes == 0 && f->totalBytes == 0) {
        // The browser tells a refused connection, a failed lookup and a blocked answer apart
        // to no page: all read as no connection.
        r.error = "Cannot connect to destination host (" + Printable(f->url, 200) + ")";
        r.responseCode = 0;
    } else {
        r.error = "Receiving data failed";
    }
    Finish(f, std::move(r));
}

void OnProgress(emscripten_fetch_t* f) {
    auto it = Live().find(f);
    if (it == Live().end()) return;
    Transfer& t = *it->second;
    t.progress->expected.store(f->totalBytes, std::memory_order_relaxed);
    t.progress->received.store(f->dataOffset + f->numBytes, std::memory_order_relaxed);
    const uint64_t cap = t.options.maxBodyBytes;
    if (f->totalBytes > cap || f->dataOffset + f->numBytes > cap) {
        t.overCap = true;
        Result r;
        r.error = "Response body is over the limit of " + std::to_string(t.options.maxBodyBytes) + " bytes";
        Finish(f, std::move(r));
    }
}

constexpr double kWatchMs = 1000;

// Once a second while a transfer lives: a transfer slower than lowSpeedBytesPerSecond for
// lowSpeedSeconds ends as a timeout, as on the desktop (a stalled server never reaches the
// fetch's own timeout of the whole transfer first).
void Watch(void* idAsPointer) {
    const auto id = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(idAsPointer));
    for (auto& [f, t] : Live()) {
        if (!f || t->id != id) continue;
        const double now = emscripten_get_now();
        const uint64_t received = t->progress->received.load(std::memory_order_relaxed);
        const double least =
            static_cast<double>(std::max(t->options.lowSpeedBytesPerSecond, 1L)) * kWatchMs / 1000;
        if (static_cast<double>(received - t->watchedBytes) >= least) t->slowSinceMs = now;
        t->watchedBytes = received;
        if (now - t->slowSinceMs >= 1000.0 * static_cast<double>(std::max(t->options.lowSpeedSeconds, 1L))) {
            Result r;
            r.error = "Request timeout (Operation too slow. Less than " +
                      std::to_string(std::max(t->options.lowSpeedBytesPerSecond, 1L)) +
                      " bytes/sec transferred the last " +
                      std::to_string(std::max(t->options.lowSpeedSeconds, 1L)) + " seconds)";
            Finish(f, std::move(r));  // closing the fetch aborts the browser's request
            return;
        }
        emscripten_set_timeout(Watch, kWatchMs, idAsPointer);
        return;
    }
}

// file: addresses read the page's own file system (the packed data, the saved caches).
Result ReadFile(const std::string& url, const WebRequestOptions& o) {
    Result r;
    std::string path = url.substr(5);
    if (path.rfind("//", 0) == 0) {
        path = path.substr(2);
        if (path.rfind("localhost/", 0) == 0) path = path.substr(9);
    }
    struct stat st {};
    if (path.empty() || path[0] != '/') {
        r.error = "Cannot read file (malformed file address)";
    } else if (::stat(path.c_str(), &st) != 0) {
        r.error = "Cannot read file (no such file)";
    } else if (!S_ISREG(st.st_mode)) {
        r.error = "Cannot read file (not a regular file)";
    } else if (static_cast<uint64_t>(st.st_size) > o.maxBodyBytes) {
        r.error = "Response body is over the limit of " + std::to_string(o.maxBodyBytes) + " bytes";
    } else if (auto body = AtomicFile::Read(path, o.maxBodyBytes, &r.error)) {
        r.body = std::move(*body);
    } else {
        r.error = "Cannot read file (" + r.error + ")";
    }
    return r;
}

void Start(const std::string& url, std::unique_ptr<Transfer> t) {
    const WebRequestOptions& o = t->options;
    if (o.allowFile && HasScheme(url, "file")) {
        t->complete(ReadFile(url, o));
        return;
    }
    if (!HasScheme(url, "http") && !HasScheme(url, "https")) {
        Result r;
        r.error = "Unsupported protocol (Protocol \"" + Printable(url.substr(0, url.find(':'))) +
                  "\" not supported)";
        t->complete(std::move(r));
        return;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(TimeoutMs(o));
    t->startMs = emscripten_get_now();
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    attr.onprogress = OnProgress;
    Transfer* raw = t.get();
    // The fetch may answer before emscripten_fetch returns (a refused address): keep the
    // transfer where the callbacks look for it first.
    static emscripten_fetch_t* const kStarting = nullptr;
    Live()[kStarting] = std::move(t);
    emscripten_fetch_t* f = emscripten_fetch(&attr, url.c_str());
    auto it = Live().find(kStarting);
    if (it != Live().end() && it->second.get() == raw) {
        std::unique_ptr<Transfer> owned = std::move(it->second);
        Live().erase(it);
        if (!f) {
            Result r;
            r.error = "Request could not be started";
            owned->complete(std::move(r));
            return;
        }
        static uint64_t lastId = 0;
        owned->id = ++lastId;
        owned->slowSinceMs = owned->startMs;
        emscripten_set_timeout(Watch, kWatchMs, reinterpret_cast<void*>(static_cast<uintptr_t>(owned->id)));
        Live()[f] = std::move(owned);
    }
}

// Ends the transfers of requests that were aborted or dropped.
void Cancel(const std::shared_ptr<Progress>& progress) {
    auto& live = Live();
    for (auto it = live.begin(); it != live.end(); ++it) {
        if (it->second->progress != progress || !it->first) continue;
        emscripten_fetch_t* f = it->first;
        live.erase(it);
        emscripten_fetch_close(f);  // aborts the browser's request
        return;
    }
}

}  // namespace

WebRequest::WebRequest(std::string url) : url_(std::move(url)), progress_(std::make_shared<Progress>()) {}

WebRequest::~WebRequest() {
    if (!done_) {
        progress_->cancel = true;
        Cancel(progress_);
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
    t->options = options;
    t->progress = WebRequestInternals::progress(*request);
    t->complete = [weak = std::weak_ptr<WebRequest>(request), token = system.token()](Result result) {
        MainThread::Post([weak, token, result = std::move(result)]() mutable {
            if (token.expired()) return;
            if (auto r = weak.lock()) WebRequestInternals::Complete(*r, std::move(result));
        });
    };
    Start(url, std::move(t));
    return request;
}

WebRequestOptions WebRequest::defaultOptions() {
    return CurrentWorld::State().webDefaults;
}
void WebRequest::SetDefaultOptions(const WebRequestOptions& options) {
    CurrentWorld::State().webDefaults = options;
}

void WebRequest::Complete(Result result) {
    if (done_) return;
    responseCode_ = result.responseCode;
    error_ = std::move(result.error);
    body_ = std::move(result.body);
    done_ = true;
}

void WebRequest::Abort() {
    if (done_) return;
    progress_->cancel = true;
    Cancel(progress_);
    Result r;
    r.error = kAborted;
    Complete(std::move(r));
}

float WebRequest::downloadProgress() const {
    if (done_) return 1.0f;
    uint64_t expected = progress_->expected.load(std::memory_order_relaxed);
    if (expected == 0) return 0.0f;
    uint64_t received = progress_->received.load(std::memory_order_relaxed);
    return std::min(1.0f, static_cast<float>(static_cast<double>(received) / static_cast<double>(expected)));
}

size_t WebRequest::ActiveTransfers() {
    size_t n = 0;
    for (auto& [f, t] : Live())
        if (f) ++n;
    return n;
}

}  // namespace engine
