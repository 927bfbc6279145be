/*
 * Builds the app's request addresses, fetches them and takes the replies apart, and runs the
 * server they go to. AdServerFixture writes a campaign into its temporary folder, opens the store
 * and starts HTTP. Its App() hands out an AppSide rooted at that server, whose addresses a test
 * passes to Get. SplitAtMarker, Banners and ElementText then cut up the body that came back. The
 * server's log lines collect in one vector under a mutex, so that a test can read them while the
 * server runs.
 */
#include "adserver/AdTestSupport.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>

namespace adserver_test {

AppSide AppSide::At(const std::string& root) {
    AppSide app;
    app.baseUrl = root + "/md/";
    app.bannerUrl = root + "/md/md.request.php";
    app.clickUrl = root + "/md/md.click.php";
    return app;
}

std::string AppSide::UserUrlParameters(const std::string& spotId, const std::string& adId) const {
    // Values go in unescaped, so one holding "&" would start a new parameter. Empty ids keep their
    // keys: UserUrlParameters("", "") begins "&spotid=&adid=&bid=". The language is sent under two
    // names.
    return "&spotid=" + spotId + "&adid=" + adId + "&bid=" + bundleId + "&deviceid=" + deviceId +
           "&systemLanguage=" + language + "&language=" + language + "&googleid=" + googleId;
}

std::string AppSide::Banner() const {
    return bannerUrl + "?s=" + bundleId +
           "&o=0f3a5c7e9b1d2f40&rt=android_app&u=Mozilla&o2=null&t=0&connection_type=null"
           "&listads=&c.mraid=1&sdk=banner&u_wv=MozillaAndroid" +
           "&deviceid=" + deviceId + "&systemLanguage=" + language + "&language=" + language +
           "&googleid=" + googleId;
}

std::string AppSide::InstallCheck(const std::string& spotId, const std::string& adId) const {
    // `baseUrl` already ends in "/", so the path becomes "/md//loadbanner.php" with two slashes.
    // The server has to take that form as well as the single slash Click sends.
    return baseUrl + "/loadbanner.php?installcheck=1" + UserUrlParameters(spotId, adId);
}

std::string AppSide::Load(int start) const {
    // Before an ad has loaded the ids are empty.
    return baseUrl + "/loadbanner.php?load=" + std::to_string(start) + UserUrlParameters("", "");
}

std::string AppSide::Impression(const std::string& spotId, const std::string& adId) const {
    return baseUrl + "/loadbanner.php?impressieok=1" + UserUrlParameters(spotId, adId);
}

std::string AppSide::Click(const std::string& spotId, const std::string& adId) const {
    return baseUrl + "loadbanner.php?clicked=1" + UserUrlParameters(spotId, adId);
}

std::string AppSide::MoreGames() const {
    // This hangs on `bannerUrl`, not `baseUrl`, so the path runs on past the script name:
    // "/md/md.request.php/loadmoregames.php".
    return bannerUrl + "/loadmoregames.php?bid=" + bundleId + "&systemLanguage=" + language +
           "&language=" + language + "&googleid=" + googleId;
}

std::string AppSide::DefaultClick(const std::string& storeLink) const {
    // The store link is packed in base64 because its own "?" and "&" would otherwise be read as
    // part of this query.
    return clickUrl + "?zone_id=4711&h=9e107d9d372bb6826bd81d3542a419d6&type=normal" +
           "&campaign_id=382&ad_id=382&c=" + ClickLinkBase64(storeLink);
}

std::string AppSide::LinkRequest(const std::string& clickAddress) {
    // Joined with "&", so `clickAddress` must already carry a query, as the one from DefaultClick
    // does.
    return clickAddress + "&givelink=1";
}

std::vector<std::string> SplitAtMarker(const std::string& reply) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // The marker is four characters, hence the step of 4. "a-kx--kx-b" gives "a", "" and "b"; a
    // reply without a marker comes back as one piece, and an empty reply as one empty piece.
    for (std::size_t at = reply.find("-kx-"); at != std::string::npos;
         at = reply.find("-kx-", start)) {
        pieces.push_back(reply.substr(start, at - start));
        start = at + 4;
    }
    pieces.push_back(reply.substr(start));
    return pieces;
}

std::string ClickLinkBase64(const std::string& text) {
    static const char* const kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (const char c : text) {
        // The cast keeps bytes above 127 from being sign-extended, which would overwrite the bits
        // still waiting from the byte before. Bits already written are never cleared; they shift
        // out at the top, and "& 63" ignores them.
        bits = (bits << 8) | static_cast<unsigned char>(c);
        count += 8;
        while (count >= 6) {
            count -= 6;
            out.push_back(kAlphabet[(bits >> count) & 63]);
        }
    }
    // One or two bytes can be left over at the end, so the last 2 or 4 bits are filled up with
    // zeros. "M" is 01001101: 010011 gives "T", the remaining 01 becomes 010000 and gives "Q", and
    // the result is "TQ=,".
    if (count > 0) {
        out.push_back(kAlphabet[(bits << (6 - count)) & 63]);
    }
    while (out.size() % 4 != 0) {
        out.push_back('=');
    }
    // Only the last "=" changes, so "TQ==" ends as "TQ=,". Text whose length divides by three has
    // no padding and stays plain base64.
    if (!out.empty() && out.back() == '=') {
        out.back() = ',';
    }
    return out;
}

Fetched Get(const std::string& url, const std::string& method) {
    const std::size_t hostStart = url.find("://") + 3;
    const std::size_t pathStart = url.find('/', hostStart);
    const std::string host = url.substr(hostStart, pathStart - hostStart);
    const std::size_t colon = host.rfind(':');
    httplib::Client client(host.substr(0, colon), std::stoi(host.substr(colon + 1)));
    // Without this httplib would encode the target itself, and the server would not see the app's
    // unescaped bytes.
    client.set_url_encode(false);
    client.set_connection_timeout(10);
    client.set_read_timeout(10);
    // A hand-made request lets `method` be something other than GET. The client does not follow
    // redirects by default, so a 302 arrives with its Location for the test to check.
    httplib::Request request;
    request.method = method;
    request.path = url.substr(pathStart);
    const httplib::Result result = client.send(request);
    Fetched fetched;
    // When the connection fails or times out, `fetched` keeps its defaults, so a status of 0 means
    // no reply. A header the reply lacks reads as "".
    if (result) {
        fetched.status = result->status;
        fetched.body = result->body;
        fetched.contentType = result->get_header_value("Content-Type");
        fetched.location = result->get_header_value("Location");
        fetched.allowOrigin = result->get_header_value("Access-Control-Allow-Origin");
    }
    return fetched;
}

std::string ElementText(const std::string& xml, const std::string& name) {
    const std::string open = "<" + name + ">";
    const std::size_t start = xml.find(open);
    if (start == std::string::npos) {
        return "";
    }
    // Tags are matched as plain text, so an opening tag with attributes is not found, and an
    // element without its closing tag counts as absent. In "<a>hi</a>" the start is 0 and the end
    // 5, which leaves two characters from position 3.
    const std::size_t end = xml.find("</" + name + ">", start);
    return end == std::string::npos ? ""
                                    : xml.substr(start + open.size(), end - start - open.size());
}

std::vector<std::map<std::string, std::string>> Banners(const std::string& xml) {
    std::string escaped;
    for (const char c : xml) {
        // Every "&" is replaced, even one that already begins an entity, so "&amp;" turns into
        // "&amp;amp;". The field values returned keep this escaped form.
        escaped += c == '&' ? std::string("&amp;") : std::string(1, c);
    }
    std::vector<std::map<std::string, std::string>> banners;
    for (std::size_t at = escaped.find("<banner>"); at != std::string::npos;
         at = escaped.find("<banner>", at + 1)) {
        const std::size_t end = escaped.find("</banner>", at);
        // 8 is the length of "<banner>".
        const std::string body = escaped.substr(at + 8, end - at - 8);
        std::map<std::string, std::string> fields;
        // Stops at each opening tag, nested ones included, and looks its text up from that point
        // on, so a repeated name is not read from its first element again. The last one with a
        // given name wins in the map.
        for (std::size_t open = body.find('<'); open != std::string::npos;
             open = body.find('<', open + 1)) {
            if (body[open + 1] == '/') {
                continue;
            }
            const std::size_t close = body.find('>', open);
            const std::string name = body.substr(open + 1, close - open - 1);
            fields[name] = ElementText(body.substr(open), name);
        }
        banners.push_back(fields);
    }
    return banners;
}

std::string FakePng(const std::string& mark) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + mark;
}

std::string CampaignJson() {
    // The three apps differ on purpose: names and install texts come both as one string and per
    // language, and kettle leaves out the full-screen picture and the timeout. CampaignTest counts
    // on the order of the apps, the nine pictures and these values.
    return R"({
  "spotId": "7",
  "apps": [
    {"package": "com.fernlake.marble", "name": {"English": "Marble", "Latvian": "Bumbiņas"},
     "link": "https://play.example/store/apps/details?id=com.fernlake.marble&hl=en",
     "adId": 101, "featured": true, "reward": 25, "showTimeoutMinutes": 5,
     "installText": {"English": "Install", "Latvian": "Instalēt"},
     "buttonColor": "FCC538", "buttonTextColor": "2E2760",
     "pictures": {"banner": "marble-banner.png", "fullScreen": "marble-full.png",
                  "icon": "marble-icon.png", "background": "marble-background.png"}},
    {"package": "com.fernlake.lantern", "name": "Lantern",
     "link": "https://play.example/store/apps/details?id=com.fernlake.lantern",
     "adId": 102, "buttonColor": "", "buttonTextColor": "ffffff",
     "pictures": {"banner": "lantern-banner.png", "fullScreen": "lantern-full.png",
                  "icon": "lantern-icon.png"}},
    {"package": "com.fernlake.kettle", "name": "Kettle",
     "link": "market://details?id=com.fernlake.kettle&hl=lv&r=1",
     "adId": 103, "installText": "Get it",
     "pictures": {"banner": "kettle-banner.png", "icon": "kettle-icon.png"}}
  ]
})";
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps the "\r\n" in the PNG signature as it is on every platform, and an
    // existing file is replaced whole.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

void WriteCampaign(const std::filesystem::path& folder, const std::string& json) {
    WriteFile(folder / "campaign.json", json);
    // These must match the picture names in CampaignJson, whatever `json` is passed. Each picture
    // holds its own name after the signature.
    for (const char* name :
         {"marble-banner", "marble-full", "marble-icon", "marble-background", "lantern-banner",
          "lantern-full", "lantern-icon", "kettle-banner", "kettle-icon"}) {
        WriteFile(folder / (std::string(name) + ".png"), FakePng(name));
    }
}

AdServerFixture::AdServerFixture(std::string database) {
    // The campaign has to be on disk before CampaignFolder is given the folder.
    WriteCampaign(Folder());
    if (database.empty()) {
        database = (temp_.Path() / "events.sqlite3").string();
    }
    // Captures this fixture, which therefore has to outlive the campaign folder and the server
    // that hold the callback.
    const auto log = [this](const std::string& line) { Log(line); };
    campaign_ = std::make_unique<adserver::CampaignFolder>(Folder(), log);
    std::string error;
    store_ = adserver::OpenAdStore(database, error);
    // ASSERT_TRUE returns from the function and cannot be used in a constructor, so the failure is
    // recorded here and the return below is written out. In that case `server_` stays null and
    // HTTP is not started.
    EXPECT_TRUE(store_) << error;
    if (!store_) {
        return;
    }
    server_ =
        std::make_unique<adserver::AdServer>(*campaign_, *store_, adserver::AdServerOptions{}, log);
    // Install comes before Start, so that the first request already finds its handlers.
    server_->Install(http_.Http());
    http_.Start();
}

AdServerFixture::~AdServerFixture() {
    // HTTP stops while the server, the store and the campaign behind its handlers still exist.
    http_.Stop();
}

adserver::AdReport AdServerFixture::Report() {
    adserver::AdReport report;
    std::string error;
    EXPECT_TRUE(store_->Report(report, error)) << error;
    return report;
}

void AdServerFixture::Log(const std::string& line) {
    std::lock_guard lock(mutex_);
    logs_.push_back(line);
}

std::vector<std::string> AdServerFixture::Logs() const {
    // Returns a copy made under the lock, so the caller can walk through it while new lines
    // arrive.
    std::lock_guard lock(mutex_);
    return logs_;
}

bool AdServerFixture::Logged(const std::string& part) const {
    std::lock_guard lock(mutex_);
    for (const std::string& line : logs_) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace adserver_test
