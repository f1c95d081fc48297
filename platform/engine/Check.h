#pragma once
#include <string_view>

namespace engine {

// Reports a broken invariant. Release builds log it at error level with the place and go on
// (the caller recovers); debug and sanitizer builds stop the program there, so a test run
// cannot pass over it.
void CheckFailed(const char* condition, std::string_view message, const char* file, int line);

}  // namespace engine

// RICKSHAW_CHECK(condition, message): true when the invariant holds. Use it where the code can
// recover: `if (!RICKSHAW_CHECK(slot < size, "slot out of range")) return;`
#define RICKSHAW_CHECK(condition, message) \
    ((condition) ? true : (::engine::CheckFailed(#condition, (message), __FILE__, __LINE__), false))
