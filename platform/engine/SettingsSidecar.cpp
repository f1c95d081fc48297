/*
 * Turns a batch of settings changes into lines of text and back, and moves that text to and from
 * disk through AtomicFile. Format and Parse mirror each other: what one writes, the other must
 * read, so a change to the line layout has to be made in both. Reading is all or nothing, since
 * one bad line rejects the whole text instead of yielding part of a batch. No state is kept
 * between calls; results and error texts go back to the caller.
 */
#include "platform/engine/SettingsSidecar.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/ParseNumber.h"

namespace engine {

namespace {

// Space and newline separate fields and lines, so neither may appear raw in a key or string. "a
// b%" becomes "a%20b%25".
void Escape(std::string& out, std::string_view text) {
    for (char ch : text) {
        // Bytes of 0x80 and up must pass through unchanged. As a signed char they would be
        // negative and count as <= ' '.
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '%' || byte <= ' ' || byte == 0x7f) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", byte);
            out += hex;
        } else {
            out += ch;
        }
    }
}

// Reverses Escape and accepts only the uppercase hex digits it writes: "%2F" reads as byte 0x2F,
// "%2f" gives nullopt.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must be there: in "%4" i is 0 and the size 2, so 0 + 2 >= 2 rejects it,
        // while "%41" has size 3 and passes.
        if (i + 2 >= text.size()) return std::nullopt;
        unsigned value = 0;
        for (char h : text.substr(i + 1, 2)) {
            value <<= 4;
            if (h >= '0' && h <= '9')
                value |= static_cast<unsigned>(h - '0');
            else if (h >= 'A' && h <= 'F')
                value |= static_cast<unsigned>(h - 'A' + 10);
            else
                return std::nullopt;
        }
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

std::string FloatText(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    char text[32];
    // Nine significant digits are enough to tell any two floats apart, so 0.1f is written as
    // 0.100000001 and reads back as the same float.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(f));
    return text;
}

std::optional<float> ReadFloat(std::string_view text) {
    // These three words are the ones FloatText writes for values that have no digits; other text
    // goes to ParseNumber.
    if (text == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (text == "inf") return std::numeric_limits<float>::infinity();
    if (text == "-inf") return -std::numeric_limits<float>::infinity();
    return ParseNumber<float>(text);
}

}  // namespace

std::string SettingsSidecar::Format(const SettingsBatch& batch) {
    std::string out = std::string(kHeader) + "\n";
    if (batch.clearAll) out += "clear\n";
    // The map's order is arbitrary, which does no harm: a key occurs once in a batch, so its lines
    // don't depend on each other.
    for (const auto& [key, value] : batch.changes) {
        if (!value) {
            out += "erase ";
            Escape(out, key);
        } else if (auto* i = std::get_if<int>(&*value)) {
            out += "int ";
            Escape(out, key);
            out += " " + std::to_string(*i);
        } else if (auto* f = std::get_if<float>(&*value)) {
            out += "float ";
            Escape(out, key);
            out += " " + FloatText(*f);
        } else {
            out += "string ";
            Escape(out, key);
            // Written even before an empty string: the trailing space is how Parse tells an empty
            // value from a missing one.
            out += " ";
            Escape(out, std::get<std::string>(*value));
        }
        out += "\n";
    }
    return out;
}

std::optional<SettingsBatch> SettingsSidecar::Parse(const std::string& text, std::string& error) {
    SettingsBatch batch;
    std::string_view rest = text;
    for (int line = 1; !rest.empty(); ++line) {
        const size_t end = rest.find('\n');
        // Format ends each line with a newline, so a last line without one means the text was
        // truncated, perhaps in the middle of a value that would still read as a shorter one.
        if (end == std::string_view::npos) {
            error = "line " + std::to_string(line) + " is cut off";
            return std::nullopt;
        }
        const std::string_view l = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        auto bad = [&](const char* what) {
            error = "line " + std::to_string(line) + ": " + what;
            return std::nullopt;
        };
        if (line == 1) {
            if (l != kHeader) return bad("not a list of settings changes");
            continue;
        }
        if (l == "clear") {
            if (line != 2) return bad("'clear' after changes");
            batch.clearAll = true;
            continue;
        }
        const size_t space = l.find(' ');
        if (space == std::string_view::npos) return bad("no key");
        const std::string_view verb = l.substr(0, space);
        std::string_view fields = l.substr(space + 1);
        const size_t split = fields.find(' ');
        // With no second space, split is npos and substr takes all that is left, which is the form
        // "erase KEY" has.
        std::optional<std::string> key = Unescape(fields.substr(0, split));
        if (!key) return bad("a key with a broken escape");
        if (verb == "erase") {
            if (split != std::string_view::npos) return bad("'erase' takes a key only");
            // Should a key appear twice, the later line replaces the earlier one.
            batch.changes.insert_or_assign(*key, std::nullopt);
            continue;
        }
        if (split == std::string_view::npos) return bad("no value");
        const std::string_view value = fields.substr(split + 1);
        if (verb == "int") {
            std::optional<int> i = ParseNumber<int>(value);
            if (!i) return bad("not a whole number that fits");
            batch.changes.insert_or_assign(*key, *i);
        } else if (verb == "float") {
            std::optional<float> f = ReadFloat(value);
            if (!f) return bad("not a number");
            batch.changes.insert_or_assign(*key, *f);
        } else if (verb == "string") {
            std::optional<std::string> s = Unescape(value);
            if (!s) return bad("a string with a broken escape");
            batch.changes.insert_or_assign(*key, std::move(*s));
        } else {
            return bad("an unknown change");
        }
    }
    // Empty text never enters the loop, so the header check has not run; without this it would
    // pass as a valid batch with no changes.
    if (text.empty()) {
        error = "the file is empty";
        return std::nullopt;
    }
    return batch;
}

bool SettingsSidecar::Write(const std::string& path, const SettingsBatch& batch, std::string& error) {
    return AtomicFile::Write(path, Format(batch), &error);
}

std::optional<SettingsBatch> SettingsSidecar::Read(const std::string& path, std::string& error) {
    // An empty error together with no batch is how the caller recognizes that there is no file, so
    // text left from an earlier call must go.
    error.clear();
    struct stat st {};
    // lstat looks at the name itself, so a link whose target is gone does not count as a missing
    // file. Failures other than ENOENT go on to the read below, to be reported as errors.
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return std::nullopt;
    std::optional<std::string> text = AtomicFile::Read(path, kMaxBytes, &error);
    if (!text) {
        // Keeps a failed read from looking like a missing file, which is what an empty error would
        // mean.
        if (error.empty()) error = "cannot be read";
        return std::nullopt;
    }
    return Parse(*text, error);
}

}  // namespace engine
