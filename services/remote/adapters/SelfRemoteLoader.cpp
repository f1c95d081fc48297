/*
 * Fills remote-config parameters from the promotion descriptor, which loaders reach through one
 * shared source that has to be installed before they start. Starting takes the descriptor as it
 * stands, subscribes when none was delivered yet, and queues a fallback report. A later delivery
 * replaces the stored node, and a fresh one also reports. ReadConfig then copies the stored node's
 * values into the parameters, so it sees whatever arrived last.
 */
#include "services/remote/adapters/SelfRemoteLoader.h"

#include <exception>
#include <utility>

#include "platform/app_services/InvariantNumber.h"
#include "platform/engine/Check.h"
#include "services/remote/adapters/FirebaseRemoteAdapter.h"
#include "services/remote/adapters/RemoteValueConverter.h"
#include "services/runtime/On0TimeScaleHandler.h"

namespace Tarnwick::RemoteData::Adapters {

namespace {

// "0 when the text is not an integer": a JSON number such as 1.5 reads as its text, so it is 0.
int64_t ReadLong(const engine::JsonNode& value) {
    // The text "12" gives 12; a text the parser refuses gives 0, which then overwrites the
    // parameter's default.
    return app_services::InvariantNumber::ParseInt64(value.AsString()).value_or(0);
}

SelfRemoteLoader::Source& TheSource() {
    // Created at first use, so an installer may run at any point of start-up. Loaders share this
    // one instance.
    static SelfRemoteLoader::Source source;
    return source;
}

}  // namespace

// The event in the source is a plain pointer: it has to outlive the loaders, whose destructor
// still removes a pending subscription from it.
void SelfRemoteLoader::UseSource(Source source) {
    TheSource() = std::move(source);
}

SelfRemoteLoader::~SelfRemoteLoader() {
    if (remoteDataSubscription && TheSource().loaded) TheSource().loaded->Remove(remoteDataSubscription);
}

// Builds the delegate once and adds the same one again after a cached delivery, so that the
// destructor can remove exactly what was added.
void SelfRemoteLoader::Subscribe() {
    if (!remoteDataSubscription) {
        // Weak: the controller's static event must not keep a discarded loader alive.
        std::weak_ptr<SelfRemoteLoader> weak = weak_from_this();
        remoteDataSubscription = engine::Delegate<void(bool)>([weak](bool isCached) {
            if (auto self = weak.lock()) self->OnRemoteDataLoaded(isCached);
        });
    }
    TheSource().loaded->Add(remoteDataSubscription);
}

void SelfRemoteLoader::StartLoadRemoteConfig(std::map<std::string, RemoteValue>,
                                             RemoteConfigLoadedAction onLoaded) {
    onRemoteConfigLoaded = std::move(onLoaded);
    float fallbackWait = -1;  // due at the dispatcher's next scan
    const Source& source = TheSource();
    if (!RICKSHAW_CHECK(
            source.remoteData && source.isLoaded && source.loaded,
            "SelfRemoteLoader.StartLoadRemoteConfig: the services were installed without the promotion"))
        return;
    // Only the first start counts a try and reads the source. A later start replaces the callback
    // and queues another fallback, due at once.
    if (!isInisialized) {
        ++tryCount;
        mRemoteNode = source.remoteData();
        // With data already there no event is awaited: the short fallback reports (true, 1).
        // Otherwise it waits 35 s and reports (false, 1) unless a fresh descriptor came first.
        if (source.isLoaded()) {
            isUpdatedValues = true;
        } else {
            Subscribe();
            fallbackWait = kFallbackDelay;
        }
        isInisialized = true;
    }
    Quality::TimeScaleHandlerData fallback;
    fallback.remainingTime = fallbackWait;
    fallback.action = [self = shared_from_this()] { self->FallbackAction(); };
    Quality::On0TimeScaleHandler::Run(std::move(fallback));
}

void SelfRemoteLoader::FallbackAction() {
    // The flag lets only one fallback report through, and none after a fresh descriptor has
    // reported.
    if (onceActionFired || !onRemoteConfigLoaded) return;
    onceActionFired = true;
    // A copy, not a move: the stored callback stays, so a fresh descriptor that arrives after the
    // fallback can still report (true, 1).
    RemoteConfigLoadedAction report = onRemoteConfigLoaded;  // the callback may drop this loader
    report(isUpdatedValues, tryCount);
}

void SelfRemoteLoader::OnRemoteDataLoaded(bool isCached) {
    isUpdatedValues = !isCached;
    mRemoteNode = TheSource().remoteData();
    if (isCached) {
        // Raising the event removed every listener; the fresh descriptor is still to come.
        Subscribe();
        return;  // cached data refreshes the values without a report
    }
    remoteDataSubscription = {};
    if (!onRemoteConfigLoaded) return;
    // Stops a fallback that is still queued. The callback is moved out before the call, so it
    // can't be reported to a second time.
    onceActionFired = true;
    RemoteConfigLoadedAction report = std::move(onRemoteConfigLoaded);
    onRemoteConfigLoaded = nullptr;
    report(true, tryCount);
}

bool SelfRemoteLoader::InvariantParseDouble(const std::string& stringValue, double& value) {
    return FirebaseRemoteAdapter::InvariantParseDouble(stringValue, value);
}

void SelfRemoteLoader::ReadConfig(RemoteConfigParameterMap& remoteConfigParameters) {
    if (!isInisialized) return;
    for (RemoteConfigParameter& p : remoteConfigParameters) {
        try {
            // Thrown only to reach the catch below: without a node the parameters keep their
            // values, unconverted.
            if (!mRemoteNode.Exists()) throw std::logic_error("no remote node");
            const engine::JsonNode member = mRemoteNode[p.Key];
            if (member.IsNull()) {
                p.Value = RemoteValueConverter::Convert(p.Value, p.ParameterType);
                continue;
            }
            // A member that exists is written even when its "value" is missing or of another kind;
            // only an absent member falls back to the parameter's own value.
            const engine::JsonNode value = member["value"];
            switch (p.ParameterType) {
                case RemoteConfigParameterType::String:
                    p.Value = value.AsString();
                    break;
                case RemoteConfigParameterType::Long:
                    p.Value = ReadLong(value);
                    break;
                case RemoteConfigParameterType::Double:
                    p.Value = value.AsDouble();
                    break;
                case RemoteConfigParameterType::Boolean:
                    p.Value = value.AsBool();
                    break;
            }
        } catch (const std::exception&) {
            // This parameter keeps its value; the walk goes on.
        }
    }
}

}  // namespace Tarnwick::RemoteData::Adapters
