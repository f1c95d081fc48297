/*
 * Keeps the built-in defaults of the remote parameters in one constant table and turns parameter
 * names and types into text. RemoteConfigCatalogue hands the table out as a span, and MakeDefault
 * on a row visits its default with Materialise to get an owned RemoteValue. Defaults given as
 * function pointers are read only at that conversion. ToString for a name searches the same table,
 * so one new row serves both uses.
 */
#include "services/remote/RemoteConfigCatalogue.h"

#include <array>

#include "services/core/IdsAndConstants.h"

namespace Tarnwick::RemoteData {

namespace {

using N = RemoteConfigParameterName;
using T = RemoteConfigParameterType;
using I = IdsAndConstants;
using L = int64_t;

// Gives the setting the exact signature std::string (*)() that the Default variant stores, so it
// is read when the default is made.
std::string PrimaryNetworkName() {
    return IdsAndConstants::primaryNetworkName();
}

// The C++ type of each default picks the variant alternative: L{7} is stored as int64_t, 2.0 as
// double. It must agree with the type column, which nothing here checks. A fifth field replaces
// the member name as key: Key() gives "IntAdTimes" for InterstitialAdTimes, while ToString still
// gives "InterstitialAdTimes".
const RemoteConfigCatalogueRow kRows[] = {
    {N::ANRListenWaitTime, "ANRListenWaitTime", T::Long, L{2600}},
    {N::RewardAdsTime, "RewardAdsTime", T::Double, 2.0},
    {N::InterstitialAdTimes, "InterstitialAdTimes", T::String, "10,45", "IntAdTimes"},
    {N::DecInterstImpAfter, "DecInterstImpAfter", T::Long, L{7}},
    {N::AdsFailCheckTime, "AdsFailCheckTime", T::Double, 70.0},
    {N::AdmobBannerId, "AdmobBannerId", T::String, &I::adMobBannerId},
    {N::AdmobRewardId, "AdmobRewardId", T::String, &I::adMobRewardedId},
    {N::AdmobInterstitialId, "AdmobInterstitialId", T::String, &I::adMobInterstitialId},
    {N::AdmobInterstitialSpecialLoc, "AdmobInterstitialSpecialLoc", T::String, I::adSpecialLocations},
    {N::AdmobBannerIdHf, "AdmobBannerIdHf", T::String, &I::adMobBannerIdHf},
    {N::AdmobRewardIdHf, "AdmobRewardIdHf", T::String, &I::adMobRewardedIdHf},
    {N::AdmobInterstitialIdHf, "AdmobInterstitialIdHf", T::String, &I::adMobInterstitialIdHf},
    {N::AdmobBannerIdMf, "AdmobBannerIdMf", T::String, &I::adMobBannerIdMf},
    {N::AdmobRewardIdMf, "AdmobRewardIdMf", T::String, &I::adMobRewardedIdMf},
    {N::AdmobInterstitialIdMf, "AdmobInterstitialIdMf", T::String, &I::adMobInterstitialIdMf},
    {N::ShowAdmobHfFirst, "ShowAdmobHfFirst", T::Boolean, true},
    {N::adMobAppOpen, "adMobAppOpen", T::String, &I::adMobAppOpen},
    {N::adMobRectBannerId, "adMobRectBannerId", T::String, &I::adMobRectBannerId},
    {N::delayToShowFreq, "delayToShowFreq", T::Double, static_cast<double>(I::DelayToShowFrequentAd)},
    {N::incFreqTime, "incFreqTime", T::Long, L{2}},
    {N::countDownTimeFreq, "countDownTimeFreq", T::Double, 3.0},
    {N::CrossPromoURL, "CrossPromoURL", T::String, I::CrossPromoURL},
    {N::CrossPromoJSON, "CrossPromoJSON", T::String, ""},
    {N::LovinInterstId, "LovinInterstId", T::String, &I::interstitialId},
    {N::LovinBannerId, "LovinBannerId", T::String, &I::bannerId},
    {N::LovinRewardId, "LovinRewardId", T::String, &I::rewardId},
    {N::ExtraIntersti, "ExtraIntersti", T::Long, L{1}},
    {N::ExtraBanners, "ExtraBanners", T::Long, L{1}},
    {N::HideBannersOnFullScreenAd, "HideBannersOnFullScreenAd", T::Long, L{I::HideBannersOnFullScreenAd}},
    {N::FreqIntersti, "FreqIntersti", T::Long, L{1}},
    {N::T1Countries, "T1Countries", T::String, "us,au,ca,gb"},
    {N::T2Countries, "T2Countries", T::String, "nz,ch,kr,jp,de,tw,at,nl,sg,fr,be,it,ru,br,cr"},
    {N::MemAdvisorMB, "MemAdvisorMB", T::String, "0.1,100,0.12,150"},
    {N::ImpIgnoreNetwork, "ImpIgnoreNetwork", T::String, &PrimaryNetworkName},
    {N::InisialSettingIndx, "InisialSettingIndx", T::Long, L{4}},
    {N::PlayerValue, "PlayerValue", T::Long, L{0}},
    {N::ShowMiniGame, "ShowMiniGame", T::Boolean, I::ShowMiniGame},
    {N::BuyItemId, "BuyItemId", T::Long, L{-1}},
    {N::ShowSpinWheel, "ShowSpinWheel", T::Boolean, false},
};

// One overload per alternative of Default. Text is copied into a std::string because RemoteValue
// has no const char* alternative; a function pointer is called here.
struct Materialise {
    RemoteValue operator()(int64_t v) const { return v; }
    RemoteValue operator()(double v) const { return v; }
    RemoteValue operator()(bool v) const { return v; }
    RemoteValue operator()(const char* v) const { return std::string(v); }
    RemoteValue operator()(std::string (*read)()) const { return read(); }
};

}  // namespace

// Builds a new value on each call, so changing the result leaves the table as it was.
RemoteValue RemoteConfigCatalogueRow::MakeDefault() const {
    return std::visit(Materialise{}, defaultValue);
}

// The span points at static storage, so callers may keep it.
std::span<const RemoteConfigCatalogueRow> RemoteConfigCatalogue() {
    return kRows;
}

// A linear search in which the first matching row wins; the result is the member name, not Key().
const char* ToString(RemoteConfigParameterName name) {
    for (const auto& row : kRows)
        if (row.name == name) return row.member;
    return "";
}

const char* ToString(RemoteConfigParameterType type) {
    switch (type) {
        case RemoteConfigParameterType::String:
            return "String";
        case RemoteConfigParameterType::Long:
            return "Long";
        case RemoteConfigParameterType::Double:
            return "Double";
        case RemoteConfigParameterType::Boolean:
            return "Boolean";
    }
    // Reached only by a value outside the four enumerators, such as one cast from 7.
    return "";
}

}  // namespace Tarnwick::RemoteData
