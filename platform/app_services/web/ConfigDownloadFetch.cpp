// The browser build's transport of ConfigDownload: the page's fetch, started on the page's
// thread, where the browser delivers its answer, while the remote-config service's transfer
// thread waits for it. A synchronous fetch on the worker would need no page thread, but a
// browser gives a synchronous request no timeout and no way to stop it: a stalled server would
// hold the transfer thread for good. Here the limits are the desktop's: the whole transfer
// within the caller's timeout, at most kMaxBodyBytes (cut as soon as it is over), a cancel
// ends the wait within 50 ms.
#include <emscripten.h>
#include <emscripten/fetch.h>
#include <emscripten/threading.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/app_services/ConfigDownload.h"

namespace app_services {

namespace {

constexpr const char* kTooLarge = "answer larger than 8 MiB";

// One download, shared by the waiting thread and the page's thread.
struct Call {
    std::string url;
    double timeoutMs = 0;
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    ConfigDownload::Result result;
    double startMs = 0;  // page thread only from here on
    bool overCap = false;
};

// The live fetches, on the page's thread only; a callback of a fetch already ended finds none.
std::unordered_map<emscripten_fetch_t*, std::shared_ptr<Call>>& Live() {
    static std::unordered_map<emscripten_fetch_t*, std::shared_ptr<Call>> live;
    return live;
}

void Answer(emscripten_fetch_t* f, ConfigDownload::Result result) {
    auto it = Live().find(f);
    if (it == Live().end()) return;
    std::shared_ptr<Call> call = std::move(it->second);
    Live().erase(it);
    emscripten_fetch_close(f);
    std::lock_guard lock(call->mutex);
    call->result = std::move(result);
    call->done = true;
    call->answered.notify_all();
}

void OnSuccess(emscripten_fetch_t* f) {
    ConfigDownload::Result r;
    r.httpStatus = f->status;
    if (f->numBytes > ConfigDownload::kMaxBodyBytes) {
        r.error = kTooLarge;
    } else if (f->status < 200 || f->status >= 300) {
        r.error = "HTTP status " + std::to_string(f->status);
    } else {
        r.ok = true;
        r.body.assign(f->data, static_cast<size_t>(f->numBytes));
    }
    Answer(f, std::move(r));
}

void OnError(emscripten_fetch_t* f) {
    auto it = Live().find(f);
    if (it == Live().end()) return;
    const Call& call = *it->second;
    ConfigDownload::Result r;
    r.httpStatus = f->status;
    const double taken = emscripten_get_now() - call.startMs;
    if (f->status >= 400) {
        r.error = "HTTP status " + std::to_string(f->status);
    } else if (call.overCap) {
        r.error = kTooLarge;
    } else if (taken >= call.timeoutMs - 50) {
        // The fetch tells a timeout from a refused connection by no more than the time taken;
        // the text is the desktop's transport's.
        r.error = "Operation timed out after " + std::to_string(static_cast<long>(taken)) +
                  " milliseconds with " + std::to_string(f->dataOffset + f->numBytes) + " bytes received";
        r.httpStatus = 0;
        r.timedOut = true;
    } else {
        r.error = "Could not connect to " + call.url;
        r.httpStatus = 0;
    }
    Answer(f, std::move(r));
}

void OnProgress(emscripten_fetch_t* f) {
    auto it = Live().find(f);
    if (it == Live().end()) return;
    if (f->totalBytes > ConfigDownload::kMaxBodyBytes ||
        f->dataOffset + f->numBytes > ConfigDownload::kMaxBodyBytes) {
        it->second->overCap = true;
        ConfigDownload::Result r;
        r.httpStatus = f->status;
        r.error = kTooLarge;
        Answer(f, std::move(r));
    }
}

// On the page's thread: starts the fetch. The argument is a heap copy of the call's pointer.
void Start(void* arg) {
    std::shared_ptr<Call> call = std::move(*static_cast<std::shared_ptr<Call>*>(arg));
    delete static_cast<std::shared_ptr<Call>*>(arg);
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(call->timeoutMs);
    static const char* headers[] = {"Accept", "application/json", nullptr};
    attr.requestHeaders = headers;
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    attr.onprogress = OnProgress;
    call->startMs = emscripten_get_now();
    // The fetch may answer before emscripten_fetch returns: the callbacks find the call
    // under the null key until then.
    Live()[nullptr] = call;
    emscripten_fetch_t* f = emscripten_fetch(&attr, call->url.c_str());
    auto it = Live().find(nullptr);
    if (it == Live().end()) return;  // answered already
    Live().erase(it);
    if (!f) {
        std::lock_guard lock(call->mutex);
        call->result.error = "cannot start a transfer";
        call->done = true;
        call->answered.notify_all();
        return;
    }
    Live()[f] = std::move(call);
}

// On the page's thread: the waiting thread gave up (cancelled, or past the backstop).
void Abandon(void* arg) {
    std::shared_ptr<Call> call = std::move(*static_cast<std::shared_ptr<Call>*>(arg));
    delete static_cast<std::shared_ptr<Call>*>(arg);
    for (auto it = Live().begin(); it != Live().end(); ++it) {
        if (it->second != call || !it->first) continue;
        emscripten_fetch_t* f = it->first;
        Live().erase(it);
        emscripten_fetch_close(f);  // aborts the browser's request
        return;
    }
}

void OnPageThread(void (*fn)(void*), const std::shared_ptr<Call>& call) {
    emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_VI, fn, new std::shared_ptr<Call>(call));
}

}  // namespace

ConfigDownload::Result ConfigDownload::GetHttp(const std::string& url, const std::atomic<bool>* cancel,
                                               long timeoutSeconds) {
    Result r;
    if (cancel && cancel->load()) {
        r.error = "cancelled";
        return r;
    }
    if (emscripten_is_main_runtime_thread()) {
        // The answer comes on this very thread, which must not wait for it.
        r.error = "cannot wait for a download on the page's thread";
        return r;
    }
    auto call = std::make_shared<Call>();
    call->url = url;
    call->timeoutMs = 1000.0 * static_cast<double>(timeoutSeconds);
    OnPageThread(Start, call);
    // The fetch's own timeout answers at timeoutSeconds; this backstop covers a page
    // thread that never ran the start.
    const auto backstop = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds + 5);
    std::unique_lock lock(call->mutex);
    while (!call->done) {
        const bool cancelled = cancel && cancel->load();
        if (cancelled || std::chrono::steady_clock::now() > backstop) {
            lock.unlock();
            OnPageThread(Abandon, call);
            r.timedOut = !cancelled;
            r.error = cancelled ? "cancelled"
                                : "Operation timed out after " + std::to_string(timeoutSeconds * 1000) +
                                      " milliseconds with 0 bytes received";
            return r;
        }
        call->answered.wait_for(lock, std::chrono::milliseconds(50));
    }
    return std::move(call->result);
}

}  // namespace app_services
