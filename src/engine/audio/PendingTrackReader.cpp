/*
 * Plays a track from a fetched copy, driven by polling. ForFile makes a reader only when the
 * marker file exists, and the constructor starts the request. Ready then does the work in steps:
 * it checks the request, puts the bytes in place of the file, removes the marker and opens the
 * result as whole_. Read and Seek pass to whole_ once it is set; before that, Read gives no frames
 * and Seek only notes the position.
 */
#include "engine/audio/PendingTrackReader.h"

#include <system_error>

#include "engine/Log.h"
#include "engine/audio/MixerDecoder.h"
#include "engine/audio/VorbisStream.h"
#include "engine/core/Resources.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {

constexpr const char* kContext = "PendingTrackReader";

// The path of `file` within the resource folder that holds it; empty when none does.
std::string WithinResources(const std::filesystem::path& file) {
    const std::string whole = file.lexically_normal().generic_string();
    for (const std::filesystem::path& folder : Resources::Folders()) {
        std::string prefix = folder.lexically_normal().generic_string();
        if (!prefix.empty() && prefix.back() != '/') {
            prefix += '/';
        }
        // The slash added above keeps a folder "/Res" from matching "/Resources/a.ogg". The strict
        // size test means that a match never returns an empty path, which callers take as "not
        // found".
        if (whole.size() > prefix.size() && whole.compare(0, prefix.size(), prefix) == 0) {
            return whole.substr(prefix.size());
        }
    }
    return {};
}

}  // namespace

std::unique_ptr<PendingTrackReader> PendingTrackReader::ForFile(const std::filesystem::path& file,
                                                                int channels) {
    // Only where the decoder runs on the main thread, as the fetch does.
    if (MixerDecoder::kOwnThread) {
        return nullptr;
    }
    std::error_code ignored;
    std::filesystem::path marker = file;
    marker += kMarkerSuffix;
    if (!std::filesystem::exists(marker, ignored)) {
        return nullptr;
    }
    return std::make_unique<PendingTrackReader>(
        file, TrackAddress(Platform::Current().Facts().launchAddress, file), channels);
}

std::string PendingTrackReader::TrackAddress(const std::string& page,
                                             const std::filesystem::path& file) {
    if (page.rfind("http://", 0) != 0 && page.rfind("https://", 0) != 0) {
        return {};
    }
    const std::string within = WithinResources(file);
    if (within.empty()) {
        return {};
    }
    // The query goes first, since it may hold slashes: "play/index.html?from=a/b" is cut to
    // "play/index.html", then to "play/".
    const std::string address = page.substr(0, page.find_first_of("?#"));
    return address.substr(0, address.rfind('/') + 1) + "tracks/" + within;
}

PendingTrackReader::PendingTrackReader(std::filesystem::path file, std::string url, int channels)
    : file_(std::move(file)), channels_(channels) {
    if (url.empty()) {
        Log::Error("No address to fetch " + file_.string() + " from", kContext);
        failed_ = true;
        return;
    }
    request_ = std::make_unique<WebRequest>(url);
}

// Defined here because the header only declares WebRequest, and unique_ptr needs the whole type to
// delete it.
PendingTrackReader::~PendingTrackReader() = default;

bool PendingTrackReader::Ready() {
    // Failure counts as ready, so a caller stops waiting and Read returns 0. This test also guards
    // request_, which is null after a failed construction or a finished fetch.
    if (whole_ || failed_) {
        return true;
    }
    if (!request_->IsDone()) {
        return false;
    }
    if (!request_->Succeeded()) {
        Log::Error("Cannot fetch " + request_->Url() + ": " + request_->Error(), kContext);
        failed_ = true;
        return true;
    }
    // Another sound of the same track may have brought it already.
    std::filesystem::path marker = file_;
    marker += kMarkerSuffix;
    std::error_code ignored;
    const std::string& bytes = request_->Text();
    if (std::filesystem::exists(marker, ignored) &&
        !Files::Replace(file_, std::string_view(bytes.data(), bytes.size()))) {
        Log::Error("Cannot keep the fetched " + file_.string(), kContext);
        failed_ = true;
        return true;
    }
    // Removed only after the file is replaced: if replacing fails, the marker stays and a later
    // ForFile fetches again.
    std::filesystem::remove(marker, ignored);
    // `bytes` refers to the request's text, so it must not be used from here on.
    request_.reset();
    std::string error;
    whole_ = VorbisStream::Open(file_, error);
    if (!whole_ || !whole_->Seek(seekTo_)) {
        Log::Error("Cannot read the fetched " + file_.string() + " (" + error + ")", kContext);
        whole_.reset();
        failed_ = true;
    }
    return true;
}

int PendingTrackReader::Read(float* out, int frames) {
    if (!whole_) {
        return 0;
    }
    const int read = whole_->Read(out, frames);
    failed_ = whole_->Failed();
    return read;
}

bool PendingTrackReader::Seek(std::int64_t frame) {
    if (whole_) {
        return whole_->Seek(frame);
    }
    // Only the latest position is kept; Ready applies it when the file opens.
    seekTo_ = frame;
    return !failed_;
}

}  // namespace engine
