#pragma once
#include <memory>
#include <typeinfo>
#include <utility>

#include "platform/engine/System.h"
#include "platform/engine/TypeId.h"

namespace engine {

class World;

// The step of a layer's installer: adds a system to the world being set up. Installers name
// the world they fill and need no more of it than this, so they do not see World.h.
System* FindSystemById(World& world, TypeId id);
System& InstallSystemById(World& world, TypeId id, const std::type_info& type,
                          std::unique_ptr<System> system);

template <class S, class... Args>
S& InstallSystem(World& world, Args&&... args) {
    const TypeId id = TypeIdOf<S, System>();
    // A second install is a fault; the first stays and nothing new is made.
    if (FindSystemById(world, id)) return static_cast<S&>(InstallSystemById(world, id, typeid(S), nullptr));
    return static_cast<S&>(
        InstallSystemById(world, id, typeid(S), std::make_unique<S>(std::forward<Args>(args)...)));
}

}  // namespace engine
