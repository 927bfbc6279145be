/*
 * Checks how a campaign is read, first from JSON text alone and then from a folder with its
 * pictures. The parser tests give ParseCampaign small documents, many made by OneApp, and look at
 * the campaign, the error or the warnings that come back. The folder tests change files under a
 * living CampaignFolder and ask for Current() after each change, so their steps depend on the
 * order they stand in. The last test reads the sample campaign through ReadCampaignFolder.
 */
#include "adserver/Campaign.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "adserver/AdTestSupport.h"
#include "adserver/CampaignFolder.h"

namespace adserver {
namespace {

// One app with what the list needs, and `extra` members added to it.
std::string OneApp(const std::string& extra, const std::string& top = "") {
    // `top` goes in front of "apps" and must bring its own trailing comma, while `extra` gets its
    // comma here and must not start with one. With both empty the app has just a package, a name,
    // an id and a link.
    return R"({)" + top + R"("apps": [{"package": "com.fernlake.a", "name": "A", "adId": 1,
        "link": "https://play.example/a?x=1&y=2")" +
           (extra.empty() ? "" : ", " + extra) + "}]}";
}

TEST(CampaignTest, ReadsAppsWithTheirFormatsAndTexts) {
    const CampaignParse parse = ParseCampaign(adserver_test::CampaignJson());
    ASSERT_TRUE(parse.ok) << parse.error;
    EXPECT_TRUE(parse.warnings.empty());
    const Campaign& campaign = parse.campaign;
    EXPECT_EQ(campaign.spotId, "7");
    ASSERT_EQ(campaign.apps.size(), 3u);
    const CampaignApp& marble = campaign.apps[0];
    EXPECT_TRUE(marble.featured);
    EXPECT_EQ(marble.reward, 25);
    EXPECT_EQ(marble.showTimeoutMinutes, 5);
    // One text per language is looked up by name. Russian is not in the file, so the English text
    // is returned.
    EXPECT_EQ(marble.name.For("Latvian"), "Bumbiņas");
    EXPECT_EQ(marble.name.For("Russian"), "Marble");  // English stands in
    EXPECT_TRUE(marble.InBanners() && marble.InFullScreen() && marble.InMoreGames());
    const CampaignApp& kettle = campaign.apps[2];
    EXPECT_FALSE(kettle.InFullScreen());
    // kettle gives no timeout, so this is the parser's default.
    EXPECT_EQ(kettle.showTimeoutMinutes, 30);
    // An install text written as one plain string serves Latvian too.
    EXPECT_EQ(kettle.installText.For("Latvian"), "Get it");
    EXPECT_EQ(campaign.FindByAdId("102"), &campaign.apps[1]);
    // Ids are matched as text, not as numbers: "0102" would equal 102 if it were converted first.
    EXPECT_EQ(campaign.FindByAdId("0102"), nullptr);
    // marble names four pictures, lantern three and kettle two.
    EXPECT_EQ(campaign.PictureFiles().size(), 9u);
}

TEST(CampaignTest, RefusesWhatTheAppCouldNotUseAndSaysWhere) {
    struct Case {
        std::string json;
        // A part of the expected message. Checking it as well as the refusal keeps a case from
        // passing because the parser stumbled over something else.
        const char* says;
    };
    // The icon and background that the featured case in the table lacks; the check after the loop
    // adds them and expects success.
    const std::string pictures = R"("pictures": {"icon": "a.png", "background": "b.png"})";
    // Most cases break one thing in a document that is otherwise accepted, and the message has to
    // name the place, such as apps[0].reward. The huge timeout is 2^64 - 1, which fits no signed
    // 64-bit number, so a careless conversion could turn it into -1. The two duplicate cases need
    // a second app, so they are written out in full.
    const Case cases[] = {
        {"", "not JSON"},
        {"{\"apps\": [", "not JSON"},
        {"[]", "should be an object"},
        {R"({"apps": []})", "1 to 200 apps"},
        {R"({"apps": [{"name": "A", "adId": 1, "link": "https://x"}]})", "needs \"package\""},
        {OneApp(R"("buttonColor": "#FCC538")"), "apps[0].buttonColor"},
        {OneApp(R"("buttonColor": "FCC5G8")"), "six hex digits"},
        {OneApp(R"("featured": true)"), "featured app needs"},
        {OneApp(R"("pictures": {"icon": "../secret.png"})"), "apps[0].pictures.icon"},
        {OneApp(R"("pictures": {"icon": "a.gif"})"), ".png or .jpg"},
        {OneApp(R"("pictures": {"Icon": "a.png"})"), "unknown key \"Icon\""},
        {OneApp(R"("fullscreen": 1)"), "unknown key \"fullscreen\""},
        {OneApp(R"("installText": {"English": "<b>Go</b>"})"), "\"<\""},
        {OneApp(R"("reward": -1)"), "apps[0].reward"},
        {OneApp(R"("showTimeoutMinutes": 18446744073709551615)"), "showTimeoutMinutes"},
        {OneApp(R"("featured": "yes")"), "true or false"},
        {OneApp("", R"("spotId": "a b", )"), "spotId"},
        {R"({"apps": [{"package": "a", "name": "A", "adId": 1, "link": "javascript:x"}]})",
         "https, http, market or itms-apps"},
        {R"({"apps": [{"package": "a", "name": "A", "adId": 1, "link": "https://x y"}]})", "blank"},
        {R"({"apps": [{"package": "a/b", "name": "A", "adId": 1, "link": "https://x"}]})",
         "apps[0].package"},
        {R"({"apps": [{"package": "a", "name": "", "adId": 1, "link": "https://x"}]})",
         "apps[0].name"},
        {R"({"apps": [{"package": "a", "name": "A", "adId": 1, "link": "https://x"},
                     {"package": "b", "name": "B", "adId": 1, "link": "https://y"}]})",
         "apps[1].adId: 1 is used twice"},
        {R"({"apps": [{"package": "a", "name": "A", "adId": 1, "link": "https://x"},
                     {"package": "a", "name": "B", "adId": 2, "link": "https://y"}]})",
         "listed twice"},
    };
    for (const Case& c : cases) {
        const CampaignParse parse = ParseCampaign(c.json);
        EXPECT_FALSE(parse.ok) << c.json;
        EXPECT_NE(parse.error.find(c.says), std::string::npos)
            << c.json << "\n  said: " << parse.error << "\n  wanted: " << c.says;
    }
    // The same app with what it lacked is taken.
    EXPECT_TRUE(ParseCampaign(OneApp(R"("featured": true, )" + pictures)).ok);
}

TEST(CampaignTest, WarnsWhenTheAppWouldNotShowTheMoreGamesList) {
    const CampaignParse parse = ParseCampaign(OneApp(R"("pictures": {"icon": "a.png"})"));
    // Stops here on a refusal, since the warnings are indexed below. The icon alone is valid, so
    // the missing featured app is a warning and not an error.
    ASSERT_TRUE(parse.ok) << parse.error;
    ASSERT_EQ(parse.warnings.size(), 1u);
    EXPECT_NE(parse.warnings[0].find("featured"), std::string::npos);
}

// The app leaves out of its list an app whose package is no package name, and shows a name
// only up to its "|": the server takes both but says so. Apps not in the list are no concern.
TEST(CampaignTest, WarnsOfWhatTheAppsListWouldLeaveOut) {
    const std::string pictures = R"("pictures": {"icon": "i.png", "background": "b.png"})";
    // Counts up inside the lambda because an id used twice would be refused. The calls joined by
    // "+" below may run in a different order, but the ids stay distinct in any order.
    int adId = 0;
    const auto app = [&](const std::string& package, const std::string& name, bool listed) {
        // Only com.a.top is featured, which keeps the warning about a missing featured app out of
        // the count. An app that is not `listed` gets no pictures and so stays out of the list.
        return R"({"package": ")" + package + R"(", "name": ")" + name + R"(", "adId": )" +
               std::to_string(++adId) + R"(, "link": "https://x", "featured": )" +
               (package == "com.a.top" ? "true" : "false") + (listed ? ", " + pictures : "") + "}";
    };
    const CampaignParse parse = ParseCampaign(
        R"({"apps": [)" + app("com.a.top", "Top", true) + ", " + app("my-app", "A", true) + ", " +
        app("com.b.x", "Kettle|Words", true) + ", " + app("other-app", "B|C", false) + "]}");
    ASSERT_TRUE(parse.ok) << parse.error;
    // "my-app" has no dot and "Kettle|Words" has a bar, which makes two. other-app has both faults
    // but is not in the list, so it adds nothing.
    ASSERT_EQ(parse.warnings.size(), 2u);
    // rfind with position 0 can match only at the start, so this asks whether the warning begins
    // with the place. A name given as one string is reported as its English text.
    EXPECT_EQ(parse.warnings[0].rfind("apps[1].package:", 0), 0u) << parse.warnings[0];
    EXPECT_EQ(parse.warnings[1].rfind("apps[2].name.English:", 0), 0u) << parse.warnings[1];
}

TEST(CampaignFolderTest, RefusesAMissingOrFalsePictureAndReadsAgainWhenTheFileChanges) {
    testing_support::TempFolder temp;
    const std::filesystem::path folder = temp.Path();
    adserver_test::WriteCampaign(folder);
    std::vector<std::string> logs;
    CampaignFolder campaign(folder, [&](const std::string& line) { logs.push_back(line); });
    ASSERT_TRUE(campaign.Current().campaign) << campaign.Current().error;
    const auto first = campaign.Current().campaign;
    EXPECT_EQ(campaign.Current().campaign, first);  // unchanged: not read again

    std::filesystem::remove(folder / "lantern-icon.png");
    // The added newline changes the file but not what the JSON means, so the only thing wrong in
    // this step is the missing picture. The later steps alter the trailing blank again for the
    // same reason.
    adserver_test::WriteFile(folder / "campaign.json", adserver_test::CampaignJson() + "\n");
    CampaignFolder::Snapshot missing = campaign.Current();
    // A failed reading leaves no campaign at all; the one read before is not served in its place.
    // The reason goes both into the snapshot and to the log.
    EXPECT_FALSE(missing.campaign);
    EXPECT_NE(missing.error.find("lantern-icon.png is missing"), std::string::npos)
        << missing.error;
    EXPECT_NE(logs.back().find("lantern-icon.png is missing"), std::string::npos);

    // The name still ends in .png, so the JSON passes and the refusal comes from the file's first
    // bytes.
    adserver_test::WriteFile(folder / "lantern-icon.png", "GIF89a");
    adserver_test::WriteFile(folder / "campaign.json", adserver_test::CampaignJson());
    EXPECT_NE(campaign.Current().error.find("is no PNG or JPEG"), std::string::npos);

    // A JPEG under a .png name is accepted, and its content type follows the bytes. The blank
    // after \xe0 matters: a letter from a to f directly behind it would be read as part of the
    // escape.
    adserver_test::WriteFile(folder / "lantern-icon.png", "\xff\xd8\xff\xe0 a JPEG");
    adserver_test::WriteFile(folder / "campaign.json", adserver_test::CampaignJson() + " ");
    const auto fixed = campaign.Current().campaign;
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->FindPicture("lantern-icon.png")->contentType, "image/jpeg");
    EXPECT_EQ(fixed->FindPicture("marble-icon.png")->contentType, "image/png");

    std::filesystem::remove(folder / "campaign.json");
    EXPECT_NE(campaign.Current().error.find("campaign.json is missing"), std::string::npos);
}

// The campaign the project ships, as the content bake leaves it, is one the server takes.
TEST(CampaignFolderTest, TheSampleCampaignIsWhole) {
    std::vector<std::string> warnings;
    // The path is a macro set by the build. Warnings are collected as well, because a campaign can
    // be accepted and still have a list the app would not show in full.
    const auto sample = ReadCampaignFolder(MERRYLARKS_SAMPLE_CAMPAIGN, &warnings);
    ASSERT_TRUE(sample.campaign) << sample.error;
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(sample.campaign->campaign.apps.size(), 3u);
    for (const auto& [name, picture] : sample.campaign->pictures) {
        EXPECT_EQ(picture.contentType, "image/png") << name;
    }
}

}  // namespace
}  // namespace adserver
