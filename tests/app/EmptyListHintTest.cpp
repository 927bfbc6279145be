// The favourites list says how to fill it while it is empty.
#include <gtest/gtest.h>

#include "app/UIMainScreen.h"
#include "app/scene/StartScene.h"
#include "catalogue/Config.h"
#include "catalogue/FavManager.h"
#include "engine/core/Scene.h"
#include "support/HeadlessWorld.h"

// Loads the start scene without a window, opens the favourites list empty and then with one song,
// and checks that the hint shows only in the first case, nor in another kind's list.
TEST(EmptyListHintTest, ShowsWhileTheFavouritesAreEmpty) {
    testing_support::HeadlessWorld world;
    RegisterStartScene();
    world.GetScene().LoadNow(kStartSceneName);
    // Long enough for the start screen to pass.
    world.Advance(2.5);
    engine::SceneObject* hint = world.Find("UI/Selection/List/LabelEmpty");
    ASSERT_NE(hint, nullptr);

    UIMainScreen::instance->OnBtnClickPlayFavorite();
    world.Step(2);
    EXPECT_TRUE(hint->ActiveInHierarchy()) << "no favourites yet";

    // Added while the list is open, so the test leaves and enters it again before looking.
    FavManager::Add(GameType::Education, Config::ListByType(GameType::Education)->at(0));
    UIMainScreen::instance->OnBtnClickBackToMainMenu();
    UIMainScreen::instance->OnBtnClickPlayFavorite();
    world.Step(2);
    EXPECT_FALSE(hint->ActiveInHierarchy()) << "a favourite is listed";

    UIMainScreen::instance->OnBtnClickBackToMainMenu();
    UIMainScreen::instance->OnBtnClickPlayGumption();
    world.Step(2);
    EXPECT_FALSE(hint->ActiveInHierarchy());
}
