// The web page's requests: the browser makes them (emscripten_fetch), under the same limits as
// the desktop's. Its replies arrive as events on the main thread between frames; the pump only
// hands new requests over and ends those past their time. The browser follows redirects itself
// and never lets an https page fetch over http, so the redirect bounds are its own.
#include "engine/net/WebRequest.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/ResetRegistry.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/LoopWork.h"
#include "engine/net/HttpHeaders.h"
#include "engine/net/UrlScheme.h"
#include "engine/net/WebForm.h"

namespace engine {

using SteadyClock = std::chrono::steady_clock;

struct WebRequest::Transfer {
    std::string url;
    emscripten_fetch_t* fetch = nullptr;  // while in flight
    std::string body;
    std::map<std::string, std::string> headers;
    bool done = false;
    bool succeeded = false;
    int status = 0;
    std::string error;
    double totalSeconds = 0;
    SteadyClock::time_point deadline;
    SteadyClock::time_point launched;  // when handed to the browser
    bool waiting = false;              // made, not handed to the browser yet
    WebLimits limits;
    std::optional<std::string> postBody;
};

namespace {

using Transfer = WebRequest::Transfer;

// The browser enforces the time limit itself; this later deadline only catches a request
// whose reply never comes.
constexpr auto kDeadlineMargin = std::chrono::milliseconds(250);

bool pumpAlive = false;

struct PumpState {
    PumpState() { pumpAlive = true; }
    ~PumpState() {
        for (Transfer* transfer : inFlight) {
            transfer->fetch->userData = nullptr;
            emscripten_fetch_close(transfer->fetch);
            transfer->fetch = nullptr;
        }
        pumpAlive = false;
    }
    std::vector<Transfer*> inFlight;  // not owned: each belongs to its WebRequest
    std::vector<Transfer*> waiting;   // the same, not handed to the browser yet
    LoopWork pump{FrameLoop::Stage::WebPump, "WebRequest", [] { WebRequest::Pump(); }};
    WebLimits limits;
};

PumpState& S() {
    static PumpState state;
    return state;
}

void EnsurePumped() {
    S().pump.Ensure();
}

void Detach(Transfer& transfer) {
    transfer.done = true;
    if (transfer.waiting && pumpAlive) {
        std::erase(S().waiting, &transfer);
    }
    transfer.waiting = false;
    if (!transfer.fetch || !pumpAlive) {
        return;
    }
    // Closing a fetch in flight aborts it; its events find no transfer any more.
    transfer.fetch->userData = nullptr;
    emscripten_fetch_close(transfer.fetch);
    transfer.fetch = nullptr;
    std::erase(S().inFlight, &transfer);
}

void Fail(Transfer& transfer, std::string error) {
    Detach(transfer);
    transfer.succeeded = false;
    transfer.error = std::move(error);
    transfer.body.clear();
    transfer.body.shrink_to_fit();
}

std::string OverLimitText(const Transfer& transfer) {
    return "Response body over the size limit of " + std::to_string(transfer.limits.maxBodyBytes) +
           " bytes";
}

void CheckDeadline(Transfer& transfer) {
    if (transfer.done) {
        return;
    }
    const auto now = SteadyClock::now();
    if (now >= transfer.deadline + kDeadlineMargin) {
        Fail(transfer,
             "Request timed out after " + std::to_string(transfer.totalSeconds) + " seconds");
        return;
    }
    // The browser has no connect time limit of its own (and waits minutes for a host that
    // never answers): a request with no reply's headers by the desktop's connect limit ends
    // as libcurl ends it there.
    const auto waited = now - transfer.launched;
    if (transfer.fetch && transfer.fetch->readyState < 2 &&
        waited >= std::chrono::duration<double>(transfer.limits.connectSeconds)) {
        Fail(transfer,
             "Connection timed out after " +
                 std::to_string(
                     std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()) +
                 " milliseconds");
    }
}

// "name: value\r\n" lines, as the browser gives them.
void ReadHeaders(Transfer& transfer, emscripten_fetch_t* fetch) {
    const std::size_t length = emscripten_fetch_get_response_headers_length(fetch);
    std::string text(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
    text.resize(length);
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            end = text.size();
        }
        AddHeaderLine(transfer.headers, std::string_view(text.data() + at, end - at));
        at = end + 1;
    }
}

// A reply outside 2xx ends the request as libcurl's does: "HTTP 404 Not Found".
void FailWithStatus(Transfer& transfer, const emscripten_fetch_t& fetch) {
    const std::string reason = TrimHeaderText(fetch.statusText);
    Fail(transfer, "HTTP " + std::to_string(fetch.status) + (reason.empty() ? "" : " " + reason));
}

void OnSuccess(emscripten_fetch_t* fetch) {
    auto* transfer = static_cast<Transfer*>(fetch->userData);
    if (!transfer) {
        return;
    }
    Transfer& t = *transfer;
    t.status = fetch->status;
    ReadHeaders(t, fetch);
    if (static_cast<std::size_t>(fetch->numBytes) > t.limits.maxBodyBytes) {
        Fail(t, OverLimitText(t));
        return;
    }
    if (fetch->status < 200 || fetch->status > 299) {
        FailWithStatus(t, *fetch);
        return;
    }
    t.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    Detach(t);
    t.succeeded = true;
}

void OnError(emscripten_fetch_t* fetch) {
    auto* transfer = static_cast<Transfer*>(fetch->userData);
    if (!transfer) {
        return;
    }
    Transfer& t = *transfer;
    t.status = fetch->status;
    if (fetch->status >= 100) {
        // A reply came, outside 2xx.
        ReadHeaders(t, fetch);
        FailWithStatus(t, *fetch);
        return;
    }
    Fail(t, SteadyClock::now() >= t.deadline
                ? "Request timed out after " + std::to_string(t.totalSeconds) + " seconds"
                : "Cannot reach " + t.url);
}

// A reply that says ahead of time that it is too long is stopped before it all arrives.
void OnProgress(emscripten_fetch_t* fetch) {
    auto* transfer = static_cast<Transfer*>(fetch->userData);
    if (transfer && !transfer->done &&
        std::max(fetch->totalBytes, fetch->dataOffset + fetch->numBytes) >
            transfer->limits.maxBodyBytes) {
        Fail(*transfer, OverLimitText(*transfer));
    }
}

void Launch(Transfer& t) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, t.postBody ? "POST" : "GET");
    // Without REPLACE every request would first look for a cached copy in the browser's
    // database, which the app never keeps there.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    attr.onprogress = OnProgress;
    attr.userData = &t;
    // The time limit counts from when the request was made, not from its launch.
    const double secondsLeft =
        std::chrono::duration<double>(t.deadline - SteadyClock::now()).count();
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(1.0, secondsLeft * 1000.0));
    static const char* const kFormHeaders[] = {"Content-Type", "application/x-www-form-urlencoded",
                                               nullptr};
    if (t.postBody) {
        attr.requestHeaders = kFormHeaders;
        attr.requestData = t.postBody->data();
        attr.requestDataSize = t.postBody->size();
    }
    S().inFlight.push_back(&t);
    t.launched = SteadyClock::now();
    // The browser copies the body when it sends it, at once.
    t.fetch = emscripten_fetch(&attr, t.url.c_str());
    t.postBody.reset();
    if (!t.fetch) {
        std::erase(S().inFlight, &t);
        Fail(t, "Cannot start a transfer");
        return;
    }
    EnsurePumped();
}

const StaticReset kReset(ResetLayer::Engine, "WebRequest", [] {
    PumpState& s = S();
    for (Transfer* transfer : std::vector<Transfer*>(s.inFlight)) {
        Fail(*transfer, "Request aborted");
    }
    for (Transfer* transfer : std::vector<Transfer*>(s.waiting)) {
        Fail(*transfer, "Request aborted");
    }
    s.pump.Remove();
    s.limits = WebLimits{};
});

}  // namespace

WebRequest::WebRequest(const std::string& url) : transfer_(std::make_unique<Transfer>()) {
    Start(url, nullptr);
}

WebRequest::WebRequest(const std::string& url, const WebForm& form)
    : transfer_(std::make_unique<Transfer>()) {
    const std::string body = form.Encoded();
    Start(url, &body);
}

WebRequest::~WebRequest() {
    Detach(*transfer_);
}

void WebRequest::Start(const std::string& url, const std::string* postBody) {
    Transfer& t = *transfer_;
    const WebLimits& limits = S().limits;
    t.url = url;
    t.limits = limits;
    t.totalSeconds = limits.totalSeconds;
    t.deadline = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                          std::chrono::duration<double>(limits.totalSeconds));
    if (url.empty()) {
        Fail(t, "Empty address");
        return;
    }
    const std::string scheme = LeadingScheme(url);
    if (scheme.empty()) {
        Fail(t, "Malformed address: " + url);
        return;
    }
    if (scheme != "http" && scheme != "https") {
        Fail(t, "Unsupported address scheme \"" + scheme + "\": only http and https");
        return;
    }
    if (postBody) {
        t.postBody = *postBody;
    }
    t.waiting = true;
    S().waiting.push_back(&t);
    EnsurePumped();
}

const std::string& WebRequest::Url() const {
    return transfer_->url;
}

bool WebRequest::IsDone() const {
    if (!transfer_->done) {
        EnsurePumped();
        CheckDeadline(*transfer_);
    }
    return transfer_->done;
}

bool WebRequest::Succeeded() const {
    return transfer_->done && transfer_->succeeded;
}

int WebRequest::Status() const {
    return transfer_->status;
}

const std::string& WebRequest::Error() const {
    return transfer_->error;
}

const std::string& WebRequest::Text() const {
    static const std::string kNone;
    return transfer_->done ? transfer_->body : kNone;
}

std::span<const std::uint8_t> WebRequest::Bytes() const {
    const std::string& text = Text();
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

const std::map<std::string, std::string>& WebRequest::ResponseHeaders() const {
    return transfer_->headers;
}

void WebRequest::Abort() {
    if (!transfer_->done) {
        Fail(*transfer_, "Request aborted");
    }
}

WebLimits& WebRequest::Limits() {
    return S().limits;
}

std::size_t WebRequest::InFlight() {
    return S().inFlight.size() + S().waiting.size();
}

void WebRequest::Pump() {
    PumpState& s = S();
    // A request goes out at the pump after the frame that made it, as on the desktop.
    for (Transfer* transfer : std::vector<Transfer*>(s.waiting)) {
        std::erase(s.waiting, transfer);
        transfer->waiting = false;
        Launch(*transfer);
    }
    for (Transfer* transfer : std::vector<Transfer*>(s.inFlight)) {
        CheckDeadline(*transfer);
    }
}

void WebRequest::WaitForActivity(int /*milliseconds*/) {
    // The page cannot block: replies arrive between frames.
}

}  // namespace engine
