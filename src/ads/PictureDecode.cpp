#include "ads/PictureDecode.h"

#include <utility>

#include "engine/Log.h"

namespace {
constexpr const char* kContext = "GetWWW";
}

PictureDecode::PictureDecode(std::vector<std::uint8_t> bytes, GetWWW::ImageDecoder decoder,
                             std::string url)
    : url_(std::move(url)), bytes_(std::move(bytes)), decoder_(std::move(decoder)) {
    hadBytes_ = !bytes_.empty();
    if (!decoder_ || bytes_.empty()) {
        return;
    }
    job_ = std::make_unique<engine::BackgroundJob>([this] { image_ = decoder_(bytes_); });
}

PictureDecode::~PictureDecode() {
    job_.reset();  // joins: the worker writes into this object
}

bool PictureDecode::IsDone() const {
    return !job_ || job_->Done();
}

void PictureDecode::Wait() {
    if (job_) {
        job_->Wait();
    }
}

std::shared_ptr<engine::Image> PictureDecode::Result() {
    Wait();
    if (!reported_) {
        reported_ = true;
        if (!hadBytes_) {
            // a failed request: its caller reports the request's error
        } else if (!decoder_) {
            engine::Log::Error("No picture decoder is installed, not decoding " + url_, kContext);
        } else if (!image_) {
            engine::Log::Warning("The reply is no picture: " + url_, kContext);
        }
        bytes_ = {};  // the picture is all that is needed from now on
    }
    return image_;
}
