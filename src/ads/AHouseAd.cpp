#include "ads/AHouseAd.h"

#include "engine/Log.h"
#include "engine/core/SceneObject.h"

void AHouseAd::ShowAd() {
    Owner().SetActive(true);
}

void AHouseAd::HideAd() {
    Owner().SetActive(false);
}

void AHouseAd::Awake() {
    if (!adImage) {
        engine::Log::Error("AHouseAd: missing [Image] component !");
        return;
    }
    if (!adReferButton) {
        engine::Log::Error("AHouseAd: missing [Button] component !");
        return;
    }
    adReferButton->SetOnClick([this] { OnAdClicked(); });
    // The ad's own box, unless the scene named the box that frames the picture.
    if (toolkit::canvas::Box* box = GetComponent<toolkit::canvas::Box>(); box && !adRectTransform) {
        adRectTransform = *box;
    }
    SetAdSize();
}
