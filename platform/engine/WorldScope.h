#pragma once
#include <cstdint>
#include <memory>

#include "platform/engine/Clock.h"
#include "platform/engine/RunConfig.h"
#include "platform/engine/SystemInstaller.h"

namespace engine {

class World;

// Owns the installed World for one run: installs a fresh one and tears it down in order when
// the scope ends, whichever way the program leaves (an early error exit included), before any
// process-wide object it uses is destroyed. It runs the installer chain: the engine's systems
// (InstallEngineSystems), then `installer`, which adds the higher layers'.
class WorldScope {
public:
    explicit WorldScope(std::unique_ptr<RealClock> clock, RunConfig config = {},
                        SystemInstaller installer = nullptr);
    ~WorldScope();
    WorldScope(const WorldScope&) = delete;
    WorldScope& operator=(const WorldScope&) = delete;

    World& world() { return *world_; }

private:
    World* world_;
    uint64_t serial_;  // the world's, so a later world at the same address is not taken for it
};

}  // namespace engine
