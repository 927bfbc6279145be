#include "devserver/SheetServer.h"

#include "devserver/SheetFaults.h"

#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

namespace devserver {
namespace {

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

SheetServer::SheetServer(std::string documentId) : documentId_(std::move(documentId)) {}

SheetServer::~SheetServer() {
    Release();
}

void SheetServer::ServeFile(const std::string& tabId, std::filesystem::path file) {
    std::lock_guard lock(mutex_);
    tabs_[tabId] = Tab{std::move(file), {}, true};
}

void SheetServer::ServeReply(const std::string& tabId, Reply reply) {
    std::lock_guard lock(mutex_);
    tabs_[tabId] = Tab{{}, std::move(reply), false};
}

void SheetServer::ServeFaults(std::uint64_t seed) {
    std::lock_guard lock(mutex_);
    faultSeed_ = seed;
}

std::vector<std::string> SheetServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void SheetServer::Release() {
    {
        std::lock_guard lock(mutex_);
        releasing_ = true;
    }
    released_.notify_all();
}

void SheetServer::Install(httplib::Server& server) {
    server.Get(R"(/spreadsheets/d/([^/]+)/export)", [this](const httplib::Request& request,
                                                           httplib::Response& response) {
        // Lets the app's web page, served from another port, read the tables.
        response.set_header("Access-Control-Allow-Origin", "*");
        Tab tab;
        bool known = false;
        std::optional<std::uint64_t> faultSeed;
        std::string gid;
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(request.target);
            gid = request.get_param_value("gid");
            const auto found = tabs_.find(gid);
            known = request.matches[1] == documentId_ &&
                    request.get_param_value("id") == documentId_ &&
                    request.get_param_value("format") == "csv" && found != tabs_.end();
            if (known) {
                tab = found->second;
                ++found->second.requests;
                faultSeed = faultSeed_;
            }
        }
        if (!known) {
            response.status = 404;
            response.set_content("<html><body>No such sheet</body></html>", "text/html");
            return;
        }
        Reply reply = tab.reply;
        if (tab.fromFile) {
            const std::optional<std::string> text = ReadFile(tab.file);
            if (!text) {
                response.status = 500;
                response.set_content("Cannot read " + tab.file.string(), "text/plain");
                return;
            }
            reply.body = *text;
        }
        if (faultSeed) {
            SheetFaults::Choice fault = SheetFaults(*faultSeed).For(gid, tab.requests, reply.body);
            response.set_header("X-Sheet-Fault", fault.name);
            reply = std::move(fault.reply);
            if (reply.redirectTo == "(itself)") {
                reply.redirectTo = request.target;
            }
        }
        response.status = reply.status;
        if (!reply.redirectTo.empty()) {
            response.set_redirect(reply.redirectTo);
            return;
        }
        if (reply.truncate) {
            auto body = std::make_shared<std::string>(reply.body);
            response.set_content_provider(
                body->size(), reply.contentType,
                [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    const std::size_t half = body->size() / 2;
                    if (offset < half) {
                        sink.write(body->data() + offset, half - offset);
                        return true;
                    }
                    return false;  // drops the connection with the rest unsent
                });
            return;
        }
        if (reply.pieceBytes > 0) {
            auto body = std::make_shared<std::string>(reply.body);
            response.set_chunked_content_provider(
                reply.contentType,
                [this, body, reply](std::size_t offset, httplib::DataSink& sink) {
                    {
                        std::unique_lock lock(mutex_);
                        if (released_.wait_for(lock, reply.pieceInterval,
                                               [this] { return releasing_; })) {
                            return false;
                        }
                    }
                    if (offset >= body->size()) {
                        sink.done();
                        return true;
                    }
                    const std::size_t bytes = std::min(reply.pieceBytes, body->size() - offset);
                    sink.write(body->data() + offset, bytes);
                    return true;
                });
            return;
        }
        response.set_content(reply.body, reply.contentType);
    });
}

}  // namespace devserver
