#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// What one run of the game is told at start: where it keeps its data, which configuration
// files the platform stand-ins read, the random seed and how it runs. Given to the World once,
// when it is made; an empty path means the shipped default (GameData::ConfigFile) applies.
struct RunConfig {
    std::string dataDir;        // persistent data folder; empty: Application::DefaultDataPath()
    std::string remoteConfig;   // remote-config document address (http, https, file or a path)
    std::string adsSandbox;     // sandbox ad network behaviour
    std::string deviceProfile;  // the phone the bridge pretends to be
    std::string buildSettings;  // ad unit ids, SDK key, links, built-in promotion
    std::string navCache;       // folder of baked navigation meshes shared by runs; empty: none
    std::optional<uint32_t> seed;
    bool headless = false;  // no window; the sandbox's scripted viewer closes ads
    bool fast = false;      // virtual clock, as fast as the CPU allows (a window draws every frame)
};

}  // namespace engine
