#pragma once
#include <string>

namespace engine {

// The persistent settings store: integers, floats and strings by key. Values live in memory;
// the changes of each frame go to settings.sqlite3 in the data folder on the store's writer
// thread, committed in one transaction as soon as they arrive (on disk well within 100 ms).
// Save() hands them over at once instead of at the end of the frame; quitting waits for them.
class Settings {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static bool Save();  // never waits; false while the store cannot save (values kept in memory)
    static bool Flush(double seconds);  // Save, then wait for the disk; true when all is written
    static std::string FilePath();
};

}  // namespace engine
