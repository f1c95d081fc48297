/*
 * Gives the installation a random identifier that survives restarts through a small file in the
 * data folder. A request is answered first from the engine state, then from the file, and only
 * then by drawing a new value and writing it out.
 */
#include "platform/engine/SystemInfo.h"

#include <array>
#include <cstdio>
#include <random>

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/EngineState.h"
#include "platform/engine/Log.h"
#include "platform/engine/api/CurrentWorld.h"

namespace engine {

namespace {

bool IsIdentifier(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string Draw() {
    std::random_device device;
    // Four groups of 8 digits plus a terminator make 33; each snprintf ends its group with a zero
    // that the next group overwrites.
    std::array<char, 33> text{};
    for (int i = 0; i < 4; ++i)
        std::snprintf(text.data() + 8 * i, 9, "%08x", static_cast<unsigned>(device()));
    return std::string(text.data(), 32);
}

}  // namespace

std::string SystemInfo::deviceUniqueIdentifier() {
    const std::string dataPath = Application::persistentDataPath();
    EngineState& c = CurrentWorld::State();
    // The cached value counts only for the folder it was read from, so a changed data path leads
    // to a fresh lookup.
    if (c.identifierDataPath == dataPath && !c.identifier.empty()) return c.identifier;
    const std::string file = dataPath + "/" + kIdentifierFile;
    std::optional<std::string> stored = AtomicFile::Read(file, 64);
    std::string id = stored ? *stored : std::string();
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
    if (!IsIdentifier(id)) {
        id = Draw();
        std::string error;
        if (!AtomicFile::Write(file, id + "\n", &error))
            Log::Warning("Device identifier not kept (" + error + "); it changes at the next start");
    }
    // Cached even when the write failed, so later calls for the same folder keep getting one
    // value.
    c.identifierDataPath = dataPath;
    c.identifier = id;
    return id;
}

}  // namespace engine
