#pragma once
#include <map>
#include <string>
#include <vector>

namespace app::pacing {

// One remote configuration as the lab takes it in: read the way the game reads it (a plain
// document or an exported template, with a condition chosen by name), and checked key by key
// against the remote parameter catalogue.
struct ConfigIntake {
    struct Difference {
        std::string key;
        std::string a, b;  // the texts in effect ("built-in ..." when a side keeps the default)
    };

    std::string path;
    bool isTemplate = false;
    std::map<std::string, std::string> values;  // what the game will read, by remote key
    std::vector<std::string> warnings;          // each names the key, the value and what is wrong
    std::string error;                          // set: the file cannot be used at all

    // `condition`: the template condition whose values apply (empty: the defaults).
    static ConfigIntake Read(const std::string& path, const std::string& condition);

    // The catalogue keys whose value here differs from the built-in default, in catalogue order,
    // as "key: value (built-in default)" lines.
    std::vector<std::string> Changes() const;
    // The catalogue keys on which two configurations differ in effect, in catalogue order.
    static std::vector<Difference> Compare(const ConfigIntake& a, const ConfigIntake& b);
    // The catalogue name nearest to `key` by edit distance, ignoring letter case.
    static std::string NearestKey(const std::string& key);
};

}  // namespace app::pacing
