#pragma once
#include <unordered_map>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

// The table behind every Ref: slots with generations, recycled through a free list. Each
// World owns one. A new table starts its generations above every generation an earlier table
// handed out, so a Ref kept from an earlier world never resolves to an object of this one.
class ObjectTable {
public:
    ObjectTable();
    ~ObjectTable();
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    static ObjectTable& Get();  // the installed world's table

    ObjectId Allocate(Object* object);
    ObjectId Reserve();  // a live slot with no object yet (cloning)
    void Bind(ObjectId id, Object* object);
    void Release(ObjectId id);
    Object* Resolve(ObjectId id) const {
        if (id.index == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    uint64_t NextCreationOrder() { return ++creationCounter_; }
    size_t liveCount() const { return live_; }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    uint32_t firstGeneration_;
    uint32_t lastGeneration_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    uint64_t creationCounter_ = 0;
    size_t live_ = 0;
};

// Active while a tree is being cloned: maps source slots to the slots reserved for their copies,
// so that copied objects take their reserved slot and copied Refs point inside the copy.
class CloneMap {
public:
    CloneMap();
    ~CloneMap();
    CloneMap(const CloneMap&) = delete;
    CloneMap& operator=(const CloneMap&) = delete;

    void Add(ObjectId source, ObjectId copy) { map_[source.index] = {source, copy}; }
    const ObjectId* Find(ObjectId source) const {
        auto it = map_.find(source.index);
        if (it == map_.end() || !(it->second.first == source)) return nullptr;
        return &it->second.second;
    }
    static CloneMap* Current();

private:
    std::unordered_map<uint32_t, std::pair<ObjectId, ObjectId>> map_;
    CloneMap* previous_;
};

}  // namespace engine
