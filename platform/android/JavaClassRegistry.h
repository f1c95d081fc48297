#pragma once
#include <functional>
#include <string>

#include "platform/android/JavaClass.h"
#include "platform/android/JavaValue.h"

namespace android {

// Java classes that live outside the bridge (the app's own classes) define themselves here, so
// the bridge answers for them without knowing them. Definitions are added before the first
// class look-up (at static initialisation); each runs once, when the bridge builds its classes.
class JavaClassRegistry {
public:
    // `define` fills `cls` (a subclass of java.lang.Object); `currentActivity` is the
    // activity object that com.unity3d.player.UnityPlayer.currentActivity returns.
    using Definition = std::function<void(JavaClass& cls, const JavaValue& currentActivity)>;

    // Returns true, for use as a static initialiser.
    static bool Add(std::string className, Definition define);
};

}  // namespace android
