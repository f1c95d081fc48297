#include "platform/engine/ObjectTable.h"

namespace engine {

ObjectTable& ObjectTable::Get() {
    static ObjectTable table;
    return table;
}

ObjectId ObjectTable::Allocate(Object* object) {
    ObjectId id = Reserve();
    slots_[id.index].object = object;
    return id;
}

ObjectId ObjectTable::Reserve() {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back(Slot{});
    }
    ++live_;
    return {index, slots_[index].generation};
}

void ObjectTable::Bind(ObjectId id, Object* object) {
    if (id.index < slots_.size() && slots_[id.index].generation == id.generation) slots_[id.index].object = object;
}

void ObjectTable::Release(ObjectId id) {
    if (id.index == 0 || id.index >= slots_.size()) return;
    Slot& s = slots_[id.index];
    if (s.generation != id.generation) return;
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(id.index);
    --live_;
}

namespace {
thread_local CloneMap* gCurrentCloneMap = nullptr;
}

CloneMap::CloneMap() : previous_(gCurrentCloneMap) { gCurrentCloneMap = this; }
CloneMap::~CloneMap() { gCurrentCloneMap = previous_; }
CloneMap* CloneMap::Current() { return gCurrentCloneMap; }

}  // namespace engine
