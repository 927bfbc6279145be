// KeyboardShortcuts: the desktop's keys for the screens. Space plays or pauses the track and
// the arrows move it by five seconds on the play menu; Escape goes back as the current
// screen's back button does (closing the settings first when they are open); 1 to 4 open the
// kinds and the favourites on the main menu. Over everything, the gallery takes the keys while
// it is open: Escape closes it, the arrows turn its pages.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class UIMainScreen;
class UIGalleryScreen;

class KeyboardShortcuts : public engine::Component {
public:
    static constexpr double kSeekSeconds = 5;

    // The controller whose screens and handlers the keys use; UIMainScreen::instance if unset.
    engine::Ref<UIMainScreen> mainScreen;
    engine::Ref<UIGalleryScreen> gallery;

    void Update() override;
};
