#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/app_services/ConfigDefault.h"
#include "platform/app_services/ConfigInfo.h"
#include "platform/app_services/ConfigValue.h"
#include "platform/app_services/Task.h"

namespace app_services {

// The hosted remote-config client: defaults, fetch (from the configured document address),
// activate, fetch information and keyed values. One default instance per process.
//
// The document is a JSON object of key -> value. Strings are taken as they stand; numbers
// and bools as their JSON text ("7", "1.5", "true"); null, objects and arrays are skipped with
// a warning. A fetch replaces the whole fetched set; ActivateAsync makes it the active one.
//
// Fetches are throttled on the client: at most kMaxFetchesPerWindow transfers within any
// kThrottleWindowSeconds of real time; the next one fails at once as Throttled, with the end
// of the throttle (when the oldest of those transfers leaves the window). A server answer of
// 429 throttles as well, for its Retry-After (else 60 s).
//
// Under --fast the virtual clock waits for each fetch's outcome; once a fetch from an address
// has timed out, later ones from it (the retries) get kStalledRetryTimeoutSeconds, so that a
// stalled host costs the session its full timeout once.
class RemoteConfig {
public:
    static constexpr int kMaxFetchesPerWindow = 12;
    static constexpr double kThrottleWindowSeconds = 600;
    static constexpr double kServerThrottleSeconds = 60;
    // Under --fast, the time limit of a fetch from an address whose last transfer timed out.
    static constexpr long kStalledRetryTimeoutSeconds = 2;

    static RemoteConfig& DefaultInstance();

    // Values for keys that have no fetched value. Completes at once.
    Task<void> SetDefaultsAsync(const std::map<std::string, ConfigDefault>& defaults);
    // Call from the main loop: the throttle reads the engine's real time (a virtual clock in
    // tests) at the call. Fetches the document unless the last successful fetch is younger than
    // `cacheExpiration` (0: always fetch). Faults with FetchError when the fetch fails; a
    // fetch already in flight is shared.
    Task<void> FetchAsync(std::chrono::duration<double> cacheExpiration = std::chrono::hours(12));
    // Makes the last fetched values the active ones; true when there were new values.
    Task<bool> ActivateAsync();
    Task<bool> FetchAndActivateAsync();

    ConfigInfo Info() const;
    ConfigValue GetValue(const std::string& key) const;

    // Where fetches read the document: an http(s) URL, a file:// URL or a path
    // (over the run's remoteConfig). Defaults to DefaultConfigUrl().
    static void SetConfigUrl(std::string url);
    // Cancels the transfers in flight (a stalled server, a slow name lookup) and joins their
    // threads; their tasks are left uncompleted, their continuations dropped unrun (with what
    // they hold: a caller's state is not kept past quit), and the next fetch starts anew.
    // Called at quit.
    static void StopTransfers();
    static std::string ConfigUrl();
    // The run's remoteConfig, else remote-config.json of the shipped configuration.
    static std::string DefaultConfigUrl();
    // The document's values as texts (a JSON object of key to text, number or bool); throws
    // FetchError when it is not one.
    static std::map<std::string, std::string> ParseDocument(const std::string& body);
    // Why the document at `url` cannot be used, or "" when it can. A local file is read and
    // parsed now; an http(s) address is only checked for its form (it is fetched later).
    static std::string CheckDocument(const std::string& url);

    struct State;

private:
    RemoteConfig();
    std::shared_ptr<State> state_;
    friend struct RemoteConfigReset;
};

}  // namespace app_services
