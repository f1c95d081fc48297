/*
 * Keeps a list of promoted apps with their pictures and hands random ones to the views. Start-up
 * shows the cached descriptor if it can be read and looks for a newer one at the remote address;
 * without an address or after a failed download, the cache, an inline descriptor or the built-in
 * one stands in. The chosen text passes through parseResponse into _currentDesc, then updateUI
 * fetches pictures one by one and tells the listeners. cachedDesc_ stands for the file on disk, so
 * comparing the two pointers shows whether the cache is what is on display.
 */
#include "services/promo/CrossPromoController.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/ObjectApi.h"
#include "platform/engine/Random.h"
#include "platform/engine/ResetRegistry.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "services/core/BuildSettings.h"
#include "services/promo/BuiltInDescriptor.h"
#include "services/promo/SelfCrossPromoUtils.h"
#include "services/promo/StoreLink.h"
#include "services/remote/RemoteConfigManager.h"
#include "services/runtime/MemoryAdvisor.h"

engine::Event<void()> CrossPromoController::OnPromotionLoaded;
engine::Event<void()> CrossPromoController::OnPromotionsDisabled;
engine::Event<void(bool)> CrossPromoController::OnRemoteDataLoaded;
bool CrossPromoController::_updatesChecked = false;

namespace {

using Tarnwick::Quality::MemoryAdvisor;
using Tarnwick::RemoteData::RemoteConfigManager;
using Tarnwick::RemoteData::RemoteConfigParameterName;

// These members are static and outlive a world. Without the reset, a new world would call
// listeners of the old one and take its own update check as already done.
const bool kResetRegistered = engine::ResetRegistry::Add([] {
    CrossPromoController::OnPromotionLoaded.Clear();
    CrossPromoController::OnPromotionsDisabled.Clear();
    CrossPromoController::OnRemoteDataLoaded.Clear();
    CrossPromoController::_updatesChecked = false;
});

RemoteConfigManager& Remote() {
    return *RemoteConfigManager::Instance();
}

}  // namespace

// The built-in text is made once per controller. It is empty when the settings list no app, which
// DirectJSON() treats as having no built-in descriptor.
CrossPromoController::CrossPromoController() : defaultJSON(Tarnwick::Promo::BuiltInDescriptor::Text()) {}

void CrossPromoController::Info(const std::string& text) const {
    if (logOn) engine::Log::Info(text);
}

// Any state but OK counts as no: start-up then loads nothing, updateUI shows nothing, and a late
// remote address is left for a later configuration event.
bool CrossPromoController::MemoryOk() {
    return MemoryAdvisor::Instance()->GetMemoryState(false) == MemoryAdvisor::MemoryState::OK;
}

engine::WebRequestOptions CrossPromoController::DownloadOptions(size_t maxBodyBytes) {
    engine::WebRequestOptions options = engine::WebRequest::defaultOptions();
    // Addresses come from remote data: never a local file.
    options.allowFile = false;
    // A caller can tighten the default size limit but not raise it.
    options.maxBodyBytes = std::min(options.maxBodyBytes, maxBodyBytes);
    return options;
}

// ---------------------------------------------------------------- start-up

void CrossPromoController::Awake() {
    // A second controller that a scene brings removes its whole object; the first one stays.
    CrossPromoController* live = Live();
    if (live && live != this) {
        // Destruction waits for the end of the frame, so disabling keeps this copy from starting
        // or updating until then. Returning before StartUp() leaves the first controller
        // registered.
        SetEnabled(false);
        engine::Destroy(gameObject());
        return;
    }
    StartUp();
}

void CrossPromoController::OnSingletonAwake() {
    // A missing key reads as 1, so promotions are on until DisableAds() stores 0.
    showAds = engine::Settings::GetInt(kShowCrossKey, 1) == 1;
    engine::AtomicFile::RemoveStaleTemporaries(engine::Application::persistentDataPath());
    if (MemoryOk()) {
        if (SelfCrossPromoUtils::ConfigFileExists()) {
            loadConfig(false);
            if (!_currentDesc) {
                // A damaged cache is no cache: download (or fall back) as on a first start.
                if (!_updatesChecked) checkForUpdates();
            } else {
                // Cached tiles first; with tiles on, the view update starts the download.
                StartView(false);
                // With tiles off, updateUI returns before its own update check, so the download
                // starts here. It is still wanted, because the descriptor also carries the remote
                // data node.
                if (!showAds && !_updatesChecked) checkForUpdates();
            }
        } else {
            checkForUpdates();
        }
    }
    Info("SelfCrossPromo: data path: " + SelfCrossPromoUtils::GetSettingsFilePath());
}

void CrossPromoController::OnDestroy() {
    // The registered listener points at this controller and must not outlive it.
    StopWaitingForRemoteAddress();
}

// ---------------------------------------------------------------- descriptor

CrossPromoController::AppItem CrossPromoController::parseItem(const engine::JsonNode& node) {
    AppItem item;
    item.AppTitle = node["title"].AsString();
    item.IconUrl = node["icon"].AsString();
    item.Id = node["Id"].AsString();
    item.utm = node["utm"].AsString();
    item.useGetPlayImg = node["showPlayImg"].AsBool();
    return item;
}

// Turns descriptor text into a list of apps. On the way it replaces mRemoteNode and raises
// OnRemoteDataLoaded, so a call does more than parse. A standard exception gives null; storing the
// result in _currentDesc is left to the caller.
std::shared_ptr<CrossPromoController::CrossPromoDescriptor> CrossPromoController::parseResponse(
    const std::string& json, bool cached) {
    try {
        auto desc = std::make_shared<CrossPromoDescriptor>();
        engine::JsonParseOptions options;
        options.maxBytes = kMaxDescriptorBytes;
        options.maxDepth = kMaxDescriptorDepth;
        const engine::JsonNode root = engine::JsonNode::Parse(json, options);
        desc->Version = root[KEY_VERSION].AsInt();
        const engine::JsonNode apps = root[KEY_ANDROID];
        const std::vector<engine::JsonNode> entries = apps.Elements();
        // AppsCount counts the entries read, capped at kMaxApps, while Items leaves out this
        // game's own entry. With five entries, one of them this game, AppsCount is 5 and Items
        // holds 4, so code that indexes Items must check its size and not AppsCount.
        desc->AppsCount = static_cast<int32_t>(std::min<size_t>(entries.size(), kMaxApps));
        const std::string own = engine::Application::identifier();
        for (int32_t i = 0; i < desc->AppsCount; ++i) {
            AppItem item = parseItem(entries[static_cast<size_t>(i)]);
            if (item.Id != own) desc->Items.push_back(std::move(item));
        }
        const engine::JsonNode remote = root[KEY_REMOTE_ANDROID];
        // A missing or wrongly typed node becomes an empty object, so mRemoteNode is an object
        // after each successful parse.
        mRemoteNode = remote.IsObject() ? remote : engine::JsonNode::EmptyObject();
        RaiseRemoteDataLoaded(cached);
        return desc;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("SelfCrossPromo: Json parse error_") + e.what());
        return nullptr;
    }
}

// Without a listener nothing happens and the flag stays as it is, so a later parse can still serve
// one that subscribes by then. Listeners are cleared as they are called: each subscription gets
// one delivery.
void CrossPromoController::RaiseRemoteDataLoaded(bool cached) {
    if (OnRemoteDataLoaded.empty()) return;
    IsRemoteDataLoaded = true;
    OnRemoteDataLoaded.InvokeAndClear(cached);
}

// Both kinds of caller read the cache file; isFromNetwork only changes the cached flag that
// listeners receive. If the file cannot be read or parsed, both descriptor pointers end up null,
// and callers test _currentDesc to find out.
void CrossPromoController::loadConfig(bool isFromNetwork) {
    std::string error;
    std::optional<std::string> text =
        engine::AtomicFile::Read(SelfCrossPromoUtils::GetSettingsFilePath(), kMaxDescriptorBytes, &error);
    if (!text) {
        engine::Log::Error("SelfCrossPromo: Json parse error_" + error);
        _currentDesc = nullptr;
        cachedDesc_ = nullptr;
        return;
    }
    _currentDesc = parseResponse(*text, !isFromNetwork);
    // Sharing one object is what lets DownloadJsonDescriptor recognise the cache by pointer
    // comparison.
    cachedDesc_ = _currentDesc;
}

// Shows a descriptor that needs no download: the inline one from the remote configuration if
// present, else the built-in one.
void CrossPromoController::DirectJSON() {
    const std::string inlineJson = Remote().GetStringValue(RemoteConfigParameterName::CrossPromoJSON);
    if (!defaultJSON.empty() || !inlineJson.empty()) {
        // Remembered so that OnRemoteConfigLoad does not show the same inline text a second time.
        shownInlineJson_ = inlineJson;
        _currentDesc = parseResponse(!inlineJson.empty() ? inlineJson : defaultJSON, false);
        StartView(false);
        return;
    }
    try {
        // With no descriptor at all, waiting listeners are still called, told that the data is not
        // cached.
        RaiseRemoteDataLoaded(false);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("SelfCrossPromo: Json parse error_") + e.what());
    }
}

void CrossPromoController::DeleteImagesFrom(int32_t first, int32_t end) {
    // The range excludes end. With the error code overload, a file that is missing or cannot be
    // removed does not throw and the loop goes on.
    for (int32_t i = std::max(first, 0); i < end; ++i) {
        std::error_code ec;
        std::filesystem::remove(SelfCrossPromoUtils::GetImagePath(i), ec);
    }
}

engine::Routine CrossPromoController::HandleResponse(std::string responseJson) {
    std::shared_ptr<CrossPromoDescriptor> desc = parseResponse(responseJson, false);
    if (!desc) {
        engine::Log::Error("SelfCrossPromo: Error parsing downloaded descriptor file");
        // Garbage from the address is a failed download: without a descriptor yet, fall back.
        if (!_currentDesc) UseFallbackDescriptor();
        co_return;
    }
    bool replace = false;
    if (SelfCrossPromoUtils::ConfigFileExists()) {
        // Only a higher version replaces a readable cache: with version 4 on disk, a downloaded 4
        // is dropped and a 5 is taken. If the cache could not be read, any version is accepted.
        if (cachedDesc_ && desc->Version <= cachedDesc_->Version) {
            Info("SelfCrossPromo: Downloaded version is not new.");
            co_return;
        }
        // Only positions past the new list's end are deleted; the forced view fetches the others
        // again. Going from 8 apps to 5 removes images 5, 6 and 7. Without a readable cache the
        // old length is unknown, so the sweep runs up to kMaxApps.
        DeleteImagesFrom(desc->AppsCount, cachedDesc_ ? cachedDesc_->AppsCount : kMaxApps);
        replace = true;
    } else {
        Info("SelfCrossPromo: First time file load");
        // Image files already there belong to an inline or built-in descriptor (images are keyed
        // by position only): fetched again, so that no app shows another app's picture.
        replace = true;
    }
    std::string error;
    // A failed write does not stop the new descriptor from being shown in this run. cachedDesc_
    // then keeps its old value, because it must go on describing the file on disk.
    if (engine::AtomicFile::Write(SelfCrossPromoUtils::GetSettingsFilePath(), responseJson, &error))
        cachedDesc_ = desc;
    else
        engine::Log::Error("SelfCrossPromo: Cannot keep the descriptor: " + error);
    _currentDesc = desc;
    engine::Routine view = updateUI(replace, nullptr);
    co_await view;
}

// ---------------------------------------------------------------- downloads

void CrossPromoController::checkForUpdates() {
    // Set before the routine starts, so that a view update ending meanwhile does not begin a
    // second check.
    _updatesChecked = true;
    StartCoroutine(DownloadJsonDescriptor(), "DownloadJsonDescriptor");
}

engine::Routine CrossPromoController::DownloadJsonDescriptor() {
    // Becomes empty if the controller is destroyed during the wait, and is tested after resuming,
    // before any member is touched.
    engine::Ref<CrossPromoController> self(this);
    const std::string url = Remote().GetStringValue(RemoteConfigParameterName::CrossPromoURL);
    if (url.empty()) {
        // The remote configuration may not have arrived yet. The last accepted download stays
        // rather than give way to the built-in descriptor, whose images would be the cached
        // ones of the same positions.
        const bool cacheShown = cachedDesc_ && _currentDesc == cachedDesc_;
        // An inline descriptor goes ahead even of a cached one on display; the built-in one does
        // not.
        if (!cacheShown || !Remote().GetStringValue(RemoteConfigParameterName::CrossPromoJSON).empty())
            DirectJSON();
        WaitForRemoteAddress();
        co_return;
    }
    // Marks the download as used before its outcome is known, so a failed request is not repeated
    // when the remote configuration loads again.
    descriptorRequested_ = true;
    StopWaitingForRemoteAddress();
    std::shared_ptr<engine::WebRequest> request =
        engine::WebRequest::Download(url, DownloadOptions(kMaxDescriptorBytes));
    co_await request;
    if (!self) co_return;
    if (!request->error().empty()) {
        engine::Log::Error("SelfCrossPromo: Descriptor download failed: " + request->error());
        UseFallbackDescriptor();
        co_return;
    }
    Info("SelfCrossPromo: Descriptor downloaded");
    engine::Routine handle = HandleResponse(request->text());
    co_await handle;
}

// Tries the cache file first and DirectJSON() second. Used when a download fails, or when its text
// cannot be parsed and nothing is on display yet.
void CrossPromoController::UseFallbackDescriptor() {
    if (SelfCrossPromoUtils::ConfigFileExists()) {
        loadConfig(true);
        if (_currentDesc) {
            StartView(false);
            return;
        }
        // A damaged cache is no cache.
    }
    DirectJSON();
}

void CrossPromoController::WaitForRemoteAddress() {
    // Registers at most once, and not at all after a request has gone out.
    if (descriptorRequested_ || waitingForAddress_) return;
    waitingForAddress_ = true;
    Remote().AddListener({this, &CrossPromoController::OnRemoteConfigLoad});
}

void CrossPromoController::StopWaitingForRemoteAddress() {
    if (!waitingForAddress_) return;
    waitingForAddress_ = false;
    // Removal needs the same pair of object and method that was registered.
    RemoteConfigManager::onRemoteConfigLoaded.Remove({this, &CrossPromoController::OnRemoteConfigLoad});
}

// Runs while no address has been found. A new address starts the download, and the listener is
// dropped first so that it fires once. When memory is short the listener stays registered, so a
// later event can try again.
void CrossPromoController::OnRemoteConfigLoad(bool isUpdatedValues, int32_t) {
    if (descriptorRequested_) {
        StopWaitingForRemoteAddress();
        return;
    }
    if (!Remote().GetStringValue(RemoteConfigParameterName::CrossPromoURL).empty()) {
        // Still the run's one download: the earlier attempt had no address to fetch.
        if (!MemoryOk()) return;
        StopWaitingForRemoteAddress();
        StartCoroutine(DownloadJsonDescriptor(), "DownloadJsonDescriptor");
        return;
    }
    // Values that were not updated do not settle whether an address will come, so the wait goes
    // on.
    if (!isUpdatedValues) return;
    StopWaitingForRemoteAddress();  // fresh values without an address
    // An inline descriptor among them that is not on the tiles yet reaches them as a late
    // address's would, pictures fetched again (they are kept by position only).
    const std::string inlineJson = Remote().GetStringValue(RemoteConfigParameterName::CrossPromoJSON);
    if (inlineJson.empty() || inlineJson == shownInlineJson_) return;
    shownInlineJson_ = inlineJson;
    _currentDesc = parseResponse(inlineJson, false);
    StartView(true);
}

// Fetches the picture of one position in Items and stores it under that position. Each path on
// which the controller survives yields one bool; if it is destroyed during the wait, nothing is
// yielded, which the caller's ResultIs(true) also reads as failure.
engine::Routine CrossPromoController::downloadImage(int index, CoroutineWithData::Yield yield) {
    engine::Ref<CrossPromoController> self(this);
    // Holds the list through the download and later shows, by comparison, whether _currentDesc was
    // replaced meanwhile.
    const std::shared_ptr<CrossPromoDescriptor> desc = _currentDesc;
    if (!desc || index < 0 || index >= static_cast<int>(desc->Items.size())) {
        yield(false);
        co_return;
    }
    const std::string url = desc->Items[static_cast<size_t>(index)].IconUrl;
    // The retry record is asked by address and time. It hears of failed downloads and unusable
    // images, but not of a replaced descriptor or a failed write, which say nothing about the
    // address.
    if (!iconRetry_.MayFetch(url, engine::Time::realtimeSinceStartupAsDouble())) {
        yield(false);
        co_return;
    }
    engine::WebRequestOptions options = DownloadOptions(SelfCrossPromoUtils::kMaxImageBytes);
    // The built-in apps' pictures ship with the game; those files, and no other, load from disk.
    options.allowFile = Tarnwick::Promo::BuiltInDescriptor::IsShippedIcon(url);
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Download(url, options);
    co_await request;
    if (!self) co_return;
    if (!request->error().empty()) {
        engine::Log::Error("SelfCrossPromo: WWW error: " + request->error());
        iconRetry_.Failed(url, engine::Time::realtimeSinceStartupAsDouble());
        yield(false);
        co_return;
    }
    // Checked before writing, because updateUI takes an existing file as a finished picture: an
    // error page saved here would not be fetched again by an ordinary view.
    if (!SelfCrossPromoUtils::IsUsableImage(request->bytes())) {
        engine::Log::Error("SelfCrossPromo: WWW error: not a PNG or JPEG image within the limits: " + url);
        iconRetry_.Failed(url, engine::Time::realtimeSinceStartupAsDouble());
        yield(false);
        co_return;
    }
    // A newer descriptor arrived meanwhile: its own pass fetches this position.
    if (_currentDesc != desc) {
        yield(false);
        co_return;
    }
    std::string error;
    if (!engine::AtomicFile::Write(SelfCrossPromoUtils::GetImagePath(index), request->text(), &error)) {
        engine::Log::Error("SelfCrossPromo: WWW error: cannot keep the image: " + error);
        yield(false);
        co_return;
    }
    iconRetry_.Succeeded(url);
    yield(true);
}

// ---------------------------------------------------------------- views

void CrossPromoController::StartView(bool forceReplace) {
    StartCoroutine(updateUI(forceReplace, nullptr), "updateUI");
}

// Fetches the pictures that are missing, or all of them with forceReplace, then announces the
// promotion and fills one view if a callback was given. It works on the descriptor held at the
// start, even if a newer one arrives during the downloads.
engine::Routine CrossPromoController::updateUI(bool forceReplace, ViewCallback action) {
    engine::Ref<CrossPromoController> self(this);
    if (!_currentDesc || !showAds || !MemoryOk()) {
        if (logOn) engine::Log::Error("SelfCrossPromo: desciptor is NULL");
        co_return;
    }
    const std::shared_ptr<CrossPromoDescriptor> desc = _currentDesc;
    for (int32_t i = 0; i < desc->AppsCount; ++i) {
        const bool missing = !std::filesystem::exists(SelfCrossPromoUtils::GetImagePath(i));
        // The size test skips positions that AppsCount counts but Items lacks, which happens when
        // this game's own entry was left out.
        if (!(forceReplace || missing) || i >= static_cast<int32_t>(desc->Items.size())) continue;
        // One image after another: the next download starts when this one has ended.
        CoroutineWithData download(*this,
                                   [this, i](CoroutineWithData::Yield y) { return downloadImage(i, y); });
        std::shared_ptr<CoroutineWithData::Running> running = download.coroutine();
        co_await running;
        if (!self) co_return;
        // A failed picture is logged and the loop goes on, so the promotion is announced below
        // even when some pictures are missing.
        if (!download.ResultIs(true)) engine::Log::Error("SelfCrossPromo: Failded to load image");
    }
    IsPromotionLoaded = true;
    OnPromotionLoaded.Invoke();
    // StartView passes no callback, so refreshing the pictures does not use up a draw.
    if (!desc->Items.empty() && action) {
        const int c = DrawApp(desc);
        randomNumberofApps = c;
        const AppItem& app = desc->Items[static_cast<size_t>(c)];
        ViewCallback view = std::move(action);
        action = nullptr;
        view(app.AppTitle, SelfCrossPromoUtils::GetSprite(c), app.useGetPlayImg,
             getBtnAction(app.Id, app.utm));
    }
    // An ordinary view triggers the update check if none has run yet. A forced one does not ask
    // for more data.
    if (!forceReplace && !_updatesChecked) checkForUpdates();
}

// Tiles on one screen should not show the same app twice: each draw picks, still at random,
// among the apps not handed out since the last full round (or since the descriptor changed).
int CrossPromoController::DrawApp(const std::shared_ptr<CrossPromoDescriptor>& desc) {
    // The list must not be empty, or there would be nothing to draw from; updateUI checks this
    // before calling.
    const int count = static_cast<int>(desc->Items.size());
    // The weak pointer does not keep an old list alive. An expired one locks to null, which
    // differs from desc and so starts a new round.
    if (drawnFor_.lock() != desc) {
        drawn_.clear();
        drawnFor_ = desc;
    }
    // With three apps and 2 and 0 already drawn, only 1 is left; the fourth draw finds three
    // entries, clears them and chooses among all three again.
    if (static_cast<int>(drawn_.size()) >= count) drawn_.clear();
    std::vector<int> unused;
    unused.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        if (std::find(drawn_.begin(), drawn_.end(), i) == drawn_.end()) unused.push_back(i);
    const int c = unused[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(unused.size())))];
    drawn_.push_back(c);
    return c;
}

std::function<void()> CrossPromoController::getBtnAction(const std::string& id, const std::string& utm) {
    // The link is built now and captured by value, so the button's action does not depend on the
    // controller or the descriptor still existing.
    std::string link =
        Tarnwick::Promo::StoreLink::Build(Tarnwick::BuildSettings::Get()->storeAppDetailsLink, id, utm);
    return [link = std::move(link)] { engine::Application::OpenURL(link); };
}

void CrossPromoController::DisableAds() {
    // A repeated call stops here, so listeners are not told twice.
    if (!showAds) return;
    showAds = false;
    engine::Settings::SetInt(kShowCrossKey, 0);
    // Saved at once, before the listeners run, so the choice is already stored when they react.
    engine::Settings::Save();
    OnPromotionsDisabled.Invoke();
}
