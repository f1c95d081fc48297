#pragma once
#include <stdexcept>
#include <string>

namespace android {

// A Java exception passed through the bridge (unknown class, method or field, wrong
// signature, null object), with the Java exception's text as its message.
class AndroidJavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace android
