// AdServer: the routes of the house-ad server, as the app addresses them.
//
//     /md/md.request.php?s=BID&o=...&deviceid=D&...     banner (XML text-ad with "-kx-" marks)
//     /md/md.request.php                                 banner picture (the app's built-in reply)
//     /md/md.click.php?ad=ID&...&givelink=1              banner link (and click); no givelink: 302
//     /md/md.click.php?zone_id=...&c=BASE64&givelink=1   the built-in reply's link
//     /md//loadbanner.php?installcheck=1&spotid=...      install check
//     /md//loadbanner.php?load=N&...                     N-th full-screen ad, or "zero"
//     /md//loadbanner.php?impressieok=1&adid=ID&...      full-screen impression
//     /md/loadbanner.php?clicked=1&adid=ID&...           full-screen click
//     /md/md.request.php/loadmoregames.php?bid=BID&...   more-games list
//     /md/pictures/NAME                                  a campaign picture
//     /health                                            "ok", for a load balancer
//
// Runs of "/" count as one. Every refusal has its own status (400 bad query, 404 unknown path
// or ad, 405 not GET, 414 over a size cap, 503 campaign or database unusable) and a log line.
// The requesting app ("bid") never gets an ad for itself. Handle is safe to call from many
// threads at once.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

#include "adserver/AdStore.h"
#include "adserver/CampaignFolder.h"
#include "adserver/QueryString.h"

namespace httplib {
class Server;
}

namespace adserver {

struct AdServerOptions {
    // The address the app reaches this server at, such as "https://ads.example.com", put in
    // front of the click and picture addresses; "" takes "http://" and the request's Host.
    std::string publicUrl;
    QueryLimits limits;
    std::size_t maxPathBytes = 256;
    // Every request in the log, not only the refused ones.
    bool logRequests = false;
};

class AdServer {
public:
    using Logger = std::function<void(const std::string&)>;

    struct Request {
        std::string_view method;
        std::string_view target;  // path and query, as sent
        std::string_view host;    // the Host header
    };
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain; charset=utf-8";
        std::string location;  // for a redirect
    };

    AdServer(CampaignFolder& campaign, AdStore& store, AdServerOptions options, Logger log);

    Reply Handle(const Request& request);
    // Routes every method and path of `server` to Handle.
    void Install(httplib::Server& server);

private:
    struct Context;

    Reply Route(const Request& request, Context& context);
    Reply Banner(Context& context);
    Reply BannerPicture(Context& context);
    Reply BannerClick(Context& context);
    Reply LoadBanner(Context& context);
    Reply MoreGames(Context& context);
    Reply PictureFile(Context& context, std::string_view name);
    // Records `event`; false (and `reply` set to 503) when the store refused it.
    bool Record(Context& context, AdEvent event, Reply& reply);
    Reply Refuse(Context& context, int status, const std::string& reason);

    CampaignFolder& campaign_;
    AdStore& store_;
    AdServerOptions options_;
    Logger log_;
    std::atomic<std::uint64_t> bannerTurn_{0};
};

// What a request's target looks like in a log line: at most `maxBytes`, control characters and
// bytes outside ASCII as \xNN.
std::string Printable(std::string_view text, std::size_t maxBytes = 160);

// The base64 of the built-in banner reply's "c" (its final "=" written as ","), or "" when it
// is not base64.
std::string DecodeClickLink(std::string_view text);

}  // namespace adserver
