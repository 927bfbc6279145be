/*
 * Tests the manager that owns the stored ad history and decides when banner and full-screen ads
 * appear. AdScene supplies a world, an ad server and a manager that goes live with Start, so
 * stored preferences are written before that call. The tests then follow the history into the
 * preference store, show requests that wait for the banner to load, and rewards for installed
 * apps. Several calls are static and act without naming a manager.
 */
#include "ads/HouseAdsManager.h"

#include <gtest/gtest.h>

#include "ads/AdScene.h"
#include "ads/HouseAdInfo.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/JavaBridge.h"
#include "engine/store/PreferenceStore.h"

using engine::PreferenceStore;
using testing_support::AdScene;

namespace {

// The second manager's test compares the store with this text exactly, so any rewrite that differs
// by a character would show.
const char* const kStored =
    R"({"appsAdvertised":{"com.old":{"packageName":"com.old","reward":4}}})";

// Fills only the two fields that these tests look for in the history; the rest keep their
// defaults.
HouseAdInfo Info(const std::string& packageName, int reward) {
    HouseAdInfo info;
    info.PackageName = packageName;
    info.RewardAmount = reward;
    return info;
}

}  // namespace

// Only the live manager owns the stored history: a second one must not write over it.
TEST(HouseAdsManagerTest, ASecondManagerDestroysItselfAndStoresNothing) {
    AdScene scene;
    // Stored before Start, because the live manager takes over the history when it starts.
    PreferenceStore::SetString(HouseAdsManager::HOUSE_AD_HISTORY, kStored);
    scene.Start();
    HouseAdsManager& second = scene.AddManager("Second");
    (void)second;
    EXPECT_TRUE(scene.world.Log().Has("HouseAdsManager: Second instance detected - destroying !"));
    scene.world.Step();  // the second one goes at the end of the frame
    EXPECT_EQ(scene.world.Find("Second"), nullptr);
    // The rejected manager must not replace or clear the live instance, even after its own object
    // is gone.
    EXPECT_EQ(HouseAdsManager::Instance(), scene.manager);
    EXPECT_EQ(PreferenceStore::GetString(HouseAdsManager::HOUSE_AD_HISTORY), kStored);

    // The live one saves what it holds when it goes.
    HouseAdsManager::AdsDisplayedFor(Info("com.new", 0));
    engine::DestroyNow(scene.manager->Owner());
    EXPECT_EQ(HouseAdsManager::Instance(), nullptr);
    const auto saved =
        HouseAdHistory::Deserialize(PreferenceStore::GetString(HouseAdsManager::HOUSE_AD_HISTORY));
    ASSERT_TRUE(saved);
    // Two entries: com.old, read from the stored text, and com.new, recorded above. Recording a
    // new ad adds to the old history instead of replacing it.
    EXPECT_EQ(saved->appsAdvertised.size(), 2u);
}

// Recording a shown ad saves at once (an app killed with the ad up keeps the record) and a
// new showing resets an earlier reward.
TEST(HouseAdsManagerTest, AShownAdIsSavedAtOnceAndResetsItsEntry) {
    AdScene scene;
    PreferenceStore::SetString(
        HouseAdsManager::HOUSE_AD_HISTORY,
        R"({"appsAdvertised":{"com.a":{"packageName":"com.a","rewardReceived":true,"reward":9}}})");
    scene.Start();
    HouseAdsManager::AdsDisplayedFor(Info("com.a", 3));
    const auto saved =
        HouseAdHistory::Deserialize(PreferenceStore::GetString(HouseAdsManager::HOUSE_AD_HISTORY));
    ASSERT_TRUE(saved);
    // Both parts of the old entry are overwritten: the reward goes from 9 to 3 and the received
    // mark from true to false.
    EXPECT_EQ(saved->appsAdvertised.at("com.a"), (HouseAppInfo{"com.a", false, 3}));
}

TEST(HouseAdsManagerTest, AStoredHistoryThatIsNotJsonStartsEmpty) {
    AdScene scene;
    // The text breaks off inside a key, so it does not parse. The manager must still start, with
    // an empty history.
    PreferenceStore::SetString(HouseAdsManager::HOUSE_AD_HISTORY, "{\"appsAdvertised\": {\"com");
    scene.Start();
    EXPECT_TRUE(scene.manager->AdHistory().appsAdvertised.empty());
}

// Show requests made before the banner loads wait for it; hiding drops them.
TEST(HouseAdsManagerTest, ShowRequestsWaitForTheBannerAndHidingDropsThem) {
    {
        AdScene scene;
        scene.Start();
        int shown = 0;
        for (int i = 0; i < 3; ++i) {
            scene.manager->ShowBannerAdWhenReady([&] { ++shown; });
        }
        // Waiting requests are not counted as showings. Once the banner has loaded, each of the
        // three runs its callback and adds one to the count.
        EXPECT_EQ(scene.manager->BannerAdShownCount(), 0);
        ASSERT_TRUE(scene.StepUntil([&] { return scene.manager->IsBannerLoaded(); }));
        EXPECT_EQ(shown, 3);
        EXPECT_EQ(scene.manager->BannerAdShownCount(), 3);
        EXPECT_TRUE(scene.bannerObject->ActiveSelf());
        scene.manager->ShowBannerAdWhenReady([&] { ++shown; });  // loaded: shown, no call
        EXPECT_EQ(shown, 3);
        // The count goes from 3 to 4 although the callback did not run: a callback belongs to a
        // request that had to wait.
        EXPECT_EQ(scene.manager->BannerAdShownCount(), 4);
    }
    {
        AdScene scene;
        scene.Start();
        int shown = 0;
        scene.manager->ShowBannerAdWhenReady([&] { ++shown; });
        // Hiding comes before the load has finished. The banner still loads afterwards, but
        // nothing is shown, counted or called back.
        scene.manager->HideBannerAd();
        ASSERT_TRUE(scene.StepUntil([&] { return scene.manager->IsBannerLoaded(); }));
        EXPECT_EQ(shown, 0);
        EXPECT_EQ(scene.manager->BannerAdShownCount(), 0);
        EXPECT_FALSE(scene.bannerObject->ActiveSelf());
    }
}

TEST(HouseAdsManagerTest, MissingPartsAreLoggedAndTheDebugLogIsOffByDefault) {
    AdScene scene;
    // The scene itself is never started here, which is why the server sees no request at the end.
    // The added manager's object has neither ad component, and each missing one is logged.
    HouseAdsManager& bare = scene.AddManager("Bare");
    EXPECT_TRUE(scene.world.Log().Has("HouseAdsManager: Missing [BannerHouseAd] component !"));
    EXPECT_TRUE(
        scene.world.Log().Has("HouseAdsManager: Missing [InterstitialHouseAd] component !"));
    // The same call is made with the debug log off and then on, so the unchanged line count shows
    // that the flag alone decides whether it is logged.
    const std::size_t lines = scene.world.Log().Entries().size();
    bare.TryToShowInterstitialAd();
    EXPECT_EQ(scene.world.Log().Entries().size(), lines);
    bare._enableDebugLog = true;
    bare.TryToShowInterstitialAd();
    bare.TryToShowBannerAd();
    EXPECT_TRUE(
        scene.world.Log().Has("HouseAdManager:Interstitial ad currently is not available !"));
    EXPECT_TRUE(scene.world.Log().Has("HouseAdManger: Banner ad currently is not available !"));
    EXPECT_EQ(scene.server.Seen().size(), 0u);
}

// The installed-app query goes through the Java side on Android only; a throwing query is
// logged and counts as not installed.
TEST(HouseAdsManagerTest, InstalledAppsAndTheirRewards) {
    AdScene scene;
    scene.Start([](HouseAdsManager& manager) { manager._enableDebugLog = true; });
    engine::JavaBridge::InstallLaunchIntentQuery(
        [](const std::string& package) { return package == "com.installed"; });
    EXPECT_FALSE(HouseAdsManager::IsGameInstalled("com.installed"));  // on the desktop
    // Only the platform changes between the two checks, so the same package goes from not
    // installed to installed because the Java query is now asked.
    scene.world.Facts().platform = engine::RuntimePlatform::Android;
    EXPECT_TRUE(HouseAdsManager::IsGameInstalled("com.installed"));
    EXPECT_FALSE(HouseAdsManager::IsGameInstalled("com.other"));

    HouseAdsManager::AdsDisplayedFor(Info("com.installed", 5));
    HouseAdsManager::AdsDisplayedFor(Info("com.other", 5));
    // Both apps get the same history entry and the same mark that a banner should be shown. Only
    // the installed query separates them, so only com.installed may be marked as shown.
    PreferenceStore::SetInt("HouseAdBannerShouldShowcom.installed", 1);
    PreferenceStore::SetInt("HouseAdBannerShouldShowcom.other", 1);
    HouseAdsManager::ProcessAppsInstalledReward();
    EXPECT_EQ(PreferenceStore::GetInt("HouseAdBannerWasShowncom.installed"), 1);
    EXPECT_EQ(PreferenceStore::GetInt("HouseAdBannerWasShowncom.other"), 0);
    EXPECT_TRUE(scene.world.Log().Has(
        "HouseAdsManager:Process reward:PackageName: com.installed, RewardReceived: False, "
        "Reward: 5"));

    // Replaces the earlier query with one that throws. The exception must end inside
    // IsGameInstalled, which answers false even for the package found before.
    engine::JavaBridge::InstallLaunchIntentQuery(
        [](const std::string&) -> bool { throw engine::JavaException("NameNotFoundException"); });
    EXPECT_FALSE(HouseAdsManager::IsGameInstalled("com.installed"));
    EXPECT_TRUE(scene.world.Log().Has(
        "HouseAdsManager: App not installed exception: NameNotFoundException"));
}
