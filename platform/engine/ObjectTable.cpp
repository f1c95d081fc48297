/*
 * Hands out slots whose generation tells a stale id from a live one, and tracks the current clone
 * map of each thread. Allocate reserves a slot and fills it at once, while cloning can Reserve
 * first and Bind later. Release advances the generation and recycles the index.
 */
#include "platform/engine/ObjectTable.h"

#include <atomic>

#include "platform/engine/api/CurrentWorld.h"

namespace engine {

namespace {
// The highest generation any table has handed out; tables follow one another per process.
std::atomic<uint32_t> gGenerationsUsed{0};

// Wraps to 1, so generation 0 is never issued and a default ObjectId matches no slot.
uint32_t NextGeneration(uint32_t g) {
    return g == UINT32_MAX ? 1 : g + 1;
}
}  // namespace

// Starts past the highest generation recorded by destroyed tables: after 7, slots here begin at 8.
// Slot 0 is taken as the null slot.
ObjectTable::ObjectTable()
    : firstGeneration_(NextGeneration(gGenerationsUsed.load())),
      lastGeneration_(firstGeneration_),
      slots_{Slot{nullptr, firstGeneration_}} {}

ObjectTable::~ObjectTable() {
    uint32_t seen = gGenerationsUsed.load();
    // A failed exchange reloads `seen`, so the shared maximum only rises.
    while (seen < lastGeneration_ && !gGenerationsUsed.compare_exchange_weak(seen, lastGeneration_)) {
    }
}

ObjectTable& ObjectTable::Get() {
    return CurrentWorld::Table();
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
        slots_.push_back(Slot{nullptr, firstGeneration_});
    }
    ++live_;
    return {index, slots_[index].generation};
}

void ObjectTable::Bind(ObjectId id, Object* object) {
    if (id.index < slots_.size() && slots_[id.index].generation == id.generation)
        slots_[id.index].object = object;
}

void ObjectTable::Release(ObjectId id) {
    if (id.index == 0 || id.index >= slots_.size()) return;
    Slot& s = slots_[id.index];
    // A repeated release stops here, keeping the index from entering the free list twice.
    if (s.generation != id.generation) return;
    s.object = nullptr;
    s.generation = NextGeneration(s.generation);
    if (s.generation > lastGeneration_) lastGeneration_ = s.generation;
    free_.push_back(id.index);
    --live_;
}

namespace {
thread_local CloneMap* gCurrentCloneMap = nullptr;
}

CloneMap::CloneMap() : previous_(gCurrentCloneMap) {
    gCurrentCloneMap = this;
}
CloneMap::~CloneMap() {
    // Nested maps must end in reverse order on their own thread.
    gCurrentCloneMap = previous_;
}
CloneMap* CloneMap::Current() {
    return gCurrentCloneMap;
}

}  // namespace engine
