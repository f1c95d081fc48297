#pragma once
#include <string>

namespace primary_ads {

enum class AdapterState { NotReady = 0, Ready = 1 };

// State of one mediation adapter after the SDK's initialisation.
struct AdapterStatus {
    AdapterState InitializationState = AdapterState::NotReady;
    std::string Description;
    int Latency = 0;  // milliseconds the adapter took to initialise
};

}  // namespace primary_ads
