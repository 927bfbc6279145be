#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>
#include <vector>

#include "engine/ResetRegistry.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/LoopWork.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/HttpHeaders.h"
#include "engine/net/UrlScheme.h"
#include "engine/net/WebForm.h"

namespace engine {

using SteadyClock = std::chrono::steady_clock;

struct WebRequest::Transfer {
    std::string url;
    CURL* easy = nullptr;  // while in flight
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string body;
    std::map<std::string, std::string> headers;
    std::string reason;  // of the last status line
    std::size_t maxBodyBytes = 0;
    bool overLimit = false;
    bool done = false;
    bool succeeded = false;
    int status = 0;
    std::string error;
    double totalSeconds = 0;
    SteadyClock::time_point deadline;
    // Made but not handed to curl yet (see Pump), with what curl is then given.
    bool waiting = false;
    int pumpsWaited = 0;
    WebLimits limits;
    std::optional<std::string> postBody;
};

namespace {

using Transfer = WebRequest::Transfer;

// curl enforces the time limit itself; this later deadline only catches a request that no
// frame loop pumps, so that a waiting caller still sees it end.
constexpr auto kDeadlineMargin = std::chrono::milliseconds(250);

// Whether the pump state still exists: requests owned by other static objects may be
// destroyed after it at exit.
bool pumpAlive = false;

struct PumpState {
    PumpState() { pumpAlive = true; }
    ~PumpState() {
        for (Transfer* transfer : inFlight) {
            curl->multiRemoveHandle(multi, transfer->easy);
            curl->easyCleanup(transfer->easy);
            transfer->easy = nullptr;
        }
        if (multi) {
            curl->multiCleanup(multi);
        }
        pumpAlive = false;
    }
    // Set with `multi`, and valid for good from then on.
    const CurlLibrary* curl = nullptr;
    CURLM* multi = nullptr;
    std::vector<Transfer*> inFlight;  // not owned: each belongs to its WebRequest
    std::vector<Transfer*> waiting;   // the same, not handed to curl yet
    LoopWork pump{FrameLoop::Stage::WebPump, "WebRequest", [] { WebRequest::Pump(); }};
    WebLimits limits;
};

PumpState& S() {
    static PumpState state;
    return state;
}

// Null when libcurl cannot be opened.
CURLM* Multi() {
    const CurlLibrary* curl = CurlLibrary::Get();
    if (!curl) {
        return nullptr;
    }
    PumpState& s = S();
    if (!s.multi) {
        s.curl = curl;
        s.multi = curl->multiInit();
    }
    return s.multi;
}

// The library behind every transfer that exists: only called once Multi() made one.
const CurlLibrary& Curl() {
    return *S().curl;
}

// Keeps the pump in the loop that runs frames now.
void EnsurePumped() {
    S().pump.Ensure();
}

// Takes the transfer out of curl and marks it done.
void Detach(Transfer& transfer) {
    transfer.done = true;
    if (transfer.waiting && pumpAlive) {
        std::erase(S().waiting, &transfer);
    }
    transfer.waiting = false;
    if (!transfer.easy || !pumpAlive) {
        return;
    }
    PumpState& s = S();
    Curl().multiRemoveHandle(s.multi, transfer.easy);
    Curl().easyCleanup(transfer.easy);
    transfer.easy = nullptr;
    std::erase(s.inFlight, &transfer);
}

void Fail(Transfer& transfer, std::string error) {
    Detach(transfer);
    transfer.succeeded = false;
    transfer.error = std::move(error);
    transfer.body.clear();
    transfer.body.shrink_to_fit();
}

std::string OverLimitText(const Transfer& transfer) {
    return "Response body over the size limit of " + std::to_string(transfer.maxBodyBytes) +
           " bytes";
}

void Complete(Transfer& transfer, CURLcode result) {
    long code = 0;
    Curl().easyGetinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &code);
    transfer.status = static_cast<int>(code);
    if (result != CURLE_OK) {
        if (transfer.overLimit || result == CURLE_FILESIZE_EXCEEDED) {
            Fail(transfer, OverLimitText(transfer));
        } else {
            Fail(transfer, transfer.errorBuffer[0] ? std::string(transfer.errorBuffer)
                                                   : std::string(Curl().easyStrerror(result)));
        }
        return;
    }
    if (code < 200 || code > 299) {
        Fail(transfer, "HTTP " + std::to_string(code) +
                           (transfer.reason.empty() ? "" : " " + transfer.reason));
        return;
    }
    Detach(transfer);
    transfer.succeeded = true;
}

void CheckDeadline(Transfer& transfer) {
    if (!transfer.done && SteadyClock::now() >= transfer.deadline + kDeadlineMargin) {
        Fail(transfer,
             "Request timed out after " + std::to_string(transfer.totalSeconds) + " seconds");
    }
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    Transfer& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer.body.size() + bytes > transfer.maxBodyBytes) {
        transfer.overLimit = true;
        return 0;  // anything short of `bytes` makes curl stop with an error
    }
    transfer.body.append(data, bytes);
    return bytes;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    Transfer& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    const std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {
        // A new reply (after a redirect, or past a 100 Continue): its headers replace the last.
        transfer.headers.clear();
        const auto codeStart = line.find(' ');
        const auto reasonStart =
            codeStart == std::string_view::npos ? codeStart : line.find(' ', codeStart + 1);
        transfer.reason = reasonStart == std::string_view::npos
                              ? ""
                              : TrimHeaderText(line.substr(reasonStart + 1));
        return bytes;
    }
    AddHeaderLine(transfer.headers, line);
    return bytes;
}

// The scheme of a well-formed absolute address, in lower case; empty when curl cannot read
// the address.
std::string SchemeOf(const std::string& url) {
    CURLU* parsed = Curl().url();
    std::string scheme;
    if (Curl().urlSet(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* part = nullptr;
        if (Curl().urlGet(parsed, CURLUPART_SCHEME, &part, 0) == CURLUE_OK && part) {
            scheme = part;
            Curl().free(part);
        }
    }
    Curl().urlCleanup(parsed);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

long Milliseconds(double seconds) {
    return static_cast<long>(std::max(1.0, seconds * 1000.0));
}

// Hands the transfer to curl.
void Launch(Transfer& t) {
    CURLM* multi = Multi();
    if (!multi) {
        Fail(t, "No web library: " + CurlLibrary::Problem());
        return;
    }
    const std::string scheme = SchemeOf(t.url);
    if (scheme.empty()) {
        Fail(t, "Malformed address: " + t.url);
        return;
    }
    if (scheme != "http" && scheme != "https") {
        Fail(t, "Unsupported address scheme \"" + scheme + "\": only http and https");
        return;
    }
    const CurlLibrary& curl = Curl();
    t.easy = curl.easyInit();
    if (!t.easy) {
        Fail(t, "Cannot start a transfer");
        return;
    }
    CURL* easy = t.easy;
    curl.easySetopt(easy, CURLOPT_URL, t.url.c_str());
    curl.easySetopt(easy, CURLOPT_PRIVATE, &t);
    curl.easySetopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl.easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Once on https, stay there: a redirect may not drop the encryption.
    curl.easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, scheme == "https" ? "https" : "http,https");
    curl.easySetopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easySetopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, t.limits.maxRedirects)));
    curl.easySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl.easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(t.limits.connectSeconds));
    // The time limit counts from when the request was made, not from its launch.
    const double secondsLeft =
        std::chrono::duration<double>(t.deadline - SteadyClock::now()).count();
    curl.easySetopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(secondsLeft));
    curl.easySetopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                    static_cast<curl_off_t>(t.limits.maxBodyBytes));
    // Compressed replies are welcome; the size limit applies to what they unpack to.
    curl.easySetopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl.easySetopt(easy, CURLOPT_USERAGENT, "MerryLarks");
    curl.easySetopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl.easySetopt(easy, CURLOPT_WRITEDATA, &t);
    curl.easySetopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl.easySetopt(easy, CURLOPT_HEADERDATA, &t);
    if (t.postBody) {
        curl.easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                        static_cast<curl_off_t>(t.postBody->size()));
        curl.easySetopt(easy, CURLOPT_COPYPOSTFIELDS, t.postBody->c_str());
        t.postBody.reset();
    }
    if (curl.multiAddHandle(multi, easy) != CURLM_OK) {
        curl.easyCleanup(easy);
        t.easy = nullptr;
        Fail(t, "Cannot start a transfer");
        return;
    }
    S().inFlight.push_back(&t);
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
    t.maxBodyBytes = limits.maxBodyBytes;
    t.totalSeconds = limits.totalSeconds;
    t.deadline = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                          std::chrono::duration<double>(limits.totalSeconds));
    if (url.empty()) {
        Fail(t, "Empty address");
        return;
    }
    if (postBody) {
        t.postBody = *postBody;
    }
    // Only http and https wait for the pump; curl judges every other address at once, as it
    // judges the rest of these at launch.
    const std::string scheme = LeadingScheme(url);
    if (scheme != "http" && scheme != "https") {
        Launch(t);  // refused at once, as curl reads the address
        return;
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
    // A request goes to curl at the third pump after it was made: the frame that made it (at
    // start-up, the first one) does not open libcurl, the second pump has a helper thread
    // open it, and the third takes it, by then open in all but a slow start. A fixed count of
    // pumps, not the helper's timing, decides when, so runs on the virtual clock repeat.
    if (!s.waiting.empty()) {
        for (Transfer* transfer : std::vector<Transfer*>(s.waiting)) {
            ++transfer->pumpsWaited;
            if (transfer->pumpsWaited == 2) {
                CurlLibrary::OpenInBackground();
            } else if (transfer->pumpsWaited >= 3) {
                std::erase(s.waiting, transfer);
                transfer->waiting = false;
                Launch(*transfer);
            }
        }
        for (Transfer* transfer : std::vector<Transfer*>(s.waiting)) {
            CheckDeadline(*transfer);
        }
    }
    if (s.inFlight.empty()) {
        return;
    }
    int running = 0;
    Curl().multiPerform(s.multi, &running);
    int left = 0;
    while (CURLMsg* message = Curl().multiInfoRead(s.multi, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        Transfer* transfer = nullptr;
        Curl().easyGetinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        if (transfer) {
            Complete(*transfer, message->data.result);
        }
    }
    for (Transfer* transfer : std::vector<Transfer*>(s.inFlight)) {
        CheckDeadline(*transfer);
    }
}

void WebRequest::WaitForActivity(int milliseconds) {
    PumpState& s = S();
    if (!s.waiting.empty()) {
        // The next pumps hand them to curl; opening the library is the wait.
        CurlLibrary::Get();
        return;
    }
    if (s.inFlight.empty() || milliseconds <= 0) {
        return;
    }
    int ready = 0;
    Curl().multiPoll(s.multi, nullptr, 0, milliseconds, &ready);
}

}  // namespace engine
