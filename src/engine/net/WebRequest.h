// WebRequest: one HTTP or HTTPS request.
//
// Transfers run on libcurl's multi interface, which the frame loop pumps once a frame at its
// WebPump stage on the main thread; a pump only moves what the sockets have ready, so no
// request ever holds up a frame. A request is made at once and its owner polls IsDone() (or a
// routine waits with `co_await request`); an http or https request goes out at the pump of the
// frame after, once libcurl is open (CurlLibrary), so that the first frame never waits for it.
// An address that is not http or https is refused at once.
//
// Every request is bounded: http and https only (a redirect to any other scheme, or from
// https down to http, is refused), at most Limits().maxRedirects redirects, a connect time
// limit, a total time limit and a body size limit, all in real time and taken from Limits()
// when the request starts. Every failure (bad address, no server, refused or dropped
// connection, TLS that does not verify, a status outside 2xx, a body over the limit, a time
// limit) ends the request as done, not succeeded, with an error text and an empty body.
//
// Main thread only. Destroying a running request cancels it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Ref.h"

namespace engine {

class WebForm;

struct WebLimits {
    double connectSeconds = 10;
    double totalSeconds = 30;
    std::size_t maxBodyBytes = 16u * 1024u * 1024u;
    int maxRedirects = 5;
};

// An engine::Object so that a routine waiting on it holds it by weak handle.
class WebRequest : public Object {
public:
    // Starts a GET of `url`.
    explicit WebRequest(const std::string& url);
    // Starts a POST of `form` to `url`.
    WebRequest(const std::string& url, const WebForm& form);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& Url() const;
    // Finished, one way or another. Also ends a request that is past its time limit when no
    // frame loop has pumped it.
    bool IsDone() const;
    // Done, with a whole body and a 2xx status.
    bool Succeeded() const;
    // The final HTTP status; 0 while running and when no reply came.
    int Status() const;
    // Empty unless the request failed.
    const std::string& Error() const;
    // The body as received (UTF-8 text, for the callers that read text); empty until done
    // and after a failure.
    const std::string& Text() const;
    std::span<const std::uint8_t> Bytes() const;
    // The headers of the final reply, names in lower case; a repeated header's values are
    // joined with ", ".
    const std::map<std::string, std::string>& ResponseHeaders() const;
    // Ends a running request as failed with the error "Request aborted".
    void Abort();

    // The limits that requests take when they start. Tests and settings change them.
    static WebLimits& Limits();
    // Requests under way, counting those that have not gone out yet.
    static std::size_t InFlight();
    // Moves every running transfer as far as the sockets allow. The frame loop calls this at
    // its WebPump stage; code without a frame loop may call it itself.
    static void Pump();
    // Blocks until a running transfer's socket has something to do, or `milliseconds` have
    // passed; returns at once when nothing runs. For runs without a screen that wait on the
    // network and have no frame rate to keep. While a request has yet to go out, it waits
    // for libcurl to be open instead.
    static void WaitForActivity(int milliseconds);

    // The state of one transfer (defined with the pump).
    struct Transfer;

private:
    void Start(const std::string& url, const std::string* postBody);

    std::unique_ptr<Transfer> transfer_;
};

}  // namespace engine
