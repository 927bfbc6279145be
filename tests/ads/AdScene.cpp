/*
 * Sets up the world in which the ad tests run. The constructor builds the canvas with a hidden
 * banner and a hidden full-screen ad; Start then ties them to a manager pointed at the loopback
 * server and activates it. The server notes each GET target before passing the request to a
 * replaceable responder, so tests can both choose the answers and count the requests. Pictures are
 * encoded here byte by byte, which lets a test ask for whatever size it needs. Time moves only
 * when the world is stepped, through the waiting and tapping helpers.
 */
#include "ads/AdScene.h"

#include <array>

#include "ads/GetWWW.h"
#include "backend/sdl/PictureDecoder.h"
#include "engine/core/BackgroundJob.h"
#include "engine/net/WebRequest.h"
#include "toolkit/Root.h"
#include "toolkit/UiCamera.h"
#include "toolkit/canvas/Box.h"
#include "toolkit/canvas/Image.h"
#include "toolkit/canvas/Picture.h"

namespace testing_support {
namespace {

// The CRC-32 that PNG chunks carry, worked out bit by bit with the reflected polynomial. The
// subtraction gives a mask of all ones when the low bit is set and zero otherwise, so the
// polynomial is applied without a branch.
std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return crc ^ 0xffffffffu;
}

// PNG numbers and the zlib checksum are stored with the highest byte first: 20 becomes 00 00 00
// 14.
std::string Be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// The length counts the data alone, while the checksum covers the type as well. A decoder rejects
// or misreads the chunk if the two are mixed up.
std::string Chunk(const std::string& type, const std::string& data) {
    return Be32(static_cast<std::uint32_t>(data.size())) + type + data + Be32(Crc32(type + data));
}

}  // namespace

// Each row is a filter byte and three bytes per pixel, so a 4 x 3 picture has 3 * (1 + 12) = 39
// raw bytes. They are wrapped in zlib, then in the IDAT chunk.
std::string MakePng(int width, int height) {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw += '\0';  // no filter
        for (int x = 0; x < width; ++x) {
            raw += "\x46\x7a\xc8";
        }
    }
    // A zlib stream of stored blocks.
    std::string z = "\x78\x01";
    // Adler-32 over the uncompressed bytes, which zlib requires at the end of the stream. The
    // first sum starts at 1, and both are kept below 65521.
    std::uint32_t a = 1, b = 0;
    for (const char c : raw) {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block has a 16-bit length, so longer data is divided: 70000 bytes make blocks of
    // 65535 and 4465. Each begins with a flag that marks the last block, then the length and its
    // complement, low byte first. The test for zero gives empty data its one block.
    for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + n >= raw.size();
        z += static_cast<char>(last ? 1 : 0);
        z += static_cast<char>(n & 0xff);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xff);
        z += static_cast<char>((~n >> 8) & 0xff);
        z += raw.substr(at, n);
        if (raw.empty()) {
            break;
        }
    }
    z += Be32((b << 16) | a);
    // Eight bits per channel, RGB without alpha. The explicit length 5 is needed because the
    // literal contains zero bytes, at which a plain conversion would stop.
    std::string header = Be32(width) + Be32(height) + std::string("\x08\x02\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + Chunk("IDAT", z) +
           Chunk("IEND", "");
}

AdServer::AdServer() {
    // The default responder and the route are both in place before the server starts, so the first
    // request already finds them.
    respond = [this](const httplib::Request& request, httplib::Response& response) {
        Good(request, response);
    };
    server_.Http().Get(R"(/.*)",
                       [this](const httplib::Request& request, httplib::Response& response) {
                           Respond answer;
                           {
                               // The lock covers the record and the copy of the responder, not the
                               // answer. A responder may therefore call Seen or Count, which take
                               // the same mutex, without a deadlock.
                               std::lock_guard lock(mutex_);
                               seen_.push_back(request.target);
                               answer = respond;
                           }
                           answer(request, response);
                       });
    server_.Start();
}

// Members are destroyed in reverse order, so the server goes first, before the mutex, the list and
// the responder that its handler uses.
AdServer::~AdServer() = default;

std::vector<std::string> AdServer::Seen() {
    std::lock_guard lock(mutex_);
    return seen_;
}

// Matches a fragment, so "/md/md.request.php" also counts the requests that carry a query. A
// target counts once however often the fragment occurs in it.
int AdServer::Count(const std::string& part) {
    int count = 0;
    for (const std::string& target : Seen()) {
        count += target.find(part) != std::string::npos ? 1 : 0;
    }
    return count;
}

std::string AdServer::LoadReply(const std::string& packed, const std::string& extra) const {
    return "<banner><packed>" + packed + "</packed><image>" + Host() +
           "/pic/full.png</image><spotid>7</spotid><adid>101</adid>"
           "<link>https://example.org/marble</link><showtimeout>30</showtimeout>" +
           extra + "</banner>";
}

void AdServer::Good(const httplib::Request& request, httplib::Response& response) const {
    const std::string& path = request.path;
    if (path == "/md/md.request.php") {
        // The banner request carries "s"; the same path without it is the address that the
        // built-in reply uses for its picture.
        if (request.has_param("s")) {
            response.set_content("<kx>-kx-" + Host() + "/md/md.click.php?bid=1-kx-" + Host() +
                                     "/pic/banner.png-kx-</kx>",
                                 "text/xml");
        } else {
            response.set_content(MakePng(4, 3), "image/png");  // the built-in reply's picture
        }
    } else if (path == "/md/md.click.php") {
        response.set_content("https://example.org/banner-target", "text/plain");
    } else if (path == "/md//loadbanner.php" && request.has_param("load")) {
        response.set_content(LoadReply("com.fernlake.marblemeadow", "<reward>5</reward>"),
                             "text/xml");
    } else if (path == "/pic/banner.png" || path == "/pic/full.png") {
        // The widths differ, 20 for the banner and 9 for the full-screen ad, so a test can tell
        // which picture it got.
        response.set_content(MakePng(path == "/pic/banner.png" ? 20 : 9, 16), "image/png");
    } else {
        response.set_content("ok", "text/plain");
    }
}

AdScene::AdScene() {
    GetWWW::SetImageDecoder(sdl::DecodePicture);
    engine::SceneObject& ui = world.GetScene().CreateRoot("UI");
    ui.AddComponent<toolkit::Root>();
    ui.AddComponent<toolkit::UiCamera>();

    using namespace toolkit::canvas;
    bannerObject = &canvasObject.CreateChild("Banner");
    // Both ad objects start inactive, so neither is on screen until the manager shows it.
    bannerObject->SetActive(false);
    bannerObject->AddComponent<Box>().PinTo({0.5f, 0}, {200, 166});
    banner = &bannerObject->AddComponent<BannerHouseAd>();
    banner->adImage = bannerObject->AddComponent<Picture>();
    banner->adReferButton = bannerObject->AddComponent<Button>();

    fullScreenObject = &canvasObject.CreateChild("FullScreen");
    fullScreenObject->SetActive(false);
    fullScreenObject->AddComponent<Box>().Fill();
    auto& backdrop = fullScreenObject->AddComponent<Image>();
    backdrop.color = engine::Color(0, 0, 0, 0.8f);
    backdrop.takesTaps = true;  // nothing behind the ad takes a tap
    fullScreen = &fullScreenObject->AddComponent<InterstitialHouseAd>();
    engine::SceneObject& picture = fullScreenObject->CreateChild("Picture");
    fullScreen->adRectTransform = picture.AddComponent<Box>();
    fullScreen->adImage = picture.AddComponent<Picture>();
    fullScreen->adReferButton = picture.AddComponent<Button>();
    fullScreen->adWidth = 600;
    fullScreen->adHeight = 1000;
    engine::SceneObject& close = fullScreenObject->CreateChild("Close");
    close.AddComponent<Box>().PinTo({1, 1}, {80, 80}, {-20, -20});
    close.AddComponent<Image>();
    closeButton = &close.AddComponent<Button>();
    fullScreen->_closeButtons.emplace_back(*closeButton);
}

// Unlike Start, this leaves the scene's manager pointer alone and gives the new manager no banner
// or full-screen ad.
HouseAdsManager& AdScene::AddManager(const std::string& name) {
    engine::SceneObject& object = world.GetScene().CreateRoot(name);
    object.SetActive(false);
    HouseAdsManager& added = object.AddComponent<HouseAdsManager>();
    added._bundleIdAndroid = "com.fernlake.merrylarks";
    added._bundleIdIos = "com.tallowsoft.merrylarks";
    added.UseServer(server.Host());
    object.SetActive(true);
    return added;
}

void AdScene::Start(const std::function<void(HouseAdsManager&)>& setUp) {
    engine::SceneObject& object = world.GetScene().CreateRoot("HouseAds");
    // Activation starts the loading, so the object stays inactive until the server address and
    // both ads are set. The caller's changes come last and can override any of these settings.
    object.SetActive(false);
    manager = &object.AddComponent<HouseAdsManager>();
    manager->_bundleIdAndroid = "com.fernlake.merrylarks";
    manager->_bundleIdIos = "com.tallowsoft.merrylarks";
    manager->UseServer(server.Host());
    manager->_bannerHouseAd = *banner;
    manager->_interstitialHouseAd = *fullScreen;
    if (setUp) {
        setUp(*manager);
    }
    object.SetActive(true);
}

void AdScene::Settle() {
    std::size_t seen = server.Seen().size();
    int quiet = 0;
    testing_support::StepUntil(world, [&] {
        const std::size_t now = server.Seen().size();
        // A finished reply may lead to another request a few frames later, as a banner reply does
        // with its picture. One idle frame proves nothing, therefore: ten in a row are needed, and
        // a request in flight, a running job or a new target sets the count back to zero.
        quiet = engine::WebRequest::InFlight() == 0 && engine::BackgroundJob::Running() == 0 &&
                        now == seen
                    ? quiet + 1
                    : 0;
        seen = now;
        return quiet >= 10;
    });
}

void AdScene::Tap(engine::SceneObject& object) {
    // The object needs a Box, and its layout must be up to date, since the tap goes to the middle
    // of that rectangle.
    const toolkit::canvas::Rect rect = object.GetComponent<toolkit::canvas::Box>()->CanvasRect();
    const float scale = canvas.ScaleFactor();
    // Canvas units are scaled to pixels and y is flipped. With scale 2 and a screen 1920 high, a
    // 200 x 166 box at (100, 40) is tapped at x = 200 * 2 = 400 and y = 1920 - 123 * 2 = 1674.
    const engine::Vector2 screen{(rect.x + rect.width / 2) * scale,
                                 world.Facts().screenHeight - (rect.y + rect.height / 2) * scale};
    toolkit::UiCamera* camera = toolkit::UiCamera::Current();
    camera->PointerDown(screen);
    // Press and release fall in separate frames, and the second step lets the release take effect
    // before the caller checks anything.
    world.Step();
    camera->PointerUp(screen);
    world.Step();
}

}  // namespace testing_support
