// AdScene: a headless app world with the house ads set up as the app sets them up, against a
// loopback ad server of the test's own that answers in the ad server's reply forms.
//
//     AdScene scene;                      // the server answers a good banner and full-screen ad
//     scene.server.respond = [](auto& request, auto& response) { ... };   // or anything else
//     scene.Start();                      // makes the manager: both ads start loading
//     scene.StepUntil([&] { return scene.manager->IsBannerLoaded(); });
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "ads/BannerHouseAd.h"
#include "ads/HouseAdsManager.h"
#include "ads/InterstitialHouseAd.h"
#include "devserver/LocalServer.h"
#include "support/HeadlessWorld.h"
#include "support/StepUntil.h"
#include "toolkit/canvas/Button.h"
#include "toolkit/canvas/Canvas.h"

namespace testing_support {

// A PNG of `width` x `height` pixels of one colour, stored without compression.
std::string MakePng(int width, int height);

class AdServer {
public:
    using Respond = std::function<void(const httplib::Request&, httplib::Response&)>;

    AdServer();
    ~AdServer();

    // Answers every request; by default the good replies below.
    Respond respond;
    std::string Host() const { return server_.Url(""); }
    // Request targets (path and query, as sent) in the order they came.
    std::vector<std::string> Seen();
    // How many of them contain `part`.
    int Count(const std::string& part);

    // The full-screen ad reply for `packed` with the picture at /pic/full.png.
    std::string LoadReply(const std::string& packed, const std::string& extra = "") const;
    // The answers of a working server: a banner whose click address is /md/md.click.php?bid=1
    // and picture /pic/banner.png, the full-screen ad "com.fernlake.marblemeadow" (spot 7, ad
    // 101, show time-out 30 minutes) and the link https://example.org/marble.
    void Good(const httplib::Request& request, httplib::Response& response) const;

private:
    std::mutex mutex_;
    std::vector<std::string> seen_;
    devserver::LocalServer server_;
};

struct AdScene {
    HeadlessWorld world;
    AdServer server;
    engine::SceneObject& canvasObject = world.GetScene().CreateRoot("Ads");
    toolkit::canvas::Canvas& canvas = canvasObject.AddComponent<toolkit::canvas::Canvas>();
    engine::SceneObject* bannerObject = nullptr;
    engine::SceneObject* fullScreenObject = nullptr;
    BannerHouseAd* banner = nullptr;
    InterstitialHouseAd* fullScreen = nullptr;
    toolkit::canvas::Button* closeButton = nullptr;
    HouseAdsManager* manager = nullptr;

    AdScene();
    // Makes and activates the manager, which starts both ads loading; `setUp` may change
    // its settings first.
    void Start(const std::function<void(HouseAdsManager&)>& setUp = nullptr);
    // A manager object of its own, activated: a second one, say.
    HouseAdsManager& AddManager(const std::string& name);

    template <class Condition>
    bool StepUntil(Condition done) {
        return testing_support::StepUntil(world, done);
    }
    // Frames until no request is in flight and none has started for a few frames.
    void Settle();
    // Taps the middle of a canvas object.
    void Tap(engine::SceneObject& object);
};

}  // namespace testing_support
