#include "services/runtime/TagObject.h"

#include "services/runtime/TagObjectHandler.h"

namespace Tarnwick::Quality {

void TagObject::OnEnable() {
    mTag = gameObject()->tag;
    TagObjectHandler::Instance()->AddObject(gameObject(), mTag);
}

void TagObject::OnDisable() {
    // While a scene unloads the registry may already be gone, and its lists with it: creating a
    // new one only to remove an object from it would leave a stray object behind.
    TagObjectHandler* handler = TagObjectHandler::Live();
    if (!handler) return;
    handler->RemoveObject(gameObject(), gameObject()->tag);
}

void TagObject::TagChanged(const std::string& newTag) {
    TagObjectHandler* handler = TagObjectHandler::Instance();
    handler->RemoveObject(gameObject(), mTag);
    mTag = newTag;
    handler->AddObject(gameObject(), newTag);
}

}  // namespace Tarnwick::Quality
