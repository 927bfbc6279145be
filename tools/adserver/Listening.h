// Listening: binds an httplib server with a queue of waiting connections long enough for a
// crowd. The library listens with a queue of 5; past that the kernel drops new connections and
// clients try again a second later, which makes a second of latency for every burst of phones.
#pragma once

#include <string>

namespace httplib {
class Server;
}

namespace adserver {

inline constexpr int kListenBacklog = 1024;

// Binds `server` to `host`:`port` (a free port when 0) with the queue above; the port bound,
// or -1. Keeps the library's address reuse.
int BindWithBacklog(httplib::Server& server, const std::string& host, int port);

}  // namespace adserver
