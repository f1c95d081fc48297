#pragma once
#include <string>

namespace engine {

// The persistent settings store: integers, floats and strings by key. Values live in memory;
// Save() commits them in one transaction to settings.sqlite3 in the data folder. The store also
// saves by itself within a second of any write, at pause and at quit.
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
    static void DeleteAll();
    static bool Save();  // false when the commit failed (the values stay pending)
    static std::string FilePath();
};

}  // namespace engine
