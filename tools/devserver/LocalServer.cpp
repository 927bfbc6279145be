#include "devserver/LocalServer.h"

namespace devserver {

LocalServer::LocalServer(int port) {
    // One request a connection: a connection kept open for the next request would hold the
    // server's stop until it timed out.
    http_.set_keep_alive_max_count(1);
    // Likewise a client that connected and went away before asking anything: the app's
    // requests are pumped once a frame and ask at once (the bound is loose for busy machines).
    http_.set_read_timeout(3, 0);
    if (port == 0) {
        port_ = http_.bind_to_any_port("127.0.0.1");
    } else {
        port_ = http_.bind_to_port("127.0.0.1", port) ? port : -1;
    }
}

LocalServer::~LocalServer() {
    Stop();
}

std::string LocalServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalServer::Start() {
    if (!thread_.joinable() && Bound()) {
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        // A stop that came before the accept loop runs would be lost, and the join would hang.
        while (!http_.is_running()) {
            std::this_thread::yield();
        }
    }
}

void LocalServer::Stop() {
    if (thread_.joinable()) {
        http_.stop();
        thread_.join();
    }
}

}  // namespace devserver
