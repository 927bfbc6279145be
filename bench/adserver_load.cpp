// adserver_load: requests a second and latency of the house-ad server under many clients at
// once on 127.0.0.1, each request on a connection of its own (as a phone's request is). Bounded
// by a count and a time, whichever comes first.
//
//   build/bench/adserver_load                         # the server in this process, SQLite and
//                                                     # (with MERRYLARKS_TEST_POSTGRES) PostgreSQL
//   build/bench/adserver_load --url http://127.0.0.1:8080/marble-banner.png   # any server
//   options: --clients 64 --requests 20000 --seconds 10
//
// In-process it measures three requests of the app: the full-screen impression (a row written),
// the banner (a row written and a reply built) and a picture (read from memory).
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "adserver/AdServer.h"
#include "adserver/AdStore.h"
#include "adserver/CampaignFolder.h"
#include "adserver/Listening.h"

namespace {

using Clock = std::chrono::steady_clock;

// Both bounds hold for one call of Measure and are shared by its clients: 20000 requests is the
// total for all 64, not the share of each.
struct Limits {
    int clients = 64;
    long requests = 20000;
    double seconds = 10;
};

// `done` counts every request that ended, failed ones included, and `failed` is the part of it
// without a 200. The percentiles are in milliseconds, `seconds` is wall time.
struct Figures {
    long done = 0;
    long failed = 0;
    double seconds = 0;
    double p50 = 0;
    double p99 = 0;
};

// Splits "http://host:port/path" into host, port and target.
bool SplitUrl(const std::string& url, std::string& host, int& port, std::string& target) {
    if (url.rfind("http://", 0) != 0) {
        return false;
    }
    const std::size_t slash = url.find('/', 7);
    const std::string authority = url.substr(7, slash - 7);
    const std::size_t colon = authority.rfind(':');
    host = authority.substr(0, colon);
    // No colon means port 80. An empty or non-numeric port makes atoi return 0, which the last
    // line turns into a refusal.
    port = colon == std::string::npos ? 80 : std::atoi(authority.c_str() + colon + 1);
    target = slash == std::string::npos ? "/" : url.substr(slash);
    return port > 0;
}

// `targets` are taken in turn by each client.
Figures Measure(const std::string& host, int port, const std::vector<std::string>& targets,
                const Limits& limits) {
    std::atomic<long> issued{0};
    std::atomic<long> failed{0};
    const Clock::time_point start = Clock::now();
    const Clock::time_point end = start + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(limits.seconds));
    // One vector for each client, sized before the threads start, so that each thread appends to
    // its own without a lock.
    std::vector<std::vector<double>> latencies(limits.clients);
    std::vector<std::thread> clients;
    for (int c = 0; c < limits.clients; ++c) {
        clients.emplace_back([&, c] {
            // Client c starts at target c, so that the clients don't all ask for the same one at
            // once.
            std::size_t next = static_cast<std::size_t>(c);
            // Taking a number and testing it is one atomic step, so no more than `requests` are
            // sent however many clients race. `issued` itself runs past the limit as clients stop,
            // so the requests done are counted from the latencies instead. The time is tested only
            // before sending: a request under way at the end is waited for.
            while (issued++ < limits.requests && Clock::now() < end) {
                // A new client in each round gives each request its own connection. It connects
                // inside Get, so the latency includes connecting.
                httplib::Client client(host, port);
                client.set_url_encode(false);
                client.set_connection_timeout(10);
                client.set_read_timeout(10);
                const std::string& target = targets[next++ % targets.size()];
                const Clock::time_point sent = Clock::now();
                const httplib::Result result = client.Get(target.c_str());
                // Recorded before the result is looked at, so a request that times out weighs on
                // the percentiles too.
                latencies[c].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                if (!result || result->status != 200) {
                    ++failed;
                }
            }
        });
    }
    // The latencies may be read only after every thread has been joined.
    for (std::thread& client : clients) {
        client.join();
    }
    Figures figures;
    // Taken after the joins, so the requests that finished past the time limit are matched by the
    // time they took.
    figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (const auto& each : latencies) {
        all.insert(all.end(), each.begin(), each.end());
    }
    std::sort(all.begin(), all.end());
    figures.done = static_cast<long>(all.size());
    figures.failed = failed;
    if (!all.empty()) {
        // Indexes into the sorted latencies: of 200 values p50 is number 100 and p99 number 198,
        // counting from 0. With no values both stay 0.
        figures.p50 = all[all.size() / 2];
        figures.p99 = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    }
    return figures;
}

void Print(const std::string& what, const Figures& f) {
    std::printf("%-44s %8ld req %6.2f s %9.0f req/s   p50 %6.2f ms   p99 %7.2f ms   %ld failed\n",
                what.c_str(), f.done, f.seconds, f.done / f.seconds, f.p50, f.p99, f.failed);
    // Shows each row as soon as it is measured, even when the output goes to a pipe.
    std::fflush(stdout);
}

// The app's impression and banner requests from many devices, and the sample pictures.
std::vector<std::string> AppTargets(const std::string& kind) {
    // Always 64 targets: for a picture the same path 64 times, otherwise one for each device id
    // from bench0 to bench63.
    std::vector<std::string> targets;
    for (int device = 0; device < 64; ++device) {
        const std::string id = "bench" + std::to_string(device);
        const std::string params = "&bid=com.fernlake.merrylarks&deviceid=" + id +
                                   "&systemLanguage=English&language=English&googleid=" + id;
        if (kind == "impression") {
            targets.push_back("/md//loadbanner.php?impressieok=1&spotid=7&adid=101" + params);
        } else if (kind == "banner") {
            targets.push_back(
                "/md/md.request.php?s=com.fernlake.merrylarks&o=0f3a5c7e9b1d2f40&rt=android_app"
                "&u=Mozilla&o2=null&t=0&connection_type=null&listads=&c.mraid=1&sdk=banner"
                "&u_wv=MozillaAndroid&deviceid=" +
                id + "&systemLanguage=English&language=English&googleid=" + id);
        } else {
            targets.push_back("/md/pictures/marble-meadow-banner.png");
        }
    }
    return targets;
}

// Runs the three kinds one after the other against one server and one store, each with the full
// limits, so the later kinds meet a store that already holds the rows of the earlier ones.
void MeasureServer(const std::string& label, const std::string& database, const Limits& limits) {
    std::string error;
    std::unique_ptr<adserver::AdStore> store = adserver::OpenAdStore(database, error);
    if (!store) {
        std::fprintf(stderr, "adserver_load: %s\n", error.c_str());
        return;
    }
    adserver::CampaignFolder campaign(MERRYLARKS_SAMPLE_CAMPAIGN, [](const std::string&) {});
    adserver::AdServer ads(campaign, *store, {}, [](const std::string& line) {
        std::fprintf(stderr, "adserver: %s\n", line.c_str());
    });
    httplib::Server server;
    // As merrylarks-adserver runs by default.
    const int threads = static_cast<int>(std::max(8u, std::thread::hardware_concurrency() * 2));
    // Set before listening starts, as that is when the server calls it. The server owns the pool
    // it gets back.
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    ads.Install(server);
    // Port 0 lets the system pick a free one. Binding here, before the thread starts, makes the
    // number known to the clients.
    const int port = adserver::BindWithBacklog(server, "127.0.0.1", 0);
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) {
        std::this_thread::yield();
    }
    for (const char* kind : {"impression", "banner", "picture"}) {
        Print("ad server, " + label + ", " + kind,
              Measure("127.0.0.1", port, AppTargets(kind), limits));
    }
    // stop() makes listen_after_bind return, without which the join would wait forever.
    server.stop();
    serving.join();
}

}  // namespace

int main(int argc, char** argv) {
    Limits limits;
    std::vector<std::string> urls;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        const std::string value = argv[i + 1];
        if (arg == "--clients") {
            // atoi gives 0 for text that is no number, so the lower bound also keeps at least one
            // client running then.
            limits.clients = std::max(1, std::atoi(value.c_str()));
        } else if (arg == "--requests") {
            limits.requests = std::max(1L, std::atol(value.c_str()));
        } else if (arg == "--seconds") {
            limits.seconds = std::max(0.1, std::atof(value.c_str()));
        } else if (arg == "--url") {
            // May be given several times; the URLs are measured in order, and the server in this
            // process is then not started.
            urls.push_back(value);
        } else {
            std::fprintf(stderr, "adserver_load: unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    std::printf("%d clients, at most %ld requests or %.0f s each, one connection a request\n",
                limits.clients, limits.requests, limits.seconds);
    if (!urls.empty()) {
        for (const std::string& url : urls) {
            std::string host;
            std::string target;
            int port = 0;
            if (!SplitUrl(url, host, port, target)) {
                std::fprintf(stderr, "adserver_load: %s is no http://host:port/path\n",
                             url.c_str());
                return 2;
            }
            Print(url, Measure(host, port, {target}, limits));
        }
        return 0;
    }
    // The random number keeps runs at the same time from sharing a database file.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("adserver_load-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    MeasureServer("SQLite", (folder / "events.sqlite3").string(), limits);
    // MeasureServer has destroyed its store by the time it returns, so the database is no longer
    // in use here.
    std::filesystem::remove_all(folder);
    if (const char* postgres = std::getenv("MERRYLARKS_TEST_POSTGRES")) {
        MeasureServer("PostgreSQL", postgres, limits);
    } else {
        std::printf(
            "PostgreSQL: set MERRYLARKS_TEST_POSTGRES (tools/pg-temp run ...) to measure it\n");
    }
    return 0;
}
