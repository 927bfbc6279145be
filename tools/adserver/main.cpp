// merrylarks-adserver: the house-ad server of our own. Serves the banner, the full-screen ad and
// the more-games list from a campaign folder, and records install checks, impressions and
// clicks in SQLite or PostgreSQL. See README.md, "Trying a house-ad campaign".
#include <httplib.h>
#include <signal.h>

#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "adserver/AdServer.h"
#include "adserver/AdStore.h"
#include "adserver/CampaignFolder.h"
#include "adserver/Listening.h"
#include "adserver/ReportText.h"

namespace {

// The status picks the stream as well as the exit code: help that was asked for (0) goes to
// standard output, a wrong command line (2) to standard error.
int Usage(int status) {
    (status == 0 ? std::cout : std::cerr)
        << "Usage: merrylarks-adserver [--port N] [--bind ADDRESS] [--campaign FOLDER]\n"
           "                           [--database FILE | --database postgresql://...]\n"
           "                           [--public-url URL] [--threads N] [--log-requests]\n"
           "       merrylarks-adserver --report [--database ...]\n"
           "       merrylarks-adserver --check [--campaign FOLDER]\n"
           "\n"
           "Serves the house ads of FOLDER (campaign.json and its pictures) on ADDRESS:N\n"
           "(default 127.0.0.1:8780; port 0 takes a free one) and records install checks,\n"
           "impressions and clicks in a SQLite file (default adserver.sqlite3) or PostgreSQL.\n"
           "--public-url is the address the app reaches the server at, for the click and\n"
           "picture addresses in the replies (default: http:// and the request's Host).\n"
           "--report prints impressions, clicks and click-through per app; --check reads the\n"
           "campaign folder and says what is wrong with it.\n";
    return status;
}

// Keeps lines logged by different threads from running into each other.
std::mutex logMutex;

void Log(const std::string& line) {
    std::lock_guard lock(logMutex);
    std::cerr << "merrylarks-adserver: " << line << std::endl;
}

// Reads a whole decimal number from low to high; on failure out keeps its value. "80x" is refused
// because strtol stops before the end, and a number too big for long is clamped to the largest
// long, which lies above high. The check for empty text is needed because strtol would read it as
// 0, a valid port.
bool ParseNumber(const std::string& text, int low, int high, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < low || value > high) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 8780;
    // Two threads per core but at least 8: 6 cores give 12, and 8 also covers a core count
    // reported as 0 when it is unknown.
    int threads = static_cast<int>(std::max(8u, std::thread::hardware_concurrency() * 2));
    std::string bind = "127.0.0.1";
    std::string campaignFolder = MERRYLARKS_SAMPLE_CAMPAIGN;
    std::string database = "adserver.sqlite3";
    adserver::AdServerOptions options;
    bool report = false;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            return Usage(0);
        }
        if (arg == "--report") {
            report = true;
            continue;
        }
        if (arg == "--check") {
            check = true;
            continue;
        }
        if (arg == "--log-requests") {
            options.logRequests = true;
            continue;
        }
        // The options from here on take a value, so a last argument without one ends in the usage
        // text. When an option is given twice, the later value wins.
        if (i + 1 >= argc) {
            return Usage(2);
        }
        const std::string value = argv[++i];
        if (arg == "--port") {
            if (!ParseNumber(value, 0, 65535, port)) {
                return Usage(2);
            }
        } else if (arg == "--threads") {
            if (!ParseNumber(value, 1, 1024, threads)) {
                return Usage(2);
            }
        } else if (arg == "--bind") {
            bind = value;
        } else if (arg == "--campaign") {
            campaignFolder = value;
        } else if (arg == "--database") {
            database = value;
        } else if (arg == "--public-url") {
            options.publicUrl = value;
        } else {
            return Usage(2);
        }
    }

    // Done before the database is opened, so that a campaign can be checked without one. With both
    // --check and --report given, the check wins.
    if (check) {
        std::vector<std::string> warnings;
        const auto snapshot = adserver::ReadCampaignFolder(campaignFolder, &warnings);
        if (!snapshot.campaign) {
            std::cerr << snapshot.error << "\n";
            return 1;
        }
        for (const std::string& warning : warnings) {
            std::cout << "warning: " << warning << "\n";
        }
        std::cout << campaignFolder << ": " << snapshot.campaign->campaign.apps.size() << " apps, "
                  << snapshot.campaign->pictures.size() << " pictures\n";
        return 0;
    }

    std::string error;
    std::unique_ptr<adserver::AdStore> store = adserver::OpenAdStore(database, error);
    if (!store) {
        Log(error);
        return 1;
    }
    // Prints the totals and leaves before the campaign is read or a port is taken.
    if (report) {
        adserver::AdReport totals;
        if (!store->Report(totals, error)) {
            Log(error);
            return 1;
        }
        std::cout << adserver::ReportText(totals);
        return 0;
    }

    // Ctrl-C and SIGTERM end the server from a thread of their own, outside any signal handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads inherit this mask, so it has to be set before the server's threads start. Otherwise
    // a signal could reach one of them and end the process by its default action instead of
    // waiting for sigwait below.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    adserver::CampaignFolder campaign(campaignFolder, Log);
    adserver::AdServer ads(campaign, *store, options, Log);
    httplib::Server server;
    // The server calls this when it starts to listen and takes ownership of the pool it returns.
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // The handlers go in before the port is bound, so that they are ready for the first request.
    ads.Install(server);
    const int bound = adserver::BindWithBacklog(server, bind, port);
    if (bound <= 0) {
        Log("cannot listen on " + bind + ":" + std::to_string(port));
        return 1;
    }
    // Sleeps until one of the blocked signals arrives; stopping the server then makes
    // listen_after_bind return, and main ends normally.
    std::thread stopper([&server, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    });
    // Detached rather than joined: if listening ended by itself, a join would wait for a signal
    // that may never come.
    stopper.detach();
    // The database may be given as a URL with a password, which must not reach the log.
    Log("recording to " + adserver::MaskPassword(database));
    // Logs the port really bound, since port 0 asks for a free one.
    Log("listening on http://" + bind + ":" + std::to_string(bound));
    // Blocks until the server stops. The store, the campaign and ads are declared before the
    // server, so they are destroyed after it.
    server.listen_after_bind();
    return 0;
}
