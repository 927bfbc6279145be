// AHouseAd: what the banner and the full-screen house ad share: the picture, the tappable ad
// and its size, and being shown and hidden as the ad's own object is activated and deactivated.
//
// The set-up (the picture, the button, the sizes) is given before the ad's object is first
// activated; then the button's only click handler becomes OnAdClicked and the ad sizes its box
// (its own, unless the scene gave another in adRectTransform).
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "toolkit/canvas/Box.h"
#include "toolkit/canvas/Button.h"
#include "toolkit/canvas/Picture.h"

class AHouseAd : public engine::Component {
public:
    engine::Ref<toolkit::canvas::Picture> adImage;
    engine::Ref<toolkit::canvas::Button> adReferButton;
    int adWidth = 200;
    int adHeight = 166;
    engine::Ref<toolkit::canvas::Box> adRectTransform;
    std::function<void()> onAdLoaded;

    // Remembers the callback and starts loading the ad.
    virtual void StartLoadingAd(std::function<void()> onAdLoaded) = 0;
    virtual void ShowAd();
    virtual void HideAd();

    void Awake() override;

protected:
    virtual void OnAdClicked() = 0;
    virtual void SetAdSize() = 0;
};
