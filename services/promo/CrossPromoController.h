#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/WebRequest.h"
#include "platform/json.h"
#include "services/core/ServiceKeys.h"
#include "services/core/Singleton.h"
#include "services/promo/AppItem.h"
#include "services/promo/CoroutineWithData.h"
#include "services/promo/CrossPromoDescriptor.h"
#include "services/promo/IconRetry.h"

// The single controller of cross-promotion, kept for the whole run. At start-up it takes the
// cached descriptor, downloads a fresh one once per run from the remote parameter `CrossPromoURL`
// (falling back to the inline `CrossPromoJSON` or the built-in `defaultJSON`), keeps one image
// file per promoted app and hands a random app to each promotion tile that asks. Nothing is done
// while the memory advisor reports anything but OK. Main loop only.
//
// Downloaded input is bounded: a descriptor over kMaxDescriptorBytes or nested deeper than
// kMaxDescriptorDepth is refused, only the first kMaxApps apps are used, icons are fetched over
// http(s) only, up to SelfCrossPromoUtils::kMaxImageBytes, and kept only when they decode; a
// failed icon is tried again with a back-off, a few times per run (IconRetry).
class CrossPromoController : public Tarnwick::Singleton<CrossPromoController> {
public:
    static constexpr const char* kObjectName = "CrossPromoController";

    using AppItem = Tarnwick::Promo::AppItem;
    using CrossPromoDescriptor = Tarnwick::Promo::CrossPromoDescriptor;
    using CoroutineWithData = Tarnwick::Promo::CoroutineWithData;
    using ImagesLoadedAction = engine::Delegate<void()>;
    using RemoteDataLoadedAction = engine::Delegate<void(bool)>;
    // (title, sprite or null, useGetPlayImg, onClick)
    using ViewCallback =
        std::function<void(const std::string&, std::shared_ptr<engine::Sprite>, bool, std::function<void()>)>;

    static constexpr const char* KEY_VERSION = "Version";
    static constexpr const char* KEY_ANDROID = "AppsAndroid";
    static constexpr const char* KEY_REMOTE_ANDROID = "RemoteAndroid";
    static constexpr const char* KEY_IOS = "AppsIOS";
    static constexpr const char* KEY_REMOTE_IOS = "RemoteIOS";
    static constexpr const char* kShowCrossKey = Tarnwick::ServiceKeys::kShowCross;

    static constexpr size_t kMaxDescriptorBytes = size_t{1} << 20;
    static constexpr int kMaxDescriptorDepth = 32;
    static constexpr int kMaxApps = 32;

    CrossPromoController();

    // Descriptor
    static AppItem parseItem(const engine::JsonNode& node);
    std::shared_ptr<CrossPromoDescriptor> parseResponse(const std::string& json, bool cached);
    void loadConfig(bool isFromNetwork);
    void DirectJSON();
    const engine::JsonNode& GetRemoteData() const { return mRemoteNode; }
    const std::shared_ptr<CrossPromoDescriptor>& currentDescriptor() const { return _currentDesc; }

    // Downloads and views
    void checkForUpdates();
    engine::Routine DownloadJsonDescriptor();
    engine::Routine HandleResponse(std::string responseJson);
    engine::Routine updateUI(bool forceReplace, ViewCallback action);
    engine::Routine downloadImage(int index, CoroutineWithData::Yield yield);
    static std::function<void()> getBtnAction(const std::string& id, const std::string& utm);
    void DisableAds();

    void Awake() override;
    void OnDestroy() override;

    bool showAds = true;
    bool IsPromotionLoaded = false;
    bool IsRemoteDataLoaded = false;
    bool logOn = false;
    std::string defaultJSON;
    int randomNumberofApps = 0;

    // Raised at the end of every view update's image pass; listeners stay.
    static engine::Event<void()> OnPromotionLoaded;
    // Raised by DisableAds: every tile on screen empties and hides itself.
    static engine::Event<void()> OnPromotionsDisabled;
    // Raised once per subscription when a descriptor was applied (true: from the cache at start-up).
    static engine::Event<void(bool)> OnRemoteDataLoaded;
    // Set when the descriptor download was started: at most one per run.
    static bool _updatesChecked;

protected:
    void OnSingletonAwake() override;

private:
    static bool MemoryOk();
    int DrawApp(const std::shared_ptr<CrossPromoDescriptor>& desc);
    static engine::WebRequestOptions DownloadOptions(size_t maxBodyBytes);
    void RaiseRemoteDataLoaded(bool cached);
    void StartView(bool forceReplace);
    // After a failed download: the cache, else the inline or built-in descriptor.
    void UseFallbackDescriptor();
    void DeleteImagesFrom(int32_t first, int32_t end);
    // The remote configuration may arrive after the download was due with an empty address.
    void WaitForRemoteAddress();
    void OnRemoteConfigLoad(bool isUpdatedValues, int32_t tryCount);
    void StopWaitingForRemoteAddress();
    void Info(const std::string& text) const;

    engine::JsonNode mRemoteNode = engine::JsonNode::EmptyObject();
    std::shared_ptr<CrossPromoDescriptor> _currentDesc;
    // What the cache file holds, as parsed at start-up or written since; null when it is missing
    // or damaged. A download is compared with it (a damaged cache is older than any download).
    std::shared_ptr<CrossPromoDescriptor> cachedDesc_;
    bool descriptorRequested_ = false;  // a download from an address was started this run
    bool waitingForAddress_ = false;
    std::string shownInlineJson_;  // the inline descriptor on the tiles, if one is
    Tarnwick::Promo::IconRetry iconRetry_;
    // Positions handed to tiles in the current round of draws, and the descriptor they index.
    std::vector<int> drawn_;
    std::weak_ptr<CrossPromoDescriptor> drawnFor_;
};
