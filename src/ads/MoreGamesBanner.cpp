/*
 * Fills one app's widgets from its list record, fetches its pictures and opens its store page on a
 * tap. Awake wires the install button and logs the widgets that are not set; Init then copies the
 * record's texts and colours and starts the picture routines through Run, which keeps a handle to
 * each in downloads_. Reset stops those handles, so it also ends downloads that run on the
 * manager. A tap goes through StoreAddress, which works from the _bundleId and _gameURL that Init
 * stored.
 */
#include "ads/MoreGamesBanner.h"

#include <algorithm>
#include <cctype>

#include "ads/GetWWW.h"
#include "ads/HouseAdUtils.h"
#include "ads/MoreGamesManager.h"
#include "engine/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"

namespace {

bool IsPackageName(const std::string& id) {
    // Two or more parts joined by ".", each a letter followed by letters, digits or "_".
    std::size_t parts = 0;
    std::size_t start = 0;
    // After a trailing dot start equals id.size(), and the loop must still run so that the empty
    // last part is refused: in "a." the second pass has start 2 and end 2. For "a.b" start ends at
    // 4, past the size of 3, with two parts counted.
    while (start <= id.size()) {
        const std::size_t end = std::min(id.find('.', start), id.size());
        if (end == start || !std::isalpha(static_cast<unsigned char>(id[start]))) {
            return false;
        }
        for (std::size_t i = start; i < end; ++i) {
            const auto c = static_cast<unsigned char>(id[i]);
            if (!std::isalnum(c) && c != '_') {
                return false;
            }
        }
        ++parts;
        start = end + 1;
    }
    return parts >= 2;
}

}  // namespace

bool MoreGamesBanner::IsStoreId(const std::string& id) {
    // The empty id is refused first because all_of is true for no characters, which would make it
    // pass as a number.
    if (id.empty() || id.size() > 255) {
        return false;
    }
    const bool number = std::all_of(
        id.begin(), id.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    return number || IsPackageName(id);
}

void MoreGamesBanner::Awake() {
    const std::string where = " object: " + Owner().Name();
    if (_installButton) {
        // The handler is stored in the button, so it holds a handle and does nothing once the
        // banner is gone.
        const engine::Ref<MoreGamesBanner> self(*this);
        _installButton->onClick.Add([self] {
            if (self) {
                self->UIButton_OnClicked();
            }
        });
    } else {
        engine::Log::Error("MoreGamesBanner: Missing reference to install button !" + where);
    }
    if (!_iconImg) {
        engine::Log::Error("MoreGamesBanner: Missing reference to icon image !" + where);
    }
    if (!_intallButtonImg) {
        engine::Log::Error("MoreGamesBanner: Missing reference to install button image !" + where);
    }
    if (!_nameField) {
        engine::Log::Error("MoreGamesBanner: Missing reference to name field !" + where);
    }
    if (!_installButtonText) {
        engine::Log::Error("MoreGamesBanner: Missing reference to install button text !" + where);
    }
}

// What the record leaves out is not set back to a default: a second Init with a clear colour keeps
// the colour that the first one set.
void MoreGamesBanner::Init(const MoreGamesAdBannerData& data) {
    StartLoadingImages(data);
    _gameURL = data.MarketLink;
    if (_nameField) {
        _nameField->text = data.Name;
    }
    if (data.ButtonColor.a > 0 && _intallButtonImg) {
        _intallButtonImg->color = data.ButtonColor;
    }
    if (data.ButtonTextColor.a > 0 && _installButtonText) {
        _installButtonText->color = data.ButtonTextColor;
    }
    if (!data.InstallMessage.empty() && _installButtonText) {
        _installButtonText->text = data.InstallMessage;
    }
    _bundleId = data.BundleID;
}

void MoreGamesBanner::Run(engine::Routine routine) {
    if (MoreGamesManager* manager = MoreGamesManager::Instance()) {
        // A routine started on the manager is not one of this banner's own, so Reset can stop it
        // only through the handle kept here.
        downloads_.push_back(manager->StartRoutine(std::move(routine)));
    } else {
        downloads_.push_back(StartRoutine(std::move(routine)));
    }
}

void MoreGamesBanner::StartLoadingImages(const MoreGamesAdBannerData& data) {
    // The widgets are held by handle: a banner may go while its pictures are on their way.
    const engine::Ref<toolkit::canvas::Picture> icon = _iconImg;
    Run(DownloadImage(data.IconURL, [icon](std::shared_ptr<engine::Image> texture) {
        if (icon) {
            icon->SetPicture(std::move(texture));
            // White restores the alpha that ResetImage sets to 0; without it a picture loaded
            // after a Reset would stay invisible.
            icon->color = engine::Color::White();
        }
    }));
    if (!data.BackgroundImg.empty() && _backgroundImg) {
        const engine::Ref<toolkit::canvas::Picture> background = _backgroundImg;
        Run(DownloadImage(data.BackgroundImg, [background](std::shared_ptr<engine::Image> texture) {
            if (background) {
                background->SetPicture(std::move(texture));
            }
        }));
    }
}

// The address and the callback are taken by value so that the coroutine frame owns them: both are
// used after the co_await, when the caller's arguments may be gone.
engine::Routine MoreGamesBanner::DownloadImage(std::string url, ImageDownloaded onImageDownloaded) {
    auto request = std::make_unique<GetWWW>(url);
    co_await *request;
    std::shared_ptr<engine::Image> texture;
    if (request->GetError().empty()) {
        texture = request->GetTexture();
    }
    // A reply that is no picture, or one far too large for a banner, is as good as none.
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0 ||
        texture->Width() > kMaxPictureSide || texture->Height() > kMaxPictureSide) {
        engine::Log::Error("MoreGamesContent: Failed to load banner image at: " + url + " !");
        co_return;
    }
    if (!onImageDownloaded) {
        engine::Log::Error("MoreGamesContent: [DownloadImage] called with null call back !");
        co_return;
    }
    onImageDownloaded(std::move(texture));
}

void MoreGamesBanner::ResetImage(toolkit::canvas::Picture* imageToReset) {
    if (imageToReset) {
        imageToReset->color = engine::Color{1, 1, 1, 0};
        imageToReset->SetPicture(nullptr);
    }
}

void MoreGamesBanner::Reset() {
    // Only the icon is cleared; the background keeps the picture it has.
    ResetImage(_iconImg.Get());
    for (engine::RoutineHandle& download : downloads_) {
        download.Stop();
    }
    downloads_.clear();
    StopAllRoutines();
}

std::string MoreGamesBanner::StoreAddress() const {
    const engine::RuntimePlatform platform = engine::Platform::Current().Facts().platform;
    // Off the two phone platforms the list's own link is returned as it came, without a look at
    // the id.
    if (platform != engine::RuntimePlatform::Android &&
        platform != engine::RuntimePlatform::IPhone) {
        return _gameURL;
    }
    if (!IsStoreId(_bundleId)) {
        return "";
    }
    return (platform == engine::RuntimePlatform::Android ? kAndroidStorePage : kIosStoreLink) +
           _bundleId;
}

void MoreGamesBanner::UIButton_OnClicked() {
    const std::string address = StoreAddress();
    if (address.empty()) {
        engine::Log::Warning("MoreGamesBanner: No store page for the id \"" +
                             _bundleId.substr(0, 100) + "\"");
        return;
    }
    HouseAdUtils::OpenLink(address, "MoreGamesBanner");
}
