/*
 * Reads one remote configuration document into key and text pairs, and works out where those texts
 * make a difference. Read stops early with an error when the document cannot be used, while
 * smaller faults become warnings and leave the value in place. Changes and Compare then need only
 * that map: they walk the catalogue, so their output follows its order, and they compare values
 * after both sides have gone through the same typed reading, not as raw text.
 */
#include "app/pacing/ConfigIntake.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/app_services/ConfigDocument.h"
#include "platform/app_services/ConfigValue.h"
#include "platform/app_services/ServiceError.h"
#include "platform/engine/ParseNumber.h"
#include "services/remote/RemoteConfigCatalogue.h"

namespace fs = std::filesystem;

namespace app::pacing {

namespace {

using Tarnwick::RemoteData::RemoteConfigCatalogue;
using Tarnwick::RemoteData::RemoteConfigCatalogueRow;
using Tarnwick::RemoteData::RemoteConfigParameterName;
using Type = Tarnwick::RemoteData::RemoteConfigParameterType;

// Exactly 1048576 bytes still pass, because Read refuses only what is larger.
constexpr uintmax_t kMaxDocumentBytes = 1 << 20;

const RemoteConfigCatalogueRow* RowOf(const std::string& key) {
    for (const RemoteConfigCatalogueRow& row : RemoteConfigCatalogue())
        if (key == row.Key()) return &row;
    return nullptr;
}

const char* TypeName(Type t) {
    switch (t) {
        case Type::String:
            return "text";
        case Type::Long:
            return "whole number";
        case Type::Double:
            return "number";
        case Type::Boolean:
            return "bool";
    }
    return "";
}

// The template `valueType` that holds a parameter of this type.
const char* TemplateType(Type t) {
    // Whole numbers and fractions share NUMBER, so a template's valueType cannot tell them apart.
    // A fraction given to a whole-number parameter is left to Reading.
    return t == Type::Boolean ? "BOOLEAN" : t == Type::String ? "STRING" : "NUMBER";
}

// The value read as the game reads its parameter; nullopt when the game cannot read it.
std::optional<std::string> Reading(Type t, const std::string& text) {
    app_services::ConfigValue v(text, app_services::ValueSource::RemoteValue);
    try {
        switch (t) {
            case Type::String:
                return text;
            case Type::Long:
                return std::to_string(v.LongValue());
            case Type::Double: {
                std::ostringstream out;
                // The stream's default format drops trailing zeros, so the texts 2.50 and 2.5 both
                // come out as 2.5 and compare as equal.
                out << v.DoubleValue();
                return out.str();
            }
            case Type::Boolean:
                return v.BooleanValue() ? "true" : "false";
        }
    } catch (const app_services::ServiceError&) {
    }
    return std::nullopt;
}

// The built-in default as text; build settings (unit ids, addresses) are not read here.
std::optional<std::string> DefaultText(const RemoteConfigCatalogueRow& row) {
    struct Text {
        std::optional<std::string> operator()(int64_t v) const { return std::to_string(v); }
        std::optional<std::string> operator()(double v) const {
            std::ostringstream out;
            out << v;
            return out.str();
        }
        std::optional<std::string> operator()(bool v) const { return v ? "true" : "false"; }
        std::optional<std::string> operator()(const char* v) const { return std::string(v); }
        // A default held as a function is a build setting. It yields nullopt without being called,
        // and Changes prints such a row as "a build setting".
        std::optional<std::string> operator()(std::string (*)()) const { return std::nullopt; }
    };
    return std::visit(Text{}, row.defaultValue);
}

// The interstitial spacing is read further by the ads controller: two whole numbers.
bool IsSpacing(const std::string& text) {
    // Exactly one comma is allowed: "10, 45" passes, since blanks around each part are trimmed,
    // while "10" and "10,45,60" are turned down here.
    size_t comma = text.find(',');
    if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos) return false;
    auto whole = [](std::string part) {
        // For a part of blanks only, npos makes the first erase clear everything. The second then
        // computes npos + 1, which is 0, and erases nothing from an empty string.
        part.erase(0, part.find_first_not_of(" \t"));
        part.erase(part.find_last_not_of(" \t") + 1);
        return engine::ParseNumber<int>(part).has_value();
    };
    return whole(text.substr(0, comma)) && whole(text.substr(comma + 1));
}

// Edit distance, ignoring case, with a single row of the table kept: row[j] is the cost of turning
// the part of `a` read so far into the first j letters of `b`. For "ab" and "Abc" the row goes
// from 0 1 2 3 to 1 0 1 2 to 2 1 0 1, so the result is 1.
size_t Distance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Saved before it is overwritten, as the next column needs the previous row's value as
            // its diagonal.
            size_t above = row[j];
            bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

}  // namespace

// The strict comparison lets the first of several equally near rows win. A catalogue key comes
// back as itself, and one in the wrong case comes back in the catalogue's spelling, so PacingLab
// can test a key by comparing it with this result.
std::string ConfigIntake::NearestKey(const std::string& key) {
    std::string best;
    size_t bestDistance = SIZE_MAX;
    for (const RemoteConfigCatalogueRow& row : RemoteConfigCatalogue()) {
        size_t d = Distance(key, row.Key());
        if (d < bestDistance) {
            bestDistance = d;
            best = row.Key();
        }
    }
    return best;
}

ConfigIntake ConfigIntake::Read(const std::string& path, const std::string& condition) {
    ConfigIntake in;
    in.path = path;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        in.error = Quoted(path) + " is not a readable file";
        return in;
    }
    // On failure file_size returns the largest uintmax_t, so a file whose size cannot be had is
    // refused here too.
    if (fs::file_size(path, ec) > kMaxDocumentBytes) {
        in.error = Quoted(path) + " is larger than 1 MiB";
        return in;
    }
    std::ifstream file(path, std::ios::binary);
    std::stringstream body;
    body << file.rdbuf();
    // Copying through rdbuf() does not touch the state of `file`, so this reflects whether it
    // opened. An empty file gets past and reaches Parse as empty text.
    if (!file.good() && !file.eof()) {
        in.error = Quoted(path) + " could not be read";
        return in;
    }
    app_services::ConfigDocument::Result doc = app_services::ConfigDocument::Parse(body.str(), condition);
    if (!doc.ok) {
        in.error = Quoted(path) + ": " + doc.error;
        return in;
    }
    in.isTemplate = doc.isTemplate;
    in.values = doc.values;
    // PacingLab depends on this shape for its sweeps: it looks for the key in single quotes and
    // cuts the path off at the first ": ". Change both together.
    auto warn = [&](const std::string& text) { in.warnings.push_back(path + ": " + text); };

    if (!condition.empty()) {
        if (!doc.isTemplate)
            warn("--condition " + condition + " applies to templates only; this is a plain document");
        else if (std::find(doc.conditions.begin(), doc.conditions.end(), condition) == doc.conditions.end())
            warn("no condition named " + Quoted(condition) + " in the template; the defaults apply");
    }
    for (const std::string& key : doc.skipped)
        warn(Quoted(key) + " holds an object, an array or null; the game skips it");

    std::vector<std::string> keys;
    for (const auto& [key, value] : doc.values) keys.push_back(key);
    for (const auto& [key, type] : doc.types)
        if (!doc.values.count(key)) keys.push_back(key);  // typed template entries without a value
    for (const std::string& key : keys) {
        const RemoteConfigCatalogueRow* row = RowOf(key);
        if (!row) {
            warn("unknown key " + Quoted(key) + " (nearest catalogue name: " + Quoted(NearestKey(key)) +
                 "); the game ignores it");
            // The key stays in `values`, but Changes and Compare never show it because they look
            // up catalogue keys only.
            continue;
        }
        auto typeIt = doc.types.find(key);
        const std::string declared = typeIt == doc.types.end() ? "" : typeIt->second;
        if (doc.isTemplate && !declared.empty() && declared != TemplateType(row->type))
            warn(Quoted(key) + " has valueType " + declared + ", but the game reads it as a " +
                 TypeName(row->type) + " (" + TemplateType(row->type) + ")");
        auto value = doc.values.find(key);
        // An entry with a type but no value has had its type checked above, and there is no text
        // to check further.
        if (value == doc.values.end()) continue;
        const std::string& text = value->second;
        // Reading accepts any text for a text parameter, so a JSON number or bool given to one has
        // to be caught by its declared type.
        if (!doc.isTemplate && row->type == Type::String && declared != "string")
            warn(Quoted(key) + " is a JSON " + declared + " (" + text + "), but the game reads it as text");
        if (!Reading(row->type, text)) {
            warn(Quoted(key) + " = " + Quoted(text) + " is not a " + TypeName(row->type) +
                 "; the game keeps the built-in default");
        } else if (row->name == RemoteConfigParameterName::InterstitialAdTimes && !IsSpacing(text)) {
            warn(Quoted(key) + " = " + Quoted(text) +
                 " is not two whole numbers separated by a comma (like '10,45'); the game keeps its "
                 "built-in spacing");
        }
    }
    return in;
}

std::vector<std::string> ConfigIntake::Changes() const {
    std::vector<std::string> out;
    for (const RemoteConfigCatalogueRow& row : RemoteConfigCatalogue()) {
        auto it = values.find(row.Key());
        if (it == values.end()) continue;
        std::optional<std::string> builtIn = DefaultText(row);
        std::optional<std::string> read = Reading(row.type, it->second);
        // Both sides are read under the row's type, so a different spelling of the default is no
        // change. An unreadable value is still listed. The built-in must itself be readable under
        // its type, as its reading is dereferenced directly.
        if (builtIn && read && *read == *Reading(row.type, *builtIn)) continue;
        out.push_back(std::string(row.Key()) + ": " + it->second +
                      (builtIn ? " (built-in " + *builtIn + ")" : " (built-in: a build setting)"));
    }
    return out;
}

std::vector<ConfigIntake::Difference> ConfigIntake::Compare(const ConfigIntake& a, const ConfigIntake& b) {
    std::vector<Difference> out;
    for (const RemoteConfigCatalogueRow& row : RemoteConfigCatalogue()) {
        std::optional<std::string> builtIn = DefaultText(row);
        // Gives what the game ends up with, for comparing, and the text to show. An unreadable
        // value falls back to the built-in reading but keeps its own text.
        auto effective = [&](const ConfigIntake& c) -> std::pair<std::optional<std::string>, std::string> {
            auto it = c.values.find(row.Key());
            if (it == c.values.end())
                return {builtIn ? Reading(row.type, *builtIn) : std::nullopt, "built-in"};
            std::optional<std::string> read = Reading(row.type, it->second);
            return {read ? read : (builtIn ? Reading(row.type, *builtIn) : std::nullopt), it->second};
        };
        auto [readA, textA] = effective(a);
        auto [readB, textB] = effective(b);
        // With a built-in of 30, "abc" on one side and no entry on the other both amount to 30 and
        // are skipped. Where neither side has a reading, the shown texts decide.
        if (readA == readB && (readA || textA == textB)) continue;
        out.push_back({row.Key(), textA, textB});
    }
    return out;
}

}  // namespace app::pacing
