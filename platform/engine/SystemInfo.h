#pragma once
#include <string>

namespace engine {

// Facts about the device the game runs on.
class SystemInfo {
public:
    // A stable, anonymous identifier of this installation: 32 lower-case hexadecimal digits,
    // drawn at random on first use and kept in "device-id" in the persistent data folder. It
    // reveals nothing of the machine (no hardware or machine id is read), and a new data folder
    // gets a new identifier, as a reinstalled app does. Main loop only.
    static std::string deviceUniqueIdentifier();

    static constexpr const char* kIdentifierFile = "device-id";
};

}  // namespace engine
