/*
 * Joins message, condition text and place into one line; NDEBUG decides at compile time whether it
 * is logged or printed to stderr before aborting.
 */
#include "platform/engine/Check.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/engine/Log.h"

namespace engine {

void CheckFailed(const char* condition, std::string_view message, const char* file, int line) {
    std::string text = "Check failed: " + std::string(message) + " (" + condition + ") at " + file + ":" +
                       std::to_string(line);
#ifdef NDEBUG
    Log::Error(text);
#else
    std::fprintf(stderr, "%s\n", text.c_str());
    std::abort();
#endif
}

}  // namespace engine
