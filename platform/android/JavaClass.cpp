/*
 * Keeps the members of a Java class in lists and finds them by name, static flag and types, going
 * up the superclass chain. The Add functions fill the lists and return the class for chaining;
 * Invoke and New then pick a body through Resolve, and FindField searches the fields in the same
 * way. A failed look-up throws AndroidJavaException with the signature or type that was asked for.
 * Results of a look-up point into the lists, so adding a member while one is held can leave it
 * dangling.
 */
#include "platform/android/JavaClass.h"

#include "platform/android/AndroidJavaException.h"
#include "platform/android/JavaInstance.h"

namespace android {

namespace {

// Matching is exact, with no widening: an int32_t argument does not fit a Long parameter.
bool Accepts(const JavaTypeRef& param, const JavaValue& arg) {
    switch (param.type) {
        case JavaType::Boolean:
            return std::holds_alternative<bool>(arg);
        case JavaType::Int:
            return std::holds_alternative<int32_t>(arg);
        case JavaType::Long:
            return std::holds_alternative<int64_t>(arg);
        case JavaType::Float:
            return std::holds_alternative<float>(arg);
        case JavaType::Double:
            return std::holds_alternative<double>(arg);
        case JavaType::String:
            // Null fits String as well as object parameters, so bodies have to handle
            // std::monostate themselves.
            return std::holds_alternative<std::string>(arg) || std::holds_alternative<std::monostate>(arg);
        case JavaType::Object: {
            if (std::holds_alternative<std::monostate>(arg)) return true;
            auto* o = std::get_if<std::shared_ptr<JavaInstance>>(&arg);
            // An empty shared_ptr is refused, since null has to arrive as std::monostate. A
            // parameter without a class name takes an object of any class.
            return o && *o && (param.className.empty() || (*o)->javaClass().IsA(param.className));
        }
        case JavaType::Void:
            return false;
    }
    return false;
}

// Used only for error text. It describes the values that were passed, which may fit no declared
// parameter list.
std::string Signature(const std::vector<JavaValue>& args, JavaType result) {
    std::string s = "(";
    for (auto& a : args) s += DescriptorOf(a);
    return s + ")" + Descriptor(JavaTypeRef::Of(result));
}

}  // namespace

// The class itself counts, so IsA of its own name is true. Names are compared as stored, without
// turning slashes into dots.
bool JavaClass::IsA(std::string_view className) const {
    for (const JavaClass* c = this; c; c = c->super_)
        if (c->name_ == className) return true;
    return false;
}

// Duplicates are not checked. Resolve returns the first fit, so a second method with the same
// signature in this class would not be reached.
JavaClass& JavaClass::AddMethod(std::string name, std::vector<JavaTypeRef> params, JavaTypeRef result,
                                Body body) {
    methods_.push_back({std::move(name), false, std::move(params), std::move(result), std::move(body)});
    return *this;
}

JavaClass& JavaClass::AddStaticMethod(std::string name, std::vector<JavaTypeRef> params, JavaTypeRef result,
                                      Body body) {
    methods_.push_back({std::move(name), true, std::move(params), std::move(result), std::move(body)});
    return *this;
}

JavaClass& JavaClass::AddField(std::string name, JavaTypeRef type, JavaValue initial) {
    fields_.push_back({std::move(name), false, std::move(type), nullptr, std::move(initial)});
    return *this;
}

// Stores a function instead of a value, so the result can follow state that changes while running,
// such as the device profile.
JavaClass& JavaClass::AddStaticField(std::string name, JavaTypeRef type, std::function<JavaValue()> value) {
    fields_.push_back({std::move(name), true, std::move(type), std::move(value), {}});
    return *this;
}

JavaClass& JavaClass::AddConstructor(std::vector<JavaTypeRef> params, Body init) {
    constructors_.push_back(
        {"<init>", false, std::move(params), JavaTypeRef::Of(JavaType::Void), std::move(init)});
    return *this;
}

// The subclass is searched before its superclasses, so its method overrides an inherited one.
// Constructors are not inherited: for them the loop ends after this class. Of the result only the
// JavaType is compared, not the class name.
const JavaClass::Method* JavaClass::Resolve(const std::string& name, const std::vector<JavaValue>& args,
                                            JavaType result, bool isStatic, bool constructor) const {
    for (const JavaClass* c = this; c; c = constructor ? nullptr : c->super_) {
        for (const Method& m : constructor ? c->constructors_ : c->methods_) {
            // The count check also keeps m.params[i] below within range.
            if ((!constructor && (m.name != name || m.isStatic != isStatic)) || m.result.type != result ||
                m.params.size() != args.size())
                continue;
            bool ok = true;
            for (size_t i = 0; ok && i < args.size(); ++i) ok = Accepts(m.params[i], args[i]);
            if (ok) return &m;
        }
    }
    return nullptr;
}

JavaValue JavaClass::Invoke(JavaInstance* self, const std::string& method, const std::vector<JavaValue>& args,
                            JavaType result, bool isStatic) const {
    const Method* m = Resolve(method, args, result, isStatic, false);
    if (!m)
        throw AndroidJavaException(std::string("java.lang.NoSuchMethodError: no ") +
                                   (isStatic ? "static" : "non-static") + " method \"" +
                                   ClassDescriptor(name_) + "." + method + Signature(args, result) + "\"");
    return m->body(self, args);
}

const JavaClass::Field& JavaClass::FindField(const std::string& name, JavaType type, bool isStatic) const {
    for (const JavaClass* c = this; c; c = c->super_)
        for (const Field& f : c->fields_)
            if (f.name == name && f.isStatic == isStatic && f.type.type == type) return f;
    throw AndroidJavaException(std::string("java.lang.NoSuchFieldError: no \"") +
                               Descriptor(JavaTypeRef::Of(type)) + "\" " + (isStatic ? "static " : "") +
                               "field \"" + name + "\" in class \"" + ClassDescriptor(name_) +
                               "\" or its superclasses");
}

// Superclass fields are set first, so where a subclass declares a field of the same name, its
// initial value is written last.
void JavaClass::InitFields(JavaInstance& instance) const {
    if (super_) super_->InitFields(instance);
    for (const Field& f : fields_)
        if (!f.isStatic) instance.SetField(f.name, f.initial);
}

// The constructor is resolved before anything is created. Fields get their initial values before
// the body runs, so the body can overwrite them.
std::shared_ptr<JavaInstance> JavaClass::New(const std::vector<JavaValue>& args) const {
    const Method* ctor = Resolve("<init>", args, JavaType::Void, false, true);
    if (!ctor)
        throw AndroidJavaException("java.lang.NoSuchMethodError: no constructor \"" + ClassDescriptor(name_) +
                                   ".<init>" + Signature(args, JavaType::Void) + "\"");
    auto instance = std::make_shared<JavaInstance>(*this);
    InitFields(*instance);
    ctor->body(instance.get(), args);
    return instance;
}

}  // namespace android
