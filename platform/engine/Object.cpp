#include "platform/engine/Object.h"

#include "platform/engine/ObjectTable.h"
#include "platform/engine/api/CurrentWorld.h"

namespace engine {

Object::Object()
    : id_(ObjectTable::Get().Allocate(this)), creationOrder_(ObjectTable::Get().NextCreationOrder()) {}

Object::Object(const Object& other) : creationOrder_(ObjectTable::Get().NextCreationOrder()) {
    const ObjectId* reserved = CloneMap::Current() ? CloneMap::Current()->Find(other.id_) : nullptr;
    if (reserved) {
        id_ = *reserved;
        ObjectTable::Get().Bind(id_, this);
    } else {
        id_ = ObjectTable::Get().Allocate(this);
    }
}

// An object that outlives its world (held past the end of a run) has no slot left to release.
Object::~Object() {
    if (ObjectTable* table = CurrentWorld::TableIfAny()) table->Release(id_);
}

}  // namespace engine
