#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace app_services {

// The remote-config document: a JSON object of key to text (numbers and booleans are kept as
// their JSON text). Read as a stream of events straight into the key/value map, so no tree of
// the document is ever built: what a document costs is bounded by its size and kMaxKeys,
// whatever its shape. Nesting deeper than kMaxDepth or more than kMaxKeys keys refuse it.
class ConfigDocument {
public:
    static constexpr int kMaxDepth = 32;
    static constexpr size_t kMaxKeys = 1024;

    struct Result {
        bool ok = false;
        std::string error;  // why the document was refused
        std::map<std::string, std::string> values;
        std::vector<std::string> skipped;  // keys whose value is an array, object or null
    };

    static Result Parse(std::string_view text);
};

}  // namespace app_services
