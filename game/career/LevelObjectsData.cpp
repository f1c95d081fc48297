/*
 * Turns placement records between JSON text and memory. Load reads a whole file and hands its text
 * to Parse, which checks each record field by field and appends it in document order. Parse
 * reports bad input by throwing, while Load turns the failure into a logged error and a null
 * result. ToJson writes the same keys and number order that Parse reads, so its output can be
 * loaded again.
 */
#include "game/career/LevelObjectsData.h"

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/engine/Log.h"

namespace {

using nlohmann::json;

// Reads exactly N numbers from the array under key. A missing key throws json::out_of_range from
// at(), which Parse converts; a wrong type or count throws std::invalid_argument here.
template <size_t N>
std::array<float, N> Floats(const json& record, const char* key) {
    const json& v = record.at(key);
    if (!v.is_array() || v.size() != N)
        throw std::invalid_argument(std::string(key) + " needs " + std::to_string(N) + " numbers");
    std::array<float, N> out{};
    for (size_t i = 0; i < N; ++i) {
        if (!v[i].is_number())
            throw std::invalid_argument(std::string(key) + " holds a value that is not a number");
        out[i] = v[i].get<float>();
    }
    return out;
}

std::string Text(const json& record, const char* key) {
    const json& v = record.at(key);
    if (!v.is_string()) throw std::invalid_argument(std::string(key) + " is not a text");
    return v.get<std::string>();
}

}  // namespace

LevelObjectsData LevelObjectsData::Parse(std::string_view text) {
    // The false argument makes the library return a discarded value on a syntax error instead of
    // throwing its own exception type.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw std::invalid_argument("not JSON");
    // The order matters: contains() must pass before doc["list"], because indexing a non-const
    // object with an absent key would insert a null.
    if (!doc.is_object() || !doc.contains("list") || !doc["list"].is_array())
        throw std::invalid_argument("no \"list\" array");
    LevelObjectsData data;
    data.list.reserve(doc["list"].size());
    // One bad record rejects the document, as the exception leaves before data is returned.
    for (const json& r : doc["list"]) {
        if (!r.is_object()) throw std::invalid_argument("a record is not an object");
        try {
            LevelObjectsClass rec;
            auto p = Floats<3>(r, "position");
            auto s = Floats<3>(r, "scale");
            auto q = Floats<4>(r, "rotation");
            rec.position = {p[0], p[1], p[2]};
            rec.scale = {s[0], s[1], s[2]};
            // Scaled to unit length, so a stored rotation of 0, 0, 0, 2 becomes 0, 0, 0, 1.
            rec.rotation = engine::Quaternion(q[0], q[1], q[2], q[3]).normalized();
            rec.prefabName = Text(r, "prefabName");
            rec.objectName = Text(r, "objectName");
            data.list.push_back(std::move(rec));
        } catch (const json::out_of_range& e) {
            // Callers of Parse then see a missing field as the same exception type as other
            // malformed content.
            throw std::invalid_argument(std::string("a record lacks a field: ") + e.what());
        }
    }
    return data;
}

std::shared_ptr<const LevelObjectsData> LevelObjectsData::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error("Level objects asset cannot be read: " + path);
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return std::make_shared<const LevelObjectsData>(Parse(text.str()));
    } catch (const std::exception& e) {
        engine::Log::Error("Level objects asset " + path + " is malformed: " + e.what());
        return nullptr;
    }
}

std::string LevelObjectsData::ToJson() const {
    json records = json::array();
    for (const LevelObjectsClass& r : list) {
        // The library reads a braced list as an object when every element is a pair starting with
        // a string, and otherwise as an array; keep each entry a key and value pair.
        records.push_back({{"position", {r.position.x, r.position.y, r.position.z}},
                           {"scale", {r.scale.x, r.scale.y, r.scale.z}},
                           {"rotation", {r.rotation.x, r.rotation.y, r.rotation.z, r.rotation.w}},
                           {"prefabName", r.prefabName},
                           {"objectName", r.objectName}});
    }
    return json{{"list", records}}.dump(1);
}
