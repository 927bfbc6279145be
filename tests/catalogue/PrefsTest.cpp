/*
 * Checks that preferences are stored under the exact names of their enumerators, that typed reads
 * and writes reach the store, and that only saved values survive on disk. Each test gets cleared
 * global state and a store in its own temp folder.
 */
#include <gtest/gtest.h>

#include "catalogue/Prefs.h"
#include "engine/ResetRegistry.h"
#include "engine/store/PreferenceStore.h"
#include "support/TempFolder.h"

namespace {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetRegistry::ResetAll();
        engine::PreferenceStore::Open(folder.Path());
    }
    void TearDown() override { engine::ResetRegistry::ResetAll(); }
    testing_support::TempFolder folder;
};

}  // namespace

TEST_F(PrefsTest, KeysAreTheEnumeratorNames) {
    // The second argument makes no difference to this key.
    EXPECT_EQ(Prefs::GetKey(PrefsKind::kxinstsecondtime, true), "kxinstsecondtime");
    EXPECT_EQ(Prefs::GetKey(PrefsKind::kxinstsecondtime, false), "kxinstsecondtime");
    EXPECT_EQ(Prefs::GetKey(PrefsKind::LegacyServerSaveProcessed4), "LegacyServerSaveProcessed4");
    EXPECT_EQ(Prefs::GetKey(PrefsKind::SkipInvite), "SkipInvite");
    // SkipInvite is number 37 and there are 38 names, which fits numbering from 0 without gaps.
    EXPECT_EQ(static_cast<int>(PrefsKind::SkipInvite), 37);
    EXPECT_EQ(EnumNames<PrefsKind>::Entries().size(), 38u);
}

TEST_F(PrefsTest, ReadsAndWritesTheStoreUnderThoseNames) {
    // Nothing is stored yet, so the default comes back.
    EXPECT_EQ(Prefs::GetInt(PrefsKind::ShowShortcuts, 1), 1);
    Prefs::SetString(PrefsKind::Language, "Russian", false, false);
    EXPECT_EQ(engine::PreferenceStore::GetString("Language"), "Russian");

    Prefs::SetInt(PrefsKind::levelsPatch, 3);
    Prefs::SetInt(PrefsKind::LevelsPatch, 4);
    EXPECT_EQ(Prefs::GetInt(PrefsKind::levelsPatch, 0), 3) << "keys are case-sensitive";
    Prefs::SetFloat(PrefsKind::Sound, 0.25f);
    // 0.25 is exact in binary, so plain equality is enough.
    EXPECT_EQ(Prefs::GetFloat(PrefsKind::Sound, 1.0f), 0.25f);

    Prefs::DeleteKey(PrefsKind::Language);
    EXPECT_EQ(Prefs::GetString(PrefsKind::Language, "English", false, false), "English");
}

TEST_F(PrefsTest, SaveWritesToDisk) {
    Prefs::SetString(PrefsKind::Language, "Latvian");
    Prefs::Save();
    Prefs::SetString(PrefsKind::Language, "English");  // not saved
    engine::ResetRegistry::ResetAll();                 // drops the store without saving
    engine::PreferenceStore::Open(folder.Path());
    // The default is empty, so "Latvian" can only have been read from the disk.
    EXPECT_EQ(Prefs::GetString(PrefsKind::Language, ""), "Latvian");
}
