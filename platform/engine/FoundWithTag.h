#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/api/CurrentWorld.h"

namespace engine {

// The objects with one tag, held the same way. A tag is read when the object set last changed:
// give it when the object is made, as the scenes do.
class FoundWithTag {
public:
    explicit FoundWithTag(std::string tag) : tag_(std::move(tag)) {}

    // The active ones, in the order FindGameObjectsWithTag lists them.
    template <class F>
    void ForEachActive(F&& visit) {
        Refresh();
        for (const Ref<SceneObject>& r : held_)
            if (SceneObject* o = r.get();
                o && !o->isDestroyPending() && o->activeInHierarchy() && o->tag == tag_)
                visit(*o);
    }

private:
    void Refresh() {
        const uint64_t now = CurrentWorld::ObjectsVersion();
        if (now == version_) return;
        version_ = now;
        held_.clear();
        for (auto& o : CurrentWorld::Objects())
            if (o && !(o->scene() && o->scene()->templates) && o->tag == tag_) held_.emplace_back(o.get());
    }

    std::string tag_;
    std::vector<Ref<SceneObject>> held_;
    uint64_t version_ = ~uint64_t{0};
};

}  // namespace engine
