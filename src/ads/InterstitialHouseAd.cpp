/*
 * Loads, shows and reports the full-screen ad through a chain of routines run on the manager.
 * StartLoadingAd sends an install check, then tests the cool-down, then requests ad after ad until
 * one is accepted, skipped too often or refused. ReadReply sorts each answer into a kind that
 * decides how the chain goes on. An accepted ad fills the picture, the ids and _lastInfo before
 * the loaded callback runs, because that callback may show the ad at once. Routines that touch the
 * ad after a wait hold a reference to it and test it first.
 */
#include "ads/InterstitialHouseAd.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>

#include <pugixml.hpp>

#include "ads/DeviceUniqueIdentifier.h"
#include "ads/GetWWW.h"
#include "ads/HouseAdUtils.h"
#include "ads/HouseAdsManager.h"
#include "ads/PictureDecode.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/store/PreferenceStore.h"
#include "engine/time/Time.h"

namespace {

// Removes a clock set by a test, so that the next run reads the system time again.
const engine::StaticReset kReset(engine::ResetLayer::Subsystem, "InterstitialHouseAd",
                                 [] { InterstitialHouseAd::clock = nullptr; });

// Goes through the manager's Log, so nothing is written without a manager or with its debug log
// off.
void Debug(const std::string& message) {
    if (HouseAdsManager* manager = HouseAdsManager::Instance()) {
        manager->Log("InterstitialHouseAd", message);
    }
}

// The text content of an element: all of its text, trimmed of the blanks around it.
std::string TextOf(const pugi::xml_node& node) {
    std::string text;
    struct Collect : pugi::xml_tree_walker {
        std::string* out;
        bool for_each(pugi::xml_node& n) override {
            // Plain text and CDATA are joined from all depths, so a link wrapped in CDATA reads
            // the same as a bare one. Returning true keeps the walk going.
            if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
                *out += n.value();
            }
            return true;
        }
    } walker;
    walker.out = &text;
    // traverse is not const, and copying an xml_node copies just the handle, not the tree.
    pugi::xml_node copy = node;
    copy.traverse(walker);
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    // The backward search, through base(), gives the position after the last non-blank character.
    // For text of blanks alone, first is the end and last the beginning, so the test below yields
    // an empty string.
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    return first < last ? std::string(first, last) : std::string();
}

std::string LanguageName() {
    return std::string(
        engine::SystemLanguageName(engine::Platform::Current().Facts().systemLanguage));
}

}  // namespace

std::function<std::int32_t()> InterstitialHouseAd::clock;

// Tests run from the outside in: a parsable document with a banner root, then "packed", then the
// rest. "packed" is read first because a reply of "zero" needs no other element.
InterstitialHouseAd::Reply InterstitialHouseAd::ReadReply(const std::string& text) {
    Reply reply;
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) {
        reply.problem = parsed.description();
        // pugixml keeps the part of the tree it read before an error. Emptying it makes the banner
        // lookup fail, so broken XML ends as Invalid with its problem text kept, while well-formed
        // XML with another root is Invalid with no problem text.
        document.reset();
    }
    const pugi::xml_node banner = document.child("banner");
    if (!banner) {
        reply.kind = Reply::Kind::Invalid;
        return reply;
    }
    // Fails only when the element is absent; an empty one is accepted as empty text. The || chain
    // below stops at the first failure, so problem names the first missing element.
    const auto element = [&](const char* name, std::string& into) {
        const pugi::xml_node node = banner.child(name);
        if (!node) {
            reply.problem = std::string("missing \"") + name + "\"";
            return false;
        }
        into = TextOf(node);
        return true;
    };
    if (!element("packed", reply.packed)) {
        reply.kind = Reply::Kind::Incomplete;
        return reply;
    }
    if (reply.packed == "zero") {
        reply.kind = Reply::Kind::NoAd;
        return reply;
    }
    std::string reward, timeout;
    // Set ahead of the checks, so that each early return below reports Incomplete; only the last
    // lines change it to Ad.
    reply.kind = Reply::Kind::Incomplete;
    if (!element("image", reply.image) || !element("spotid", reply.spotId) ||
        !element("adid", reply.adId) || !element("link", reply.link) ||
        !element("showtimeout", timeout)) {
        return reply;
    }
    // The one optional element: absent leaves the reward at 0, but if present it must parse.
    if (banner.child("reward") &&
        !HouseAdUtils::ParseInt32(TextOf(banner.child("reward")), reply.reward)) {
        reply.problem = "\"reward\" is not a whole number";
        return reply;
    }
    int minutes = 0;
    // Keeps the multiplication by 60 within 32 bits. The largest accepted value is 35791394, which
    // gives 2147483640 seconds; one minute more would overflow. A timeout of 5 becomes 300.
    if (!HouseAdUtils::ParseInt32(timeout, minutes) ||
        minutes > std::numeric_limits<std::int32_t>::max() / 60 ||
        minutes < std::numeric_limits<std::int32_t>::min() / 60) {
        reply.problem = "\"showtimeout\" is not a whole number of minutes";
        return reply;
    }
    reply.showTimeoutSeconds = minutes * 60;
    reply.kind = Reply::Kind::Ad;
    return reply;
}

// The manager's object carries the routine, so it goes on while the ad is hidden. With no live
// manager the routine is dropped and its callback does not run.
void InterstitialHouseAd::Run(engine::Routine routine) {
    if (HouseAdsManager* manager = HouseAdsManager::Instance()) {
        manager->StartRoutine(std::move(routine));
    }
}

void InterstitialHouseAd::StartLoadingAd(std::function<void()> loaded) {
    onAdLoaded = std::move(loaded);
    Run(InstallCheck([this] { IfTimeOutReadyLoadAd(); }));
}

// The answer is not looked at: the callback runs after a failed request too, so a failed check
// does not stop the load. The reference is tested first because the callback passed by
// StartLoadingAd uses the ad.
engine::Routine InterstitialHouseAd::InstallCheck(std::function<void()> onCheckFinished) {
    const engine::Ref<InterstitialHouseAd> self(*this);
    auto request = std::make_unique<GetWWW>(
        HouseAdsManager::BaseUrl() + "/loadbanner.php?installcheck=1" + GetUserUrlParameters());
    co_await *request;
    if (self && onCheckFinished) {
        onCheckFinished();
    }
}

void InterstitialHouseAd::IfTimeOutReadyLoadAd() {
    // The stored value is the second in which the cool-down ends, and that second still counts:
    // with 1300 stored, a load is refused at 1300 and goes ahead at 1301. Nothing stored reads as
    // 0, which is no cool-down.
    if (engine::PreferenceStore::GetInt(INTERSTITIAL_AD_TIMEOUT_KEY, 0) >= GetCurrentTime()) {
        Debug("Cool down in progress!");
        return;
    }
    Run(LoadInterstitialAd(0));
}

// Starts one attempt a frame later, which puts at least a frame between an installed app's ad and
// the request for the next.
engine::Routine InterstitialHouseAd::LoadInterstitialAd(int start) {
    const engine::Ref<InterstitialHouseAd> self(*this);
    co_await engine::NextFrame{};
    if (self) {
        // The callback can hold a bare this because the routine it is given to tests its own
        // reference after each wait, before calling it.
        Run(LoadInterstitialAd(start, [this](std::optional<HouseAdInfo> info, int startPoint) {
            OnInterstitialAdLoaded(std::move(info), startPoint);
        }));
    }
}

// Fetches ad number start and its picture, then hands the result to the callback. An empty info
// means no usable ad and ends the search; an Incomplete reply ends it without calling back at all.
engine::Routine InterstitialHouseAd::LoadInterstitialAd(int start, LoadedCallback callback) {
    const engine::Ref<InterstitialHouseAd> self(*this);
    const std::string address = HouseAdsManager::BaseUrl() +
                                "/loadbanner.php?load=" + std::to_string(start) +
                                GetUserUrlParameters();
    Debug("Loading interstitial at: " + address);
    auto request = std::make_unique<GetWWW>(address);
    co_await *request;
    if (!self) {
        co_return;
    }
    const std::string text = request->GetText();
    const Reply reply = ReadReply(text);
    if (reply.kind == Reply::Kind::Invalid) {
        // The problem text is empty when the XML parsed but had no banner root. The received text
        // is cut to 2000 characters to keep the log readable.
        if (!reply.problem.empty()) {
            engine::Log::Error("InterstitialHouseAd: Error loading XML - " + reply.problem);
            engine::Log::Error("InterstitialHouseAd: Received XML - " + text.substr(0, 2000));
        }
        engine::Log::Error("InterstitialHouseAd: Invalid XML !");
        callback(std::nullopt, 0);
        co_return;
    }
    if (reply.kind == Reply::Kind::NoAd) {
        callback(std::nullopt, 0);
        co_return;
    }
    if (reply.kind == Reply::Kind::Incomplete) {
        // The chain ends here: no full-screen ad in this run.
        engine::Log::Error("InterstitialHouseAd: Error reading ad - " + reply.problem);
        co_return;
    }
    HouseAdInfo info;
    info.PackageName = reply.packed;
    auto picture = std::make_unique<GetWWW>(reply.image);
    co_await *picture;
    // The ad may have been destroyed during the download, so its members and the callback are off
    // limits until this test passes.
    if (!self) {
        co_return;
    }
    // Decoded off the main thread: a full-screen picture takes longer than a frame.
    const std::unique_ptr<PictureDecode> decode = picture->DecodeTexture();
    co_await *decode;
    if (!self) {
        co_return;
    }
    // No picture, no ad: a blank ad must never count as loaded.
    info.BannerImage = picture->GetError().empty() ? decode->Result() : nullptr;
    // Tested in the order error, decoding, size, so the log names the first cause. A side of
    // exactly 4096 is still accepted.
    std::string problem;
    if (!picture->GetError().empty()) {
        problem = picture->GetError();
    } else if (!info.BannerImage || info.BannerImage->Width() <= 0 ||
               info.BannerImage->Height() <= 0) {
        problem = "it does not decode";
    } else if (info.BannerImage->Width() > kMaxPictureSide ||
               info.BannerImage->Height() > kMaxPictureSide) {
        problem = "it is too large";
    }
    if (!problem.empty()) {
        engine::Log::Error("InterstitialHouseAd: Error loading picture - " + problem);
        callback(std::nullopt, 0);
        co_return;
    }
    info.SpotId = reply.spotId;
    info.AdId = reply.adId;
    info.Link = reply.link;
    info.RewardAmount = reply.reward;
    info.ShowTimeoutSeconds = reply.showTimeoutSeconds;
    // Asked here, but judged in OnInterstitialAdLoaded, which needs the start number to request
    // the next ad.
    info.IsInstalled = HouseAdsManager::IsGameInstalled(info.PackageName);
    callback(std::move(info), start);
}

void InterstitialHouseAd::OnInterstitialAdLoaded(std::optional<HouseAdInfo> info, int startPoint) {
    if (!info) {
        Run(InstallCheck(nullptr));
        return;
    }
    if (info->IsInstalled) {
        // Ads 0 to 19 of installed apps each lead to the next number. If ad 20 is installed too,
        // 20 + 1 exceeds kMaxSkips and the search stops, so a server that offers nothing but
        // installed apps cannot keep it going.
        if (startPoint + 1 > kMaxSkips) {
            engine::Log::Warning("InterstitialHouseAd: Skipped " + std::to_string(kMaxSkips) +
                                 " ads of installed apps - no full-screen ad in this run");
            return;
        }
        Run(LoadInterstitialAd(startPoint + 1));
        return;
    }
    if (adImage) {
        adImage->SetPicture(info->BannerImage);
    }
    // From here on the request parameters carry this ad's ids, which ties the impression and click
    // reports to it. The ids are copied before info is moved from.
    _spotId = info->SpotId;
    _adId = info->AdId;
    _link = info->Link;
    _lastInfo = std::move(info);
    // Comes last because the manager may answer by calling ShowAd at once, which reads _lastInfo.
    if (onAdLoaded) {
        onAdLoaded();
    }
}

// Without a loaded ad it still covers the screen and stops time, but records nothing and starts no
// cool-down. Each call with a loaded ad starts the cool-down anew from the current time.
void InterstitialHouseAd::ShowAd() {
    AHouseAd::ShowAd();
    engine::Time::SetScale(0);
    if (_lastInfo) {
        HouseAdsManager::AdsDisplayedFor(*_lastInfo);
    }
    Run(ImpressionOk());
    HouseAdUtils::SetInputBehindTheAdState(false);
    if (_lastInfo) {
        SaveInterstitialAdState(_lastInfo->PackageName, _lastInfo->ShowTimeoutSeconds);
    }
}

void InterstitialHouseAd::HideAd() {
    AHouseAd::HideAd();
    // Sets the scale to 1 whatever it was before ShowAd; an earlier slow motion is not brought
    // back.
    engine::Time::SetScale(1);
    HouseAdUtils::SetInputBehindTheAdState(true);
}

void InterstitialHouseAd::Start() {
    for (const engine::Ref<toolkit::canvas::Button>& button : _closeButtons) {
        if (button) {
            button->SetOnClick([this] { HideAd(); });
        }
    }
}

// Uses no member after the wait, so unlike the other routines it holds no reference to the ad.
engine::Routine InterstitialHouseAd::ImpressionOk() {
    const std::string address =
        HouseAdsManager::BaseUrl() + "/loadbanner.php?impressieok=1" + GetUserUrlParameters();
    Debug("Impression url -" + address);
    auto request = std::make_unique<GetWWW>(address);
    co_await *request;
}

void InterstitialHouseAd::OnAdClicked() {
    Run(MakeClick());
}

engine::Routine InterstitialHouseAd::MakeClick() {
    const engine::Ref<InterstitialHouseAd> self(*this);
    const std::string address =
        HouseAdsManager::BaseUrl() + "loadbanner.php?clicked=1" + GetUserUrlParameters();
    // Copied before the wait, because the ad may be gone or hold another link afterwards. The link
    // is opened even then and whatever the server answers; only hiding needs the ad alive.
    const std::string link = _link;
    Debug("Click URL - " + address);
    auto request = std::make_unique<GetWWW>(address);
    co_await *request;
    HouseAdUtils::OpenLink(link, "InterstitialHouseAd");
    if (self) {
        HideAd();
    }
}

void InterstitialHouseAd::SetAdSize() {
    if (adRectTransform) {
        adRectTransform->size = GetInterstitialAdSize();
    }
}

// A screen wider than tall counts as landscape whatever orientation is reported; a square one does
// so only for LandscapeLeft.
bool InterstitialHouseAd::IsLandscape() {
    const engine::PlatformFacts& facts = engine::Platform::Current().Facts();
    return facts.orientation == engine::ScreenOrientation::LandscapeLeft ||
           facts.screenWidth > facts.screenHeight;
}

// adWidth and adHeight are the upright measures and swap in landscape: 640 by 960 becomes 960 by
// 640.
engine::Vector2 InterstitialHouseAd::GetInterstitialAdSize() const {
    const auto w = static_cast<float>(adWidth);
    const auto h = static_cast<float>(adHeight);
    return IsLandscape() ? engine::Vector2{h, w} : engine::Vector2{w, h};
}

std::int32_t InterstitialHouseAd::GetCurrentTime() {
    if (clock) {
        return clock();
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    return static_cast<std::int32_t>(seconds);
}

// Begins with "&", so it can only follow an address that already has a first parameter. Until an
// ad has been accepted, spotid and adid are sent empty, and googleid is sent empty when the device
// gives none.
std::string InterstitialHouseAd::GetUserUrlParameters() const {
    const std::string language = HouseAdUtils::EscapeParameter(LanguageName());
    return "&spotid=" + HouseAdUtils::EscapeParameter(_spotId) +
           "&adid=" + HouseAdUtils::EscapeParameter(_adId) +
           "&bid=" + HouseAdUtils::EscapeParameter(HouseAdsManager::BundleId()) +
           "&deviceid=" + HouseAdUtils::EscapeParameter(DeviceUniqueIdentifier::Get()) +
           "&systemLanguage=" + language + "&language=" + language + "&googleid=" +
           HouseAdUtils::EscapeParameter(DeviceUniqueIdentifier::GetGoogleAdId().value_or(""));
}

void InterstitialHouseAd::SaveInterstitialAdState(const std::string& packageName,
                                                  std::int32_t timeoutInSeconds) {
    // Added in 64 bits and then clamped, since a long timeout could pass the 32-bit limit:
    // 2147483000 plus 1000 is stored as 2147483647 instead of wrapping to a negative time, which
    // would end the cool-down at once. A negative timeout gives an end already past, so no
    // cool-down.
    const std::int64_t end = static_cast<std::int64_t>(GetCurrentTime()) + timeoutInSeconds;
    engine::PreferenceStore::SetInt(
        INTERSTITIAL_AD_TIMEOUT_KEY,
        static_cast<int>(std::clamp<std::int64_t>(end, std::numeric_limits<std::int32_t>::min(),
                                                  std::numeric_limits<std::int32_t>::max())));
    engine::PreferenceStore::SetInt(std::string(INTERSTITIAL_AD_KEY) + packageName, 1);
    engine::PreferenceStore::Save();
}
