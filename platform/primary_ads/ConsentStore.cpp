#include "platform/primary_ads/ConsentStore.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace primary_ads {

namespace {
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

ConsentStore::Values ConsentStore::Read() {
    Values values;
    std::ifstream in(FilePath());
    if (!in) return values;
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (!j.is_object()) return values;
    values.consent = ReadStatus<ConsentStatus>(j, "consentStatus", 3);
    values.privacyOptions =
        ReadStatus<PrivacyOptionsRequirementStatus>(j, "privacyOptionsRequirementStatus", 2);
    return values;
}

void ConsentStore::Write(const Values& values) {
    nlohmann::json j;
    j["consentStatus"] = static_cast<int>(values.consent);
    j["privacyOptionsRequirementStatus"] = static_cast<int>(values.privacyOptions);
    // Written beside and renamed over, so a crash leaves the old or the new file, never half.
    std::string path = FilePath(), temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << j.dump() << '\n';
        if (!out) {
            engine::Log::Warning("primary_ads: cannot write " + temp);
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) engine::Log::Warning("primary_ads: cannot write " + path + ": " + ec.message());
}

void ConsentStore::Erase() {
    std::error_code ec;
    std::filesystem::remove(FilePath(), ec);
}

}  // namespace primary_ads
