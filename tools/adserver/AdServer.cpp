/*
 * Answers the app's ad requests from a campaign and records what was shown, tapped or installed.
 * Install sends each request through Handle to Route, which checks it step by step, fills a
 * Context and picks the method that builds the reply. Refusals go through Refuse, which also logs
 * them. Where an event is to be counted, it is stored before the success reply goes out, and a
 * failed store turns into a 503. Each request works on one campaign snapshot, held by its Context,
 * while the banner rotation is shared between requests.
 */
#include "adserver/AdServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>

#include "adserver/AdReplies.h"

namespace adserver {
namespace {

constexpr const char* kXml = "text/xml; charset=utf-8";

// These characters need no escaping in a query, so Banner can paste such a value into the click
// address as it is. An empty text is no token.
bool IsToken(std::string_view text, std::size_t maxBytes = 100) {
    return !text.empty() && text.size() <= maxBytes &&
           std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '_' || c == '-';
           });
}

// A Host header that can stand in front of a path in an address we hand out.
bool IsHost(std::string_view host) {
    // Colon and square brackets let a port and an IPv6 literal through; a slash, space or quote is
    // refused.
    return !host.empty() && host.size() <= 255 && std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
    });
}

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// What is known about one request, filled in by Route as its checks pass. The method and target
// are views into the Request, so a Context must not outlive it.
struct AdServer::Context {
    std::string_view method;
    std::string_view target;
    std::string path;
    QueryString query;
    std::string base;  // the public address, without a trailing "/"
    std::shared_ptr<const LoadedCampaign> loaded;

    // Usable after Route has set loaded, not before: there is no null check here.
    const Campaign& campaign() const { return loaded->campaign; }
    std::string Picture(const std::string& name) const { return base + "/md/pictures/" + name; }
    const std::string& Language() const {
        // Decided by presence, not by content: an empty "language=" wins over systemLanguage.
        return query.Has("language") ? query.Get("language") : query.Get("systemLanguage");
    }
    // Takes the fields from the query under the names that loadbanner.php uses. Banner requests
    // and clicks name the ad and the asker differently, so Banner and BannerClick overwrite adId
    // and requester afterwards. A null app gives an empty package name.
    AdEvent Event(AdEventKind kind, const CampaignApp* app) const {
        AdEvent event;
        event.kind = kind;
        event.app = app ? app->package : "";
        event.adId = query.Get("adid");
        event.spotId = query.Get("spotid");
        event.requester = query.Get("bid");
        event.deviceId = query.Get("deviceid");
        event.googleId = query.Get("googleid");
        event.language = Language();
        event.at = Now();
        return event;
    }
};

// Makes request text fit for a log line or a plain reply: a line feed becomes "\x0a", so it cannot
// start a new line. The limit counts input bytes, so the output may be up to four times as long,
// plus the note with the full size when the text was cut.
std::string Printable(std::string_view text, std::size_t maxBytes) {
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    for (const char c : text.substr(0, maxBytes)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f) {
            out += "\\x";
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 15]);
        } else {
            out.push_back(c);
        }
    }
    if (text.size() > maxBytes) {
        out += "... (" + std::to_string(text.size()) + " bytes)";
    }
    return out;
}

// Reads base64 in its usual and its URL alphabet, with "," accepted as padding besides "=". An
// empty result stands for bad input as well as for empty input; BannerClick refuses both, since
// neither holds a colon.
std::string DecodeClickLink(std::string_view text) {
    std::string padded(text);
    std::replace(padded.begin(), padded.end(), ',', '=');
    std::string out;
    unsigned bits = 0;
    int count = 0;
    std::size_t padding = 0;
    for (const char c : padded) {
        int value = -1;
        if (c >= 'A' && c <= 'Z') {
            value = c - 'A';
        } else if (c >= 'a' && c <= 'z') {
            value = c - 'a' + 26;
        } else if (c >= '0' && c <= '9') {
            value = c - '0' + 52;
        } else if (c == '+' || c == '-') {
            value = 62;
        } else if (c == '/' || c == '_') {
            value = 63;
        } else if (c == '=') {
            ++padding;
            continue;
        }
        if (value < 0 || padding > 0) {
            return "";  // not base64, or text after the padding
        }
        // Each character adds 6 bits, and a byte is taken from the top as soon as 8 are waiting:
        // "aHR0" gives 24 bits, which are "htt". Older bits that shift out of the number have
        // already been written.
        bits = (bits << 6) | static_cast<unsigned>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<char>((bits >> count) & 0xff));
        }
    }
    // Missing padding is accepted and leftover bits under a full byte are dropped, but more than
    // two padding signs make the text invalid.
    return padding > 2 ? "" : out;
}

AdServer::AdServer(CampaignFolder& campaign, AdStore& store, AdServerOptions options, Logger log)
    : campaign_(campaign), store_(store), options_(std::move(options)), log_(std::move(log)) {
    // Addresses are built as base plus "/md/...", so a slash left at the end would be doubled.
    while (!options_.publicUrl.empty() && options_.publicUrl.back() == '/') {
        options_.publicUrl.pop_back();
    }
}

// Logs and builds an error reply in one step. The reason is also sent to the asker, so request
// text quoted in it should go through Printable first, as BannerClick and PictureFile do.
AdServer::Reply AdServer::Refuse(Context& context, int status, const std::string& reason) {
    log_(std::to_string(status) + " " + std::string(context.method) + " " +
         Printable(context.target) + ": " + reason);
    Reply reply;
    reply.status = status;
    reply.body = reason + "\n";
    return reply;
}

AdServer::Reply AdServer::Handle(const Request& request) {
    Context context;
    // Set before Route runs, because Refuse logs both from the context.
    context.method = request.method;
    context.target = request.target;
    Reply reply = Route(request, context);
    // Replies of 400 and up were already logged by Refuse, with their reason, so logging them here
    // would double the line.
    if (options_.logRequests && reply.status < 400) {
        log_(std::to_string(reply.status) + " " + std::string(request.method) + " " +
             Printable(request.target));
    }
    return reply;
}

// The order of the checks decides which error wins: length, method, query, address, Host, then
// campaign. An unknown address is thus a 404 even while the campaign cannot be loaded.
AdServer::Reply AdServer::Route(const Request& request, Context& context) {
    const auto [path, query] = SplitTarget(request.target);
    if (path.size() > options_.maxPathBytes) {
        return Refuse(context, 414,
                      "path over " + std::to_string(options_.maxPathBytes) + " bytes");
    }
    if (request.method != "GET" && request.method != "HEAD") {
        return Refuse(context, 405, "only GET is served");
    }
    QueryParse parse = ParseQueryString(query, options_.limits);
    if (!parse.ok) {
        return Refuse(context, parse.tooLong ? 414 : 400, "bad query: " + parse.error);
    }
    context.query = std::move(parse.query);
    context.path = CollapseSlashes(path);
    // Answered before the Host and campaign checks, so "ok" tells that the server runs, not that
    // it has a campaign.
    if (context.path == "/health") {
        Reply reply;
        reply.body = "ok\n";
        return reply;
    }
    if (context.path.rfind("/md/", 0) != 0) {
        return Refuse(context, 404, "no such address");
    }
    // Drops "/md/": "/md/pictures/a.png" becomes "pictures/a.png", and the picture branch below
    // cuts 9 more characters to get "a.png".
    const std::string script = context.path.substr(4);
    const bool known = script == "md.request.php" || script == "md.click.php" ||
                       script == "loadbanner.php" || script == "md.request.php/loadmoregames.php" ||
                       script == "loadmoregames.php" || script.rfind("pictures/", 0) == 0;
    if (!known) {
        return Refuse(context, 404, "no such address");
    }
    // A configured public address wins over the Host header. Without one, addresses are built with
    // plain http, so a server reached over https needs the option.
    if (!options_.publicUrl.empty()) {
        context.base = options_.publicUrl;
    } else if (IsHost(request.host)) {
        context.base = "http://" + std::string(request.host);
    } else {
        return Refuse(context, 400, "no usable Host header");
    }
    // Asked once per request. The shared pointer moved into the context keeps this campaign alive,
    // and with it the app pointers that the methods below hold, until the reply is built.
    CampaignFolder::Snapshot snapshot = campaign_.Current();
    if (!snapshot.campaign) {
        return Refuse(context, 503, "campaign unavailable: " + snapshot.error);
    }
    context.loaded = std::move(snapshot.campaign);
    if (script == "md.request.php") {
        // The same address serves two uses: with a query it is a banner request, without one it
        // asks for the picture.
        return context.query.Pairs().empty() ? BannerPicture(context) : Banner(context);
    }
    if (script == "md.click.php") {
        return BannerClick(context);
    }
    if (script == "loadbanner.php") {
        return LoadBanner(context);
    }
    if (script.rfind("pictures/", 0) == 0) {
        return PictureFile(context, std::string_view(script).substr(9));
    }
    // Just the two more-games names are left here. A name added to known needs its own branch
    // above, or it would get this list.
    return MoreGames(context);
}

// On false the reply has already been replaced by a logged 503, and the caller has to return it as
// it is.
bool AdServer::Record(Context& context, AdEvent event, Reply& reply) {
    std::string error;
    if (store_.Record(event, error)) {
        return true;
    }
    reply = Refuse(context, 503, "not recorded: " + error);
    return false;
}

AdServer::Reply AdServer::Banner(Context& context) {
    const std::string& bid = context.query.Get("s");
    std::vector<const CampaignApp*> eligible;
    for (const CampaignApp& app : context.campaign().apps) {
        // An app gets no banner for itself.
        if (app.InBanners() && app.package != bid) {
            eligible.push_back(&app);
        }
    }
    Reply reply;
    if (eligible.empty()) {
        // No marker: the app logs an invalid reply and shows no banner in this run.
        reply.body = "no banner for " + Printable(bid, 100) + "\n";
        return reply;
    }
    // The counter runs on over all requests and is reduced to this asker's list: with three
    // eligible apps, turns 0 to 3 pick apps 0, 1, 2 and 0. The list is not empty here, or the
    // remainder would divide by zero.
    const CampaignApp& app = *eligible[bannerTurn_++ % eligible.size()];
    // The app appends "&givelink=1" to this address and asks for it when the banner is
    // tapped; it adds nothing else, so what the click needs to be counted travels here.
    std::string click = context.base + "/md/md.click.php?ad=" + std::to_string(app.adId);
    // A value that is no token is left out of the click address, but the event below still records
    // it as it came.
    if (IsToken(bid)) {
        click += "&s=" + bid;
    }
    if (IsToken(context.query.Get("deviceid"))) {
        click += "&deviceid=" + context.query.Get("deviceid");
    }
    AdEvent event = context.Event(AdEventKind::BannerShown, &app);
    event.adId = std::to_string(app.adId);
    event.requester = bid;
    // The banner text is made after the event is stored, so a banner that could not be counted is
    // not sent.
    if (!Record(context, std::move(event), reply)) {
        return reply;
    }
    reply.body = BannerReply(click, context.Picture(app.bannerPicture));
    return reply;
}

AdServer::Reply AdServer::BannerPicture(Context& context) {
    // The app's built-in reply, used when the banner request failed, asks for its picture at
    // the banner address itself.
    for (const CampaignApp& app : context.campaign().apps) {
        // The first banner app in campaign order is taken; the rotation does not move and nothing
        // is recorded.
        if (app.InBanners()) {
            return PictureFile(context, app.bannerPicture);
        }
    }
    return Refuse(context, 404, "no banner picture in the campaign");
}

// Finds the link by ad number ("ad") or from the address itself ("c"), records the click and hands
// the link out. When both are given, "ad" wins.
AdServer::Reply AdServer::BannerClick(Context& context) {
    const CampaignApp* app = nullptr;
    std::string link;
    if (context.query.Has("ad")) {
        app = context.campaign().FindByAdId(context.query.Get("ad"));
        if (!app) {
            return Refuse(context, 404,
                          "no ad " + Printable(context.query.Get("ad"), 40) + " in the campaign");
        }
        link = app->link;
    } else if (context.query.Has("c")) {
        // The built-in reply names a store link of its own, in base64.
        link = DecodeClickLink(context.query.Get("c"));
        // The link goes out as a body or a Location header, so it needs a colon, as after a
        // scheme, and may hold no space, control character, byte beyond ASCII, quote or "<". A
        // failed decode is empty and ends here too.
        const bool usable =
            std::any_of(link.begin(), link.end(), [](char c) { return c == ':'; }) &&
            std::none_of(link.begin(), link.end(), [](char c) {
                const auto byte = static_cast<unsigned char>(c);
                return byte <= 0x20 || byte >= 0x7f || c == '<' || c == '"';
            });
        if (!usable) {
            return Refuse(context, 400, "\"c\" is no base64 of an address");
        }
        // May find no app; the click is then recorded with an empty app and ad number, and the
        // link is still handed out.
        app = context.campaign().FindByLink(link);
    } else {
        return Refuse(context, 400, "md.click.php needs \"ad\" or \"c\"");
    }
    AdEvent event = context.Event(AdEventKind::BannerClick, app);
    event.adId = app ? std::to_string(app->adId) : "";
    event.requester = context.query.Get("s");
    Reply reply;
    if (!Record(context, std::move(event), reply)) {
        return reply;
    }
    // With givelink the asker gets the address as text to open by itself; otherwise it is
    // redirected there.
    if (context.query.Has("givelink")) {
        reply.body = link;
    } else {
        reply.status = 302;
        reply.location = link;
    }
    return reply;
}

// One address with several uses, told apart by which key is present. The first match counts, in
// the order installcheck, load, impressieok, clicked.
AdServer::Reply AdServer::LoadBanner(Context& context) {
    const QueryString& query = context.query;
    const std::string& bid = query.Get("bid");
    Reply reply;
    if (query.Has("installcheck")) {
        // The app says it runs on this device: an app of the campaign counts an install.
        if (!Record(context,
                    context.Event(AdEventKind::InstallCheck, context.campaign().FindByPackage(bid)),
                    reply)) {
            return reply;
        }
        reply.body = "OK\n";
        return reply;
    }
    if (query.Has("load")) {
        const std::string& load = query.Get("load");
        // At most six digits and nothing else, so the stoul below can neither throw nor overflow.
        // It would throw on an empty text.
        if (load.empty() || load.size() > 6 ||
            !std::all_of(load.begin(), load.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return Refuse(context, 400, "\"load\" should be a whole number under a million");
        }
        // The app asks for ad 0, then 1, 2... past ads whose app it already has, so the order
        // is the campaign's own.
        std::size_t skip = std::stoul(load);
        reply.contentType = kXml;
        for (const CampaignApp& app : context.campaign().apps) {
            // The order of these conditions matters: skip goes down just for apps that could be
            // shown to this asker. With load=1 and two such apps, the first compares 1 and lowers
            // it to 0, then the second matches.
            if (app.InFullScreen() && app.package != bid && skip-- == 0) {
                reply.body = FullScreenReply(app, context.campaign().spotId,
                                             context.Picture(app.fullScreenPicture));
                return reply;
            }
        }
        // Reached when load is past the last fitting app, so an asker that counts upward learns
        // that there are no more ads.
        reply.body = NoFullScreenReply();
        return reply;
    }
    // If both keys are present, the event counts as an impression.
    const bool impression = query.Has("impressieok");
    if (impression || query.Has("clicked")) {
        if (query.Get("adid").empty()) {
            return Refuse(context, 400, "an impression or click needs \"adid\"");
        }
        const CampaignApp* app = context.campaign().FindByAdId(query.Get("adid"));
        // An ad number the campaign does not hold is still recorded, with an empty app and the
        // adid from the query; the log line is the one sign of it.
        if (!app) {
            log_("counting an ad not in the campaign: adid " + Printable(query.Get("adid"), 40));
        }
        if (!Record(context,
                    context.Event(impression ? AdEventKind::Impression : AdEventKind::Click, app),
                    reply)) {
            return reply;
        }
        reply.body = "OK\n";
        return reply;
    }
    return Refuse(context, 400, "loadbanner.php needs installcheck, load, impressieok or clicked");
}

// Sends all fitting apps except the asker's own, in campaign order, and records nothing. With none
// left, the list is still sent, but empty.
AdServer::Reply AdServer::MoreGames(Context& context) {
    const std::string& bid = context.query.Get("bid");
    std::vector<ListedApp> listed;
    for (const CampaignApp& app : context.campaign().apps) {
        if (app.InMoreGames() && app.package != bid) {
            listed.push_back(
                {&app, context.Picture(app.iconPicture),
                 app.backgroundPicture.empty() ? "" : context.Picture(app.backgroundPicture)});
        }
    }
    Reply reply;
    reply.contentType = kXml;
    reply.body = MoreGamesReply(listed, context.Language());
    return reply;
}

// Serves pictures by name from the loaded campaign, not from disk. A badly formed name is turned
// down before the lookup and gets the same 404 as an unknown one. BannerPicture uses this method
// too.
AdServer::Reply AdServer::PictureFile(Context& context, std::string_view name) {
    const Picture* picture = IsPictureFileName(name) ? context.loaded->FindPicture(name) : nullptr;
    if (!picture) {
        return Refuse(context, 404, "no picture " + Printable(name, 100) + " in the campaign");
    }
    Reply reply;
    reply.contentType = picture->contentType;
    reply.body = picture->bytes;
    return reply;
}

void AdServer::Install(httplib::Server& server) {
    // The handler keeps a pointer to this AdServer, so the object has to outlive the server it is
    // installed on.
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        const std::string host = request.get_header_value("Host");
        const Reply reply = Handle({request.method, request.target, host});
        // The app's web page is served from elsewhere and may only read replies that allow
        // it. They carry no one's secrets (the same to every asker), and the app's requests
        // send no cookies or credentials.
        response.set_header("Access-Control-Allow-Origin", "*");
        response.status = reply.status;
        // A redirect goes out without a body, so set_content is skipped.
        if (!reply.location.empty()) {
            response.set_redirect(reply.location);
            return;
        }
        response.set_content(reply.body, reply.contentType);
    };
    // Every path goes to the one handler, since Route does the matching. httplib sends HEAD
    // requests here as well. The other methods are registered so that they reach Route and get its
    // logged 405.
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Put(".*", handler);
    server.Delete(".*", handler);
    server.Patch(".*", handler);
    server.Options(".*", handler);
}

}  // namespace adserver
