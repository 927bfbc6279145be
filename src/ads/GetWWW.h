// GetWWW: one web request with its address cleaned, and safe reads when there is none.
//
// The address keeps its blanks in `url` (for log lines) and is requested with each blank
// written as "%20"; nothing else is escaped. An empty address starts nothing, and every read
// of a request that does not exist is logged and answered harmlessly, so a caller that waits
// for IsDone() and then reads the text always goes on.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/net/WebForm.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Image.h"

namespace toolkit {
class Texture;
}
class PictureDecode;

class GetWWW {
public:
    // Starts a GET at once.
    explicit GetWWW(const std::string& url);
    // Starts a POST of `postData` at once.
    GetWWW(const std::string& url, const engine::WebForm& postData);

    // The address as the caller gave it.
    std::string url;
    // The running request; none when the address was empty.
    std::unique_ptr<engine::WebRequest> www;
    // The form of a POST; none for a GET.
    std::optional<engine::WebForm> postData;

    // The request's error text, empty when it succeeded.
    std::string GetError() const;
    // The body as text; empty after a failure.
    std::string GetText() const;
    std::span<const std::uint8_t> GetBytes() const;
    // The body decoded as a picture; none when there is no body or it is no picture.
    std::shared_ptr<engine::Image> GetTexture() const;
    // The same, decoded on a worker thread (see PictureDecode): for pictures big enough to
    // hold up a frame. Done at once with no picture when the request failed.
    std::unique_ptr<PictureDecode> DecodeTexture() const;
    bool IsDone() const;
    // The request itself, for callers that wait on it; nullptr when there is none.
    engine::WebRequest* Get() const { return www.get(); }
    // What `co_await` on this waits for: the request, held by weak handle, so that a routine
    // waiting on a disposed request ends instead of reading it.
    const engine::WebRequest* AwaitTarget() const { return www.get(); }
    // Ends the request and frees it.
    void Dispose();
    // Shows the decoded body in `tex`; false when it does not decode.
    bool LoadImageIntoTexture(toolkit::Texture& tex) const;
    std::map<std::string, std::string> GetResponseHeaders() const;

    // Pictures are decoded by whoever has an image library (the backend); without a decoder
    // GetTexture logs and answers none.
    using ImageDecoder =
        std::function<std::shared_ptr<engine::Image>(std::span<const std::uint8_t> bytes)>;
    static void SetImageDecoder(ImageDecoder decoder);

private:
    // True when `www` exists; otherwise logs `what` followed by the address.
    bool Exists(const char* what) const;
};
