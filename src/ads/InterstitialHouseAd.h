// InterstitialHouseAd: the full-screen house ad.
//
// Once a run, unless a cool-down from an earlier showing is still on, it asks the ad server
// for the first ad of an app that is not installed here (ad 0, then 1, 2 ... while the apps
// are installed, at most kMaxSkips of them), downloads its picture and reports itself loaded.
// Shown, it covers the screen, stops game time, turns off the touch targets behind it, tells
// the server of the impression, records the app in the history and starts the cool-down. A
// tap tells the server of the click and opens the ad's link; the close buttons hide it.
//
// Values that came from the server or the device are escaped where they go into the next
// request addresses, so that a hostile value cannot add parameters of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ads/AHouseAd.h"
#include "ads/HouseAdInfo.h"
#include "engine/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "toolkit/canvas/Button.h"

class InterstitialHouseAd : public AHouseAd {
public:
    static constexpr const char* INTERSTITIAL_AD_KEY = "FernlakeFullScreenAd";
    static constexpr const char* INTERSTITIAL_AD_TIMEOUT_KEY = "FernlakeFullScreenAdTimeOut";
    // How many ads of installed apps a run skips before it gives up on a full-screen ad.
    static constexpr int kMaxSkips = 20;
    // Pictures larger than this are no ad: refused rather than held in memory.
    static constexpr int kMaxPictureSide = 4096;

    // What a load reply says.
    struct Reply {
        enum class Kind { Invalid, NoAd, Incomplete, Ad };
        Kind kind = Kind::Invalid;
        std::string packed, image, spotId, adId, link;
        std::int32_t reward = 0;
        std::int32_t showTimeoutSeconds = 0;
        // Why the text is not XML (Invalid), or which element is missing or bad (Incomplete).
        std::string problem;
    };
    static Reply ReadReply(const std::string& text);

    std::vector<engine::Ref<toolkit::canvas::Button>> _closeButtons;

    const std::string& Link() const { return _link; }
    const std::string& SpotId() const { return _spotId; }
    const std::string& AdId() const { return _adId; }
    const std::optional<HouseAdInfo>& LastInfo() const { return _lastInfo; }

    void StartLoadingAd(std::function<void()> onAdLoaded) override;
    void ShowAd() override;
    void HideAd() override;
    void Start() override;

    engine::Vector2 GetInterstitialAdSize() const;
    // Whole seconds since 1970-01-01 UTC.
    static std::int32_t GetCurrentTime();
    // Tests set the time; none: the system clock.
    static std::function<std::int32_t()> clock;
    std::string GetUserUrlParameters() const;
    static void SaveInterstitialAdState(const std::string& packageName,
                                        std::int32_t timeoutInSeconds);

protected:
    void OnAdClicked() override;
    void SetAdSize() override;

private:
    using LoadedCallback = std::function<void(std::optional<HouseAdInfo> info, int start)>;

    static bool IsLandscape();
    engine::Routine InstallCheck(std::function<void()> onCheckFinished);
    void IfTimeOutReadyLoadAd();
    engine::Routine LoadInterstitialAd(int start);
    engine::Routine LoadInterstitialAd(int start, LoadedCallback onIntersitialAdLoaded);
    void OnInterstitialAdLoaded(std::optional<HouseAdInfo> info, int startPoint);
    engine::Routine ImpressionOk();
    engine::Routine MakeClick();
    void Run(engine::Routine routine);

    std::string _link;
    std::string _spotId;
    std::string _adId;
    std::optional<HouseAdInfo> _lastInfo;
};
