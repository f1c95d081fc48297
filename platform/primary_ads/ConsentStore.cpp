/*
 * Saves the two consent statuses as integers in a JSON file and reads them back. Read fetches the
 * text and hands it to Parse, where each bad field falls back to Unknown on its own.
 */
#include "platform/primary_ads/ConsentStore.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Log.h"

namespace primary_ads {

namespace {
// E{} is the enumerator with value 0, Unknown in both enums. With maxValue 3, a stored 2 is
// accepted, while 4, -1 or "2" gives Unknown. Raise the limits in Parse when an enum grows.
template <class E>
E ReadStatus(const nlohmann::json& j, const char* key, int maxValue) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return E{};
    int v = it->get<int>();
    return v >= 0 && v <= maxValue ? static_cast<E>(v) : E{};
}
}  // namespace

std::string ConsentStore::FilePath() {
    return engine::Application::persistentDataPath() + "/primary_ads_consent.json";
}

ConsentStore::Values ConsentStore::Parse(std::string_view text) {
    Values values;
    // With exceptions off, malformed text gives a discarded value, which fails the object test
    // below.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return values;
    values.consent = ReadStatus<ConsentStatus>(j, "consentStatus", 3);
    values.privacyOptions =
        ReadStatus<PrivacyOptionsRequirementStatus>(j, "privacyOptionsRequirementStatus", 2);
    return values;
}

ConsentStore::Values ConsentStore::Read() {
    std::string error;
    std::optional<std::string> text = engine::AtomicFile::Read(FilePath(), kMaxBytes, &error);
    if (!text) {
        std::error_code ec;
        // A missing file is normal and stays silent. symlink_status does not follow links, so a
        // dangling link still counts as present and is logged.
        if (std::filesystem::exists(std::filesystem::symlink_status(FilePath(), ec)))
            engine::Log::Warning("primary_ads: consent record ignored: " + error);
        return {};
    }
    return Parse(*text);
}

void ConsentStore::Write(const Values& values) {
    nlohmann::json j;
    j["consentStatus"] = static_cast<int>(values.consent);
    j["privacyOptionsRequirementStatus"] = static_cast<int>(values.privacyOptions);
    std::string error;
    if (!engine::AtomicFile::Write(FilePath(), j.dump() + "\n", &error))
        engine::Log::Warning("primary_ads: cannot write the consent record: " + error);
}

void ConsentStore::Erase() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, and a missing file is no error.
    std::filesystem::remove(FilePath(), ec);
}

}  // namespace primary_ads
