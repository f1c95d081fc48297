/*
 * Parses JSON text into an nlohmann tree and reads values from it through light nodes. Parse
 * checks the size, then the nesting, then runs the parser, and turns its exceptions into
 * JsonParseError. Each node that exists holds the shared document and a raw pointer to one value
 * inside it; lookups pass the shared pointer on, so a single remaining node keeps the whole tree
 * alive. The readings convert between strings, numbers and booleans with the helpers at the top,
 * and fall back to an empty or zero value when a conversion fails.
 */
#include "platform/json.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/engine/ParseNumber.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Error messages end up in log lines: keep them short and printable whatever the input was.
std::string Printable(std::string_view text, size_t limit = 200) {
    std::string out;
    out.reserve(std::min(text.size(), limit));
    for (char c : text) {
        // Tested before each character is added, so text of exactly limit characters gets no dots
        // and a longer one ends up three characters over the limit.
        if (out.size() >= limit) {
            out += "...";
            break;
        }
        // Plain char may be signed, which would make bytes from 0x80 up negative. Each byte is
        // judged alone, so a two-byte UTF-8 letter becomes two question marks.
        auto u = static_cast<unsigned char>(c);
        out += (u >= 0x20 && u < 0x7f) ? c : '?';
    }
    return out;
}

std::string LineColumn(std::string_view text, size_t position) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < position && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// nlohmann's parser keeps its own stack, but deep trees are costly to walk, copy and destroy;
// refuse them before parsing. Exact for valid JSON, which is all that matters: text this
// scan misjudges is rejected by the parser anyway.
void CheckDepth(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string and brackets after
            // it are still taken as text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The limit itself is allowed: "[[1]]" passes with maxDepth 2, and with 1 it is
            // refused at offset 1, the second bracket.
            if (++depth > maxDepth)
                throw JsonParseError("parse error at " + LineColumn(text, i) + ": nesting deeper than " +
                                         std::to_string(maxDepth) + " levels",
                                     i);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

// The result is a view into the same characters, so the caller's text must outlive it.
std::string_view Trim(std::string_view s) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

bool ParseInteger(std::string_view text, int64_t& out) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this check "+-5" would lose its plus and be read as -5.
        if (!text.empty() && text.front() == '-') return false;
    }
    std::optional<int64_t> value = engine::ParseNumber<int64_t>(text);
    // On failure out keeps its old value, so callers must look at the result first.
    if (value) out = *value;
    return value.has_value();
}

bool ParseDouble(std::string_view text, double& out) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    std::optional<double> value = engine::ParseNumber<double>(text);
    // Infinity and NaN count as failures, and out is left alone for them too.
    if (value && std::isfinite(*value)) out = *value;
    return value && std::isfinite(*value);
}

std::string NumberText(const Json& j) {
    // is_number_integer() is also true for unsigned values, hence the second test; without it a
    // number above the int64_t range would print as negative.
    if (j.is_number_integer() && !j.is_number_unsigned()) return std::to_string(j.get<int64_t>());
    if (j.is_number_unsigned()) return std::to_string(j.get<uint64_t>());
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, j.get<double>());
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

// A finite double truncated toward zero, when it fits in T.
template <class T>
bool Truncate(double d, T& out) {
    if (!std::isfinite(d)) return false;
    // Truncating before the range test lets -2147483648.5 still fit int32_t as -2147483648. The
    // upper bound is the negated minimum, so T must be signed; the int64_t maximum would round up
    // to 2^63 as a double and let that value through.
    d = std::trunc(d);
    // Both bounds are powers of two, exactly representable as doubles.
    if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
        d >= -static_cast<double>(std::numeric_limits<T>::min()))
        return false;
    out = static_cast<T>(d);
    return true;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// nlohmann's what() is "[json.exception.parse_error.101] parse error at line L, column C: ...",
// where L and C are those after the last character read; name the character itself.
std::string Message(const nlohmann::json::exception& e, std::string_view text, size_t position) {
    std::string_view what = e.what();
    // Removes the bracketed exception name, which is of no use to a reader of the message.
    if (auto bracket = what.find("] "); what.starts_with("[json.") && bracket != std::string_view::npos)
        what.remove_prefix(bracket + 2);
    if (what.starts_with("parse error at line ")) {
        if (auto colon = what.find(": "); colon != std::string_view::npos) what.remove_prefix(colon + 2);
        return "parse error at " + LineColumn(text, position) + ": " + Printable(what, 200);
    }
    return Printable(what, 240);
}

}  // namespace

JsonNode JsonNode::Parse(std::string_view text, const JsonParseOptions& options) {
    if (text.size() > options.maxBytes)
        throw JsonParseError("JSON text of " + std::to_string(text.size()) + " bytes is over the limit of " +
                                 std::to_string(options.maxBytes) + " bytes",
                             0);
    CheckDepth(text, options.maxDepth);
    try {
        auto doc = std::make_shared<Json>(Json::parse(text.begin(), text.end()));
        // Taken before the return because the order in which arguments are evaluated is not fixed:
        // doc could already be moved from when get() runs.
        const Json* root = doc.get();
        return JsonNode(std::move(doc), root);
    } catch (const Json::parse_error& e) {
        // The parser counts bytes from 1, with 0 for an unknown place. In "[1,x]" it reports 4 for
        // the x, which becomes offset 3. The clamp keeps an error at the end of the input within
        // the text.
        const size_t position = std::min(e.byte == 0 ? 0 : e.byte - 1, text.size());
        throw JsonParseError(Message(e, text, position), position);
    } catch (const Json::exception& e) {  // number overflow and the like: no position known
        throw JsonParseError(Message(e, text, 0), 0);
    }
}

JsonNode JsonNode::EmptyObject() {
    // Built on the first call and shared by all later ones, which is fine because nodes only read
    // the document.
    static const auto empty = std::make_shared<const Json>(Json::object());
    return JsonNode(empty, empty.get());
}

JsonType JsonNode::type() const {
    if (!node_) return JsonType::Missing;
    switch (node_->type()) {
        case Json::value_t::null:
            return JsonType::Null;
        case Json::value_t::boolean:
            return JsonType::Bool;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return JsonType::Number;
        case Json::value_t::string:
            return JsonType::String;
        case Json::value_t::array:
            return JsonType::Array;
        case Json::value_t::object:
            return JsonType::Object;
        default:
            return JsonType::Null;  // binary and discarded never come out of the text parser
    }
}

bool JsonNode::IsNull() const {
    return !node_ || node_->is_null();
}

JsonNode JsonNode::operator[](std::string_view key) const {
    if (!node_ || !node_->is_object()) return {};
    const auto& object = node_->get_ref<const Json::object_t&>();
    auto it = object.find(key);
    if (it == object.end()) return {};
    // The pointer goes straight into the tree without a copy; it stays valid because the document
    // is held by doc_ and is not changed after parsing.
    return JsonNode(doc_, &it->second);
}

JsonNode JsonNode::At(size_t index) const {
    if (!node_ || !node_->is_array()) return {};
    const auto& array = node_->get_ref<const Json::array_t&>();
    if (index >= array.size()) return {};
    return JsonNode(doc_, &array[index]);
}

// A member whose value is null still counts as present.
bool JsonNode::Has(std::string_view key) const {
    return (*this)[key].Exists();
}

size_t JsonNode::Count() const {
    // The guard is needed because nlohmann's size() returns 1 for a string, number or boolean.
    if (!node_ || !(node_->is_array() || node_->is_object())) return 0;
    return node_->size();
}

std::string JsonNode::AsString() const {
    if (!node_) return {};
    if (node_->is_string()) return node_->get_ref<const std::string&>();
    if (node_->is_number()) return NumberText(*node_);
    if (node_->is_boolean()) return node_->get<bool>() ? "true" : "false";
    return {};
}

int64_t JsonNode::AsLong() const {
    if (!node_) return 0;
    int64_t v = 0;
    // Unsigned comes first because is_number_integer() would accept it as well. The parser stores
    // non-negative integers as unsigned, so a plain 3 takes this path, while 9223372036854775808
    // is one too large and gives 0.
    if (node_->is_number_unsigned()) {
        auto u = node_->get<uint64_t>();
        return u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? static_cast<int64_t>(u) : 0;
    }
    if (node_->is_number_integer()) return node_->get<int64_t>();
    if (node_->is_number_float()) return Truncate(node_->get<double>(), v) ? v : 0;
    if (node_->is_string()) return ParseInteger(node_->get_ref<const std::string&>(), v) ? v : 0;
    return 0;
}

int32_t JsonNode::AsInt() const {
    if (node_ && node_->is_number_float()) {
        int32_t v = 0;
        return Truncate(node_->get<double>(), v) ? v : 0;
    }
    int64_t v = AsLong();
    // Too large a value reads as 0 and does not wrap: 3000000000 gives 0, not a negative number.
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return 0;
    return static_cast<int32_t>(v);
}

double JsonNode::AsDouble() const {
    if (!node_) return 0;
    if (node_->is_number()) return node_->get<double>();
    double v = 0;
    if (node_->is_string()) return ParseDouble(node_->get_ref<const std::string&>(), v) ? v : 0;
    return 0;
}

float JsonNode::AsFloat() const {
    double d = AsDouble();
    // Converting a double beyond the float range is undefined, so 1e39 reads as 0.
    if (std::fabs(d) > std::numeric_limits<float>::max()) return 0;
    return static_cast<float>(d);
}

bool JsonNode::AsBool() const {
    if (!node_) return false;
    if (node_->is_boolean()) return node_->get<bool>();
    // Numbers are judged by their text as well, so 0 becomes "0", which is not empty and therefore
    // true. Null, arrays and objects give an empty text and read as false.
    std::string text = AsString();
    std::string_view word = Trim(text);
    if (EqualsIgnoreCase(word, "true")) return true;
    if (EqualsIgnoreCase(word, "false")) return false;
    // Tests the untrimmed text, so a string of blanks alone is true.
    return !text.empty();
}

std::vector<JsonNode> JsonNode::Elements() const {
    std::vector<JsonNode> out;
    if (!node_ || !node_->is_array()) return out;
    const auto& array = node_->get_ref<const Json::array_t&>();
    out.reserve(array.size());
    // Each entry shares the document, so the list may outlive the node it came from.
    for (const auto& e : array) out.push_back(JsonNode(doc_, &e));
    return out;
}

std::vector<JsonMember> JsonNode::Members() const {
    std::vector<JsonMember> out;
    if (!node_ || !node_->is_object()) return out;
    const auto& object = node_->get_ref<const Json::object_t&>();
    out.reserve(object.size());
    // Keys are copied into the list, while values remain nodes pointing into the document.
    for (const auto& [key, value] : object) out.push_back({key, JsonNode(doc_, &value)});
    return out;
}

std::string JsonNode::ToJson() const {
    if (!node_) return {};
    // Strings from the parser are valid UTF-8; replace keeps dump() from throwing regardless.
    return node_->dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
