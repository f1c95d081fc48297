#include "platform/android/AndroidJavaObject.h"

#include "platform/android/AndroidJavaClass.h"
#include "platform/android/AndroidJavaException.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaInstance.h"

namespace android {

namespace {
[[noreturn]] void NullReference(const std::string& member) {
    throw AndroidJavaException("java.lang.NullPointerException: Attempt to use '" + member +
                               "' on a null object reference");
}
}  // namespace

// class_ reads the parameter before instance_ moves from it, which relies on class_ being declared
// first. A null instance gives a handle with neither.
AndroidJavaObject::AndroidJavaObject(std::shared_ptr<JavaInstance> instance)
    : class_(instance ? &instance->javaClass() : nullptr), instance_(std::move(instance)) {}

// Leaves the handle without an instance, so only its static members can be used.
AndroidJavaClass::AndroidJavaClass(const std::string& className)
    : AndroidJavaObject(&JavaClass::Find(className)) {}

std::shared_ptr<JavaInstance> AndroidJavaObject::Construct(const std::string& className,
                                                           std::vector<JavaValue> args) {
    return JavaClass::Find(className).New(args);
}

// Releases this handle's share of the instance; others holding it keep it alive. Later calls
// throw, and GetClassName returns an empty string.
void AndroidJavaObject::Dispose() {
    instance_.reset();
    class_ = nullptr;
}

JavaValue AndroidJavaObject::InvokeMethod(const std::string& method, std::vector<JavaValue> args,
                                          JavaType result) const {
    // Checking the instance is enough, since the constructor sets the class along with it.
    if (!instance_) NullReference(method);
    return class_->Invoke(instance_.get(), method, args, result, false);
}

JavaValue AndroidJavaObject::InvokeStatic(const std::string& method, std::vector<JavaValue> args,
                                          JavaType result) const {
    if (!class_) NullReference(method);
    return class_->Invoke(nullptr, method, args, result, true);
}

JavaValue AndroidJavaObject::ReadField(const std::string& field, JavaType type) const {
    if (!instance_) NullReference(field);
    // The result is unused: the lookup is made so that an unknown field or wrong type raises
    // before the instance is read.
    class_->FindField(field, type, false);
    return instance_->GetField(field);
}

JavaValue AndroidJavaObject::ReadStaticField(const std::string& field, JavaType type) const {
    if (!class_) NullReference(field);
    // A static value is read from the field entry itself, so no instance is involved.
    return class_->FindField(field, type, true).staticValue();
}

}  // namespace android
