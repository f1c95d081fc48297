#pragma once
#include <string>

#include "platform/android/AndroidJavaObject.h"

namespace android {

// A Java class for its static members (CallStatic, GetStatic). An unknown class raises
// AndroidJavaException ("java.lang.ClassNotFoundException: ...").
class AndroidJavaClass : public AndroidJavaObject {
public:
    explicit AndroidJavaClass(const std::string& className);
};

}  // namespace android
