#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/android/JavaValue.h"

namespace android {

class JavaClass;

// A reference to a Java object across the bridge, in the form of the engine's Java bridge:
// members are found by name and by the JNI signature built from the C++ argument and result
// types (bool -> boolean, 32-bit -> int, 64-bit -> long, float, double, std::string -> String,
// AndroidJavaObject -> its class). A member that does not exist with that signature, an
// unknown class or a call on a null reference raises AndroidJavaException. A Java null String
// reads as "".
class AndroidJavaObject {
public:
    AndroidJavaObject() = default;  // the null reference
    // Creates an object: `new className(args...)`.
    template <class... A>
    explicit AndroidJavaObject(const std::string& className, const A&... args);
    explicit AndroidJavaObject(std::shared_ptr<JavaInstance> instance);

    template <class R = void, class... A>
    R Call(const std::string& method, const A&... args) const;
    template <class R = void, class... A>
    R CallStatic(const std::string& method, const A&... args) const;
    template <class F>
    F Get(const std::string& field) const;
    template <class F>
    F GetStatic(const std::string& field) const;

    bool IsNull() const { return !instance_; }
    explicit operator bool() const { return !IsNull(); }
    // Releases this reference (the object lives on while others refer to it).
    void Dispose();
    const std::shared_ptr<JavaInstance>& instance() const { return instance_; }

protected:
    explicit AndroidJavaObject(const JavaClass* cls) : class_(cls) {}

    JavaValue InvokeMethod(const std::string& method, std::vector<JavaValue> args, JavaType result) const;
    JavaValue InvokeStatic(const std::string& method, std::vector<JavaValue> args, JavaType result) const;
    JavaValue ReadField(const std::string& field, JavaType type) const;
    JavaValue ReadStaticField(const std::string& field, JavaType type) const;
    static std::shared_ptr<JavaInstance> Construct(const std::string& className, std::vector<JavaValue> args);

    // Not owned, so the class must outlive this object. IsNull looks only at instance_, so an
    // object built from a class alone still counts as null.
    const JavaClass* class_ = nullptr;
    std::shared_ptr<JavaInstance> instance_;
};

namespace detail {

// Depends on T so that the static_assert fires only when its branch is instantiated for an
// unsupported type; a plain false could reject the template itself.
template <class T>
inline constexpr bool kAlwaysFalse = false;

// bool must be tested first, because it is an integral type too and would otherwise become Int.
// Narrower integers such as int16_t also map to Int. Text has to be std::string here, so Set with
// a string literal does not compile, although a literal can be passed as a call argument.
template <class T>
constexpr JavaType JavaTypeFor() {
    if constexpr (std::is_void_v<T>)
        return JavaType::Void;
    else if constexpr (std::is_same_v<T, bool>)
        return JavaType::Boolean;
    else if constexpr (std::is_integral_v<T> && sizeof(T) <= 4)
        return JavaType::Int;
    else if constexpr (std::is_integral_v<T> && sizeof(T) == 8)
        return JavaType::Long;
    else if constexpr (std::is_same_v<T, float>)
        return JavaType::Float;
    else if constexpr (std::is_same_v<T, double>)
        return JavaType::Double;
    else if constexpr (std::is_same_v<T, std::string>)
        return JavaType::String;
    else if constexpr (std::is_base_of_v<AndroidJavaObject, T>)
        return JavaType::Object;
    else
        static_assert(kAlwaysFalse<T>, "no Java type for this C++ type");
}

// The casts choose which alternative the JavaValue holds, and look-up compares exactly that. An
// int16_t 7 is stored as int32_t 7. nullptr is tested before text because, before C++23, it also
// converts to std::string.
template <class T>
JavaValue ToJava(const T& v) {
    if constexpr (std::is_same_v<T, bool>)
        return v;
    else if constexpr (std::is_integral_v<T> && sizeof(T) <= 4)
        return static_cast<int32_t>(v);
    else if constexpr (std::is_integral_v<T> && sizeof(T) == 8)
        return static_cast<int64_t>(v);
    else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
        return v;
    else if constexpr (std::is_null_pointer_v<T>)
        return std::monostate{};
    else if constexpr (std::is_convertible_v<const T&, std::string>)
        return std::string(v);
    else if constexpr (std::is_base_of_v<AndroidJavaObject, T>)
        return v.IsNull() ? JavaValue{} : JavaValue{v.instance()};
    else
        static_assert(kAlwaysFalse<T>, "this C++ type cannot be passed to Java");
}

// For text and objects, a value of another kind, such as null, gives "" or the null reference.
// Numbers and bool have no such fallback: std::get throws std::bad_variant_access when the value
// holds another type.
template <class T>
T FromJava(JavaValue v) {
    if constexpr (std::is_same_v<T, std::string>) {
        auto* s = std::get_if<std::string>(&v);
        return s ? std::move(*s) : std::string();
    } else if constexpr (std::is_same_v<T, AndroidJavaObject>) {
        auto* o = std::get_if<std::shared_ptr<JavaInstance>>(&v);
        return o ? AndroidJavaObject(*o) : AndroidJavaObject();
    } else if constexpr (JavaTypeFor<T>() == JavaType::Int) {
        return static_cast<T>(std::get<int32_t>(v));
    } else if constexpr (JavaTypeFor<T>() == JavaType::Long) {
        return static_cast<T>(std::get<int64_t>(v));
    } else {
        return std::get<T>(v);
    }
}

}  // namespace detail

template <class... A>
AndroidJavaObject::AndroidJavaObject(const std::string& className, const A&... args)
    : AndroidJavaObject(Construct(className, {detail::ToJava(args)...})) {}

// R cannot be deduced, so the caller names it or gets void. It must match the Java result exactly:
// a method returning long needs Call<int64_t>.
template <class R, class... A>
R AndroidJavaObject::Call(const std::string& method, const A&... args) const {
    JavaValue v = InvokeMethod(method, {detail::ToJava(args)...}, detail::JavaTypeFor<R>());
    if constexpr (std::is_void_v<R>)
        return;
    else
        return detail::FromJava<R>(std::move(v));
}

template <class R, class... A>
R AndroidJavaObject::CallStatic(const std::string& method, const A&... args) const {
    JavaValue v = InvokeStatic(method, {detail::ToJava(args)...}, detail::JavaTypeFor<R>());
    if constexpr (std::is_void_v<R>)
        return;
    else
        return detail::FromJava<R>(std::move(v));
}

template <class F>
F AndroidJavaObject::Get(const std::string& field) const {
    return detail::FromJava<F>(ReadField(field, detail::JavaTypeFor<F>()));
}

template <class F>
F AndroidJavaObject::GetStatic(const std::string& field) const {
    return detail::FromJava<F>(ReadStaticField(field, detail::JavaTypeFor<F>()));
}

}  // namespace android
