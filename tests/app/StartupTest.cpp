// The start scene: catalogue built and the interface language chosen and stored.
#include <gtest/gtest.h>

#include "app/ResourceFolders.h"
#include "app/scene/StartScene.h"
#include "catalogue/Config.h"
#include "engine/store/PreferenceStore.h"
#include "support/HeadlessWorld.h"
#include "toolkit/LocalizationTable.h"

// Loads the start scene once for each row of a table and checks which interface language it picks.
// A stored name is used only when it is one of the table languages spelled exactly; otherwise the
// device's language decides, and Latvian stands in when the device's has no table either. The
// folders, the stored value and the device language must be in place before LoadNow, because the
// choice is checked before the first frame.
TEST(StartupTest, ChoosesTheStartLanguage) {
    struct Case {
        const char* stored;  // nullptr: nothing stored
        engine::SystemLanguage device;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, engine::SystemLanguage::German, "Latvian"},
        {nullptr, engine::SystemLanguage::Russian, "Russian"},
        {nullptr, engine::SystemLanguage::English, "English"},
        {nullptr, engine::SystemLanguage::Unknown, "Latvian"},
        {"Russian", engine::SystemLanguage::English, "Russian"},
        {"French", engine::SystemLanguage::English, "English"},
        {"", engine::SystemLanguage::English, "English"},
        {"latvian", engine::SystemLanguage::Russian, "Russian"},
    };
    for (const Case& c : cases) {
        testing_support::HeadlessWorld world;
        UseAppResourceFolders();  // the real tables: English, Latvian, Russian
        SCOPED_TRACE(std::string(c.stored ? c.stored : "(none)") + " / " +
                     std::string(engine::SystemLanguageName(c.device)));
        if (c.stored) {
            engine::PreferenceStore::SetString("Language", c.stored);
        }
        world.Facts().systemLanguage = c.device;
        RegisterStartScene();
        world.GetScene().LoadNow(kStartSceneName);

        EXPECT_EQ(toolkit::LocalizationTable::Language(), c.expected)
            << "chosen before the first frame";
        // The choice is written back: the row that stored French ends with English in the store.
        EXPECT_EQ(engine::PreferenceStore::GetString("Language"), c.expected);
        EXPECT_EQ(Config::ListByType(GameType::Education)->size(), 14u);
        // Later frames must add nothing; a second build on top of the first would raise the count
        // above 14.
        world.Step(3);
        EXPECT_EQ(Config::ListByType(GameType::Education)->size(), 14u) << "built once";
    }
}
