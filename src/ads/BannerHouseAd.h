// BannerHouseAd: the small house-ad banner.
//
// Once a run it asks the ad server for a banner, takes the click address and the picture
// address from the reply, downloads the picture and reports itself loaded. When the request
// fails it uses the built-in reply instead. A tap asks the server for the banner's link and
// opens it, if it is a web or store link; the banner stays up.
#pragma once

#include <optional>
#include <string>

#include "ads/AHouseAd.h"
#include "engine/core/Routine.h"

class BannerHouseAd : public AHouseAd {
public:
    static constexpr const char* kMarker = "-kx-";
    // The fixed values of the maker's ad server set-up.
    static constexpr const char* kOrigin = "3f9a6c1e0b7d2485";
    static constexpr const char* kZoneId = "14";
    static constexpr const char* kHash = "8d41c7e2a95f0b36de17a4c8f2b90e65";
    static constexpr const char* kCampaignId = "27";
    // The store link of one of the maker's apps in base64, its final "=" written as ",".
    static constexpr const char* kCampaignLink =
        "bWFya2V0Oi8vZGV0YWlscz9pZD1jb20uZmVybmxha2UubGFudGVybmhpbGw,";

    // The click and picture addresses of a banner reply.
    struct Reply {
        std::string clickUrl;
        std::string pictureUrl;
    };
    // Splits `text` at every marker; none when that gives 2 pieces or fewer.
    static std::optional<Reply> SplitReply(const std::string& text);

    const std::string& ClickAddress() const { return _bannerUrl; }

    void StartLoadingAd(std::function<void()> onAdLoaded) override;
    std::string RequestAddress() const;
    std::string GetDefaultResponse() const;

protected:
    void OnAdClicked() override;
    void SetAdSize() override;

private:
    engine::Routine LoadBannerAd();
    engine::Routine MakeClick();

    std::string _bannerUrl;
};
