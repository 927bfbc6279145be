// Localized labels follow the language.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "support/HeadlessWorld.h"
#include "toolkit/Label.h"
#include "toolkit/LocalizationTable.h"
#include "toolkit/Localize.h"
#include "toolkit/Root.h"

using toolkit::LocalizationTable;

TEST(LocalizeTest, ShowsTheKeysTextAndFollowsTheLanguage) {
    testing_support::HeadlessWorld world;
    auto& ui = world.GetScene().CreateRoot("UI");
    ui.AddComponent<toolkit::Root>();
    auto& title = ui.CreateChild("Title");
    auto& label = title.AddComponent<toolkit::Label>();
    auto& localize = title.AddComponent<toolkit::Localize>();
    auto& hidden = ui.CreateChild("Hidden");
    auto& hiddenLabel = hidden.AddComponent<toolkit::Label>();
    // Switched off before Localize is added, so neither the key nor the language changes below
    // reach its label while it is hidden.
    hidden.SetActive(false);
    hidden.AddComponent<toolkit::Localize>().SetKey("menuSelection.labelSelectedGameGumption");

    LocalizationTable::SetLanguage("English");
    localize.SetKey("menuSelection.labelSelectedGameGumption");
    const std::string english = label.Text();
    EXPECT_EQ(english, LocalizationTable::Get("menuSelection.labelSelectedGameGumption"));
    // Needed beside the check above, which would also pass for a missing key, since both sides
    // would then show the key itself.
    EXPECT_NE(english, "menuSelection.labelSelectedGameGumption") << "the table has the key";

    // This test writes no tables, so it relies on the resource folders providing this key in both
    // languages. Without Russian the remaining comparisons would mean nothing, hence the assert.
    ASSERT_TRUE(LocalizationTable::SelectLanguage("Russian"));
    const std::string russian = label.Text();
    EXPECT_NE(russian, english);
    EXPECT_TRUE(hiddenLabel.Text().empty()) << "an inactive label waits";
    hidden.SetActive(true);
    EXPECT_EQ(hiddenLabel.Text(), russian) << "and catches up when shown";

    localize.SetKey("no.such.key");
    EXPECT_EQ(label.Text(), "no.such.key") << "a missing key shows itself";
}
