#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "services/core/Singleton.h"

namespace Tarnwick::Quality {

// (tag, snapshot of the tag's objects after the change, isRemoved)
using ObjectChangeAction =
    engine::Delegate<void(const std::string&, const std::vector<engine::Ref<engine::SceneObject>>&, bool)>;

// For every scene tag, the live objects that carry a `TagObject` with that tag; listeners hear
// of every change of a tag's list. Lives with its scene.
class TagObjectHandler : public Singleton<TagObjectHandler, false> {
public:
    static constexpr const char* kObjectName = "TagObjectHandler";

    struct ObjectDetails {
        std::vector<engine::Ref<engine::SceneObject>> gameObjects;
        engine::Event<void(const std::string&, const std::vector<engine::Ref<engine::SceneObject>>&, bool)>
            OnChangeAction;
    };

    TagObjectHandler() = default;
    // The registry holds listener lists, which are not copied: a copy would be a second registry.
    TagObjectHandler(const TagObjectHandler&) = delete;

    void AddObject(engine::SceneObject* gameObject, const std::string& tag);
    void RemoveObject(engine::SceneObject* gameObject, const std::string& tag);
    void RegisterChangeListener(ObjectChangeAction action, const std::string& tag);
    void RemoveChangeListener(const ObjectChangeAction& action, const std::string& tag);

    // The tag's entry (created empty when absent).
    ObjectDetails& Details(const std::string& tag);
    bool HasEntry(const std::string& tag) const { return lstTags.count(tag) != 0; }

private:
    static void Raise(const std::string& tag, ObjectDetails& details, bool isRemoved);

    // Entries by pointer so that a listener that registers on another tag cannot move them.
    std::map<std::string, std::unique_ptr<ObjectDetails>> lstTags;
};

}  // namespace Tarnwick::Quality
