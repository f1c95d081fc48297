// The Java classes the service layer reaches through the bridge, answered from the device
// profile and the host machine.
#include "platform/android/JavaClassRegistry.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/android/AndroidJavaException.h"
#include "platform/android/AndroidJavaObject.h"
#include "platform/android/DefaultLocale.h"
#include "platform/android/DeviceProfile.h"
#include "platform/android/EnginePlayer.h"
#include "platform/android/HostMemory.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaInstance.h"
#include "platform/engine/Application.h"
#include "platform/engine/api/CurrentWorld.h"

namespace android {

namespace {

using Args = std::vector<JavaValue>;
const JavaTypeRef kVoid = JavaTypeRef::Of(JavaType::Void);
const JavaTypeRef kBoolean = JavaTypeRef::Of(JavaType::Boolean);
const JavaTypeRef kInt = JavaTypeRef::Of(JavaType::Int);
const JavaTypeRef kLong = JavaTypeRef::Of(JavaType::Long);
const JavaTypeRef kString = JavaTypeRef::Of(JavaType::String);
JavaTypeRef Obj(const char* className) {
    return JavaTypeRef::ObjectOf(className);
}

// An unset value becomes Java null, which a C++ caller asking for std::string reads as "".
JavaValue Text(const std::optional<std::string>& s) {
    return s ? JavaValue{*s} : JavaValue{};
}
// Null gives the static empty string, so the returned reference stays valid. The index is not
// checked: Resolve has already matched the argument count to the declared parameters.
const std::string& TextArg(const Args& a, size_t i) {
    static const std::string empty;
    auto* s = std::get_if<std::string>(&a[i]);
    return s ? *s : empty;
}

// In bytes, like the figures of HostMemory.
struct SystemMemory {
    int64_t available, total, threshold;
};
SystemMemory ReadSystemMemory() {
    DeviceProfile p = DeviceProfile::Current();
    bool fixedAvailable = p.availableMemoryMB.has_value(), fixedTotal = p.totalMemoryMB.has_value();
    HostMemory::System host{};
    // The host is read only when the profile leaves at least one of the two figures open.
    if (!fixedAvailable || !fixedTotal) host = HostMemory::ReadSystem();
    SystemMemory m;
    m.available = fixedAvailable ? DeviceProfile::MegabytesToBytes(*p.availableMemoryMB) : host.available;
    m.total = fixedTotal ? DeviceProfile::MegabytesToBytes(*p.totalMemoryMB) : host.total;
    // Mixing a fixed figure with a host figure can put available above total. With 8192 MB
    // available from the profile on a 4096 MB host, total is raised to 8192 MB, and the default
    // threshold below becomes 512 MB.
    m.total = std::max(m.total, m.available);
    m.threshold =
        p.lowMemoryThresholdMB ? DeviceProfile::MegabytesToBytes(*p.lowMemoryThresholdMB) : m.total / 16;
    return m;
}

// The profile overrides the host's figures one by one, so a mixed set may not fit together until
// it is clamped at the end.
HostMemory::Heap ReadHeap() {
    DeviceProfile p = DeviceProfile::Current();
    HostMemory::Heap h = HostMemory::ReadHeap();
    if (p.heapMaxMB) h.max = DeviceProfile::MegabytesToBytes(*p.heapMaxMB);
    if (p.heapTotalMB) h.total = DeviceProfile::MegabytesToBytes(*p.heapTotalMB);
    if (p.heapFreeMB) h.free = DeviceProfile::MegabytesToBytes(*p.heapFreeMB);
    // Keep the figures a Java runtime could report: free <= total <= max.
    h.total = std::min(h.total, h.max);
    // Comes after total has been capped. With a max of 256 MB, a total of 300 MB and 280 MB free,
    // total becomes 256 MB and then free 256 MB.
    h.free = std::min(h.free, h.total);
    return h;
}

// Built on first use, so Add works during static initialisation whichever file runs first. The
// vector keeps repeated names, which the Registry constructor then reports.
std::vector<std::pair<std::string, JavaClassRegistry::Definition>>& Definitions() {
    static std::vector<std::pair<std::string, JavaClassRegistry::Definition>> definitions;
    return definitions;
}

class Registry {
public:
    Registry() {
        JavaClass& object = Define("java.lang.Object", nullptr);

        JavaClass& context = Define("android.content.Context", &object);
        context.AddStaticField("TELEPHONY_SERVICE", kString, [] { return JavaValue{std::string("phone")}; })
            .AddStaticField("ACTIVITY_SERVICE", kString, [] { return JavaValue{std::string("activity")}; })
            .AddStaticField("CONNECTIVITY_SERVICE", kString,
                            [] { return JavaValue{std::string("connectivity")}; })
            .AddMethod("getSystemService", {kString}, Obj("java.lang.Object"),
                       [this](JavaInstance*, const Args& a) -> JavaValue {
                           const std::string& name = TextArg(a, 0);
                           if (name == "phone") return Get("android.telephony.TelephonyManager").New({});
                           if (name == "activity") return Get("android.app.ActivityManager").New({});
                           return {};
                       })
            .AddMethod("getPackageName", {}, kString, [](JavaInstance*, const Args&) -> JavaValue {
                if (engine::CurrentWorld::Exists()) return engine::Application::identifier();
                return std::string("com.tarnwick.rickshaw");
            });

        JavaClass& activity = Define("android.app.Activity", &context);
        activity.AddConstructor({}, [](JavaInstance*, const Args&) { return JavaValue{}; });

        auto currentActivity = activity.New({});
        Define(kEnginePlayerClass, &object)
            .AddStaticField("currentActivity", Obj("android.app.Activity"),
                            [currentActivity] { return JavaValue{currentActivity}; });

        Define("android.telephony.TelephonyManager", &object)
            .AddConstructor({}, [](JavaInstance*, const Args&) { return JavaValue{}; })
            .AddMethod(
                "getSimCountryIso", {}, kString,
                [](JavaInstance*, const Args&) { return Text(DeviceProfile::Current().simCountryIso); })
            .AddMethod("getNetworkCountryIso", {}, kString, [](JavaInstance*, const Args&) {
                return Text(DeviceProfile::Current().networkCountryIso);
            });

        Define("android.app.ActivityManager$MemoryInfo", &object)
            .AddConstructor({}, [](JavaInstance*, const Args&) { return JavaValue{}; })
            .AddField("availMem", kLong, int64_t{0})
            .AddField("totalMem", kLong, int64_t{0})
            .AddField("threshold", kLong, int64_t{0})
            .AddField("lowMemory", kBoolean, false);

        Define("android.app.ActivityManager", &object)
            .AddConstructor({}, [](JavaInstance*, const Args&) { return JavaValue{}; })
            .AddMethod("getMemoryInfo", {Obj("android.app.ActivityManager$MemoryInfo")}, kVoid,
                       [](JavaInstance*, const Args& a) -> JavaValue {
                           auto* info = std::get_if<std::shared_ptr<JavaInstance>>(&a[0]);
                           if (!info)
                               throw AndroidJavaException(
                                   "java.lang.NullPointerException: getMemoryInfo needs a MemoryInfo record");
                           SystemMemory m = ReadSystemMemory();
                           (*info)->SetField("availMem", m.available);
                           (*info)->SetField("totalMem", m.total);
                           (*info)->SetField("threshold", m.threshold);
                           (*info)->SetField("lowMemory", m.available <= m.threshold);
                           return {};
                       })
            .AddMethod("getMemoryClass", {}, kInt, [](JavaInstance*, const Args&) -> JavaValue {
                return static_cast<int32_t>(ReadHeap().max / 1048576);
            });

        JavaClass& runtime = Define("java.lang.Runtime", &object);
        runtime.AddConstructor({}, [](JavaInstance*, const Args&) { return JavaValue{}; });
        auto theRuntime = runtime.New({});
        runtime
            .AddStaticMethod("getRuntime", {}, Obj("java.lang.Runtime"),
                             [theRuntime](JavaInstance*, const Args&) { return JavaValue{theRuntime}; })
            .AddMethod("maxMemory", {}, kLong,
                       [](JavaInstance*, const Args&) { return JavaValue{ReadHeap().max}; })
            .AddMethod("totalMemory", {}, kLong,
                       [](JavaInstance*, const Args&) { return JavaValue{ReadHeap().total}; })
            .AddMethod("freeMemory", {}, kLong,
                       [](JavaInstance*, const Args&) { return JavaValue{ReadHeap().free}; });

        JavaClass& locale = Define("java.util.Locale", &object);
        locale
            .AddConstructor({kString, kString},
                            [](JavaInstance* self, const Args& a) -> JavaValue {
                                DefaultLocale l = DefaultLocale::FromTag(TextArg(a, 0) + "_" + TextArg(a, 1));
                                self->SetField("language", l.language);
                                self->SetField("country", l.country);
                                return {};
                            })
            .AddStaticMethod("getDefault", {}, Obj("java.util.Locale"),
                             [this](JavaInstance*, const Args&) -> JavaValue {
                                 DefaultLocale l = DefaultLocale::Current();
                                 return Get("java.util.Locale").New({l.language, l.country});
                             })
            .AddMethod("getCountry", {}, kString,
                       [](JavaInstance* self, const Args&) { return self->GetField("country"); })
            .AddMethod("getLanguage", {}, kString,
                       [](JavaInstance* self, const Args&) { return self->GetField("language"); })
            .AddMethod("toString", {}, kString, [](JavaInstance* self, const Args&) -> JavaValue {
                std::string language = std::get<std::string>(self->GetField("language"));
                std::string country = std::get<std::string>(self->GetField("country"));
                return country.empty() ? language : language + "_" + country;
            });

        Define("android.os.Build$VERSION", &object)
            .AddStaticField("SDK_INT", kInt,
                            [] { return JavaValue{int32_t{DeviceProfile::Current().sdkInt}}; })
            .AddStaticField("RELEASE", kString, [] { return JavaValue{DeviceProfile::Current().release}; });
        Define("android.os.Build", &object)
            .AddStaticField("MANUFACTURER", kString,
                            [] { return JavaValue{DeviceProfile::Current().manufacturer}; })
            .AddStaticField("MODEL", kString, [] { return JavaValue{DeviceProfile::Current().model}; });

        for (const auto& [name, define] : Definitions()) {
            if (classes_.count(name))
                throw AndroidJavaException("java.lang.LinkageError: " + name + " defined twice");
            define(Define(name, &object), JavaValue{currentActivity});
        }
    }

    const JavaClass* Lookup(const std::string& name) const {
        auto it = classes_.find(name);
        return it == classes_.end() ? nullptr : it->second.get();
    }

private:
    // Assigning to a name already in the map would destroy a class that others may point to, hence
    // the duplicate check before added definitions. The returned reference stays valid as the map
    // grows.
    JavaClass& Define(std::string name, const JavaClass* super) {
        auto cls = std::make_unique<JavaClass>(name, super);
        JavaClass& ref = *cls;
        classes_[name] = std::move(cls);
        return ref;
    }
    // Throws std::out_of_range for an unknown name, so it suits only names that this registry
    // defines.
    const JavaClass& Get(const std::string& name) const { return *classes_.at(name); }

    std::map<std::string, std::unique_ptr<JavaClass>> classes_;
};

}  // namespace

// Has to run before the first JavaClass::Find, because the registry reads the list once, while it
// is being built. The constant result lets a static initialiser make the call.
bool JavaClassRegistry::Add(std::string className, Definition define) {
    Definitions().emplace_back(std::move(className), std::move(define));
    return true;
}

// The first call builds the registry, and C++ makes other threads wait until that is done. A
// Definition must not call Find while it runs, since that would re-enter the unfinished
// initialisation. "java/util/Locale" is looked up as "java.util.Locale", while the error shows the
// name as it was given.
const JavaClass& JavaClass::Find(const std::string& className) {
    static const Registry registry;
    std::string name = className;
    std::replace(name.begin(), name.end(), '/', '.');
    if (const JavaClass* c = registry.Lookup(name)) return *c;
    throw AndroidJavaException("java.lang.ClassNotFoundException: " + className);
}

}  // namespace android
