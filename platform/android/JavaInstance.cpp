/*
 * Stores and looks up an object's fields under its own mutex; a name that was never set reads as
 * null.
 */
#include "platform/android/JavaInstance.h"

namespace android {

JavaValue JavaInstance::GetField(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = fields_.find(name);
    return it == fields_.end() ? JavaValue{} : it->second;
}

void JavaInstance::SetField(const std::string& name, JavaValue value) {
    std::lock_guard lock(mutex_);
    fields_[name] = std::move(value);
}

}  // namespace android
