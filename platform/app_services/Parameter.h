/*
 * Holds one event parameter as a name and a variant whose alternative is chosen by the constructor
 * overload. There are no setters, so outside assignment the pair stays as built. Readers must
 * check which alternative is held, since std::get with the wrong type throws.
 */
#pragma once
#include <cstdint>
#include <string>
#include <variant>

namespace app_services {

// An analytics event parameter: a name with a text, integer or floating value.
class Parameter {
public:
    using Value = std::variant<std::string, int64_t, double>;

    Parameter(std::string name, std::string value) : name_(std::move(name)), value_(std::move(value)) {}
    // A null pointer is stored as empty text, because building std::string from null is undefined.
    Parameter(std::string name, const char* value)
        : name_(std::move(name)), value_(std::string(value ? value : "")) {}
    Parameter(std::string name, int64_t value) : name_(std::move(name)), value_(value) {}
    // Without this overload an int argument would be ambiguous between int64_t and double. A bool
    // also lands here by promotion, so true is stored as 1.
    Parameter(std::string name, int32_t value) : name_(std::move(name)), value_(int64_t{value}) {}
    Parameter(std::string name, double value) : name_(std::move(name)), value_(value) {}

    const std::string& name() const { return name_; }
    const Value& value() const { return value_; }

private:
    std::string name_;
    Value value_;
};

}  // namespace app_services
