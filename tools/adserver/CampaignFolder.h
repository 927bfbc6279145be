// CampaignFolder: a campaign.json and the pictures it names, in one folder.
//
// The folder is read at start and again whenever campaign.json changes (its size or time), so
// a maker sees an edit at the next request; touch campaign.json after replacing a picture. A
// campaign that cannot be used (broken JSON, a missing or unreadable picture, a file that is no
// PNG or JPEG) is logged once per change, and Current() then reports the error instead, which
// the server answers with 503 until the folder is fixed. Safe to use from many threads.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "adserver/Campaign.h"

namespace adserver {

struct Picture {
    std::string bytes;
    std::string contentType;  // image/png or image/jpeg
};

struct LoadedCampaign {
    Campaign campaign;
    std::map<std::string, Picture, std::less<>> pictures;

    const Picture* FindPicture(std::string_view name) const;
};

inline constexpr std::uintmax_t kMaxPictureBytes = 8u << 20;

class CampaignFolder {
public:
    using Logger = std::function<void(const std::string&)>;

    // Reads the folder at once; Current() tells whether that worked.
    CampaignFolder(std::filesystem::path folder, Logger log);

    struct Snapshot {
        std::shared_ptr<const LoadedCampaign> campaign;  // null when the folder is unusable
        std::string error;
    };
    // The campaign as the folder holds it now, read again first when campaign.json changed.
    Snapshot Current();
    const std::filesystem::path& Folder() const { return folder_; }

private:
    struct Stamp {
        bool exists = false;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time{};
        bool operator==(const Stamp&) const = default;
    };

    Stamp StampNow() const;
    void Load(const Stamp& stamp);

    std::filesystem::path folder_;
    Logger log_;
    std::mutex mutex_;
    Stamp stamp_;
    Snapshot current_;
};

// Reads a campaign folder once: the parsed campaign with every picture it names, or the error.
CampaignFolder::Snapshot ReadCampaignFolder(const std::filesystem::path& folder,
                                            std::vector<std::string>* warnings = nullptr);

}  // namespace adserver
