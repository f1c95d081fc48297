#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/android/JavaValue.h"

namespace android {

// A Java class as the bridge knows it: members resolved by name and signature, the way JNI
// looks them up. The classes are defined in JavaClassRegistry.cpp.
class JavaClass {
public:
    using Body = std::function<JavaValue(JavaInstance* self, const std::vector<JavaValue>& args)>;

    struct Method {
        std::string name;
        bool isStatic = false;
        std::vector<JavaTypeRef> params;
        JavaTypeRef result;
        Body body;
    };
    struct Field {
        std::string name;
        bool isStatic = false;
        JavaTypeRef type;
        std::function<JavaValue()> staticValue;  // static fields
        JavaValue initial;                       // instance fields
    };

    JavaClass(std::string name, const JavaClass* super) : name_(std::move(name)), super_(super) {}

    const std::string& name() const { return name_; }
    const JavaClass* super() const { return super_; }
    bool IsA(std::string_view className) const;

    // Definition (registry set-up only).
    JavaClass& AddMethod(std::string name, std::vector<JavaTypeRef> params, JavaTypeRef result, Body body);
    JavaClass& AddStaticMethod(std::string name, std::vector<JavaTypeRef> params, JavaTypeRef result,
                               Body body);
    JavaClass& AddField(std::string name, JavaTypeRef type, JavaValue initial);
    JavaClass& AddStaticField(std::string name, JavaTypeRef type, std::function<JavaValue()> value);
    JavaClass& AddConstructor(std::vector<JavaTypeRef> params, Body init);

    // Look-ups; each raises AndroidJavaException as JNI would.
    JavaValue Invoke(JavaInstance* self, const std::string& method, const std::vector<JavaValue>& args,
                     JavaType result, bool isStatic) const;
    const Field& FindField(const std::string& name, JavaType type, bool isStatic) const;
    std::shared_ptr<JavaInstance> New(const std::vector<JavaValue>& args) const;

    static const JavaClass& Find(const std::string& className);  // dots or slashes

private:
    const Method* Resolve(const std::string& name, const std::vector<JavaValue>& args, JavaType result,
                          bool isStatic, bool constructor) const;
    void InitFields(JavaInstance& instance) const;

    std::string name_;
    const JavaClass* super_;
    std::vector<Method> methods_;
    std::vector<Method> constructors_;
    std::vector<Field> fields_;
};

}  // namespace android
