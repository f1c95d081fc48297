/*
 * Carries the adapter states, keyed by class name, to the initialisation callback.
 */
#pragma once
#include <map>
#include <optional>
#include <string>

#include "platform/primary_ads/AdapterStatus.h"

namespace primary_ads {

// What the SDK's initialisation completion hands over: the state of every mediation adapter.
class InitializationStatus {
public:
    InitializationStatus() = default;
    explicit InitializationStatus(std::map<std::string, AdapterStatus> adapters)
        : adapters_(std::move(adapters)) {}

    // The reference lives only as long as this object; copy the map to keep it longer.
    const std::map<std::string, AdapterStatus>& getAdapterStatusMap() const { return adapters_; }
    // Returns a copy, or nothing for an unknown name, which differs from an adapter that is
    // NotReady.
    std::optional<AdapterStatus> getAdapterStatusForClassName(const std::string& className) const {
        auto it = adapters_.find(className);
        if (it == adapters_.end()) return std::nullopt;
        return it->second;
    }

private:
    std::map<std::string, AdapterStatus> adapters_;
};

}  // namespace primary_ads
