/*
 * Keeps three sets of texts (defaults, fetched, active) and decides when a new document may be
 * downloaded. FetchAsync shares a running fetch, relies on a recent one, refuses as throttled or
 * starts a transfer thread, which downloads, parses and records the outcome in State before
 * completing the task. Activate copies the fetched set over the active one, which GetValue reads
 * ahead of the defaults. State's mutex may be held while those of Host and Transfers are taken,
 * not the other way round.
 */
#include "platform/app_services/RemoteConfig.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "platform/app_services/ConfigDocument.h"
#include "platform/app_services/ConfigDownload.h"
#include "platform/app_services/ServiceError.h"
#include "platform/engine/GameData.h"
#include "platform/engine/Log.h"
#include "platform/engine/ResetRegistry.h"
#include "platform/engine/RunConfig.h"
#include "platform/engine/Time.h"
#include "platform/engine/WorkerRequests.h"
#include "platform/engine/api/CurrentWorld.h"

namespace app_services {

using StringMap = std::map<std::string, std::string>;

// Held by shared_ptr, so a transfer or continuation that outlives a reset works on the state it
// began with. The mutex guards all the other fields.
struct RemoteConfig::State {
    mutable std::mutex mutex;
    StringMap defaults;
    StringMap active;
    std::optional<StringMap> fetched;
    uint64_t fetchedSerial = 0;  // increases with every successful fetch
    uint64_t activeSerial = 0;
    ConfigInfo info;
    std::optional<double> lastSuccessRealtime;  // when the last successful fetch was started
    std::deque<double> transfers;               // start times of transfers within the window
    double serverThrottleEnd = 0;
    Task<void> inFlight;
    std::set<std::string> timedOut;  // addresses whose last transfer ran out of time
};

namespace {

struct Host {
    std::mutex mutex;
    std::string url;
};

// The transfer threads of the service, owned here: StopTransfers cancels and joins them, then
// abandons what they would have completed.
struct Transfers {
    struct Running {
        std::thread thread;
        // Shared with the thread rather than stored in place, because the vector moves its entries
        // as it grows or erases.
        std::shared_ptr<std::atomic<bool>> finished;
        std::function<void()> abandon;
    };
    std::mutex mutex;
    std::vector<Running> running;
    std::atomic<bool> cancel{false};

    void Start(std::function<void()> work, std::function<void()> abandon) {
        std::lock_guard lock(mutex);
        // Joins the ones that are done, so the list holds only live transfers.
        std::erase_if(running, [](Running& r) {
            // The flag is set after work() returns, so the join is short. FetchAsync calls Start
            // with the state mutex held; joining an unfinished transfer that needs that mutex
            // would deadlock.
            if (!r.finished->load()) return false;
            r.thread.join();
            return true;
        });
        auto finished = std::make_shared<std::atomic<bool>>(false);
        running.push_back({std::thread([work = std::move(work), finished] {
                               work();
                               finished->store(true);
                           }),
                           finished, std::move(abandon)});
    }
    void StopAll() {
        std::vector<Running> stopping;
        {
            std::lock_guard lock(mutex);
            stopping.swap(running);
            cancel = true;
        }
        // Joined while the flag is still up: if it were lowered earlier, a transfer could miss the
        // cancel and run on.
        for (auto& r : stopping) r.thread.join();
        cancel = false;
        // Here, not on the transfer threads: what the continuations hold is freed by the
        // thread that quits.
        for (auto& r : stopping) r.abandon();
    }
};
// A thread still joinable when this static is destroyed would end the process through
// std::thread's destructor, so StopTransfers has to run before exit.
Transfers& T() {
    static Transfers t;
    return t;
}
Host& H() {
    static Host h;
    return h;
}

double RealNow() {
    if (engine::CurrentWorld::Exists()) return engine::Time::realtimeSinceStartupAsDouble();
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Shifts the wall clock by the distance between two real-time readings: an end of 700 seen at 650
// gives the wall time 50 s from now.
DateTime WallAt(double realSeconds, double now) {
    auto offset = std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(realSeconds - now));
    return DateTime(std::chrono::system_clock::now() + offset);
}

}  // namespace

void RemoteConfig::StopTransfers() {
    // Must come before the state lock: a transfer recording its outcome needs that mutex, and
    // joining it while holding the lock would deadlock.
    T().StopAll();
    // A fetch after this starts anew instead of sharing the abandoned one.
    std::shared_ptr<State> s = DefaultInstance().state_;
    // Declared before the lock and so destroyed after the unlock: whatever the dropped task frees
    // is freed outside the mutex.
    Task<void> abandoned;
    std::lock_guard lock(s->mutex);
    if (s->inFlight.valid() && !s->inFlight.IsCompleted()) abandoned = std::exchange(s->inFlight, {});
}

struct RemoteConfigReset {
    static void Reset() {
        // Transfers stop first, while state_ is still the one that holds their in-flight task.
        RemoteConfig::StopTransfers();
        RemoteConfig::DefaultInstance().state_ = std::make_shared<RemoteConfig::State>();
        std::lock_guard lock(H().mutex);
        H().url.clear();
    }
};

namespace {
const bool kRegistered = engine::ResetRegistry::Add([] { RemoteConfigReset::Reset(); });
}

RemoteConfig::RemoteConfig() : state_(std::make_shared<State>()) {}

// Over ConfigDocument's limits (nesting, key count) a document is refused like one that is
// not a JSON object.
StringMap RemoteConfig::ParseDocument(const std::string& body) {
    ConfigDocument::Result doc = ConfigDocument::Parse(body);
    if (!doc.ok) throw FetchError(doc.error);
    for (const std::string& key : doc.skipped)
        engine::Log::Warning("Remote config: skipped '" + key +
                             "': its value is not text, a number or a bool");
    // The move is explicit because returning a member of a local would otherwise copy the map.
    return std::move(doc.values);
}

RemoteConfig& RemoteConfig::DefaultInstance() {
    static RemoteConfig instance;
    return instance;
}

void RemoteConfig::SetConfigUrl(std::string url) {
    std::lock_guard lock(H().mutex);
    H().url = std::move(url);
}

std::string RemoteConfig::ConfigUrl() {
    {
        std::lock_guard lock(H().mutex);
        if (!H().url.empty()) return H().url;
    }
    return DefaultConfigUrl();
}

std::string RemoteConfig::DefaultConfigUrl() {
    if (const engine::RunConfig* run = engine::CurrentWorld::Config(); run && !run->remoteConfig.empty())
        return run->remoteConfig;
    return "file://" + engine::GameData::ConfigFile("remote-config.json");
}

std::string RemoteConfig::CheckDocument(const std::string& url) {
    if (ConfigDownload::IsHttpUrl(url)) return {};
    if (ConfigDownload::LocalPath(url).empty()) return "not an http, https or file address";
    ConfigDownload::Result r = ConfigDownload::Get(url);
    if (!r.ok) return r.error;
    try {
        ParseDocument(r.body);
    } catch (const FetchError& e) {
        return e.what();
    }
    return {};
}

Task<void> RemoteConfig::SetDefaultsAsync(const std::map<std::string, ConfigDefault>& defaults) {
    {
        std::lock_guard lock(state_->mutex);
        // Replaces the whole set: a key missing from the new map loses its earlier default.
        state_->defaults.clear();
        for (auto& [key, value] : defaults) state_->defaults[key] = value.text();
    }
    return MakeCompletedTask();
}

// The order of the checks matters: a fetch in flight is shared whatever the cache age, and a
// recent success is used before the throttle can refuse. The lock is held to the end, so two
// callers cannot both start a transfer.
Task<void> RemoteConfig::FetchAsync(std::chrono::duration<double> cacheExpiration) {
    std::shared_ptr<State> s = state_;
    const double now = RealNow();
    std::lock_guard lock(s->mutex);
    if (s->inFlight.valid() && !s->inFlight.IsCompleted()) return s->inFlight;
    // The age counts from the start of the last successful fetch. With an expiration of 3600, a
    // success begun at 100 serves calls before 3700.
    if (cacheExpiration.count() > 0 && s->lastSuccessRealtime &&
        now - *s->lastSuccessRealtime < cacheExpiration.count())
        return MakeCompletedTask();

    // The oldest start time is in front. A transfer from 100 leaves the window at exactly 700, the
    // same moment the throttle end below is computed as, so a fetch at 700 is no longer held back
    // by it.
    while (!s->transfers.empty() && s->transfers.front() <= now - kThrottleWindowSeconds)
        s->transfers.pop_front();
    double throttleEnd = 0;
    if (static_cast<int>(s->transfers.size()) >= kMaxFetchesPerWindow)
        throttleEnd = s->transfers.front() + kThrottleWindowSeconds;
    // With both throttles in force the later end wins; a server end already past is ignored.
    if (s->serverThrottleEnd > now) throttleEnd = std::max(throttleEnd, s->serverThrottleEnd);
    if (throttleEnd > 0) {
        s->info.status_ = LastFetchStatus::Failure;
        s->info.reason_ = FetchFailureReason::Throttled;
        s->info.throttledEndRealtime_ = throttleEnd;
        s->info.throttledEnd_ = WallAt(throttleEnd, now);
        engine::Log::Warning("Remote config fetch throttled until " + s->info.throttledEnd_.ToString());
        return Task<void>::FromException(
            std::make_exception_ptr(FetchError("fetch throttled until " + s->info.throttledEnd_.ToString())));
    }

    // Counted at the start, so failed transfers use up the window too.
    s->transfers.push_back(now);
    s->info.status_ = LastFetchStatus::Pending;
    TaskCompletionSource<void> done;
    s->inFlight = done.task();
    std::string url = ConfigUrl();
    // The virtual clock stands still for a transfer until its outcome, so that the outcome
    // comes at the same moment in every run. For an address that has already let a transfer
    // run out of time in this run, that wait is bounded: else each retry of a stalled host
    // would hold --fast for the whole timeout again.
    const engine::RunConfig* run = engine::CurrentWorld::Config();
    const bool virtualClock = run && run->fast;
    const long timeout = virtualClock && s->timedOut.contains(url) ? kStalledRetryTimeoutSeconds
                                                                   : ConfigDownload::kTotalTimeoutSeconds;
    T().Start(
        [s, url, done, now, timeout,
         pending = engine::WorkerRequests::Token(std::chrono::seconds(timeout) +
                                                 engine::WorkerRequests::kAnswerMargin)]() mutable {
            ConfigDownload::Result r = ConfigDownload::Get(url, &T().cancel, timeout);
            // Stopped at quit (or between tests): nobody waits for the answer any more.
            if (T().cancel.load()) return;
            std::optional<StringMap> values;
            std::string failure = r.error;
            if (r.ok) {
                try {
                    values = ParseDocument(r.body);
                } catch (const FetchError& e) {
                    failure = e.what();
                }
            }
            {
                std::lock_guard lock(s->mutex);
                // A complete transfer clears the mark even if its text then fails to parse: the
                // host did answer in time.
                if (r.timedOut)
                    s->timedOut.insert(url);
                else if (r.ok)
                    s->timedOut.erase(url);
                if (values) {
                    // A moved-from optional stays engaged, so the test of values after the unlock
                    // still tells success from failure.
                    s->fetched = std::move(values);
                    ++s->fetchedSerial;
                    s->lastSuccessRealtime = now;
                    s->info.status_ = LastFetchStatus::Success;
                    s->info.reason_ = FetchFailureReason::Invalid;
                    s->info.fetchTime_ = DateTime::Now();
                } else if (r.httpStatus == 429) {
                    // Without a positive Retry-After the wait is 60 s: after a fetch begun at 100,
                    // new ones are refused until 160.
                    double wait = r.retryAfterSeconds > 0 ? r.retryAfterSeconds : kServerThrottleSeconds;
                    s->serverThrottleEnd = now + wait;
                    s->info.status_ = LastFetchStatus::Failure;
                    s->info.reason_ = FetchFailureReason::Throttled;
                    s->info.throttledEndRealtime_ = s->serverThrottleEnd;
                    s->info.throttledEnd_ =
                        DateTime(std::chrono::system_clock::now() +
                                 std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                     std::chrono::duration<double>(wait)));
                } else {
                    s->info.status_ = LastFetchStatus::Failure;
                    s->info.reason_ = FetchFailureReason::Error;
                }
            }
            // The task is completed after the unlock, so a continuation that takes the state
            // mutex, as Activate does, is not blocked by this thread.
            if (values) {
                done.SetResult();
            } else {
                engine::Log::Warning("Remote config fetch from " + url + " failed: " + failure);
                done.SetException(std::make_exception_ptr(FetchError(failure)));
            }
        },
        [done]() mutable { done.Abandon(); });
    return s->inFlight;
}

namespace {
// Compares serials, not contents: after two fetches (serial 2, active 0) the first call copies the
// newer set and returns true; the next finds 2 <= 2 and returns false.
bool Activate(RemoteConfig::State& s) {
    std::lock_guard lock(s.mutex);
    if (!s.fetched || s.fetchedSerial <= s.activeSerial) return false;
    s.active = *s.fetched;
    s.activeSerial = s.fetchedSerial;
    return true;
}
}  // namespace

Task<bool> RemoteConfig::ActivateAsync() {
    return MakeCompletedTask(Activate(*state_));
}

Task<bool> RemoteConfig::FetchAndActivateAsync() {
    // The continuation keeps this instance's state, not the instance: tests swap the state.
    std::shared_ptr<State> s = state_;
    // An expiration of 0 skips the cache test, but a fetch in flight is still shared and the
    // throttle still applies.
    return FetchAsync(std::chrono::seconds(0)).ContinueWith([s](Task<void> fetch) {
        fetch.Result();  // a failed fetch faults this task too
        return Activate(*s);
    });
}

ConfigInfo RemoteConfig::Info() const {
    std::lock_guard lock(state_->mutex);
    return state_->info;
}

// A fetched value shows up here only after activation. A key that the active set lacks falls back
// to its default, even if an earlier active set had it.
ConfigValue RemoteConfig::GetValue(const std::string& key) const {
    std::lock_guard lock(state_->mutex);
    if (auto it = state_->active.find(key); it != state_->active.end())
        return ConfigValue(it->second, ValueSource::RemoteValue);
    if (auto it = state_->defaults.find(key); it != state_->defaults.end())
        return ConfigValue(it->second, ValueSource::DefaultValue);
    return ConfigValue("", ValueSource::StaticValue);
}

}  // namespace app_services
