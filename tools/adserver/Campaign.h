// Campaign: the maker's apps that the server advertises, read from campaign.json.
//
//     {"spotId": "7",
//      "apps": [{"package": "com.fernlake.x", "name": "X", "link": "https://...", "adId": 101,
//                "featured": true, "reward": 0, "showTimeoutMinutes": 30,
//                "installText": {"English": "Install", "Latvian": "Instalēt"},
//                "buttonColor": "1EAB99", "buttonTextColor": "FFFFFF",
//                "pictures": {"banner": "x-banner.png", "fullScreen": "x-full.png",
//                             "icon": "x-icon.png", "background": "x-background.png"}}]}
//
// An app with a "banner" picture takes part in the banner rotation, one with "fullScreen" in
// the full-screen ads, one with an "icon" in the more-games list. Everything is checked here,
// so that no reply can carry something the app would refuse: colours of six hex digits, no "<"
// in list texts (the app reads the list as XML after making every "&" an entity), picture names
// that are plain file names. A plain function, so that it can be fuzzed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace adserver {

// A text in one or more of the app's languages ("English", "Latvian", "Russian").
class LocalText {
public:
    LocalText() = default;
    explicit LocalText(std::string text);
    // The text for `language`, else the English one, else the first one; "" when empty.
    const std::string& For(std::string_view language) const;
    std::map<std::string, std::string, std::less<>>& Texts() { return texts_; }
    const std::map<std::string, std::string, std::less<>>& Texts() const { return texts_; }

private:
    std::map<std::string, std::string, std::less<>> texts_;
};

struct CampaignApp {
    std::string package;
    LocalText name;
    std::string link;
    std::int64_t adId = 0;
    bool featured = false;
    std::int64_t reward = 0;
    std::int64_t showTimeoutMinutes = 30;
    LocalText installText;
    std::string buttonColor;
    std::string buttonTextColor;
    std::string bannerPicture;
    std::string fullScreenPicture;
    std::string iconPicture;
    std::string backgroundPicture;

    bool InBanners() const { return !bannerPicture.empty(); }
    bool InFullScreen() const { return !fullScreenPicture.empty(); }
    bool InMoreGames() const { return !iconPicture.empty(); }
};

struct Campaign {
    std::string spotId = "1";
    std::vector<CampaignApp> apps;

    const CampaignApp* FindByAdId(std::string_view adId) const;
    const CampaignApp* FindByPackage(std::string_view package) const;
    const CampaignApp* FindByLink(std::string_view link) const;
    // Every picture file named, once each.
    std::vector<std::string> PictureFiles() const;
};

struct CampaignParse {
    bool ok = false;
    std::string error;  // "apps[1].link: ..." naming where
    // Things the app would quietly not show, such as a more-games list without a featured app.
    std::vector<std::string> warnings;
    Campaign campaign;
};

inline constexpr std::size_t kMaxCampaignBytes = 1 << 20;

CampaignParse ParseCampaign(std::string_view json);

// Whether `name` can stand for a picture file in the campaign folder and in an address: letters,
// digits, ".", "_" and "-", not starting with ".", ending in .png, .jpg or .jpeg.
bool IsPictureFileName(std::string_view name);

}  // namespace adserver
