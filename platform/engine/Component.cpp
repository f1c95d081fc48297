/*
 * Answers transform, name and tag queries from the owning object; without an owner they yield
 * null, empty or false.
 */
#include "platform/engine/Component.h"

#include "platform/engine/SceneObject.h"

namespace engine {

Transform* Component::transform() const {
    return owner_ ? owner_->transform() : nullptr;
}

const std::string& Component::name() const {
    // Static because a reference to it is returned and must outlive the call.
    static const std::string empty;
    return owner_ ? owner_->name : empty;
}

bool Component::CompareTag(std::string_view t) const {
    return owner_ && owner_->tag == t;
}

}  // namespace engine
