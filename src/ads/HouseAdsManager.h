// HouseAdsManager: the one service of the house ads, the maker's ads for its other apps.
//
// It drives the banner and the full-screen ad: both start loading when it is created, show
// requests made before an ad has loaded wait until it loads (or is hidden), and the ads run
// their requests as routines on the manager's object, so they load while hidden. It keeps the
// server addresses, the app's own store id and the history of the apps advertised, which is
// read once at creation and saved whenever an ad is recorded as shown and when the manager
// goes. Only the first manager lives; a later one destroys itself and stores nothing.
//
// The settings are given before the manager's object is first activated. ServerAddresses
// gives the three addresses for a server; with no server set up the app builds no house ads.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ads/HouseAdHistory.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class BannerHouseAd;
class InterstitialHouseAd;
struct HouseAdInfo;

class HouseAdsManager : public engine::Component {
public:
    static constexpr const char* HOUSE_AD_HISTORY = "HouseAdHistory";
    static constexpr const char* BANNER_SHOULD_SHOW = "HouseAdBannerShouldShow";
    static constexpr const char* BANNER_WAS_SHOWN = "HouseAdBannerWasShown";
    // The maker's ad server.
    static constexpr const char* kDefaultServer = "https://ads.fernlake.com";

    // The server the app's house ads talk to in this run; none: the app shows no house ads
    // (tests and headless runs, unless told otherwise).
    static std::optional<std::string> server;

    engine::Ref<BannerHouseAd> _bannerHouseAd;
    engine::Ref<InterstitialHouseAd> _interstitialHouseAd;
    std::string _baseUrl = std::string(kDefaultServer) + "/md/";
    std::string _bannerUrl = std::string(kDefaultServer) + "/md/md.request.php";
    std::string _clickUrl = std::string(kDefaultServer) + "/md/md.click.php";
    std::string _bundleIdAndroid;
    std::string _bundleIdIos;
    bool _enableDebugLog = false;

    // Sets the three addresses for the server at `host` (no trailing slash needed).
    void UseServer(const std::string& host);

    engine::Event<> onBannerLoaded;
    engine::Event<> onInterstitialLoaded;

    static HouseAdsManager* Instance();
    static std::string BaseUrl();
    static std::string BannerUrl();
    static std::string ClickUrl();
    static std::string BundleId();
    static bool IsGameInstalled(const std::string& bundleId);
    static void AdsDisplayedFor(const HouseAdInfo& info);
    static void ProcessAppsInstalledReward();

    int BannerAdShownCount() const { return _bannerAdShownCount; }
    int InterstitialAdShownCount() const { return _interstitialAdShownCount; }
    bool IsBannerLoaded() const { return _isBannerAdLoaded; }
    bool IsInterstitialAdLoaded() const { return _isInterstitialAdLoaded; }
    const HouseAdHistory& AdHistory() const { return _adHistory; }

    void ShowBannerAdWhenReady(std::function<void()> onAdShown = nullptr);
    void TryToShowBannerAd();
    void HideBannerAd();
    void ShowInterstitialAdWhenReady(std::function<void()> onAdShown = nullptr);
    void TryToShowInterstitialAd();
    void HideInterstitialAd();

    void Log(const std::string& prefix, const std::string& message) const;

    void Awake() override;
    void OnDestroyed() override;

private:
    void Init();
    void InitHouseAdHistory();
    void SetBundleIdBasedOnPlatform();
    void OnBannerLoaded();
    void OnInterstitialLoaded();
    void ShowBannerAd();
    void ShowInterstitialAd();
    void SaveHouseAdHistory();
    static void ProcessRewardBanner(const std::optional<HouseAppInfo>& info);

    HouseAdHistory _adHistory;
    std::string _bundleId;
    bool _isBannerAdLoaded = false;
    bool _isInterstitialAdLoaded = false;
    std::int32_t _bannerAdShownCount = 0;
    std::int32_t _interstitialAdShownCount = 0;
};
