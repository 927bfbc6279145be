// MoreGamesBanner: one app of the maker in the more-games pop-up: its name, icon, optional
// background picture and an install button coloured and labelled from the list, which opens
// the app's page in the platform's store.
//
// The pictures download as routines of the more-games manager, so they go on arriving while
// the pop-up is closed; each appears when it comes, and one that fails leaves its widget as it
// was. Reset drops the downloads still under way. The store address is built only from an id
// that is a package name or a store number, and the list's own link is opened only when it
// is a web or store link.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/MoreGamesAdBannerData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Image.h"
#include "toolkit/canvas/Button.h"
#include "toolkit/canvas/Image.h"
#include "toolkit/canvas/Picture.h"
#include "toolkit/canvas/Text.h"

class MoreGamesBanner : public engine::Component {
public:
    // The store page of an app on Android and its link on iOS, each followed by the id.
    static constexpr const char* kAndroidStorePage =
        "https://play.google.com/store/apps/details?id=";
    static constexpr const char* kIosStoreLink = "itms-apps://itunes.apple.com/app/id";
    // Pictures larger than this are no banner: refused rather than held in memory.
    static constexpr int kMaxPictureSide = 4096;

    engine::Ref<toolkit::canvas::Picture> _backgroundImg;
    engine::Ref<toolkit::canvas::Picture> _iconImg;
    engine::Ref<toolkit::canvas::Image> _intallButtonImg;
    engine::Ref<toolkit::canvas::Button> _installButton;
    engine::Ref<toolkit::canvas::Text> _installButtonText;
    engine::Ref<toolkit::canvas::Text> _nameField;

    using ImageDownloaded = std::function<void(std::shared_ptr<engine::Image> texture)>;

    void Init(const MoreGamesAdBannerData& data);
    void StartLoadingImages(const MoreGamesAdBannerData& data);
    engine::Routine DownloadImage(std::string url, ImageDownloaded onImageDownloaded);
    // Clears the icon and drops the downloads under way.
    void Reset();
    void ResetImage(toolkit::canvas::Picture* imageToReset);
    void UIButton_OnClicked();

    const std::string& BundleId() const { return _bundleId; }
    const std::string& GameUrl() const { return _gameURL; }
    // What the install button opens on this platform; empty when the id cannot be used.
    std::string StoreAddress() const;
    // A package name ("com.maker.app") or a store number: what may go into a store address.
    static bool IsStoreId(const std::string& id);

    void Awake() override;

private:
    // Starts a download on the more-games manager's object (on this banner's own without one).
    void Run(engine::Routine routine);

    std::string _bundleId;
    std::string _gameURL;
    std::vector<engine::RoutineHandle> downloads_;
};
