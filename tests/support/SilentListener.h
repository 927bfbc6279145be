// SilentListener: a port on 127.0.0.1 that takes connections and never answers, the server
// that hangs. ClosedPort: a port where nothing listens, so connecting is refused.
#pragma once

#include <string>

namespace testing_support {

class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path = "") const;

private:
    int socket_ = -1;
    int port_ = 0;
};

// A port that was free a moment ago and has no listener.
int ClosedPort();

}  // namespace testing_support
