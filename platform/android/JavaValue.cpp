/*
 * Produces JNI descriptor text from declared types and from live values. Both routes build object
 * descriptors through ClassDescriptor, so a declared class and an instance of it give equal text
 * when the names match.
 */
#include "platform/android/JavaValue.h"

#include <algorithm>

#include "platform/android/JavaClass.h"
#include "platform/android/JavaInstance.h"

namespace android {

// "android.app.Activity" becomes "Landroid/app/Activity;".
std::string ClassDescriptor(const std::string& className) {
    std::string d = className;
    std::replace(d.begin(), d.end(), '.', '/');
    return "L" + d + ";";
}

std::string Descriptor(const JavaTypeRef& t) {
    switch (t.type) {
        case JavaType::Void:
            return "V";
        case JavaType::Boolean:
            return "Z";
        case JavaType::Int:
            return "I";
        case JavaType::Long:
            return "J";
        case JavaType::Float:
            return "F";
        case JavaType::Double:
            return "D";
        case JavaType::String:
            return "Ljava/lang/String;";
        case JavaType::Object:
            // An object type without a class name is described as java.lang.Object, the same text
            // DescriptorOf gives for null.
            return ClassDescriptor(t.className.empty() ? "java.lang.Object" : t.className);
    }
    // Reached only if the type holds a value outside the enum.
    return "V";
}

std::string DescriptorOf(const JavaValue& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "Ljava/lang/Object;"; }
        std::string operator()(bool) const { return "Z"; }
        std::string operator()(int32_t) const { return "I"; }
        std::string operator()(int64_t) const { return "J"; }
        std::string operator()(float) const { return "F"; }
        std::string operator()(double) const { return "D"; }
        std::string operator()(const std::string&) const { return "Ljava/lang/String;"; }
        // An empty pointer counts as null and is described like monostate.
        std::string operator()(const std::shared_ptr<JavaInstance>& o) const {
            return o ? ClassDescriptor(o->javaClass().name()) : "Ljava/lang/Object;";
        }
    };
    return std::visit(Visitor{}, v);
}

}  // namespace android
