/*
 * Turns the text of campaign.json into a checked Campaign, or into one error text that names the
 * spot at fault. ParseCampaign caps the size, lets nlohmann::json build a tree and hands that to
 * ReadCampaign, which takes the apps one by one through ReadApp and the small readers. These carry
 * a path such as "apps[1].link" along and call Refuse at the first fault, which unwinds straight
 * back to ParseCampaign. Content that is legal but would not be shown as meant adds a warning and
 * lets the reading go on. The lookups at the end search a finished Campaign in file order.
 */
#include "adserver/Campaign.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace adserver {
namespace {

using nlohmann::json;

// A refusal with the place it was found, thrown inside the reader and caught at its top.
struct Refusal {
    // Path and reason in one text, such as "apps[1].link: holds a blank or a quote". The type does
    // not derive from std::exception, so it needs a handler of its own.
    std::string text;
};

// Leaves only by throwing, so the code after a check can rely on the condition that was tested.
[[noreturn]] void Refuse(const std::string& where, const std::string& what) {
    throw Refusal{where + ": " + what};
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

// What the app puts into a store address: a package name (two or more parts joined by ".",
// each a letter, then letters, digits or "_") or a store number.
bool IsStoreId(std::string_view id) {
    // The test for an empty id is needed because all_of is true for an empty range.
    if (!id.empty() &&
        std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return true;
    }
    std::size_t parts = 0;
    std::size_t start = 0;
    // The bound is <= so that a trailing dot is seen: "com." leaves start at 4, equal to the size,
    // and one more round finds an empty part and refuses it. For "com.maker.app" the parts start
    // at 0, 4 and 10, then start becomes 14, past the size of 13, and the loop ends with three
    // parts.
    while (start <= id.size()) {
        const std::size_t end = std::min(id.find('.', start), id.size());
        const std::string_view part = id.substr(start, end - start);
        const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
        if (part.empty() || !letter(part[0]) || !std::all_of(part.begin(), part.end(), [&](char c) {
                return letter(c) || (c >= '0' && c <= '9') || c == '_';
            })) {
            return false;
        }
        ++parts;
        start = end + 1;
    }
    return parts >= 2;
}

bool HasControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Without the cast, bytes of UTF-8 letters would be negative where char is signed: 0xC4,
        // the first byte of "ē", would read as -60, fall below 0x20 and be refused as a control
        // character.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

// Texts that go into the more-games list, which the app parses after turning every "&" into
// "&amp;": a "<" would break the list for every app in it.
void CheckListText(const std::string& where, std::string_view text, std::size_t maxBytes) {
    // The cap counts bytes, not letters: "Instalēt" has 8 letters but takes 9 bytes in UTF-8.
    if (text.size() > maxBytes) {
        Refuse(where, "longer than " + std::to_string(maxBytes) + " bytes");
    }
    if (HasControl(text)) {
        Refuse(where, "holds a control character");
    }
    if (text.find('<') != std::string_view::npos) {
        Refuse(where, "holds a \"<\", which the app's list reader cannot take");
    }
}

std::string ReadString(const json& value, const std::string& where) {
    if (!value.is_string()) {
        Refuse(where, "should be a text");
    }
    return value.get<std::string>();
}

// Takes whole numbers from low to high, both included; 30.0 is refused because JSON stores it as a
// float. An unsigned value above high is replaced by high + 1 before any signed conversion, so
// with high 1000000 a value of 18446744073709551615 becomes 1000001 and fails the range test
// instead of wrapping. This needs high to be non-negative and below the largest int64.
std::int64_t ReadInteger(const json& value, const std::string& where, std::int64_t low,
                         std::int64_t high) {
    if (!value.is_number_integer()) {
        Refuse(where, "should be a whole number");
    }
    // Unsigned values past the signed range read as negative here, and are refused by the range.
    const std::int64_t number =
        value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(high)
            ? high + 1
            : value.get<std::int64_t>();
    if (number < low || number > high) {
        Refuse(where, "should be from " + std::to_string(low) + " to " + std::to_string(high));
    }
    return number;
}

// A plain text is stored as the English one, while an object gives one text per language, with its
// keys taken as they are. Either form then passes the same checks. With `required` set, both an
// empty object and an empty text in any language are refused; without it, "" is kept as a value.
LocalText ReadLocalText(const json& value, const std::string& where, std::size_t maxBytes,
                        bool required) {
    LocalText text;
    if (value.is_string()) {
        text = LocalText(value.get<std::string>());
    } else if (value.is_object()) {
        for (const auto& [language, item] : value.items()) {
            text.Texts()[language] = ReadString(item, where + "." + language);
        }
    } else {
        Refuse(where, "should be a text or an object of texts by language");
    }
    for (const auto& [language, item] : text.Texts()) {
        CheckListText(where, item, maxBytes);
        if (required && item.empty()) {
            Refuse(where, "is empty");
        }
    }
    if (required && text.Texts().empty()) {
        Refuse(where, "has no text");
    }
    return text;
}

std::string ReadColour(const json& value, const std::string& where) {
    std::string colour = ReadString(value, where);
    const bool hex = std::all_of(colour.begin(), colour.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
    // The app refuses the whole list for a six-character colour that is not hex, and uses its
    // own green for any other length; only the empty text asks for that on purpose.
    if (!colour.empty() && (colour.size() != 6 || !hex)) {
        Refuse(where, "should be six hex digits RRGGBB without \"#\", or empty for the default");
    }
    return colour;
}

std::string ReadLink(const json& value, const std::string& where) {
    std::string link = ReadString(value, where);
    static const char* const kSchemes[] = {"https://", "http://", "market://", "itms-apps://",
                                           "itms://"};
    const bool known = std::any_of(std::begin(kSchemes), std::end(kSchemes), [&](const char* s) {
        return link.rfind(s, 0) == 0 && link.size() > std::string_view(s).size();
    });
    if (!known) {
        Refuse(where, "should be an https, http, market or itms-apps address");
    }
    if (link.find_first_of(" \"") != std::string::npos) {
        Refuse(where, "holds a blank or a quote");
    }
    CheckListText(where, link, 1000);
    return link;
}

// Refusing unknown keys makes a misspelt optional key an error; otherwise "buttonColour" would be
// passed over and the app would keep its default without a word.
void CheckKeys(const json& object, const std::string& where,
               std::initializer_list<std::string_view> known) {
    for (const auto& [key, item] : object.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            // The cut at 40 bytes keeps a very long key from filling the error text.
            Refuse(where, "unknown key \"" + key.substr(0, 40) + "\"");
        }
    }
}

std::string ReadPicture(const json& value, const std::string& where) {
    std::string name = ReadString(value, where);
    if (!IsPictureFileName(name)) {
        Refuse(where,
               "should be a .png or .jpg file name in the campaign folder (letters, "
               "digits, \".\", \"_\" and \"-\")");
    }
    return name;
}

// Reads one entry of "apps". Optional keys that are absent leave the defaults of CampaignApp in
// place, such as 30 for showTimeoutMinutes and an empty name for a picture, which keeps the app
// out of the matching kind of ad.
CampaignApp ReadApp(const json& value, const std::string& where) {
    if (!value.is_object()) {
        Refuse(where, "should be an object");
    }
    CheckKeys(value, where,
              {"package", "name", "link", "adId", "featured", "reward", "showTimeoutMinutes",
               "installText", "buttonColor", "buttonTextColor", "pictures"});
    // This has to come before the reads below: operator[] on a const json object has no defined
    // result for a key that is absent. The optional keys are guarded by contains() for the same
    // reason.
    for (const char* required : {"package", "name", "link", "adId"}) {
        if (!value.contains(required)) {
            Refuse(where, std::string("needs \"") + required + "\"");
        }
    }
    CampaignApp app;
    app.package = ReadString(value["package"], where + ".package");
    if (app.package.empty() || app.package.size() > 100 ||
        !std::all_of(app.package.begin(), app.package.end(), IsNameCharacter)) {
        Refuse(where + ".package", "should be 1 to 100 letters, digits, \".\", \"_\" or \"-\"");
    }
    app.name = ReadLocalText(value["name"], where + ".name", 200, true);
    app.link = ReadLink(value["link"], where + ".link");
    // The upper end is the largest signed 32-bit number.
    app.adId = ReadInteger(value["adId"], where + ".adId", 1, 2147483647);
    if (value.contains("featured")) {
        if (!value["featured"].is_boolean()) {
            Refuse(where + ".featured", "should be true or false");
        }
        app.featured = value["featured"].get<bool>();
    }
    if (value.contains("reward")) {
        app.reward = ReadInteger(value["reward"], where + ".reward", 0, 1000000);
    }
    if (value.contains("showTimeoutMinutes")) {
        // The app keeps the cool-down in seconds in a 32-bit number.
        app.showTimeoutMinutes =
            ReadInteger(value["showTimeoutMinutes"], where + ".showTimeoutMinutes", 0, 1000000);
    }
    if (value.contains("installText")) {
        app.installText = ReadLocalText(value["installText"], where + ".installText", 100, false);
    }
    if (value.contains("buttonColor")) {
        app.buttonColor = ReadColour(value["buttonColor"], where + ".buttonColor");
    }
    if (value.contains("buttonTextColor")) {
        app.buttonTextColor = ReadColour(value["buttonTextColor"], where + ".buttonTextColor");
    }
    if (value.contains("pictures")) {
        const json& pictures = value["pictures"];
        const std::string at = where + ".pictures";
        if (!pictures.is_object()) {
            Refuse(at, "should be an object");
        }
        CheckKeys(pictures, at, {"banner", "fullScreen", "icon", "background"});
        const auto read = [&](const char* key, std::string& into) {
            if (pictures.contains(key)) {
                into = ReadPicture(pictures[key], at + "." + key);
            }
        };
        read("banner", app.bannerPicture);
        read("fullScreen", app.fullScreenPicture);
        read("icon", app.iconPicture);
        read("background", app.backgroundPicture);
    }
    // Stands outside the "pictures" block so that a featured app with no "pictures" key at all is
    // refused too.
    if (app.featured && (app.iconPicture.empty() || app.backgroundPicture.empty())) {
        Refuse(where,
               "a featured app needs an \"icon\" and a \"background\" picture: the app "
               "shows no featured banner without them");
    }
    return app;
}

Campaign ReadCampaign(const json& root, std::vector<std::string>& warnings) {
    if (!root.is_object()) {
        Refuse("campaign", "should be an object");
    }
    CheckKeys(root, "campaign", {"spotId", "apps"});
    Campaign campaign;
    if (root.contains("spotId")) {
        const json& spot = root["spotId"];
        // The spot may be written as 7 or "7"; both end up as the text "7" and go through the same
        // character check. A campaign without the key keeps the default of the struct.
        campaign.spotId = spot.is_number_integer()
                              ? std::to_string(ReadInteger(spot, "spotId", 0, 2147483647))
                              : ReadString(spot, "spotId");
        if (campaign.spotId.empty() || campaign.spotId.size() > 40 ||
            !std::all_of(campaign.spotId.begin(), campaign.spotId.end(), IsNameCharacter)) {
            Refuse("spotId", "should be 1 to 40 letters, digits, \".\", \"_\" or \"-\"");
        }
    }
    if (!root.contains("apps") || !root["apps"].is_array()) {
        Refuse("campaign", "needs \"apps\", a list of apps");
    }
    const json& apps = root["apps"];
    if (apps.empty() || apps.size() > 200) {
        Refuse("apps", "should list 1 to 200 apps");
    }
    // Both sets span the whole list, since FindByPackage and FindByAdId return the first match and
    // a second app with the same value could never be found.
    std::set<std::string> packages;
    std::set<std::int64_t> adIds;
    for (std::size_t i = 0; i < apps.size(); ++i) {
        const std::string where = "apps[" + std::to_string(i) + "]";
        CampaignApp app = ReadApp(apps[i], where);
        if (!packages.insert(app.package).second) {
            Refuse(where + ".package", "\"" + app.package + "\" is listed twice");
        }
        if (!adIds.insert(app.adId).second) {
            Refuse(where + ".adId", std::to_string(app.adId) + " is used twice");
        }
        // Only a warning, because the app can still take part in the banner and full-screen ads.
        if (app.InMoreGames() && !IsStoreId(app.package)) {
            warnings.push_back(where + ".package: the app leaves \"" + app.package +
                               "\" out of the more-games list, which takes package names such "
                               "as com.maker.app (or a store number) only");
        }
        for (const auto& [language, name] : app.name.Texts()) {
            if (app.InMoreGames() && name.find('|') != std::string::npos) {
                warnings.push_back(where + ".name." + language +
                                   ": the more-games list shows only the part before \"|\"");
            }
        }
        campaign.apps.push_back(std::move(app));
    }
    const auto listed = std::count_if(campaign.apps.begin(), campaign.apps.end(),
                                      [](const CampaignApp& a) { return a.InMoreGames(); });
    const auto featured = std::count_if(campaign.apps.begin(), campaign.apps.end(),
                                        [](const CampaignApp& a) { return a.featured; });
    // ReadApp gives each featured app an icon, so the featured apps are a subset of the listed
    // ones and equal counts mean that no other app is listed. Three listed with one featured
    // passes, two listed with both featured warns, and no listed app at all is taken as wanting no
    // list.
    if (listed > 0 && (featured == 0 || listed == featured)) {
        warnings.push_back(
            "the app shows the more-games list only with a featured app and at least one "
            "other app with an icon");
    }
    return campaign;
}

}  // namespace

LocalText::LocalText(std::string text) {
    texts_["English"] = std::move(text);
}

// An entry that exists but is empty is returned as it is, without falling back to English. The
// last resort is the first language in the map's sorted order, so Latvian comes before Russian
// whatever the file's order. The static empty string gives the reference something lasting to
// point at when there are no texts.
const std::string& LocalText::For(std::string_view language) const {
    static const std::string kNone;
    if (const auto found = texts_.find(language); found != texts_.end()) {
        return found->second;
    }
    if (const auto english = texts_.find(std::string_view("English")); english != texts_.end()) {
        return english->second;
    }
    return texts_.empty() ? kNone : texts_.begin()->second;
}

// Compares as text, so a value from a request needs no parsing: "101" finds 101, while "0101" or
// "101x" finds nothing. The pointer leads into `apps` and is good only while that vector is
// unchanged.
const CampaignApp* Campaign::FindByAdId(std::string_view adId) const {
    for (const CampaignApp& app : apps) {
        if (std::to_string(app.adId) == adId) {
            return &app;
        }
    }
    return nullptr;
}

const CampaignApp* Campaign::FindByPackage(std::string_view package) const {
    for (const CampaignApp& app : apps) {
        if (app.package == package) {
            return &app;
        }
    }
    return nullptr;
}

// Links are not checked for duplicates; when two apps share one, the first in the file is
// returned. The match is on the exact text.
const CampaignApp* Campaign::FindByLink(std::string_view link) const {
    for (const CampaignApp& app : apps) {
        if (app.link == link) {
            return &app;
        }
    }
    return nullptr;
}

std::vector<std::string> Campaign::PictureFiles() const {
    // The set merges a picture shared by several apps or uses, and makes the result sorted by
    // name.
    std::set<std::string> names;
    for (const CampaignApp& app : apps) {
        for (const std::string* name : {&app.bannerPicture, &app.fullScreenPicture,
                                        &app.iconPicture, &app.backgroundPicture}) {
            if (!name->empty()) {
                names.insert(*name);
            }
        }
    }
    return {names.begin(), names.end()};
}

// The character set leaves out "/" and "\", and the first character may not be ".", so a name can
// neither lead into another folder nor be "..". Endings are matched in lower case only: "x.PNG" is
// refused.
bool IsPictureFileName(std::string_view name) {
    if (name.empty() || name.size() > 100 || name.front() == '.' ||
        !std::all_of(name.begin(), name.end(), IsNameCharacter)) {
        return false;
    }
    return EndsWith(name, ".png") || EndsWith(name, ".jpg") || EndsWith(name, ".jpeg");
}

CampaignParse ParseCampaign(std::string_view text) {
    CampaignParse result;
    if (text.size() > kMaxCampaignBytes) {
        result.error = "campaign.json is over " + std::to_string(kMaxCampaignBytes) + " bytes";
        return result;
    }
    json root;
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::exception& error) {
        result.error = std::string("campaign.json is not JSON: ") + error.what();
        return result;
    }
    try {
        result.campaign = ReadCampaign(root, result.warnings);
    } catch (const Refusal& refusal) {
        result.error = "campaign.json: " + refusal.text;
        // Warnings were added app by app before the refusal, so they are dropped here to leave the
        // error alone. The campaign is still the default one, as the assignment never took place.
        result.warnings.clear();
        return result;
    } catch (const json::exception& error) {
        result.error = std::string("campaign.json: ") + error.what();
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace adserver
