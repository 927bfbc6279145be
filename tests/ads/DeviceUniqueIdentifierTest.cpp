/*
 * Tests where the device identifier comes from and how long it lasts. It is taken from memory,
 * then from the preference store under several keys, then from the Java side on Android, and is
 * generated when none of these has one. The tests simulate a new run of the app by clearing the
 * static fields and reopening the store, which separates what was saved from what was merely
 * remembered. Counting the Java calls shows when the stored value was enough.
 */
#include "ads/DeviceUniqueIdentifier.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <regex>
#include <string>

#include "engine/platform/JavaBridge.h"
#include "engine/store/PreferenceStore.h"
#include "support/HeadlessWorld.h"

using engine::PreferenceStore;

namespace {

class DeviceUniqueIdentifierTest : public ::testing::Test {
protected:
    // A new run of the app on the same device: the store is read again from its file and
    // nothing is known in memory.
    void Restart() {
        // The store is closed before it is opened again on the same folder, so later reads come
        // from the file. The two identifiers are static and would otherwise survive from the run
        // before.
        PreferenceStore::Close();
        DeviceUniqueIdentifier::identifier.clear();
        DeviceUniqueIdentifier::googleAdId.clear();
        PreferenceStore::Open(world_.DataFolder());
    }

    void OnAndroid(engine::JavaBridge::StaticStringCaller caller) {
        world_.Facts().platform = engine::RuntimePlatform::Android;
        // The caller is captured by value because the installed function is used after this method
        // has returned.
        engine::JavaBridge::Install([this, caller](const std::string& c, const std::string& m) {
            // Counted before the call, so that a caller that throws is counted too.
            ++javaCalls_;
            EXPECT_EQ(c, "com.oakturn.fcmclient.FCMManager");
            EXPECT_EQ(m, "getAdvertisingId");
            return caller(c, m);
        });
    }

    testing_support::HeadlessWorld world_;
    int javaCalls_ = 0;
};

bool HasGeneratedForm(const std::string& id) {
    // The whole text must match: eight upper-case hex digits, then eight lower-case ones. The
    // difference in case separates the two halves.
    return std::regex_match(id, std::regex("[0-9A-F]{8}[0-9a-f]{8}"));
}

}  // namespace

TEST_F(DeviceUniqueIdentifierTest, GeneratedOnceStoredUnderTheFirstKeyAndKept) {
    const std::string id = DeviceUniqueIdentifier::Get();
    EXPECT_TRUE(HasGeneratedForm(id)) << id;
    // The first half is the time of the first start, in seconds since 1970.
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // The first eight digits are read as hex, so "60000000" would be 1610612736 seconds. Five
    // seconds of tolerance cover the time between generating and checking.
    EXPECT_NEAR(static_cast<double>(std::stoul(id.substr(0, 8), nullptr, 16)),
                static_cast<double>(now), 5.0);
    EXPECT_EQ(DeviceUniqueIdentifier::Get(), id);
    // Both calls can fall within the same second, so the time half alone cannot be relied on to
    // tell the identifiers apart.
    EXPECT_NE(DeviceUniqueIdentifier::GenerateUniqueIdentifier(), id);

    Restart();
    // Only the file can supply the value here, which proves that the identifier was saved and not
    // just kept in memory.
    EXPECT_EQ(PreferenceStore::GetString("DeviceUniqueIdentifier5"), id);
    EXPECT_FALSE(PreferenceStore::HasKey("DeviceUniqueIdentifier46"));
    EXPECT_FALSE(PreferenceStore::HasKey("DeviceUniqueIdentifier45"));
    EXPECT_EQ(DeviceUniqueIdentifier::Get(), id);
    // Off Android the advertising identifier is the installation's own.
    EXPECT_EQ(DeviceUniqueIdentifier::GetGoogleAdId(), id);
}

TEST_F(DeviceUniqueIdentifierTest, AnIdentifierUnderAnyOfTheKeysIsFoundAndNotCopied) {
    for (const char* key : DeviceUniqueIdentifier::Keys) {
        SCOPED_TRACE(key);
        PreferenceStore::DeleteAll();
        PreferenceStore::SetString(key, "0BADC0DEfeedf00d");
        PreferenceStore::Save();
        Restart();
        EXPECT_EQ(DeviceUniqueIdentifier::Get(), "0BADC0DEfeedf00d");
        // The first key may exist only in the round that stored the value there; in the other
        // rounds its presence would mean that the value had been copied.
        EXPECT_EQ(PreferenceStore::HasKey("DeviceUniqueIdentifier5"),
                  std::string(key) == "DeviceUniqueIdentifier5");
    }
    // The first key wins when several hold a value; an empty value counts as none.
    PreferenceStore::SetString("DeviceUniqueIdentifier5", "");
    PreferenceStore::SetString("DeviceUniqueIdentifier46", "second");
    PreferenceStore::SetString("DeviceUniqueIdentifier45", "third");
    PreferenceStore::Save();
    Restart();
    // The first key is empty and is passed over, then "DeviceUniqueIdentifier46" comes before
    // "DeviceUniqueIdentifier45".
    EXPECT_EQ(DeviceUniqueIdentifier::Get(), "second");
}

TEST_F(DeviceUniqueIdentifierTest, OnAndroidTheAdvertisingIdentifierIsStoredAndKept) {
    OnAndroid([](const std::string&, const std::string&) {
        return std::optional<std::string>("38400000-8cf0-11bd-b23e-10b96e40000d");
    });
    EXPECT_EQ(DeviceUniqueIdentifier::Get(), "38400000-8cf0-11bd-b23e-10b96e40000d");
    EXPECT_EQ(DeviceUniqueIdentifier::GetGoogleAdId(), "38400000-8cf0-11bd-b23e-10b96e40000d");
    // The device identifier and the advertising identifier share a single Java call.
    EXPECT_EQ(javaCalls_, 1);
    EXPECT_TRUE(world_.Log().Has("Retrieving Google Advertising ID"));
    // The spelling has to match the logged text exactly, so a change to the message must be made
    // here as well.
    EXPECT_TRUE(
        world_.Log().Has("Recieved Google Advertising ID: 38400000-8cf0-11bd-b23e-10b96e40000d"));

    Restart();
    EXPECT_EQ(DeviceUniqueIdentifier::Get(), "38400000-8cf0-11bd-b23e-10b96e40000d");
    // The bridge is still installed after the restart, so an unchanged count shows that the stored
    // value was used.
    EXPECT_EQ(javaCalls_, 1);
}

// No answer from the Java side (a failure, null, or an empty text) leaves a generated
// identifier stored, and the Java side is asked again at the next use.
TEST_F(DeviceUniqueIdentifierTest, OnAndroidWithoutAnAnswerAnIdentifierIsGenerated) {
    struct Case {
        const char* name;
        engine::JavaBridge::StaticStringCaller caller;
        const char* logged;
    };
    const Case cases[] = {
        {"throws",
         [](const std::string&, const std::string&) -> std::optional<std::string> {
             throw engine::JavaException("java.io.IOException: no play services");
         },
         "Failed to get Advertising ID: java.io.IOException: no play services"},
        {"null",
         [](const std::string&, const std::string&) { return std::optional<std::string>(); },
         "Recieved Google Advertising ID: null"},
        {"empty",
         [](const std::string&, const std::string&) { return std::optional<std::string>(""); },
         "Recieved Google Advertising ID: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the identifier that the previous case stored; with it in place, Get would return
        // that one and not reach the Java side.
        PreferenceStore::DeleteAll();
        Restart();
        javaCalls_ = 0;
        OnAndroid(c.caller);
        const std::string id = DeviceUniqueIdentifier::Get();
        EXPECT_TRUE(HasGeneratedForm(id)) << id;
        EXPECT_TRUE(world_.Log().Has(c.logged));
        // On Android the generated identifier does not stand in for the advertising one, unlike on
        // other platforms.
        EXPECT_EQ(DeviceUniqueIdentifier::GetGoogleAdId(), std::nullopt);
        // One call from each of the two getters: a missing answer is not remembered, so the second
        // getter asks again.
        EXPECT_EQ(javaCalls_, 2);
        Restart();
        EXPECT_EQ(DeviceUniqueIdentifier::Get(), id);
    }
}

TEST_F(DeviceUniqueIdentifierTest, TheAuthoringToolsNeverAskTheJavaSide) {
    OnAndroid(
        [](const std::string&, const std::string&) { return std::optional<std::string>("ad-id"); });
    // The platform is still Android and the bridge would answer "ad-id", so this flag alone
    // accounts for the generated identifier and the zero calls.
    world_.Facts().authoring = true;
    const std::string id = DeviceUniqueIdentifier::Get();
    EXPECT_TRUE(HasGeneratedForm(id)) << id;
    EXPECT_EQ(DeviceUniqueIdentifier::GetGoogleAdId(), id);
    EXPECT_EQ(javaCalls_, 0);
}
