#pragma once
#include <map>
#include <mutex>
#include <string>

#include "platform/android/JavaValue.h"

namespace android {

class JavaClass;

// A Java object on the far side of the bridge: its class and its field values.
class JavaInstance {
public:
    explicit JavaInstance(const JavaClass& cls) : class_(&cls) {}

    const JavaClass& javaClass() const { return *class_; }
    JavaValue GetField(const std::string& name) const;
    void SetField(const std::string& name, JavaValue value);

private:
    const JavaClass* class_;
    mutable std::mutex mutex_;
    std::map<std::string, JavaValue> fields_;
};

}  // namespace android
