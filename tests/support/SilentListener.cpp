/*
 * Both the listener and ClosedPort start from a loopback socket on a port the kernel picks. The
 * listener keeps it open for its lifetime, while ClosedPort closes it at once and hands out only
 * the number.
 */
#include "support/SilentListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {
namespace {

// A socket bound to a free port of 127.0.0.1; -1 on failure.
int BindLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        return -1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the kernel for a free port; getsockname then reads the chosen one back into
    // `address`.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

SilentListener::SilentListener() {
    socket_ = BindLoopback(port_);
    // The kernel completes connections into the backlog; nobody ever accepts them.
    if (socket_ >= 0) {
        ::listen(socket_, 16);
    }
}

SilentListener::~SilentListener() {
    if (socket_ >= 0) {
        ::close(socket_);
    }
}

std::string SilentListener::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int ClosedPort() {
    int port = 0;
    const int fd = BindLoopback(port);
    if (fd >= 0) {
        ::close(fd);
    }
    // Still 0 when binding failed, since BindLoopback writes the port only on success.
    return port;
}

}  // namespace testing_support
