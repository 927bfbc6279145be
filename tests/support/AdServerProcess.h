// AdServerProcess: the real merrylarks-adserver binary with the sample campaign on a free port
// of 127.0.0.1, recording to a SQLite file in a folder of the test's, for runs of the real app
// against the real server.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "support/AppProcess.h"

namespace testing_support {

class AdServerProcess {
public:
    explicit AdServerProcess(const std::filesystem::path& folder);

    // Whether it is listening; Url() is then its address, "http://127.0.0.1:PORT".
    bool Ready() const { return !url_.empty(); }
    const std::string& Url() const { return url_; }
    // What `merrylarks-adserver --report` prints for its database.
    std::string Report() const;
    // Its log so far.
    const std::string& Output() const { return process_->Output(); }

private:
    std::filesystem::path database_;
    std::unique_ptr<ChildProcess> process_;
    std::string url_;
};

}  // namespace testing_support
