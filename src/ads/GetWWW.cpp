/*
 * Wraps one web request so that callers can wait and read without testing whether it exists. The
 * constructors start it, the reads pass through Exists first, and Dispose puts the object back in
 * the state of one that never started. Pictures go through a decoder shared by all instances,
 * either on the calling thread in GetTexture or by way of a PictureDecode.
 */
#include "ads/GetWWW.h"

#include "ads/PictureDecode.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "toolkit/Texture.h"

namespace {

constexpr const char* kContext = "GetWWW";

// Built at first use, so it is ready for any static initialiser that asks for it.
GetWWW::ImageDecoder& Decoder() {
    static GetWWW::ImageDecoder decoder;
    return decoder;
}

// After a reset no picture decodes until SetImageDecoder is called again.
const engine::StaticReset kReset(engine::ResetLayer::Subsystem, "GetWWW",
                                 [] { Decoder() = nullptr; });

// "a b" becomes "a%20b"; a "%20" already in the address is left alone.
std::string WithEscapedBlanks(const std::string& url) {
    std::string out;
    out.reserve(url.size());
    for (const char c : url) {
        if (c == ' ') {
            out += "%20";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

GetWWW::GetWWW(const std::string& url) : url(url) {
    if (url.empty()) {
        engine::Log::Error("Trying to open emmpty link", kContext);
        return;
    }
    www = std::make_unique<engine::WebRequest>(WithEscapedBlanks(url));
}

GetWWW::GetWWW(const std::string& url, const engine::WebForm& postData)
    : url(url), postData(postData) {
    if (url.empty()) {
        engine::Log::Error("Trying to open empty link", kContext);
        return;
    }
    www = std::make_unique<engine::WebRequest>(WithEscapedBlanks(url), postData);
}

bool GetWWW::Exists(const char* what) const {
    if (www) {
        return true;
    }
    engine::Log::Error(what + url, kContext);
    return false;
}

// A missing request counts as failed: the text returned is never empty, so callers that test for
// an error take their failure path.
std::string GetWWW::GetError() const {
    constexpr const char* kWhat = "WWW was null, while getting error: ";
    if (!Exists(kWhat)) {
        return kWhat + url;
    }
    return www->Error();
}

std::string GetWWW::GetText() const {
    if (!Exists("WWW was null, while getting text: ")) {
        return {};
    }
    return www->Text();
}

// The span does not own the bytes; copy them to keep them beyond the request.
std::span<const std::uint8_t> GetWWW::GetBytes() const {
    if (!Exists("WWW was null, while getting bytes: ")) {
        return {};
    }
    return www->Bytes();
}

std::shared_ptr<engine::Image> GetWWW::GetTexture() const {
    if (!Exists("WWW was null, while getting texture: ")) {
        return nullptr;
    }
    // A failed request may still have a body, such as an error page, which is not tried as a
    // picture.
    if (!www->Succeeded()) {
        return nullptr;
    }
    if (!Decoder()) {
        engine::Log::Error("No picture decoder is installed, not decoding " + url, kContext);
        return nullptr;
    }
    std::shared_ptr<engine::Image> image = Decoder()(www->Bytes());
    if (!image) {
        engine::Log::Warning("The reply is no picture: " + url, kContext);
    }
    return image;
}

std::unique_ptr<PictureDecode> GetWWW::DecodeTexture() const {
    std::vector<std::uint8_t> bytes;
    if (Exists("WWW was null, while getting texture: ") && www->Succeeded()) {
        const std::span<const std::uint8_t> body = www->Bytes();
        // Copied because the worker may still be reading after the request is disposed of. The
        // vector stays empty when there is nothing to decode.
        bytes.assign(body.begin(), body.end());
    }
    return std::make_unique<PictureDecode>(std::move(bytes), Decoder(), url);
}

bool GetWWW::IsDone() const {
    if (!Exists("WWW was null, while checking done: ")) {
        return true;
    }
    return www->IsDone();
}

// Afterwards IsDone answers true and GetError gives an error text; a second call only logs.
void GetWWW::Dispose() {
    if (!Exists("WWW was null, while disposing: ")) {
        return;
    }
    www.reset();
}

// On failure `tex` keeps the picture it had.
bool GetWWW::LoadImageIntoTexture(toolkit::Texture& tex) const {
    std::shared_ptr<engine::Image> image = GetTexture();
    if (!image) {
        return false;
    }
    tex.SetImage(std::move(image));
    return true;
}

// Unlike the other reads, this one logs nothing when the request is missing.
std::map<std::string, std::string> GetWWW::GetResponseHeaders() const {
    if (!www) {
        return {};
    }
    return www->ResponseHeaders();
}

void GetWWW::SetImageDecoder(ImageDecoder decoder) {
    Decoder() = std::move(decoder);
}
