/*
 * Gives each remote parameter a fixed 32-bit number, running from 0 to 39 without a gap, and
 * states their total as a separate constant.
 */
#pragma once
#include <cstdint>

namespace Tarnwick::RemoteData {

// The remote parameters by name. `AdmobInterstitialSpecialId` has no catalogue entry: it is never
// fetched and always reads as the empty string.
enum class RemoteConfigParameterName : int32_t {
    ANRListenWaitTime = 0,
    RewardAdsTime = 1,
    InterstitialAdTimes = 2,
    DecInterstImpAfter = 3,
    AdsFailCheckTime = 4,
    AdmobBannerId = 5,
    AdmobRewardId = 6,
    AdmobInterstitialId = 7,
    AdmobInterstitialSpecialId = 8,
    AdmobInterstitialSpecialLoc = 9,
    AdmobBannerIdHf = 10,
    AdmobRewardIdHf = 11,
    AdmobInterstitialIdHf = 12,
    AdmobBannerIdMf = 13,
    AdmobRewardIdMf = 14,
    AdmobInterstitialIdMf = 15,
    ShowAdmobHfFirst = 16,
    adMobAppOpen = 17,
    adMobRectBannerId = 18,
    delayToShowFreq = 19,
    incFreqTime = 20,
    countDownTimeFreq = 21,
    LovinInterstId = 22,
    LovinBannerId = 23,
    LovinRewardId = 24,
    CrossPromoURL = 25,
    CrossPromoJSON = 26,
    ExtraIntersti = 27,
    ExtraBanners = 28,
    HideBannersOnFullScreenAd = 29,
    FreqIntersti = 30,
    T1Countries = 31,
    T2Countries = 32,
    MemAdvisorMB = 33,
    ImpIgnoreNetwork = 34,
    InisialSettingIndx = 35,
    PlayerValue = 36,
    ShowMiniGame = 37,
    BuyItemId = 38,
    ShowSpinWheel = 39,
};

// Kept by hand, one more than the highest value: 39 + 1 = 40. A name added as 40 needs this raised
// to 41, or a loop or table bounded by it leaves the new entry out.
inline constexpr int kRemoteConfigParameterNameCount = 40;

}  // namespace Tarnwick::RemoteData
