/*
 * Loads parameter values from the hosted service and announces them through a stored callback.
 * StartLoadRemoteConfig initializes at once or waits for the start-up event; both ways lead to
 * FetchData, activation, FetchComplete and a queued Report. Report calls the callback and, while
 * no fetch has succeeded, queues FetchData again; a success clears the callback and so ends the
 * cycle. A separate timer leads to FallbackAction, which can report earlier. ReadConfig is a pull
 * step of its own and changes nothing until initialization has begun.
 */
#include "services/remote/adapters/FirebaseRemoteAdapter.h"

#include <chrono>
#include <cmath>
#include <exception>

#include "platform/app_services.h"
#include "platform/engine/Log.h"
#include "services/analytics/FirebaseInitializer.h"
#include "services/remote/RemoteConfigCatalogue.h"
#include "services/runtime/MemoryAdvisor.h"
#include "services/runtime/On0TimeScaleHandler.h"

namespace Tarnwick::RemoteData::Adapters {

namespace {

using app_services::RemoteConfig;
using Quality::MemoryAdvisor;
using Quality::On0TimeScaleHandler;

// A missing initializer counts as unavailable, just like a dependency status other than 0.
bool ServicesAvailable() {
    FirebaseInitializer* init = FirebaseInitializer::Instance();
    return init && init->dependencyStatus == 0;
}

app_services::ConfigDefault ToConfigDefault(const RemoteValue& v) {
    return std::visit([](const auto& x) { return app_services::ConfigDefault(x); }, v);
}

// A value as the parse error line shows it: huge texts are cut, not copied into the log.
std::string Shown(const std::string& text) {
    constexpr size_t kShown = 200;
    if (text.size() <= kShown) return text;
    // The size is the full one: a text of 1000 bytes shows its first 200, then "... (1000 bytes)".
    return text.substr(0, kShown) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace

// Remembers the generation current at construction; WorldEnded compares against it later, so an
// adapter never counts as part of a newer world.
FirebaseRemoteAdapter::FirebaseRemoteAdapter() : generation(On0TimeScaleHandler::Generation()) {}

bool FirebaseRemoteAdapter::WorldEnded() const {
    return generation != On0TimeScaleHandler::Generation();
}

// An adapter dropped before the services came up still has its delegate in the static event, so it
// is taken out here.
FirebaseRemoteAdapter::~FirebaseRemoteAdapter() {
    if (initializeSubscription) FirebaseInitializer::OnFirebaseInitialize.Remove(initializeSubscription);
}

void FirebaseRemoteAdapter::log(const std::string& text) {
    // Goes through the dispatcher because FetchComplete and the activation continuation log from a
    // worker thread. The line is built first and owned by the closure, so it doesn't depend on the
    // caller's text.
    On0TimeScaleHandler::Run([line = "aaa FBRemote " + text] { engine::Log::Error(line); });
}

void FirebaseRemoteAdapter::StartLoadRemoteConfig(std::map<std::string, RemoteValue> _defaultValues,
                                                  RemoteConfigLoadedAction onLoaded) {
    onRemoteConfigLoaded = std::move(onLoaded);
    // Kept as a member because the start-up event may come long after this call, and
    // InitializeFirebase() reads the defaults from here.
    defaultValues = std::move(_defaultValues);
    if (ServicesAvailable()) {
        InitializeFirebase(defaultValues);
    } else {
        // A weak reference: the start-up event must not keep a discarded adapter alive.
        std::weak_ptr<FirebaseRemoteAdapter> weak = weak_from_this();
        // The delegate is stored before it is added, so that InitializeFirebase() or the
        // destructor can remove the same one.
        initializeSubscription = engine::Delegate<void()>([weak] {
            if (auto self = weak.lock()) self->InitializeFirebase();
        });
        FirebaseInitializer::OnFirebaseInitialize.Add(initializeSubscription);
    }
    const bool critical =
        MemoryAdvisor::Instance()->GetMemoryState(true) == MemoryAdvisor::MemoryState::Critical;
    std::shared_ptr<FirebaseRemoteAdapter> self = shared_from_this();
    // Queued on both paths, since a fetch that has started can still take longer than the delay.
    // The strong reference holds the adapter until the timer has run.
    On0TimeScaleHandler::Run(critical ? kFallbackDelayCritical : kFallbackDelay,
                             [self] { self->FallbackAction(); });
}

void FirebaseRemoteAdapter::FallbackAction() {
    // Stays silent when a report has already gone out, when the callback is gone, or when the
    // services are still unavailable. The timer is not queued again in any of these cases.
    if (onceActionFired || !onRemoteConfigLoaded || !ServicesAvailable()) return;
    onceActionFired = true;
    log("tempory action fired.");
    // The callback is kept, so a fetch that finishes later still reports. A listener must
    // therefore cope with several calls, for example (false, 1) from here and then (true, 1) from
    // Report.
    onRemoteConfigLoaded(isUpdatedValues.load(), tryCount);
}

void FirebaseRemoteAdapter::InitializeFirebase() {
    // Reached from the start-up event. The subscription is removed and emptied first, which leaves
    // the destructor nothing to remove.
    if (initializeSubscription) {
        FirebaseInitializer::OnFirebaseInitialize.Remove(initializeSubscription);
        initializeSubscription = {};
    }
    InitializeFirebase(defaultValues);
}

void FirebaseRemoteAdapter::InitializeFirebase(const std::map<std::string, RemoteValue>& values) {
    // Set once and not reset, so a repeated start or event cannot begin a second fetch cycle
    // beside the running one.
    if (isInisialized) return;
    isInisialized = true;
    std::map<std::string, app_services::ConfigDefault> defaults;
    for (const auto& [key, value] : values) defaults.emplace(key, ToConfigDefault(value));
    RemoteConfig::DefaultInstance().SetDefaultsAsync(defaults);
    FetchData();
}

void FirebaseRemoteAdapter::FetchData() {
    // Counts attempts, not successes: the first fetch makes it 1, and each retry adds one before
    // its outcome is known.
    ++tryCount;
    std::shared_ptr<FirebaseRemoteAdapter> self = shared_from_this();
    RemoteConfig::DefaultInstance()
        .FetchAsync(std::chrono::seconds(0))
        .ContinueWith([self](app_services::Task<void>) {
            // Whatever the fetch's outcome: activate, then read the service's fetch information.
            if (self->WorldEnded()) return;
            RemoteConfig::DefaultInstance().ActivateAsync().ContinueWith(
                [self](app_services::Task<bool> activation) {
                    // Tested again because the world may end between the fetch and the end of the
                    // activation.
                    if (self->WorldEnded()) return;
                    if (activation.IsFaulted()) {
                        // The attempt ends without a report; the retry cycle must not end with it.
                        log("Activation failed; trying again later");
                        // Moves to the main loop first; TryAgainToLoad then adds the retry delay
                        // there.
                        On0TimeScaleHandler::Run([self] { self->TryAgainToLoad(); });
                        return;
                    }
                    self->FetchComplete();
                });
        });
}

// Turns the service's fetch status into a log line and queues the report whatever that status is.
// Success is the only case that sets the flag, and nothing here sets it back to false.
void FirebaseRemoteAdapter::FetchComplete() {
    lastFetchCompleteThread.store(std::this_thread::get_id());
    const app_services::ConfigInfo info = RemoteConfig::DefaultInstance().Info();
    using app_services::FetchFailureReason;
    using app_services::LastFetchStatus;
    std::string text;
    switch (info.LastFetchStatus()) {
        case LastFetchStatus::Success:
            text = "Remote data loaded and ready.";
            isUpdatedValues.store(true);
            break;
        case LastFetchStatus::Failure:
            switch (info.LastFetchFailureReason()) {
                case FetchFailureReason::Error:
                    text = "Fetch failed for unknown reason";
                    break;
                case FetchFailureReason::Throttled:
                    text = "Fetch throttled until " + info.ThrottledEndTime().ToString();
                    break;
                default:
                    text = "Fetch failed for unknown reason 2";
                    break;
            }
            break;
        case LastFetchStatus::Pending:
            text = "Latest Fetch call still pending.";
            break;
        default:
            text = "Fetch failed for unknown reason 3";
            break;
    }
    log(text);
    std::shared_ptr<FirebaseRemoteAdapter> self = shared_from_this();
    // Report runs on the main loop, because it touches the callback and the plain members that
    // belong to that thread.
    On0TimeScaleHandler::Run(kReportDelay, [self] { self->Report(); });
}

void FirebaseRemoteAdapter::Report() {
    // An empty callback means there is nobody to tell, or that a success has already been
    // reported; the retry chain stops here too.
    if (!onRemoteConfigLoaded) return;
    // Keeps a fallback timer that is still pending from reporting a second time.
    onceActionFired = true;
    const bool updated = isUpdatedValues.load();
    // Copied: the callback may be the last holder of what it calls.
    RemoteConfigLoadedAction report = onRemoteConfigLoaded;
    report(updated, tryCount);
    // Example: a failed first fetch reports (false, 1) and queues a retry; when that one succeeds,
    // the report is (true, 2) and the callback is released.
    if (!updated)
        TryAgainToLoad();
    else
        onRemoteConfigLoaded = nullptr;
}

void FirebaseRemoteAdapter::TryAgainToLoad() {
    std::shared_ptr<FirebaseRemoteAdapter> self = shared_from_this();
    On0TimeScaleHandler::Run(kRetryDelay, [self] { self->FetchData(); });
}

// Turns every comma into a point before parsing, so "1,5" gives 1.5 and "1,234" gives 1.234, not
// 1234. On failure the output keeps its old content.
bool FirebaseRemoteAdapter::InvariantParseDouble(const std::string& stringValue, double& value) {
    std::string text = stringValue;
    for (char& c : text)
        if (c == ',') c = '.';
    std::optional<double> parsed =
        app_services::InvariantNumber::ParseDouble(app_services::InvariantNumber::Trim(text));
    // NaN and the infinities are numbers to the syntax but not usable values for a delay or a count.
    if (!parsed || !std::isfinite(*parsed)) return false;
    value = *parsed;
    return true;
}

void FirebaseRemoteAdapter::ReadConfig(RemoteConfigParameterMap& remoteConfigParameters) {
    // Before initialization the defaults are not registered with the service, so the parameters
    // are left as they are.
    if (!isInisialized) return;
    RemoteConfig& service = RemoteConfig::DefaultInstance();
    for (RemoteConfigParameter& p : remoteConfigParameters) {
        const app_services::ConfigValue value = service.GetValue(p.Key);
        try {
            // Thrown inside the try, so an oversized value takes the same path as a parse error:
            // it is logged shortened, and the parameter keeps its value. The check comes before
            // the switch and thus covers every type.
            if (value.StringValue().size() > kMaxValueBytes)
                throw std::length_error("the value is longer than " + std::to_string(kMaxValueBytes) +
                                        " bytes");
            switch (p.ParameterType) {
                case RemoteConfigParameterType::String:
                    p.Value = value.StringValue();
                    break;
                case RemoteConfigParameterType::Long:
                    p.Value = value.LongValue();
                    break;
                case RemoteConfigParameterType::Double: {
                    double d = 0;
                    // A text that is no usable number is logged without an exception, and p.Value
                    // is not assigned.
                    if (InvariantParseDouble(value.StringValue(), d))
                        p.Value = d;
                    else
                        log("Fail parse " + p.Key);
                    break;
                }
                case RemoteConfigParameterType::Boolean:
                    p.Value = value.BooleanValue();
                    break;
            }
        } catch (const std::exception& e) {
            log(std::string("Remote config error while parsing ") + ToString(p.ParameterName) + "," +
                " with value: " + Shown(value.StringValue()) + " to type " + ToString(p.ParameterType) +
                " exception:\n" + e.what());
        }
    }
}

}  // namespace Tarnwick::RemoteData::Adapters
