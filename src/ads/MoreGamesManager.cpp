/*
 * Downloads the list of apps, turns it into banner records and shows them in a pop-up that follows
 * the screen's orientation. Start claims the single live instance and starts DownloadData, whose
 * result passes through OnXmlDataDownloaded, ReadList and LoadBannersFromXml; only then is the
 * pop-up marked ready and onReady raised. A layout gets its banners once, through Fill, either
 * when the list arrives or when its orientation is first shown. open_ records whether the input
 * behind the pop-up is switched off, so showing, closing and destruction keep that switch in
 * balance.
 */
#include "ads/MoreGamesManager.h"

#include <algorithm>
#include <memory>
#include <set>

#include <pugixml.hpp>

#include "ads/DeviceUniqueIdentifier.h"
#include "ads/GetWWW.h"
#include "ads/HouseAdUtils.h"
#include "ads/HouseAdsManager.h"
#include "ads/MoreGameContent.h"
#include "ads/MoreGamesBanner.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/Utf8.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "util/encoding/EncodingUtils.h"

namespace {

// The handle is a function-local static so that it exists from the first call, whatever the order
// in which static objects of other sources are built.
engine::Ref<MoreGamesManager>& Live() {
    static engine::Ref<MoreGamesManager> instance;
    return instance;
}

const engine::StaticReset kReset(engine::ResetLayer::Subsystem, "MoreGamesManager",
                                 [] { Live().Reset(); });

// The children of one app's element, each of which the list must give.
constexpr const char* kElements[] = {"packed", "name",  "link",   "icon",  "image",
                                     "adid",   "color", "tcolor", "btext", "featured"};

// All the text of an element, without the blanks around it.
std::string TextOf(const pugi::xml_node& node) {
    struct Collect : pugi::xml_tree_walker {
        std::string text;
        bool for_each(pugi::xml_node& n) override {
            if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
                text += n.value();
            }
            return true;
        }
    } walker;
    // traverse is not const, so it is called on a copy; a pugi node is only a handle, and the
    // document is not copied.
    pugi::xml_node copy = node;
    copy.traverse(walker);
    const std::string& text = walker.text;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    // base() of the reverse search is one past the last character that is not blank: " a b " gives
    // the range 1 to 4, "a b". In text of blanks alone first is the end and last the beginning, so
    // the test below returns an empty string.
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    return first < last ? std::string(first, last) : std::string();
}

std::string Cut(const std::string& text, std::size_t characters) {
    return text.substr(0, engine::Utf8PrefixLength(text, characters));
}

// The "banner" elements at any depth, in document order, at most `limit` of them.
std::vector<pugi::xml_node> Banners(pugi::xml_document& document, std::size_t limit, bool& cut) {
    struct Find : pugi::xml_tree_walker {
        std::vector<pugi::xml_node> found;
        std::size_t limit = 0;
        bool cut = false;
        bool for_each(pugi::xml_node& n) override {
            if (n.type() == pugi::node_element && std::string_view(n.name()) == "banner") {
                // The limit is tested before the push, so cut is set only when there is one
                // element too many: with a limit of 2, two banners leave it false and a third sets
                // it. Returning false ends the walk.
                if (found.size() == limit) {
                    cut = true;
                    return false;
                }
                found.push_back(n);
            }
            return true;
        }
    } walker;
    walker.limit = limit;
    document.traverse(walker);
    cut = walker.cut;
    // The nodes are handles into the document, so the caller must keep the document alive while it
    // uses them.
    return std::move(walker.found);
}

std::string LanguageName() {
    return std::string(
        engine::SystemLanguageName(engine::Platform::Current().Facts().systemLanguage));
}

}  // namespace

// Lets links with bare ampersands, such as "a?x=1&y=2", through the XML parser and come back
// unchanged. Every "&" is escaped, even one that begins an entity, so "&amp;" in the data reads
// back as those five characters and not as "&".
std::string MoreGamesManager::EscapeAmpersands(std::string_view data) {
    std::string out;
    out.reserve(data.size() + data.size() / 8);
    for (const char c : data) {
        if (c == '&') {
            out += "&amp;";
        } else {
            out += c;
        }
    }
    return out;
}

// Gives white for a string that is not six bytes long, and no value for six bytes with a non-hex
// digit among them. "108000" becomes 1 * 16 + 0 = 16, 8 * 16 + 0 = 128 and 0.
std::optional<engine::Color> MoreGamesManager::HexToRGB(const std::string& colorString) {
    if (colorString.size() != 6) {
        return engine::Color::White();
    }
    int channel[3] = {};
    for (int i = 0; i < 3; ++i) {
        const int high = EncodingUtils::HexDigitValue(colorString[2 * i]);
        const int low = EncodingUtils::HexDigitValue(colorString[2 * i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        channel[i] = high * 16 + low;
    }
    return engine::Color::FromBytes(channel[0], channel[1], channel[2]);
}

// Separates a missing colour from a broken one: an empty string gives the default, while six
// characters that are not all hex digits give no value, which makes ReadList refuse the whole
// list.
std::optional<engine::Color> MoreGamesManager::HexStringToColor(const std::string& colorString) {
    // Six characters, not six bytes: "ééé" is three characters and so the default colour.
    if (engine::CountUtf8(colorString) != 6) {
        return kDefaultButtonColor;
    }
    if (colorString.size() != 6) {
        return std::nullopt;  // six characters, some of them no hex digit
    }
    // The size is 6 by now, so HexToRGB's white for other lengths cannot come out of this call.
    return HexToRGB(colorString);
}

// Problems are of two kinds. Broken XML, a missing element or a bad colour sets list.problem and
// gives up the whole list; an unusable id, a repeat or an app beyond the limits only adds a note
// and the rest is kept. Installed apps and the running app are passed over without a note.
MoreGamesManager::List MoreGamesManager::ReadList(
    std::string_view data, const std::function<bool(const std::string&)>& isInstalled,
    const std::string& ownId) {
    List list;
    const std::string escaped = EscapeAmpersands(data);
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(escaped.data(), escaped.size());
    if (!parsed) {
        // The offset counts in the escaped text, where each "&" has grown by four bytes: offset 50
        // after two ampersands is byte 42 of the downloaded data.
        list.problem = std::string("not XML - ") + parsed.description() + " at " +
                       std::to_string(parsed.offset);
        return list;
    }
    bool cut = false;
    const std::vector<pugi::xml_node> banners = Banners(document, kMaxListedApps, cut);
    if (cut) {
        list.notes.push_back("only the first " + std::to_string(kMaxListedApps) +
                             " apps of the list are read");
    }
    std::optional<MoreGamesAdBannerData> featured;
    std::vector<MoreGamesAdBannerData> content;
    for (const pugi::xml_node& banner : banners) {
        if (!banner.child("packed")) {
            list.problem = "an app without \"packed\"";
            return list;
        }
        const std::string packed = TextOf(banner.child("packed"));
        // This comes before the check of the other elements, so an incomplete entry for an
        // installed app does not fail the list.
        if (isInstalled && isInstalled(packed)) {
            continue;
        }
        for (const char* element : kElements) {
            if (!banner.child(element)) {
                list.problem = "the app \"" + Cut(packed, 100) + "\" has no \"" + element + "\"";
                return list;
            }
        }
        MoreGamesAdBannerData record;
        record.BundleID = packed;
        const std::string name = TextOf(banner.child("name"));
        // Without a "|" find returns npos and substr keeps the whole name.
        record.Name = Cut(name.substr(0, name.find('|')), kMaxNameCharacters);
        record.MarketLink = TextOf(banner.child("link"));
        record.IconURL = TextOf(banner.child("icon"));
        record.BackgroundImg = TextOf(banner.child("image"));
        const std::optional<engine::Color> color = HexStringToColor(TextOf(banner.child("color")));
        const std::optional<engine::Color> textColor =
            HexStringToColor(TextOf(banner.child("tcolor")));
        if (!color || !textColor) {
            list.problem = "the app \"" + Cut(packed, 100) + "\" has a colour that is not hex";
            return list;
        }
        record.ButtonColor = *color;
        record.ButtonTextColor = *textColor;
        int number = 0;
        // A number that does not parse counts as 0 here and for "featured" below, so unlike a bad
        // colour it does not fail the list; the app is then simply not featured.
        record.AdID = HouseAdUtils::ParseInt32(TextOf(banner.child("adid")), number) ? number : 0;
        number = 0;
        record.IsFeatured =
            HouseAdUtils::ParseInt32(TextOf(banner.child("featured")), number) && number != 0;
        record.InstallMessage = Cut(TextOf(banner.child("btext")), kMaxInstallTextCharacters);
        // Only an id that a store address can take: it goes into the address as it is.
        if (!MoreGamesBanner::IsStoreId(packed)) {
            list.notes.push_back("left out an app whose id is no package name: \"" +
                                 Cut(packed, 100) + "\"");
            continue;
        }
        if (!ownId.empty() && packed == ownId) {
            continue;  // the running app is installed wherever it runs
        }
        // A featured app that is replaced by a later one is dropped, not moved to the small
        // banners.
        if (record.IsFeatured) {
            featured = std::move(record);  // the last featured app of the list wins
        } else {
            content.push_back(std::move(record));
        }
    }
    // Each app once: the featured one only on top, a repeated one where it first came.
    std::set<std::string> seen;
    // The featured id goes into seen before the others, so that a plain entry for the same app is
    // taken as a repeat.
    if (featured) {
        seen.insert(featured->BundleID);
        list.featured = std::move(*featured);
    }
    int beyond = 0;
    for (MoreGamesAdBannerData& record : content) {
        // The id is recorded before the limit is tested, so an app beyond the limit is counted
        // once. With room for two, the ids A, B, C, C keep A and B, count C as one beyond and note
        // the second C as a repeat.
        if (!seen.insert(record.BundleID).second) {
            list.notes.push_back("left out a repeat of \"" + record.BundleID + "\"");
        } else if (list.content.size() == static_cast<std::size_t>(kMaxSmallBanners)) {
            ++beyond;
        } else {
            list.content.push_back(std::move(record));
        }
    }
    if (beyond > 0) {
        list.notes.push_back("left out " + std::to_string(beyond) + " apps: the pop-up shows " +
                             std::to_string(kMaxSmallBanners) + " small banners at most");
    }
    // Set only here, after every early return, so a list given up halfway is never taken as good.
    list.ok = true;
    return list;
}

// Null until a manager's Start has run and again after that manager is destroyed, so callers must
// check it.
MoreGamesManager* MoreGamesManager::Instance() {
    return Live().Get();
}

// Either sign is enough: a 1920 by 1080 screen counts as landscape even when the reported
// orientation is portrait. A square screen is landscape only by its reported orientation.
bool MoreGamesManager::IsLandscape() {
    const engine::PlatformFacts& facts = engine::Platform::Current().Facts();
    return facts.orientation == engine::ScreenOrientation::LandscapeLeft ||
           facts.orientation == engine::ScreenOrientation::LandscapeRight ||
           facts.screenWidth > facts.screenHeight;
}

void MoreGamesManager::Start() {
    // A second manager must leave before the lines below, or it would take over Live, download the
    // list again and add its handlers to the buttons.
    if (Live() && Live().Get() != this) {
        engine::Log::Error("MoreGamesManager: Second instance detected - destroying !");
        engine::Destroy(Owner());
        return;
    }
    Live() = *this;
    Owner().KeepAcrossSceneChange();
    // The buttons may live elsewhere and outlast this manager.
    const engine::Ref<MoreGamesManager> self(*this);
    StartRoutine(DownloadData([this](const std::string& message, const std::string& data) {
        OnXmlDataDownloaded(message, data);
    }));
    // Adds one handler to each button of a set. A set that is missing is logged, while an empty
    // entry inside a set is skipped silently.
    const auto bind = [&self](const auto& buttons, void (MoreGamesManager::*handler)(),
                              const char* missing) {
        if (!buttons) {
            engine::Log::Error(missing);
            return;
        }
        for (const engine::Ref<toolkit::canvas::Button>& button : *buttons) {
            if (button) {
                button->onClick.Add([self, handler] {
                    if (self) {
                        ((*self).*handler)();
                    }
                });
            }
        }
    };
    bind(_moreGamesButtons, &MoreGamesManager::ButtonEvent_MoreGamesClicked,
         "MoreGamesManager: Error missing reference to more game button !");
    bind(_closeButtons, &MoreGamesManager::ButtonEvent_CloseButtonClicked,
         "MoreGamesManager: Error missing reference to close button !");
}

void MoreGamesManager::OnDestroyed() {
    // A duplicate that Start destroyed also ends here; it must not clear the handle of the manager
    // that stays.
    if (Live().Get() != this) {
        return;
    }
    // Destroyed while open, the manager will get no close tap, so the input behind is switched
    // back on here.
    if (open_) {
        HouseAdUtils::SetInputBehindTheAdState(true);
    }
    Live().Reset();
}

// The values put into the query are escaped, so an "&" or a blank in one cannot break up the
// parameters. The language goes out under two names, and without an advertising id "googleid" is
// sent empty.
std::string MoreGamesManager::ListAddress() const {
    const std::string language = HouseAdUtils::EscapeParameter(LanguageName());
    return HouseAdsManager::BannerUrl() +
           "/loadmoregames.php?bid=" + HouseAdUtils::EscapeParameter(HouseAdsManager::BundleId()) +
           "&systemLanguage=" + language + "&language=" + language + "&googleid=" +
           HouseAdUtils::EscapeParameter(DeviceUniqueIdentifier::GetGoogleAdId().value_or(""));
}

// Reports to the callback by two strings: an empty first one means success, and after an error the
// second is empty, so text from a failed request is not passed on.
engine::Routine MoreGamesManager::DownloadData(XmlDownloadCallback onDownloadCompleted) {
    const std::string address = ListAddress();
    Log("Loading the list at: " + address);
    auto request = std::make_unique<GetWWW>(address);
    co_await *request;
    if (!onDownloadCompleted) {
        engine::Log::Error("MoreGamesManager: Error no xml download complete callback is null !");
        co_return;
    }
    const std::string error = request->GetError();
    onDownloadCompleted(error, error.empty() ? request->GetText() : std::string());
}

// Both failures only log and return, which leaves the ready flag unset by this download; Start is
// the only place here that begins one.
void MoreGamesManager::OnXmlDataDownloaded(const std::string& message, const std::string& data) {
    if (!message.empty()) {
        engine::Log::Error("MoreGamesManager: Error downloading banner data - " + message);
        return;
    }
    List list = ReadList(data, &HouseAdsManager::IsGameInstalled, HouseAdsManager::BundleId());
    if (!list.ok) {
        engine::Log::Error("MoreGamesManager: Error reading the list - " + list.problem);
        return;
    }
    LoadBannersFromXml(std::move(list));
}

void MoreGamesManager::LoadBannersFromXml(List list) {
    for (const std::string& note : list.notes) {
        engine::Log::Warning("MoreGamesManager: " + note);
    }
    _featuredBannerData = std::move(list.featured);
    _contentBannersData = std::move(list.content);
    if (!_featuredBannerData.BundleID.empty()) {
        Log("MarketLink : " + _featuredBannerData.MarketLink);
    }
    for (const MoreGamesAdBannerData& record : _contentBannersData) {
        Log("MarketLink : " + record.MarketLink);
    }
    // The pop-up needs at least one small banner and a featured app with a background picture. A
    // list without a featured app leaves that record empty, so it stops here too, however many
    // small banners it has.
    if (_contentBannersData.empty() || _featuredBannerData.BackgroundImg.empty()) {
        engine::Log::Error("MoreGamesManager: Error no banners loaded !");
        return;
    }
    // The order matters to listeners of onReady: the banners are in place and the flag is set
    // before it is raised, so a listener may call ShowMoreGamesPopup at once.
    LoadBannersIntoPopup();
    _isMoreGamesPopupReadyToShow = true;
    onReady.Raise();
}

// Fills only the layout of the present orientation, so the pictures for the other one are not
// requested until EnableCurrentLayoutContainer needs them.
void MoreGamesManager::LoadBannersIntoPopup() {
    if (_contentBannersData.empty()) {
        engine::Log::Error("MoreGamesManager: No banners available to show !");
        return;
    }
    if (MoreGameContent* layout = GetCurrentLayout()) {
        Fill(*layout);
    }
}

bool MoreGamesManager::Filled(const MoreGameContent& layout) const {
    return std::any_of(filled_.begin(), filled_.end(),
                       [&](const engine::Ref<MoreGameContent>& f) { return f.Get() == &layout; });
}

// Works once per layout, so reopening the pop-up or turning the screen back does not rebuild the
// banners or repeat their downloads. Two orientations that share one layout also fill it once.
void MoreGamesManager::Fill(MoreGameContent& layout) {
    if (Filled(layout)) {
        return;
    }
    filled_.emplace_back(layout);
    layout.Reset();
    if (!_featuredBannerData.BackgroundImg.empty()) {
        layout.InitFeaturedBanner(_featuredBannerData);
    }
    for (const MoreGamesAdBannerData& record : _contentBannersData) {
        layout.CreateBanner(record);
    }
}

MoreGameContent* MoreGamesManager::GetCurrentLayout() const {
    return IsLandscape() ? _landscapeLayout.Get() : _portraitLayout.Get();
}

void MoreGamesManager::SetContainers(bool landscape, bool portrait) {
    // One object may serve both orientations: shown when either wants it.
    if (_containerLandscape && _containerLandscape == _containerPortrait) {
        // Setting the two handles in turn with (true, false) would show the shared object and hide
        // it again.
        _containerLandscape->SetActive(landscape || portrait);
        return;
    }
    if (_containerLandscape) {
        _containerLandscape->SetActive(landscape);
    }
    if (_containerPortrait) {
        _containerPortrait->SetActive(portrait);
    }
}

void MoreGamesManager::EnableCurrentLayoutContainer() {
    // This flag, after the fallback below, picks both the layout and the container.
    // GetCurrentLayout looks only at the screen, so with a single container it could name the
    // layout that is not shown.
    bool landscape = IsLandscape();
    // A scene with one orientation's container only shows that one in both.
    if (landscape && !_containerLandscape) {
        landscape = false;
    } else if (!landscape && !_containerPortrait) {
        landscape = true;
    }
    // The layout of an orientation that the list did not load in is filled when first shown.
    if (MoreGameContent* layout = landscape ? _landscapeLayout.Get() : _portraitLayout.Get()) {
        Fill(*layout);
    }
    SetContainers(landscape, !landscape);
}

void MoreGamesManager::ShowMoreGamesPopup() {
    if (!_isMoreGamesPopupReadyToShow) {
        engine::Log::Error("MoreGamesManager: Not ready to show more games pop up !");
        return;
    }
    if (!_containerLandscape && !_containerPortrait) {
        // Nothing to show: the input behind must not go off for a pop-up no one sees.
        engine::Log::Error("MoreGamesManager: Error missing reference to the containers !");
        return;
    }
    EnableCurrentLayoutContainer();
    // A second call while open refreshes the containers but does not switch the input off again;
    // one close then undoes it.
    if (!open_) {
        open_ = true;
        HouseAdUtils::SetInputBehindTheAdState(false);
    }
}

void MoreGamesManager::CloseMoreGamesPopup() {
    // Both: the screen may have turned since the pop-up opened.
    SetContainers(false, false);
    // Closing a pop-up that is not open hides the containers and leaves the input behind as it is.
    if (open_) {
        open_ = false;
        HouseAdUtils::SetInputBehindTheAdState(true);
    }
}

void MoreGamesManager::Update() {
    if (!open_) {
        return;
    }
    // Open through a rotation: the pop-up moves to the new orientation's container.
    const bool landscape = IsLandscape();
    const engine::Ref<engine::SceneObject>& wanted =
        landscape ? _containerLandscape : _containerPortrait;
    // When the screen turns from portrait to landscape, the landscape container is still inactive,
    // so the next frame fills its layout if needed and swaps the two. Without a container for the
    // new orientation nothing changes. A container hidden from outside while open_ is set is shown
    // again here, so hide it through CloseMoreGamesPopup.
    if (wanted && !wanted->ActiveSelf()) {
        EnableCurrentLayoutContainer();
    }
}

void MoreGamesManager::ButtonEvent_CloseButtonClicked() {
    CloseMoreGamesPopup();
}

// Any platform other than the iPhone gets the Android market address, desktop included.
std::string MoreGamesManager::PublisherAddress() const {
    if (engine::Platform::Current().Facts().platform == engine::RuntimePlatform::IPhone) {
        return "itms://itunes.apple.com/developer/" + _iosPublisherId;
    }
    return "market://search?q=pub:" + _androidPublisherId;
}

// Leaves for the publisher's store page; it does not open this pop-up, which MoreGamesButton does
// through ShowMoreGamesPopup.
void MoreGamesManager::ButtonEvent_MoreGamesClicked() {
    HouseAdUtils::OpenLink(PublisherAddress(), "MoreGamesManager");
}

// Carries only the optional progress messages; errors and warnings go straight to the engine's
// log, whatever _enableDebugLog says.
void MoreGamesManager::Log(const std::string& message) const {
    if (_enableDebugLog) {
        engine::Log::Info("MoreGamesManager: " + message);
    }
}
