// PictureDecode: a downloaded picture decoded on a worker thread, so that a large ad picture
// (a full-screen one takes 15-20 ms to decode) never holds up a frame. A routine waits on it
// as on a request:
//
//     auto decode = picture->DecodeTexture();
//     co_await *decode;
//     std::shared_ptr<engine::Image> image = decode->Result();
//
// The worker sees only its own copy of the bytes and the decoder; what it found is read on the
// main thread once the job is done, and the log lines are written there too.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ads/GetWWW.h"
#include "engine/core/BackgroundJob.h"
#include "engine/core/Ref.h"
#include "engine/render/Image.h"

class PictureDecode : public engine::Object {
public:
    // Starts decoding `bytes` at once; with no decoder or no bytes it is done at once with no
    // picture.
    PictureDecode(std::vector<std::uint8_t> bytes, GetWWW::ImageDecoder decoder, std::string url);
    ~PictureDecode() override;

    bool IsDone() const;
    // Blocks until the picture is decoded (for callers outside a routine).
    void Wait();
    // The picture, none when it did not decode (logged once, as GetWWW::GetTexture does).
    // Blocks until the job is done.
    std::shared_ptr<engine::Image> Result();

private:
    std::string url_;
    std::vector<std::uint8_t> bytes_;
    GetWWW::ImageDecoder decoder_;
    std::shared_ptr<engine::Image> image_;
    std::unique_ptr<engine::BackgroundJob> job_;
    bool hadBytes_ = false;
    bool reported_ = false;
};
