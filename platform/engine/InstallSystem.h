#pragma once
#include <memory>
#include <type_traits>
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

// How a release build puts a missing system in place after the fault, so the run goes on; one
// that is given its dependencies at install cannot be made so (null: the fault is fatal).
using SystemMakerFn = std::unique_ptr<System> (*)();
template <class S>
constexpr SystemMakerFn SystemMaker() {
    if constexpr (std::is_default_constructible_v<S>)
        return [] { return std::unique_ptr<System>(std::make_unique<S>()); };
    else
        return nullptr;
}

template <class S, class... Args>
S& InstallSystem(World& world, Args&&... args) {
    const TypeId id = TypeIdOf<S, System>();
    // A second install is a fault; the first stays and nothing new is made.
    if (FindSystemById(world, id)) return static_cast<S&>(InstallSystemById(world, id, typeid(S), nullptr));
    return static_cast<S&>(
        InstallSystemById(world, id, typeid(S), std::make_unique<S>(std::forward<Args>(args)...)));
}

}  // namespace engine
