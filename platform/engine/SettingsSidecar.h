#pragma once
#include <optional>
#include <string>

#include "platform/engine/SettingsValue.h"

namespace engine {

// The changes a store could not write at quit, kept in a small text file beside it
// ("<store>.unsaved") until the next start applies them. One change a line, under a first
// line naming the format:
//   clear                  every row deleted before the lines after it
//   int|float|string KEY VALUE
//   erase KEY
// Keys and strings are percent-escaped (the escape, blanks and control bytes); floats are
// written so that they read back exactly, NaN and infinities included.
class SettingsSidecar {
public:
    static std::string PathFor(const std::string& store) { return store + ".unsaved"; }

    static std::string Format(const SettingsBatch& batch);
    // The batch, or nothing with `error` naming the line that does not read.
    static std::optional<SettingsBatch> Parse(const std::string& text, std::string& error);

    // Written whole or not at all (AtomicFile).
    static bool Write(const std::string& path, const SettingsBatch& batch, std::string& error);
    // Nothing with `error` empty when there is no file.
    static std::optional<SettingsBatch> Read(const std::string& path, std::string& error);

    static constexpr const char* kHeader = "rickshaw settings changes 1";
    static constexpr size_t kMaxBytes = 1 << 20;
};

}  // namespace engine
