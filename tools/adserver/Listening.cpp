/*
 * Binds the server, then calls listen a second time on the same descriptor, caught through the
 * socket options callback, to lengthen its queue.
 */
#include "adserver/Listening.h"

#include <httplib.h>
#include <sys/socket.h>

#include <memory>

namespace adserver {

int BindWithBacklog(httplib::Server& server, const std::string& host, int port) {
    // Shared, because the callback stays in the server after this function has returned.
    auto socket = std::make_shared<int>(-1);
    server.set_socket_options([socket](int fd) {
        int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        *socket = fd;
    });
    const int bound =
        port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
    // Listening again on a listening socket only changes its queue (Linux).
    if (bound > 0 && *socket >= 0) {
        ::listen(*socket, kListenBacklog);
    }
    return bound;
}

}  // namespace adserver
