/*
 * Loads a campaign folder into memory as one unit and keeps the latest result for the server's
 * threads. ReadCampaignFolder parses campaign.json, then reads each picture it names, and gives
 * either a complete LoadedCampaign or an error. CampaignFolder wraps this with a stamp of
 * campaign.json: Current() compares stamps under the mutex and calls Load() only when they differ.
 */
#include "adserver/CampaignFolder.h"

#include <fstream>
#include <iterator>

namespace adserver {
namespace {

bool ReadFile(const std::filesystem::path& file, std::uintmax_t maxBytes, std::string& out,
              std::string& error) {
    std::error_code code;
    if (!std::filesystem::is_regular_file(file, code)) {
        error = "is missing";
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, code);
    // The code is tested first because file_size returns the largest uintmax_t on failure, which
    // would otherwise be reported as a file over the limit.
    if (code || size > maxBytes) {
        error = code ? "cannot be read: " + code.message()
                     : "is over " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The picture's own bytes decide, not its name: the app decodes whatever it is sent.
std::string PictureType(const std::string& bytes) {
    if (bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0) {
        return "image/png";
    }
    if (bytes.size() > 3 && bytes.rfind("\xff\xd8\xff", 0) == 0) {
        return "image/jpeg";
    }
    return "";
}

}  // namespace

// The pointer leads into the map, so the caller must hold the snapshot's shared_ptr for as long as
// it uses the picture.
const Picture* LoadedCampaign::FindPicture(std::string_view name) const {
    const auto found = pictures.find(name);
    return found == pictures.end() ? nullptr : &found->second;
}

CampaignFolder::Snapshot ReadCampaignFolder(const std::filesystem::path& folder,
                                            std::vector<std::string>* warnings) {
    CampaignFolder::Snapshot snapshot;
    std::string text;
    std::string error;
    if (!ReadFile(folder / "campaign.json", kMaxCampaignBytes, text, error)) {
        snapshot.error = (folder / "campaign.json").string() + " " + error;
        return snapshot;
    }
    CampaignParse parse = ParseCampaign(text);
    if (!parse.ok) {
        // parse.error begins with "campaign.json", so joining it to the folder gives a message
        // that starts with the file's full path.
        snapshot.error = (folder / parse.error).string();
        return snapshot;
    }
    auto loaded = std::make_shared<LoadedCampaign>();
    for (const std::string& name : parse.campaign.PictureFiles()) {
        Picture picture;
        if (!ReadFile(folder / name, kMaxPictureBytes, picture.bytes, error)) {
            snapshot.error = "picture " + (folder / name).string() + " " + error;
            return snapshot;
        }
        picture.contentType = PictureType(picture.bytes);
        if (picture.contentType.empty()) {
            snapshot.error = "picture " + (folder / name).string() + " is no PNG or JPEG";
            return snapshot;
        }
        loaded->pictures.emplace(name, std::move(picture));
    }
    // Moved only after the loop, which takes the picture names from parse.campaign.
    loaded->campaign = std::move(parse.campaign);
    if (warnings) {
        *warnings = std::move(parse.warnings);
    }
    snapshot.campaign = std::move(loaded);
    return snapshot;
}

CampaignFolder::CampaignFolder(std::filesystem::path folder, Logger log)
    : folder_(std::move(folder)), log_(std::move(log)) {
    std::lock_guard lock(mutex_);
    Load(StampNow());
}

// A missing file gives the same stamp each time, so it is not loaded and logged again until it
// appears.
CampaignFolder::Stamp CampaignFolder::StampNow() const {
    Stamp stamp;
    std::error_code code;
    const std::filesystem::path file = folder_ / "campaign.json";
    stamp.size = std::filesystem::file_size(file, code);
    if (code) {
        return stamp;
    }
    stamp.time = std::filesystem::last_write_time(file, code);
    stamp.exists = !code;
    return stamp;
}

// The caller must hold mutex_. The logger runs under that lock, so it must not call Current() on
// the same object.
void CampaignFolder::Load(const Stamp& stamp) {
    // Stored even when the load fails, which keeps a refused campaign from being read again at
    // each call. As the stamp was taken before the read, an edit made meanwhile shows as a
    // difference next time.
    stamp_ = stamp;
    std::vector<std::string> warnings;
    current_ = ReadCampaignFolder(folder_, &warnings);
    if (!current_.campaign) {
        log_("campaign refused: " + current_.error);
        return;
    }
    for (const std::string& warning : warnings) {
        log_("campaign warning: " + warning);
    }
    log_("campaign " + folder_.string() + ": " +
         std::to_string(current_.campaign->campaign.apps.size()) + " apps, " +
         std::to_string(current_.campaign->pictures.size()) + " pictures");
}

CampaignFolder::Snapshot CampaignFolder::Current() {
    std::lock_guard lock(mutex_);
    const Stamp now = StampNow();
    if (!(now == stamp_)) {
        Load(now);
    }
    // Returned as a copy: a request keeps its campaign alive through the shared_ptr even if
    // another thread loads a new one.
    return current_;
}

}  // namespace adserver
