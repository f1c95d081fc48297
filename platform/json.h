#pragma once
// JSON reader over nlohmann/json: parse text into a tree of nodes, look members up, read values.
//
// A node never fails to be read: a missing member or an out-of-range index is a "missing" node
// that reads as "", 0, 0.0 or false, and looking anything up in it gives another missing node.
// Nodes are cheap to copy; every node of one document shares that document.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// Malformed or refused JSON text. The message names the line and column (or, for a document
// over the size limit, the limit); position() is the byte offset where parsing stopped.
class JsonParseError : public std::runtime_error {
public:
    JsonParseError(const std::string& message, size_t position)
        : std::runtime_error(message), position_(position) {}
    size_t position() const { return position_; }

private:
    size_t position_;
};

struct JsonParseOptions {
    size_t maxBytes = 16u << 20;  // larger documents are refused before parsing
    int maxDepth = 512;           // arrays and objects nested deeper are refused
};

enum class JsonType { Missing, Null, Bool, Number, String, Array, Object };

struct JsonMember;

class JsonNode {
public:
    JsonNode() = default;  // a missing node

    // Throws JsonParseError on malformed text, text over options.maxBytes or nesting deeper
    // than options.maxDepth.
    static JsonNode Parse(std::string_view text, const JsonParseOptions& options = {});
    static JsonNode EmptyObject();  // an object without members (every key reads as missing)

    JsonType type() const;
    bool Exists() const { return node_ != nullptr; }
    bool IsNull() const;  // missing, or JSON null
    bool IsBool() const { return type() == JsonType::Bool; }
    bool IsNumber() const { return type() == JsonType::Number; }
    bool IsString() const { return type() == JsonType::String; }
    bool IsArray() const { return type() == JsonType::Array; }
    bool IsObject() const { return type() == JsonType::Object; }

    // Member by key (case-sensitive); missing unless this is an object that has the key.
    JsonNode operator[](std::string_view key) const;
    JsonNode operator[](const char* key) const { return key ? (*this)[std::string_view(key)] : JsonNode(); }
    JsonNode operator[](const std::string& key) const { return (*this)[std::string_view(key)]; }
    // Element by position; missing unless this is an array with more than `index` elements.
    template <std::integral I>
    JsonNode operator[](I index) const {
        if constexpr (std::is_signed_v<I>)
            if (index < 0) return {};
        return At(static_cast<size_t>(index));
    }
    bool Has(std::string_view key) const;
    // Elements of an array or members of an object; 0 for anything else.
    size_t Count() const;

    // Readings. Strings, numbers and booleans convert into one another as the remote values
    // need; null, missing nodes, arrays and objects read as "", 0, 0.0 and false.
    //   AsString: a string as it is; a number in its shortest round-trip form ("3", "0.25");
    //             true/false as "true"/"false".
    //   AsLong:   an integral number; another number truncated toward zero; a string that is
    //             an integer in decimal (surrounding blanks allowed); anything else, or a value
    //             out of range, 0. AsInt is the same within 32 bits.
    //   AsDouble: a number; a string that is a finite decimal number; anything else 0.
    //   AsBool:   a boolean; otherwise the text of AsString: "true" or "false" in any letter
    //             case, any other non-empty text true, an empty text false.
    std::string AsString() const;
    int32_t AsInt() const;
    int64_t AsLong() const;
    double AsDouble() const;
    float AsFloat() const;
    bool AsBool() const;

    // Array elements in order (empty for anything else).
    std::vector<JsonNode> Elements() const;
    // Object members in key order (empty for anything else).
    std::vector<JsonMember> Members() const;

    // Compact JSON text of this node; "" for a missing node.
    std::string ToJson() const;

private:
    JsonNode At(size_t index) const;
    JsonNode(std::shared_ptr<const nlohmann::json> doc, const nlohmann::json* node)
        : doc_(std::move(doc)), node_(node) {}

    std::shared_ptr<const nlohmann::json> doc_;
    const nlohmann::json* node_ = nullptr;
};

struct JsonMember {
    std::string key;
    JsonNode value;
};

}  // namespace engine
