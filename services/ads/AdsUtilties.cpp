/*
 * Reads the country through the Android telephony and locale services and matches it against
 * comma-separated lists from the remote configuration. Results are cached in the public string
 * members, so the Java calls are repeated only while a cached string is empty. GetContryGroup
 * builds on GetCountryCode and doesHaveCountrie.
 */
#include "services/ads/AdsUtilties.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "platform/android.h"
#include "platform/engine/Log.h"
#include "services/remote/RemoteConfigManager.h"

namespace Tarnwick::Ads {

namespace {
std::string Lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

std::string AdsUtilties::GetCountryCode() {
    if (strCountry.empty()) {
        android::AndroidJavaClass player(android::kEnginePlayerClass);
        android::AndroidJavaObject activity = player.GetStatic<android::AndroidJavaObject>("currentActivity");
        android::AndroidJavaClass context("android.content.Context");
        std::string service = context.GetStatic<std::string>("TELEPHONY_SERVICE");
        android::AndroidJavaObject telephony =
            activity.Call<android::AndroidJavaObject>("getSystemService", service);
        strCountry = telephony.Call<std::string>("getSimCountryIso");
        if (strCountry.empty()) strCountry = telephony.Call<std::string>("getNetworkCountryIso");
        telephony.Dispose();
        activity.Dispose();
    }
    // The cache keeps the raw code and the lowering happens on each return, unlike countryLocale,
    // which is stored already lowered.
    return Lower(strCountry);
}

std::string AdsUtilties::GetLocaleCountryCode() {
    if (countryLocale.empty()) {
        android::AndroidJavaClass locale("java.util.Locale");
        android::AndroidJavaObject def = locale.CallStatic<android::AndroidJavaObject>("getDefault");
        countryLocale = Lower(def.Call<std::string>("getCountry"));
    }
    return countryLocale;
}

// Compares whole items exactly, with no trimming or case folding: "au" is found in "us,au" but not
// in "us, au", whose second item is " au". After a trailing comma, `start` equals the length,
// which compare still accepts as an empty item.
bool AdsUtilties::doesHaveCountrie(const std::string& deviceCountrie, const std::string& listCountries) {
    size_t start = 0;
    while (true) {
        size_t comma = listCountries.find(',', start);
        if (listCountries.compare(start, comma == std::string::npos ? std::string::npos : comma - start,
                                  deviceCountrie) == 0)
            return true;
        if (comma == std::string::npos) return false;
        start = comma + 1;
    }
}

int AdsUtilties::GetContryGroup() {
    int group = 0;
    try {
        std::string code = GetCountryCode();
        // Needed because an empty code would match an empty list or an empty item.
        if (code.empty()) return 0;
        auto& remote = *RemoteData::RemoteConfigManager::Instance();
        using N = RemoteData::RemoteConfigParameterName;
        group = doesHaveCountrie(code, remote.GetStringValue(N::T1Countries)) ? 1 : 0;
        if (doesHaveCountrie(code, remote.GetStringValue(N::T2Countries))) group = 2;
        return group;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("aaaCountry_") + e.what());
    } catch (...) {
        engine::Log::Error("aaaCountryError");
    }
    // Reached only after an exception, with whatever was settled before it: 1 if the first list
    // matched and reading the second threw, otherwise 0.
    return group;
}

}  // namespace Tarnwick::Ads
