#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace android {

class JavaInstance;

// The Java types the bridge passes: primitives, strings and object references.
enum class JavaType { Void, Boolean, Int, Long, Float, Double, String, Object };

// One value crossing the bridge; monostate is Java's null.
using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string,
                               std::shared_ptr<JavaInstance>>;

// A parameter or return type as declared by a Java member; objects name their class.
struct JavaTypeRef {
    JavaType type = JavaType::Void;
    std::string className;  // Object only

    static JavaTypeRef Of(JavaType t) { return {t, {}}; }
    static JavaTypeRef ObjectOf(std::string className) { return {JavaType::Object, std::move(className)}; }
};

// JNI type descriptors: "I", "J", "Ljava/lang/String;", "Landroid/app/Activity;".
std::string Descriptor(const JavaTypeRef& t);
std::string ClassDescriptor(const std::string& className);
// The descriptor a value would be passed with (null passes as java.lang.Object).
std::string DescriptorOf(const JavaValue& v);

}  // namespace android
