// The more-games list as the ad server writes it (bare "&", no entities) and as it goes wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ads/MoreGamesBanner.h"
#include "ads/MoreGamesManager.h"

namespace {

using List = MoreGamesManager::List;

// One entry of a list, with values that read well. It is an aggregate, so tests fill it from the
// front: {"com.a.b", "1"} is a featured app with the default picture and colour. An empty name
// takes the package id.
struct App {
    std::string packed;
    std::string featured = "0";
    std::string image = "https://x.example/bg.png";
    std::string color = "FCC538";
    std::string name = "";
};

// Writes the entry with a bare "&" in the link, which strict XML would not allow, so each test
// built on it also covers that.
std::string Banner(const App& app) {
    return "<banner><packed>" + app.packed + "</packed><name>" +
           (app.name.empty() ? app.packed : app.name) +
           "</name><link>https://store.example/app?id=" + app.packed +
           "&ref=larks</link><icon>https://x.example/" + app.packed + ".png</icon><image>" +
           app.image + "</image><adid>7</adid><featured>" + app.featured +
           "</featured><btext>Get</btext><color>" + app.color +
           "</color><tcolor>FFFFFF</tcolor></banner>";
}

std::string Listing(const std::vector<App>& apps) {
    std::string out = "<?xml version=\"1.0\"?><moregames>";
    for (const App& app : apps) {
        out += Banner(app);
    }
    return out + "</moregames>";
}

// Reads a text with a given set of installed apps in place of a question to the device. The last
// argument is the id of the running app, which the list must leave out as well.
List Read(const std::string& text, const std::vector<std::string>& installed = {}) {
    return MoreGamesManager::ReadList(
        text,
        [&](const std::string& id) {
            return std::find(installed.begin(), installed.end(), id) != installed.end();
        },
        "com.fernlake.merrylarks");
}

// Keeps the order of the list, so comparing the result checks order as well as contents. The
// featured app is not among them.
std::vector<std::string> Ids(const List& list) {
    std::vector<std::string> ids;
    for (const MoreGamesAdBannerData& record : list.content) {
        ids.push_back(record.BundleID);
    }
    return ids;
}

}  // namespace

TEST(MoreGamesListTest, ReadsEveryFieldOfTheServersForm) {
    const List list = Read(
        "<moregames><banner><packed>com.fernlake.marble</packed><name>Marble|Meadow</name>"
        "<link>https://play.example/details?id=com.fernlake.marble&hl=en</link>"
        "<icon>https://x.example/i.png</icon><image>https://x.example/b.png</image>"
        "<adid>101</adid><featured>1</featured><btext>Install &amp; play</btext>"
        "<color>ff0000</color><tcolor>#FF0000</tcolor></banner>" +
        Banner({"com.fernlake.lantern"}) + "</moregames>");
    ASSERT_TRUE(list.ok) << list.problem;
    const MoreGamesAdBannerData& marble = list.featured;
    EXPECT_EQ(marble.BundleID, "com.fernlake.marble");
    // The name is cut at the bar: "Marble|Meadow" gives "Marble".
    EXPECT_EQ(marble.Name, "Marble");
    EXPECT_EQ(marble.MarketLink, "https://play.example/details?id=com.fernlake.marble&hl=en");
    EXPECT_EQ(marble.IconURL, "https://x.example/i.png");
    EXPECT_EQ(marble.BackgroundImg, "https://x.example/b.png");
    EXPECT_EQ(marble.AdID, 101);
    EXPECT_TRUE(marble.IsFeatured);
    // The server writes no entities: what looks like one is text.
    EXPECT_EQ(marble.InstallMessage, "Install &amp; play");
    // Lower-case digits are accepted: ff0000 is the bytes 255, 0, 0, scaled to 1, 0, 0.
    EXPECT_EQ(marble.ButtonColor, engine::Color(1, 0, 0, 1));
    // "#FF0000" has seven characters. A text that is not six long is not an error but gives the
    // default colour.
    EXPECT_EQ(marble.ButtonTextColor, MoreGamesManager::kDefaultButtonColor);
    EXPECT_EQ(Ids(list), std::vector<std::string>{"com.fernlake.lantern"});
    EXPECT_FALSE(list.content[0].IsFeatured);
}

TEST(MoreGamesListTest, ColoursAndNumbersReadAsTheListMeansThem) {
    struct Case {
        std::string text;
        // Empty where the text must be refused, which is a different outcome from falling back to
        // the default colour.
        std::optional<engine::Color> color;
    };
    const engine::Color green = MoreGamesManager::kDefaultButtonColor;
    // The length is judged first and in characters, not bytes: anything but six gives the default.
    // Six characters that are not all hex digits give no colour at all, and that includes a
    // leading "+", which common number parsers would take as a sign.
    const std::vector<Case> cases = {
        {"00FF7f", engine::Color::FromBytes(0, 255, 127)},
        {"", green},
        {"#00FF7F", green},
        {"FFF", green},
        {"ééé", green},  // six bytes, three characters
        {"GG0000", std::nullopt},
        {"+F0000", std::nullopt},
        {"ééé000", std::nullopt},  // six characters, three of them no hex digit
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MoreGamesManager::HexStringToColor(c.text), c.color) << c.text;
    }
    // This function has a fallback of its own: a text of the wrong length gives white and not the
    // default button colour.
    EXPECT_EQ(MoreGamesManager::HexToRGB("ABC"), engine::Color::White());

    // "7" counts as featured and "x" does not. The later featured app replaces the earlier one,
    // and the replaced com.a.featured does not move into the small banners.
    std::string text = Listing({{"com.a.featured", "1"}, {"com.a.b", "7"}, {"com.a.c", "x"}});
    const List list = Read(text);
    ASSERT_TRUE(list.ok);
    EXPECT_EQ(list.featured.BundleID, "com.a.b");  // "7" is featured too, and later
    EXPECT_EQ(Ids(list), std::vector<std::string>{"com.a.c"});
}

TEST(MoreGamesListTest, RefusesTheWholeListWhereTheFormIsBroken) {
    const std::string good = Banner({"com.a.b"});
    struct Case {
        const char* what;
        std::string text;
    };
    // Most of these hold a sound entry beside the broken one, to show that one bad entry costs the
    // whole list. ZZZZZZ is six characters long, so it cannot fall back to the default colour.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"not XML", "Service unavailable"},
        {"unclosed", "<moregames>" + good},
        {"app without packed", "<x><banner><name>A</name></banner>" + good + "</x>"},
        {"app missing elements",
         "<x>" + good + "<banner><packed>com.c.d</packed><name>A</name></banner></x>"},
        {"colour of six non-hex characters",
         Listing({{"com.a.b", "1"}, {"com.c.d", "0", "", "ZZZZZZ"}})},
    };
    for (const Case& c : cases) {
        const List list = Read(c.text);
        EXPECT_FALSE(list.ok) << c.what;
        // A refused list must say why and must not carry the entries read before the fault was
        // met.
        EXPECT_FALSE(list.problem.empty()) << c.what;
        EXPECT_TRUE(list.content.empty()) << c.what;
    }
    // An installed app is skipped before its elements are looked at.
    const List installed =
        Read("<x><banner><packed>com.c.d</packed></banner>" + good + "</x>", {"com.c.d"});
    EXPECT_TRUE(installed.ok) << installed.problem;
    EXPECT_EQ(Ids(installed), std::vector<std::string>{"com.a.b"});
}

TEST(MoreGamesListTest, LeavesOutInstalledRepeatedAndUnusableApps) {
    const List list =
        Read("<root><junk>text &</junk><group>" + Banner({"com.first.featured", "1"}) + "</group>" +
                 Listing({{"com.a.one"},
                          {"com.a.installed"},
                          {"com.fernlake.merrylarks"},                // the running app
                          {"bad id&x=1"},                             // no package name
                          {"com.a.one", "0", "", "FCC538", "Again"},  // a repeat
                          {"com.second.featured", "1"},
                          {"com.first.featured"},  // the featured one, again
                          {"com.a.two"}}) +
                 "</root>",
             {"com.a.installed"});
    ASSERT_TRUE(list.ok) << list.problem;
    EXPECT_EQ(list.featured.BundleID, "com.second.featured");
    // com.first.featured lost its place to the second featured app, so its later plain entry is no
    // repeat and becomes a small banner.
    EXPECT_EQ(Ids(list),
              (std::vector<std::string>{"com.a.one", "com.first.featured", "com.a.two"}));
    // Of two entries with the same id the first one stays; the one named "Again" is dropped.
    EXPECT_EQ(list.content[0].Name, "com.a.one");
    // Installed apps and the running app are left out without a note, so just two remain.
    EXPECT_EQ(list.notes.size(), 2u);  // the bad id and the repeat
}

TEST(MoreGamesListTest, AHugeListIsCutToWhatThePopUpShows) {
    std::vector<App> apps = {{"com.top.app", "1"}};
    for (int i = 0; i < 700; ++i) {
        apps.push_back({"com.many.app" + std::to_string(i)});
    }
    const List list = Read(Listing(apps));
    ASSERT_TRUE(list.ok);
    EXPECT_EQ(list.featured.BundleID, "com.top.app");
    ASSERT_EQ(list.content.size(), static_cast<std::size_t>(MoreGamesManager::kMaxSmallBanners));
    // The cut keeps the front of the list: with numbers from 0, the last one kept is the limit
    // minus one.
    EXPECT_EQ(list.content.back().BundleID,
              "com.many.app" + std::to_string(MoreGamesManager::kMaxSmallBanners - 1));
    EXPECT_FALSE(list.notes.empty());

    // A name longer than a banner can hold is cut, on a character boundary.
    std::string longName;
    // Each letter takes two bytes in UTF-8, so the name has 200 characters and 400 bytes.
    for (int i = 0; i < 200; ++i) {
        longName += "Ж";
    }
    const List named = Read(Listing({{"com.a.b", "1", "x", "", longName}, {"com.c.d"}}));
    ASSERT_TRUE(named.ok);
    // The limit counts characters, so the bytes kept are twice the limit. A cut made by bytes
    // would give another size.
    EXPECT_EQ(named.featured.Name.size(), 2u * MoreGamesManager::kMaxNameCharacters);
}

TEST(MoreGamesListTest, StoreIdsArePackageNamesOrStoreNumbers) {
    // Either parts joined by dots, at least two of them, or digits alone as in a numeric store id.
    for (const char* good : {"com.fernlake.marble", "a.b", "com.x_y.z9", "1458302716"}) {
        EXPECT_TRUE(MoreGamesBanner::IsStoreId(good)) << good;
    }
    // Refused are a single part, an empty part at the start, middle or end, a part that begins
    // with a digit, characters with a meaning in an address, and digits followed by a letter.
    for (const char* bad : {"", "com", ".com.a", "com..a", "com.a.", "com.9a", "com.a-b",
                            "com.a&x=1", "com.a/b", "com.a b", "12a"}) {
        EXPECT_FALSE(MoreGamesBanner::IsStoreId(bad)) << bad;
    }
}
