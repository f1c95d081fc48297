#pragma once
#include <cstdint>
#include <string>

namespace engine {

// Slot in the object table: a Ref<T> holds (index, generation) and resolves to null once the
// slot's generation moves on, which happens when the object is destroyed.
struct ObjectId {
    uint32_t index = 0;  // 0 is the null slot
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
};

// Base of scene objects and components: owns one slot of the object table.
class Object {
public:
    Object();
    Object(const Object& other);  // takes the slot reserved for it while cloning, else a new one
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId id() const { return id_; }
    uint64_t creationOrder() const { return creationOrder_; }

private:
    ObjectId id_;
    uint64_t creationOrder_ = 0;
};

}  // namespace engine
