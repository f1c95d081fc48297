#pragma once
#include <cstdint>
#include <string>

namespace app_services {

// Where a remote-config value came from.
enum class ValueSource { StaticValue = 0, RemoteValue = 1, DefaultValue = 2 };

// One remote-config value: its text and the readings the service offers. A reading that does
// not fit the text raises FormatError. A static value (a key nobody set) reads as "", 0, 0.0
// and false.
class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}

    const std::string& StringValue() const { return text_; }
    // The text in the invariant culture's integer syntax: white space around it and a leading
    // sign are allowed, nothing else (" 2 " is 2; "1.5", "1,5" and "abc" raise).
    int64_t LongValue() const;
    // A comma is read as the decimal point (remote texts are often typed in a decimal-comma
    // locale), then the full invariant number syntax applies: "1,5" is 1.5, " 2 " is 2.0,
    // "abc" raises.
    double DoubleValue() const;
    // In any letter case: 1, true, t, yes, y, on are true; 0, false, f, no, n, off and the
    // empty text are false; anything else (" 2 ", "maybe") raises. No trimming.
    bool BooleanValue() const;
    ValueSource Source() const { return source_; }

private:
    std::string text_;
    ValueSource source_ = ValueSource::StaticValue;
};

}  // namespace app_services
