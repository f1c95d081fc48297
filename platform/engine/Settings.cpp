/*
 * Static front for the settings store of the current world: each call looks the store up afresh
 * and forwards to it, so no state is kept here. The typed getters share one rule, returning the
 * caller's default when the key is absent or holds another type.
 */
#include "platform/engine/Settings.h"

#include "platform/engine/SettingsStore.h"
#include "platform/engine/api/CurrentWorld.h"

namespace engine {

namespace {
SettingsStore& S() {
    return CurrentWorld::System<SettingsStore>();
}
}  // namespace

int Settings::GetInt(const std::string& key, int def) {
    const auto* v = S().Find(key);
    // No conversion between types: after SetFloat("volume", 0.5f), GetInt("volume", 7) returns 7.
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : def;
}
float Settings::GetFloat(const std::string& key, float def) {
    const auto* v = S().Find(key);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : def;
}
std::string Settings::GetString(const std::string& key, const std::string& def) {
    const auto* v = S().Find(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : def;
}
void Settings::SetInt(const std::string& key, int value) {
    S().Set(key, value);
}
void Settings::SetFloat(const std::string& key, float value) {
    S().Set(key, value);
}
void Settings::SetString(const std::string& key, const std::string& value) {
    S().Set(key, value);
}
bool Settings::HasKey(const std::string& key) {
    // True for a value of whichever type, so a typed getter may still return its default.
    return S().Find(key) != nullptr;
}
void Settings::DeleteKey(const std::string& key) {
    S().Erase(key);
}
bool Settings::Save() {
    return S().Save();
}
bool Settings::Flush(double seconds) {
    return S().Flush(seconds);
}
std::string Settings::FilePath() {
    return S().path();
}

}  // namespace engine
