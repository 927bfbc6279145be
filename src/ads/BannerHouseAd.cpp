/*
 * Loads the house banner and answers taps on it through two routines that the ads manager runs.
 * Loading fetches the server's reply, or builds one locally when that fetch fails, splits out the
 * click and picture addresses, then fetches and decodes the picture before calling back. The two
 * routines meet in _bannerUrl: loading stores the click address there and a tap reads it, so a tap
 * has an address to ask for only after a reply was split.
 */
#include "ads/BannerHouseAd.h"

#include <memory>

#include "ads/DeviceUniqueIdentifier.h"
#include "ads/GetWWW.h"
#include "ads/HouseAdUtils.h"
#include "ads/HouseAdsManager.h"
#include "ads/PictureDecode.h"
#include "engine/Log.h"
#include "engine/platform/Platform.h"

namespace {

// Pictures larger than this are not an ad banner: refused rather than held in memory.
constexpr int kMaxPictureSide = 4096;

// Messages are dropped while there is no manager.
void Debug(const std::string& message) {
    if (HouseAdsManager* manager = HouseAdsManager::Instance()) {
        manager->Log("BannerHouseAd", message);
    }
}

std::string LanguageName() {
    return std::string(
        engine::SystemLanguageName(engine::Platform::Current().Facts().systemLanguage));
}

}  // namespace

// For "a-kx-b-kx-c" the click address is "b" and the picture address "c"; the text before the
// first marker is skipped. `pieces` counts the piece now being read as well, so at a marker the
// piece that just ended has index `pieces - 1`, counting from 0.
std::optional<BannerHouseAd::Reply> BannerHouseAd::SplitReply(const std::string& text) {
    const std::string marker = kMarker;
    std::size_t pieces = 1;
    std::string piece1, piece2;
    std::size_t start = 0;
    for (std::size_t at = text.find(marker); at != std::string::npos;
         at = text.find(marker, start)) {
        if (pieces == 2) {
            piece1 = text.substr(start, at - start);
        } else if (pieces == 3) {
            piece2 = text.substr(start, at - start);
        }
        start = at + marker.size();
        ++pieces;
        if (pieces > 3) {
            break;  // only pieces 1 and 2 count
        }
    }
    if (pieces <= 2) {
        return std::nullopt;
    }
    // With exactly two markers piece 2 has none behind it and runs to the end of the text. A third
    // marker has already cut it in the loop and left `pieces` at 4.
    if (pieces == 3) {
        piece2 = text.substr(start);
    }
    return Reply{piece1, piece2};
}

std::string BannerHouseAd::RequestAddress() const {
    std::string address = HouseAdsManager::BannerUrl();
    address += "?s=" + HouseAdUtils::EscapeParameter(HouseAdsManager::BundleId());
    address += std::string("&o=") + kOrigin;
    address +=
        "&rt=android_app&u=Mozilla&o2=null&t=0&connection_type=null&listads=&c.mraid=1"
        "&sdk=banner&u_wv=MozillaAndroid";
    address += "&deviceid=" + HouseAdUtils::EscapeParameter(DeviceUniqueIdentifier::Get());
    const std::string language = HouseAdUtils::EscapeParameter(LanguageName());
    address += "&systemLanguage=" + language;
    address += "&language=" + language;
    // Away from an Android device this is the same value as deviceid; on one it is empty when the
    // Java side gives no identifier.
    address += "&googleid=" +
               HouseAdUtils::EscapeParameter(DeviceUniqueIdentifier::GetGoogleAdId().value_or(""));
    return address;
}

// Goes through SplitReply like a real reply: the kx block yields `click` and `bannerUrl`. `click`
// already has a query, which lets MakeClick append another parameter with "&".
std::string BannerHouseAd::GetDefaultResponse() const {
    const std::string clickUrl = HouseAdsManager::ClickUrl();
    const std::string bannerUrl = HouseAdsManager::BannerUrl();
    const std::string click = clickUrl + "?zone_id=" + kZoneId + "&h=" + kHash +
                              "&type=normal&campaign_id=" + kCampaignId + "&ad_id=" + kCampaignId +
                              "&c=" + kCampaignLink;
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<request type=\"textAd\">\n"
           "<htmlString skipoverlaybutton=\"0\"><![CDATA[<body style=\"margin: 0; padding: "
           "0\"><div style=\"text-align: center\"><a id=\"mAdserveAdLink\" href=\"" +
           click + "\" target=\"_self\"><img id=\"mAdserveAdImage\" src=\"" + bannerUrl +
           "\" border=\"0\"/></a></div></body>]]></htmlString>\n"
           "<clicktype>inapp</clicktype>\n"
           "<clickurl><![CDATA[" +
           click +
           "]]></clickurl>\n"
           "<kx><![CDATA[-kx-" +
           click + "-kx-" + bannerUrl +
           "-kx-]]></kx>\n"
           "<urltype>link</urltype>\n"
           "<refresh>30</refresh>\n"
           "<scale>no</scale>\n"
           "<skippreflight>no</skippreflight>\n"
           "</request>\n";
}

void BannerHouseAd::StartLoadingAd(std::function<void()> loaded) {
    onAdLoaded = std::move(loaded);
    // Without a manager the callback is kept but no load starts.
    if (HouseAdsManager* manager = HouseAdsManager::Instance()) {
        manager->StartRoutine(LoadBannerAd());
    }
}

// Reaches onAdLoaded only with a decoded picture of 1 to 4096 pixels a side. Only a failure of the
// first request is replaced by the built-in reply; a later one is logged and ends the load without
// the callback.
engine::Routine BannerHouseAd::LoadBannerAd() {
    // Runs on the manager's object: `this` may go first, so it is held by handle.
    const engine::Ref<BannerHouseAd> self(*this);
    const std::string address = RequestAddress();
    Debug("Load banner at url: " + address);
    auto request = std::make_unique<GetWWW>(address);
    co_await *request;
    // Repeated after each wait, before the code below touches a member again.
    if (!self) {
        co_return;
    }
    std::string reply;
    if (!request->GetError().empty()) {
        engine::Log::Error("BannerHouseAd: Error - " + request->GetError());
        reply = GetDefaultResponse();
    } else {
        reply = request->GetText();
    }
    const std::optional<Reply> parts = SplitReply(reply);
    if (!parts) {
        engine::Log::Error("BannerHouseAd: Error invalid server response !");
        co_return;
    }
    // Set before the picture is fetched, so the new click address stays even when the picture then
    // fails.
    _bannerUrl = parts->clickUrl;
    auto picture = std::make_unique<GetWWW>(parts->pictureUrl);
    co_await *picture;
    if (!self) {
        co_return;
    }
    if (!picture->GetError().empty()) {
        engine::Log::Error("BannerHouseAd: Error - " + picture->GetError());
        co_return;
    }
    const std::unique_ptr<PictureDecode> decode = picture->DecodeTexture();
    co_await *decode;
    if (!self) {
        co_return;
    }
    std::shared_ptr<engine::Image> image = decode->Result();
    if (!image || image->Width() <= 0 || image->Height() <= 0) {
        engine::Log::Error("BannerHouseAd: Error - the picture does not decode");
        co_return;
    }
    if (image->Width() > kMaxPictureSide || image->Height() > kMaxPictureSide) {
        engine::Log::Error("BannerHouseAd: Error - the picture is too large");
        co_return;
    }
    if (adImage) {
        adImage->SetPicture(image);
    }
    // Called even when there is no adImage to show the picture in.
    if (onAdLoaded) {
        onAdLoaded();
    }
}

void BannerHouseAd::OnAdClicked() {
    Debug("Banner was clicked !");
    if (HouseAdsManager* manager = HouseAdsManager::Instance()) {
        manager->StartRoutine(MakeClick());
    }
}

// Needs no handle to the banner: the member is read before the wait, and after it only the
// routine's own request is used.
engine::Routine BannerHouseAd::MakeClick() {
    const std::string address = _bannerUrl + "&givelink=1";
    Debug("Click - " + address);
    auto request = std::make_unique<GetWWW>(address);
    co_await *request;
    if (!request->GetError().empty()) {
        engine::Log::Warning("BannerHouseAd: link request failed - " + request->GetError());
        co_return;
    }
    // The whole body is taken as the link, so a blank or line break anywhere in it makes OpenLink
    // refuse it.
    HouseAdUtils::OpenLink(request->GetText(), "BannerHouseAd");
}

// Awake calls this after trying the object's own box, so the error means that neither the scene
// nor the object supplied one.
void BannerHouseAd::SetAdSize() {
    if (adRectTransform) {
        adRectTransform->size = {static_cast<float>(adWidth), static_cast<float>(adHeight)};
    } else {
        engine::Log::Error("BannerHouseAd: Missing [Image] component !");
    }
}
