// LocalServer: an HTTP server on 127.0.0.1 that runs on a thread of its own, for the dev
// server, the tests and the benchmarks.
//
//     devserver::LocalServer server;           // bound to a free port
//     server.Http().Get("/hi", ...);           // routes, before Start
//     server.Start();
//     request(server.Url("/hi"));
#pragma once

#include <httplib.h>

#include <string>
#include <thread>

namespace devserver {

class LocalServer {
public:
    // Binds to `port` on 127.0.0.1, or to a free port when it is 0. Connections made before
    // Start wait in the socket's queue.
    explicit LocalServer(int port = 0);
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    httplib::Server& Http() { return http_; }
    bool Bound() const { return port_ > 0; }
    int Port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(const std::string& path = "") const;

    // Serves on a thread until Stop or destruction.
    void Start();
    void Stop();

private:
    httplib::Server http_;
    std::thread thread_;
    int port_ = -1;
};

}  // namespace devserver
