// The ad server's test harness: the requests exactly as the app builds them, a small campaign
// in a temporary folder, and the real server on 127.0.0.1 with a real SQLite store.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "adserver/AdServer.h"
#include "adserver/AdStore.h"
#include "adserver/CampaignFolder.h"
#include "devserver/LocalServer.h"
#include "support/TempFolder.h"

namespace adserver_test {

// The app's side of every request: its addresses, its own store id and identifiers, and the
// request addresses built in the app's order, values inserted as they are.
struct AppSide {
    std::string baseUrl;    // ".../md/"
    std::string bannerUrl;  // ".../md/md.request.php"
    std::string clickUrl;   // ".../md/md.click.php"
    std::string bundleId = "com.fernlake.merrylarks";
    std::string deviceId = "65A1F2C3a1b2c3d4";
    std::string googleId = "38400000-8cf0-11bd-b23e-10b96e40000d";
    std::string language = "English";

    // The app's addresses on the server at `root` ("http://127.0.0.1:PORT").
    static AppSide At(const std::string& root);

    std::string UserUrlParameters(const std::string& spotId, const std::string& adId) const;
    std::string Banner() const;
    std::string InstallCheck(const std::string& spotId = "", const std::string& adId = "") const;
    std::string Load(int start) const;
    std::string Impression(const std::string& spotId, const std::string& adId) const;
    std::string Click(const std::string& spotId, const std::string& adId) const;
    std::string MoreGames() const;
    // The built-in banner reply's click address for a store link, and the link request.
    std::string DefaultClick(const std::string& storeLink) const;
    static std::string LinkRequest(const std::string& clickAddress);
};

// The banner reply cut at every "-kx-", empty pieces kept, as the app cuts it.
std::vector<std::string> SplitAtMarker(const std::string& reply);
// Base64 with the final "=" written as ",", as the built-in reply carries its store link.
std::string ClickLinkBase64(const std::string& text);

struct Fetched {
    int status = 0;  // 0 when no reply came
    std::string body;
    std::string contentType;
    std::string location;
    std::string allowOrigin;  // Access-Control-Allow-Origin: whether a web page may read it
};
// One GET of `url` ("http://host:port/..."), the target sent byte for byte as given.
Fetched Get(const std::string& url, const std::string& method = "GET");

// The texts of every `element` inside each <banner> of a list, after the app's "&" to "&amp;".
std::vector<std::map<std::string, std::string>> Banners(const std::string& xml);
// The text of the first <name> element, "" when there is none.
std::string ElementText(const std::string& xml, const std::string& name);

// A PNG signature followed by `mark`, so that a test can tell the pictures apart.
std::string FakePng(const std::string& mark);

// Three apps: marble (banner, full-screen, featured in the list), lantern (banner, full-screen,
// list) and kettle (banner, list only).
std::string CampaignJson();
// Writes campaign.json and the pictures CampaignJson names.
void WriteCampaign(const std::filesystem::path& folder, const std::string& json = CampaignJson());
void WriteFile(const std::filesystem::path& file, const std::string& text);

// The server of this process with its campaign folder and SQLite file in a temporary folder;
// its log lines are kept.
class AdServerFixture {
public:
    explicit AdServerFixture(std::string database = "");
    ~AdServerFixture();

    std::filesystem::path Folder() const { return temp_.Path() / "campaign"; }
    std::string Root() const { return http_.Url(); }
    AppSide App() const { return AppSide::At(Root()); }
    adserver::AdStore& Store() { return *store_; }
    adserver::AdReport Report();
    std::vector<std::string> Logs() const;
    bool Logged(const std::string& part) const;

private:
    void Log(const std::string& line);

    testing_support::TempFolder temp_{"merrylarks-adserver"};
    mutable std::mutex mutex_;
    std::vector<std::string> logs_;
    std::unique_ptr<adserver::CampaignFolder> campaign_;
    std::unique_ptr<adserver::AdStore> store_;
    std::unique_ptr<adserver::AdServer> server_;
    devserver::LocalServer http_;
};

}  // namespace adserver_test
