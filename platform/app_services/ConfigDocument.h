#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace app_services {

// The remote-config document: a JSON object of key to text (numbers and booleans are kept as
// their JSON text), or a hosted service's exported template (detected by its top-level
// "parameters" object): each parameter's `defaultValue.value`, or the value of its
// `conditionalValues` entry for the condition chosen by name; a default of `useInAppDefault`
// leaves the key out. Conditions' expressions are never evaluated. Read as a stream of events
// straight into the maps, so no tree of the document is ever built: what a document costs is
// bounded by its size and kMaxKeys, whatever its shape. Nesting deeper than kMaxDepth or more
// than kMaxKeys keys refuse it.
class ConfigDocument {
public:
    static constexpr int kMaxDepth = 32;
    static constexpr size_t kMaxKeys = 1024;

    struct Result {
        bool ok = false;
        std::string error;  // why the document was refused
        std::map<std::string, std::string> values;
        std::vector<std::string> skipped;  // keys whose value is an array, object or null
        bool isTemplate = false;
        // Per key: the JSON type of a plain document's value ("string", "number", "boolean"), or a
        // template parameter's `valueType` as written ("STRING", "NUMBER", "BOOLEAN", "JSON").
        std::map<std::string, std::string> types;
        std::vector<std::string> conditions;  // a template's condition names, in order
        // Per key of a template: condition name -> value.
        std::map<std::string, std::map<std::string, std::string>> conditionalValues;
    };

    // `condition`: the template condition whose values win over the defaults (none when empty).
    static Result Parse(std::string_view text, std::string_view condition = {});
};

}  // namespace app_services
