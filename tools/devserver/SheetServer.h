// SheetServer: plays the spreadsheet service's CSV export, so that the localization download
// can run against local files: GET /spreadsheets/d/<document>/export?format=csv&id=<document>
// &gid=<tab> answers the tab's CSV text.
//
// A tab is served from a file (read at each request, so edits show at once) or from a fixed
// reply, which can also play the ways a real service misbehaves: another status, a page that
// is no table, a body cut short, a redirect, a reply that trickles in slowly. Every request is
// recorded. Handlers run on the server's threads; the class is safe to use meanwhile.
//
// With ServeFaults, every request of a known tab is answered with a fault of SheetFaults
// made from the tab's text, and the reply names it in its X-Sheet-Fault header.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace httplib {
class Server;
}

namespace devserver {

class SheetServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "text/csv; charset=utf-8";
        // Announce the whole body, send only its first half, then drop the connection.
        bool truncate = false;
        // Answer 302 with this Location instead.
        std::string redirectTo;
        // Send the body in pieces of `pieceBytes`, one every `pieceInterval`.
        std::size_t pieceBytes = 0;
        std::chrono::milliseconds pieceInterval{0};
    };

    explicit SheetServer(std::string documentId);
    // Wakes every slow reply so that the server can stop at once.
    ~SheetServer();
    SheetServer(const SheetServer&) = delete;
    SheetServer& operator=(const SheetServer&) = delete;

    void ServeFile(const std::string& tabId, std::filesystem::path file);
    void ServeReply(const std::string& tabId, Reply reply);
    // From now on, answers the tabs with the faults that `seed` picks (see SheetFaults).
    void ServeFaults(std::uint64_t seed);
    // Adds the export route (and a 404 for everything else) to `server`.
    void Install(httplib::Server& server);

    // The target (path and query, as sent) of every request, in order.
    std::vector<std::string> Requests() const;
    // Ends the slow replies now.
    void Release();

private:
    struct Tab {
        std::filesystem::path file;
        Reply reply;
        bool fromFile = false;
        std::uint64_t requests = 0;
    };

    std::string documentId_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool releasing_ = false;
    std::map<std::string, Tab> tabs_;
    std::vector<std::string> requests_;
    std::optional<std::uint64_t> faultSeed_;
};

}  // namespace devserver
