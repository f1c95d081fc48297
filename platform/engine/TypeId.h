#pragma once
#include <atomic>
#include <cstdint>

namespace engine {

// A small number per type, handed out on first use and dense within a family (components,
// systems), so that lookups compare integers and systems sit in a flat table. 0 means unknown.
using TypeId = uint32_t;

namespace detail {
template <class Family>
TypeId NextTypeId() {
    static std::atomic<TypeId> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace detail

template <class T, class Family>
TypeId TypeIdOf() {
    static const TypeId id = detail::NextTypeId<Family>();
    return id;
}

}  // namespace engine
