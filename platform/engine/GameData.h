#pragma once
#include <string>

namespace engine {

// The game's read-only files: the shipped configuration (config/) and content data (content/).
// Found beside the executable, so that a build tree and an installed game both run without a
// compiled-in source path: <exe dir>/share/rickshaw (build tree) or <exe dir>/../share/rickshaw
// (an install, bin/ beside share/).
class GameData {
public:
    // The folder in use: the one given to Use(), else the one beside the executable; empty
    // when neither place holds one.
    static std::string Folder();
    // Makes `folder` the game data of this process (a program that runs outside the build
    // tree, as a test harness may); "" goes back to the folder beside the executable. Returns
    // the folder given before, to restore.
    static std::string Use(const std::string& folder);
    // `relative` inside Folder().
    static std::string File(const std::string& relative);
    // $RICKSHAW_CONFIG_DIR when set, else Folder()/config: every shipped configuration file.
    static std::string ConfigFolder();
    static std::string ConfigFile(const std::string& name);

    // The data folder for an executable in `exeDir`, or "" (Folder() with the running one).
    static std::string FindFolder(const std::string& exeDir);
};

}  // namespace engine
