/*
 * Connects the rest of the app to the two ad components. Awake claims the single live slot, and
 * Init then picks the store id, reads the history and starts both loads. When a load ends well,
 * its callback sets a flag and raises an event; show requests test that flag and either show at
 * once or queue a handler on the event. The static accessors read through the live slot, which the
 * full-screen ad also uses to run its routines and build its addresses, so the slot has to be
 * filled before Init.
 */
#include "ads/HouseAdsManager.h"

#include "ads/BannerHouseAd.h"
#include "ads/HouseAdInfo.h"
#include "ads/InterstitialHouseAd.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/Platform.h"
#include "engine/store/PreferenceStore.h"

namespace {

// A function-local static is built on first use, so neither the reset hook below nor an early
// caller can meet an unbuilt reference. It stays empty until Awake fills it.
engine::Ref<HouseAdsManager>& Live() {
    static engine::Ref<HouseAdsManager> instance;
    return instance;
}

// Drops the reference without destroying the manager. A manager destroyed after this reset no
// longer matches the live slot, so its OnDestroyed stores nothing.
const engine::StaticReset kReset(engine::ResetLayer::Subsystem, "HouseAdsManager", [] {
    Live().Reset();
    HouseAdsManager::server.reset();
});

}  // namespace

std::optional<std::string> HouseAdsManager::server;

// Trailing slashes go first, so "host//" and "host" both give "host/md/". The empty test guards
// back(), which is undefined on an empty string.
void HouseAdsManager::UseServer(const std::string& host) {
    std::string base = host;
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    _baseUrl = base + "/md/";
    _bannerUrl = base + "/md/md.request.php";
    _clickUrl = base + "/md/md.click.php";
}

HouseAdsManager* HouseAdsManager::Instance() {
    return Live().Get();
}

// Like the three accessors after it, gives an empty string while no manager is live, so callers
// need no null check.
std::string HouseAdsManager::BaseUrl() {
    return Instance() ? Instance()->_baseUrl : std::string();
}

std::string HouseAdsManager::BannerUrl() {
    return Instance() ? Instance()->_bannerUrl : std::string();
}

std::string HouseAdsManager::ClickUrl() {
    return Instance() ? Instance()->_clickUrl : std::string();
}

std::string HouseAdsManager::BundleId() {
    return Instance() ? Instance()->_bundleId : std::string();
}

void HouseAdsManager::Awake() {
    if (Live()) {
        engine::Log::Error("HouseAdsManager: Second instance detected - destroying !");
        engine::Destroy(Owner());
        return;
    }
    // Filled before Init because InterstitialHouseAd starts its routines through Instance(); with
    // the slot still empty, its first load would be dropped without a word.
    Live() = *this;
    Init();
    Owner().KeepAcrossSceneChange();
}

void HouseAdsManager::OnDestroyed() {
    // Only the live manager owns the stored history: a second one that destroys itself read
    // nothing and must not write over it.
    if (Live().Get() != this) {
        return;
    }
    SaveHouseAdHistory();
    Live().Reset();
}

void HouseAdsManager::Init() {
    if (_bundleIdAndroid.empty() || _bundleIdIos.empty()) {
        engine::Log::Error("HouseAdsManager: Bundle ids are not setup !");
    }
    // Has to precede the loads, whose request parameters include BundleId().
    SetBundleIdBasedOnPlatform();
    // The history first, so that an ad that loads at once finds it.
    InitHouseAdHistory();
    if (_bannerHouseAd) {
        _bannerHouseAd->StartLoadingAd([this] { OnBannerLoaded(); });
    } else {
        engine::Log::Error("HouseAdsManager: Missing [BannerHouseAd] component !");
    }
    if (_interstitialHouseAd) {
        _interstitialHouseAd->StartLoadingAd([this] { OnInterstitialLoaded(); });
    } else {
        engine::Log::Error("HouseAdsManager: Missing [InterstitialHouseAd] component !");
    }
}

void HouseAdsManager::InitHouseAdHistory() {
    const std::string stored = engine::PreferenceStore::GetString(HOUSE_AD_HISTORY, "");
    std::optional<HouseAdHistory> history = HouseAdHistory::Deserialize(stored);
    // An empty value is what a first run reads, so only text that fails to parse is reported.
    if (!history && !stored.empty()) {
        engine::Log::Warning("HouseAdsManager: stored history is not JSON - starting afresh");
    }
    _adHistory = history ? std::move(*history) : HouseAdHistory();
}

// Only IPhone takes the iOS id; any other platform falls to the Android one.
void HouseAdsManager::SetBundleIdBasedOnPlatform() {
    _bundleId = engine::Platform::Current().Facts().platform == engine::RuntimePlatform::IPhone
                    ? _bundleIdIos
                    : _bundleIdAndroid;
}

void HouseAdsManager::OnBannerLoaded() {
    // The flag goes first, so a handler that asks for the banner again during the raise shows it
    // directly instead of queuing once more.
    _isBannerAdLoaded = true;
    onBannerLoaded.Raise();
}

void HouseAdsManager::OnInterstitialLoaded() {
    _isInterstitialAdLoaded = true;
    onInterstitialLoaded.Raise();
}

void HouseAdsManager::ShowBannerAdWhenReady(std::function<void()> onAdShown) {
    if (_isBannerAdLoaded) {
        ShowBannerAd();
        return;
    }
    // Each early call queues a handler of its own, so two calls before the load ask for the banner
    // twice and add 2 to the shown count.
    onBannerLoaded.Add([this, onAdShown = std::move(onAdShown)] {
        ShowBannerAd();
        if (onAdShown) {
            onAdShown();
        }
    });
}

void HouseAdsManager::TryToShowBannerAd() {
    if (_isBannerAdLoaded) {
        ShowBannerAd();
    } else {
        Log("HouseAdManger", " Banner ad currently is not available !");
    }
}

// Clearing the event cancels the show requests still waiting, so a load that ends later does not
// bring up a banner already hidden. It drops all handlers on this public event, not just those
// queued by ShowBannerAdWhenReady.
void HouseAdsManager::HideBannerAd() {
    if (_bannerHouseAd) {
        _bannerHouseAd->HideAd();
    }
    onBannerLoaded.Clear();
}

void HouseAdsManager::ShowInterstitialAdWhenReady(std::function<void()> onAdShown) {
    if (_isInterstitialAdLoaded) {
        ShowInterstitialAd();
        return;
    }
    onInterstitialLoaded.Add([this, onAdShown = std::move(onAdShown)] {
        ShowInterstitialAd();
        if (onAdShown) {
            onAdShown();
        }
    });
}

void HouseAdsManager::TryToShowInterstitialAd() {
    if (_isInterstitialAdLoaded) {
        ShowInterstitialAd();
    } else {
        Log("HouseAdManager", "Interstitial ad currently is not available !");
    }
}

void HouseAdsManager::HideInterstitialAd() {
    if (_interstitialHouseAd) {
        _interstitialHouseAd->HideAd();
    }
    // Cancels waiting requests as HideBannerAd does. The close buttons call the ad's own HideAd
    // and do not come through here.
    onInterstitialLoaded.Clear();
}

void HouseAdsManager::ShowBannerAd() {
    if (_bannerHouseAd) {
        _bannerHouseAd->ShowAd();
    }
    ++_bannerAdShownCount;
}

void HouseAdsManager::ShowInterstitialAd() {
    if (_interstitialHouseAd) {
        _interstitialHouseAd->ShowAd();
    }
    ++_interstitialAdShownCount;
}

void HouseAdsManager::Log(const std::string& prefix, const std::string& message) const {
    if (_enableDebugLog) {
        engine::Log::Info(prefix + ":" + message);
    }
}

bool HouseAdsManager::IsGameInstalled(const std::string& bundleId) {
    if (engine::Platform::Current().Facts().platform != engine::RuntimePlatform::Android) {
        return false;  // only the Android side can tell; every ad stays eligible elsewhere
    }
    try {
        // A Java exception counts as "not installed", so a failed lookup leaves the ad eligible.
        return engine::JavaBridge::HasLaunchIntent(bundleId);
    } catch (const engine::JavaException& exception) {
        if (HouseAdsManager* manager = Instance()) {
            manager->Log("HouseAdsManager",
                         std::string(" App not installed exception: ") + exception.what());
        }
        return false;
    }
}

void HouseAdsManager::AdsDisplayedFor(const HouseAdInfo& info) {
    HouseAdsManager* manager = Instance();
    if (!manager) {
        return;
    }
    HouseAppInfo app;
    app.packageName = info.PackageName;
    app.reward = info.RewardAmount;
    app.rewardReceived = false;
    // Keyed by package name: showing the same app again replaces its record, with the reward of
    // the latest ad and rewardReceived back to false.
    manager->_adHistory.appsAdvertised[info.PackageName] = app;
    // Saved now too: an app killed while the ad is up keeps the record.
    manager->SaveHouseAdHistory();
}

void HouseAdsManager::ProcessAppsInstalledReward() {
    HouseAdsManager* manager = Instance();
    if (!manager) {
        return;
    }
    for (const auto& [name, info] : manager->_adHistory.appsAdvertised) {
        ProcessRewardBanner(info);
    }
}

// Marks an app's reward banner as shown, at most once while the preference lasts. With the app
// installed, reward 50, should-show 1 and was-shown 0, the mark becomes 1; the next call reads
// that 1 and changes nothing. Where IsGameInstalled gives false, as on all platforms but Android,
// no mark is set.
void HouseAdsManager::ProcessRewardBanner(const std::optional<HouseAppInfo>& info) {
    if (!info) {
        return;
    }
    if (HouseAdsManager* manager = Instance()) {
        manager->Log("HouseAdsManager", "Process reward:" + info->ToString());
    }
    const std::string shouldShow = std::string(BANNER_SHOULD_SHOW) + info->packageName;
    const std::string wasShown = std::string(BANNER_WAS_SHOWN) + info->packageName;
    if (IsGameInstalled(info->packageName) && info->reward > 0 &&
        engine::PreferenceStore::GetInt(shouldShow, 0) == 1 &&
        engine::PreferenceStore::GetInt(wasShown, 0) == 0) {
        engine::PreferenceStore::SetInt(wasShown, 1);
        engine::PreferenceStore::Save();
    }
}

void HouseAdsManager::SaveHouseAdHistory() {
    engine::PreferenceStore::SetString(HOUSE_AD_HISTORY, _adHistory.Serialize());
    engine::PreferenceStore::Save();
}
