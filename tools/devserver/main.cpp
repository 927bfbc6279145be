// merrylarks_dev_server: serves the spreadsheet's CSV export from local files on 127.0.0.1,
// so that a run (--sheet-host http://127.0.0.1:PORT) or tools/pull-texts can fetch the
// localization tables without the real service.
#include <httplib.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <string>

#include "devserver/SheetServer.h"
#include "localization/LocalizationsDownloader.h"

namespace {

int Usage(int status) {
    std::cerr << "Usage: merrylarks_dev_server [--port N] [--doc DOCUMENT_ID] [--tab GID=FILE]...\n"
                 "                             [--faults SEED]\n"
                 "\n"
                 "Serves /spreadsheets/d/DOCUMENT_ID/export?format=csv&id=DOCUMENT_ID&gid=GID\n"
                 "from FILE on 127.0.0.1. Without --tab, the app's two tabs are served from\n"
                 "Assets/Resources/Localization.csv and EngineLocalization.csv under the\n"
                 "current folder. The default port is 8765, the default document the app's;\n"
                 "port 0 takes a free one (the line \"Serving ...\" names it).\n"
                 "--faults SEED answers each request with a fault picked from SEED: error\n"
                 "pages, sign-in pages, cut or slow or oversized bodies, garbage, redirect\n"
                 "loops and hostile tables (and now and then the table as it is).\n";
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 8765;
    std::string document = LocalizationsDownloader::documentId;
    std::map<std::string, std::string> tabs;
    std::optional<std::uint64_t> faults;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            return Usage(0);
        }
        if (i + 1 >= argc) {
            return Usage(2);
        }
        const std::string value = argv[++i];
        if (arg == "--port") {
            const char* end = value.data() + value.size();
            if (value.empty() || std::from_chars(value.data(), end, port).ptr != end) {
                return Usage(2);
            }
        } else if (arg == "--faults") {
            std::uint64_t seed = 0;
            const char* end = value.data() + value.size();
            if (value.empty() || std::from_chars(value.data(), end, seed).ptr != end) {
                return Usage(2);
            }
            faults = seed;
        } else if (arg == "--doc") {
            document = value;
        } else if (arg == "--tab" && value.find('=') != std::string::npos) {
            tabs[value.substr(0, value.find('='))] = value.substr(value.find('=') + 1);
        } else {
            return Usage(2);
        }
    }
    if (port < 0 || port > 65535) {
        return Usage(2);
    }
    if (tabs.empty()) {
        tabs[LocalizationsDownloader::gameTabId] = LocalizationsDownloader::gameLocalizationsPath;
        tabs[LocalizationsDownloader::engineTabId] =
            LocalizationsDownloader::engineLocalizationPath;
    }
    devserver::SheetServer sheet(document);
    for (const auto& [gid, file] : tabs) {
        sheet.ServeFile(gid, file);
        std::cout << "tab " << gid << ": " << file << "\n";
    }
    if (faults) {
        sheet.ServeFaults(*faults);
        std::cout << "faults from seed " << *faults << "\n";
    }
    httplib::Server server;
    sheet.Install(server);
    server.set_logger([&sheet](const httplib::Request& request, const httplib::Response& response) {
        std::cout << request.method << " " << request.path;
        if (request.has_param("gid")) {
            std::cout << " (tab " << request.get_param_value("gid") << ")";
        }
        std::cout << " -> " << response.status;
        if (response.has_header("X-Sheet-Fault")) {
            std::cout << " [" << response.get_header_value("X-Sheet-Fault") << "]";
        }
        std::cout << std::endl;
    });
    const int bound = port == 0 ? server.bind_to_any_port("127.0.0.1")
                                : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) {
        std::cerr << "merrylarks_dev_server: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    std::cout << "Serving document " << document << " on http://127.0.0.1:" << bound
              << "\nPoint the app at it with --sheet-host http://127.0.0.1:" << bound << std::endl;
    return server.listen_after_bind() ? 0 : 1;
}
