/*
 * Reads a remote-config document in one streaming pass, then settles what it was. Reader follows
 * its position in path_ and collects both readings at once, plain top-level values and template
 * parts, because the "parameters" object that marks a template may come last. Parse then keeps one
 * reading and discards the other, or clears everything if the document was refused.
 */
#include "platform/app_services/ConfigDocument.h"

#include <nlohmann/json.hpp>

namespace app_services {

namespace {

// A template parameter as read so far.
struct TemplateParameter {
    // Tells a default of empty text from no default at all.
    bool hasDefault = false;
    std::string defaultValue;
};

// Keeps the top-level members whose value is a scalar, and the parts of an exported template;
// everything else is only counted.
class Reader : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit Reader(ConfigDocument::Result& out) : out_(out) {}

    bool null() override { return Skip(); }
    bool boolean(bool v) override { return Keep(v ? "true" : "false", "boolean"); }
    bool number_integer(number_integer_t v) override { return Keep(std::to_string(v), "number"); }
    bool number_unsigned(number_unsigned_t v) override { return Keep(std::to_string(v), "number"); }
    bool number_float(number_float_t v, const string_t&) override {
        // Dumped by the library from the parsed double, so 1.50 becomes "1.5".
        return Keep(nlohmann::json(v).dump(), "number");
    }
    bool string(string_t& v) override { return Keep(std::move(v), "string"); }
    bool binary(binary_t&) override { return Skip(); }

    bool start_object(std::size_t) override { return Open("{}"); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override {
        // Refusing a root array here, and a root scalar in Keep and Skip, guarantees that depth 1
        // is always an object and key_ is set for its values.
        if (depth_ == 0) return Refuse("the remote-config document is not a JSON object");
        return Open("[]");
    }
    bool end_array() override { return Close(); }

    bool key(string_t& k) override {
        // Counts top-level keys and parameter names, but not the fields inside a parameter. The
        // 1024th key is accepted and the next one refuses the document; repeated keys count each
        // time.
        if (depth_ == 1 || ParameterAt(depth_)) {
            if (++keys_ > ConfigDocument::kMaxKeys)
                return Refuse("the remote-config document has more than " +
                              std::to_string(ConfigDocument::kMaxKeys) + " keys");
        }
        // Replaces the "{}" that Open left, or the previous key of the same object. Array levels
        // get no key, so they keep "[]".
        path_[depth_ - 1] = std::move(k);
        if (depth_ == 1) key_ = path_[0];
        return true;
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        if (out_.error.empty())
            out_.error = "the remote-config document is not a JSON object: " + std::string(e.what());
        return false;
    }

    // Applied once the whole document has been read.
    std::map<std::string, TemplateParameter> parameters;
    std::map<std::string, std::string> plainTypes;
    bool sawParameters = false;

private:
    // Whether the container open at `depth` is a template's parameters object.
    bool ParameterAt(int depth) const {
        // At depth 2 the path's first entry is the key that holds the open object; at depth 4 a
        // group's name sits between, as in parameterGroups, shop, parameters.
        if (depth == 2) return path_[0] == "parameters";
        if (depth == 4) return path_[0] == "parameterGroups" && path_[2] == "parameters";
        return false;
    }
    // Where a parameter's fields start in the path, or 0 when the path is not inside one.
    size_t ParameterField() const {
        // For parameters, speed, valueType the depth is 3 and the fields start at index 2, so the
        // name is at index 1. Inside a group both move up by two.
        if (depth_ >= 3 && path_[0] == "parameters") return 2;
        if (depth_ >= 5 && path_[0] == "parameterGroups" && path_[2] == "parameters") return 4;
        return 0;
    }

    bool Keep(std::string text, const char* type) {
        if (depth_ == 0) return Refuse("the remote-config document is not a JSON object");
        if (depth_ == 1) {
            // A repeated top-level key keeps its last value, and plainTypes follows it.
            out_.values.insert_or_assign(key_, std::move(text));
            plainTypes[key_] = type;
            return true;
        }
        // The middle entry, path_[1], is the "[]" of the conditions array.
        if (depth_ == 3 && path_[0] == "conditions" && path_[2] == "name") {
            out_.conditions.push_back(std::move(text));
            return true;
        }
        const size_t f = ParameterField();
        if (f == 0) return true;
        const std::string& name = path_[f - 1];
        // How many path entries lie below the parameter's name: 1 for valueType, 2 for
        // defaultValue, value, and 3 for conditionalValues, a condition's name, value.
        const size_t fields = static_cast<size_t>(depth_) - f;
        if (fields == 1 && path_[f] == "valueType") {
            out_.types[name] = std::move(text);
        } else if (fields == 2 && path_[f] == "defaultValue" && path_[f + 1] == "value") {
            parameters[name].hasDefault = true;
            parameters[name].defaultValue = std::move(text);
        } else if (fields == 3 && path_[f] == "conditionalValues" && path_[f + 2] == "value") {
            out_.conditionalValues[name][path_[f + 1]] = std::move(text);
        } else {
            // Other scalars, such as useInAppDefault, only make the parameter known. Without a
            // default, its key is left out unless a chosen condition supplies a value.
            parameters.try_emplace(name);
        }
        return true;
    }
    bool Skip() {
        if (depth_ == 0) return Refuse("the remote-config document is not a JSON object");
        if (depth_ == 1) out_.skipped.push_back(key_);
        return true;
    }
    bool Open(const char* kind) {
        if (depth_ == 1) {
            out_.skipped.push_back(key_);
            // Only an object marks a template; a plain document may have a "parameters" key
            // holding text or an array.
            if (key_ == "parameters" && kind[0] == '{') sawParameters = true;
        }
        // Must come before the write to path_, since it is what keeps the index inside the array.
        if (++depth_ > ConfigDocument::kMaxDepth)
            return Refuse("the remote-config document is nested deeper than " +
                          std::to_string(ConfigDocument::kMaxDepth) + " levels");
        path_[depth_ - 1] = kind;
        return true;
    }
    bool Close() {
        // The outer level's path entry is still in place, so reading carries on from there.
        --depth_;
        return true;
    }
    bool Refuse(std::string why) {
        out_.error = std::move(why);
        return false;
    }

    ConfigDocument::Result& out_;
    int depth_ = 0;
    size_t keys_ = 0;
    std::string key_;
    std::string path_[ConfigDocument::kMaxDepth + 1];  // the key (or "[]", "{}") at each depth
};

}  // namespace

ConfigDocument::Result ConfigDocument::Parse(std::string_view text, std::string_view condition) {
    Result r;
    Reader reader(r);
    const bool parsed =
        nlohmann::json::sax_parse(text, &reader, nlohmann::json::input_format_t::json, true, true);
    r.ok = parsed && r.error.empty();
    // Values read before the refusal are dropped, so a caller gets the error and no partial
    // result.
    if (!r.ok) {
        if (r.error.empty()) r.error = "the remote-config document is not a JSON object";
        r.values.clear();
        r.skipped.clear();
        r.types.clear();
        r.conditions.clear();
        r.conditionalValues.clear();
        return r;
    }
    r.isTemplate = reader.sawParameters;
    if (!r.isTemplate) {
        // Replaces any valueType entries collected from objects that only looked like template
        // parts.
        r.types = std::move(reader.plainTypes);
        r.conditions.clear();
        r.conditionalValues.clear();
        return r;
    }
    // A template's own fields ("parameters", "conditions", "version", ...) are not remote keys.
    r.values.clear();
    r.skipped.clear();
    for (auto& [name, p] : reader.parameters) {
        auto conditional = r.conditionalValues.find(name);
        // With a default of "1" and a value of "2" under "beta", the condition "beta" gives "2",
        // while an unknown or empty condition gives "1".
        if (!condition.empty() && conditional != r.conditionalValues.end()) {
            if (auto chosen = conditional->second.find(std::string(condition));
                chosen != conditional->second.end()) {
                r.values[name] = chosen->second;
                continue;
            }
        }
        if (p.hasDefault) r.values[name] = std::move(p.defaultValue);
    }
    return r;
}

}  // namespace app_services
