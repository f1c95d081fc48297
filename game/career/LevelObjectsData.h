#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

// A data asset of placement records: one per decoration object of a level, in generation
// order. Stored with the content as JSON:
//   {"list": [{"position": [x, y, z], "scale": [x, y, z], "rotation": [x, y, z, w],
//              "prefabName": "...", "objectName": "..."}, ...]}
class LevelObjectsData {
public:
    struct LevelObjectsClass {
        engine::Vector3 position;
        engine::Vector3 scale = engine::Vector3::one();
        engine::Quaternion rotation;
        std::string prefabName;  // matched against the templates' RunTimeGenObj::prefabName
        std::string objectName;  // name given to the copy
    };

    std::vector<LevelObjectsClass> list;

    // Throws std::invalid_argument for text that is not such a document.
    static LevelObjectsData Parse(std::string_view json);
    // The asset in a file; null (with an error logged) when it cannot be read or parsed.
    static std::shared_ptr<const LevelObjectsData> Load(const std::string& path);
    std::string ToJson() const;
};
