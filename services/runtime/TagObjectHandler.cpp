/*
 * Keeps one object list and one listener event per tag, creating the pair on first mention of a
 * tag. Adding or removing an object changes the list first and then raises the event, so listeners
 * receive the list as it stands after the change.
 */
#include "services/runtime/TagObjectHandler.h"

#include <algorithm>

namespace Tarnwick::Quality {

namespace {
// Compares ids, so the stored reference need not be resolved; a null `b` matches nothing.
bool SameObject(const engine::Ref<engine::SceneObject>& a, const engine::SceneObject* b) {
    return b && a.id() == b->id();
}
}  // namespace

TagObjectHandler::ObjectDetails& TagObjectHandler::Details(const std::string& tag) {
    auto& slot = lstTags[tag];
    if (!slot) slot = std::make_unique<ObjectDetails>();
    return *slot;
}

void TagObjectHandler::Raise(const std::string& tag, ObjectDetails& details, bool isRemoved) {
    if (details.OnChangeAction.empty()) return;
    // A copy, because a listener may add or remove objects of this tag while the event is being
    // raised.
    const std::vector<engine::Ref<engine::SceneObject>> snapshot = details.gameObjects;
    details.OnChangeAction.Invoke(tag, snapshot, isRemoved);
}

void TagObjectHandler::AddObject(engine::SceneObject* gameObject, const std::string& tag) {
    ObjectDetails& d = Details(tag);
    auto& list = d.gameObjects;
    if (std::any_of(list.begin(), list.end(), [&](const auto& r) { return SameObject(r, gameObject); }))
        return;
    list.emplace_back(gameObject);
    Raise(tag, d, false);
}

void TagObjectHandler::RemoveObject(engine::SceneObject* gameObject, const std::string& tag) {
    ObjectDetails& d = Details(tag);
    auto& list = d.gameObjects;
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& r) { return SameObject(r, gameObject); });
    // An unlisted object leaves the list unchanged, yet listeners are still told of a removal.
    if (it != list.end()) list.erase(it);
    Raise(tag, d, true);
}

void TagObjectHandler::RegisterChangeListener(ObjectChangeAction action, const std::string& tag) {
    ObjectDetails& d = Details(tag);
    d.OnChangeAction.Add(action);
    // A late listener is called at once with the current objects; for an empty tag it first hears
    // of the next change.
    if (!d.gameObjects.empty()) {
        const std::vector<engine::Ref<engine::SceneObject>> snapshot = d.gameObjects;
        action(tag, snapshot, false);
    }
}

void TagObjectHandler::RemoveChangeListener(const ObjectChangeAction& action, const std::string& tag) {
    Details(tag).OnChangeAction.Remove(action);
}

}  // namespace Tarnwick::Quality
