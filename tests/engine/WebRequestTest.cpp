/*
 * Runs WebRequest against real loopback servers and checks what a caller sees: status, body,
 * headers, error text and the number of requests in flight. A request starts in its constructor
 * and moves on as the test world steps its frames, so the tests start one, step until it is done
 * and then read it. The limits and the libcurl file name are shared by the whole process: the
 * fixture sets the limits before each test, and a test that changes the file name must put it
 * back.
 */
#include "engine/net/WebRequest.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "devserver/LocalServer.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/WebForm.h"
#include "engine/time/Time.h"
#include "support/EngineWorld.h"
#include "support/SilentListener.h"
#include "support/StepUntil.h"

using engine::WebRequest;
using testing_support::StepUntil;

namespace {

// Small enough to pass quickly: /big declares 1001 bytes, one over, and /big-chunked would send
// 3000.
constexpr std::size_t kBodyLimit = 1000;

// A loopback server with a route for each way a reply can go right or wrong.
class WebRequestTest : public ::testing::Test {
protected:
    // The limits are set anew for each test because they outlive it; the TLS test raises them. The
    // routes are registered before the server starts.
    void SetUp() override {
        WebRequest::Limits().connectSeconds = 0.5;
        WebRequest::Limits().totalSeconds = 1.0;
        WebRequest::Limits().maxBodyBytes = kBodyLimit;
        auto& http = server_.Http();
        http.Get("/echo", [](const httplib::Request& request, httplib::Response& response) {
            std::string text = "GET " + request.path;
            // The parameters come sorted by name, not in the order sent, and the expected texts
            // rely on that.
            for (const auto& [name, value] : request.params) {
                text += " " + name + "=" + value;
            }
            response.set_header("X-Kind", "echo");
            response.set_header("X-Repeated", "one");
            response.set_header("X-Repeated", "two");
            response.set_content(text, "text/plain");
        });
        // Echoes both the raw body and the decoded field "a", so a test can check the encoding on
        // the wire and that a server reads the value back.
        http.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content("POST " + request.get_header_value("Content-Type") + " " +
                                     request.body + " a=" + request.get_param_value("a"),
                                 "text/plain");
        });
        http.Get(R"(/status/(\d+))", [](const httplib::Request& request,
                                        httplib::Response& response) {
            response.status = std::stoi(request.matches[1]);
            // The body is sent with error statuses too, so the failure test can show that a failed
            // request hides it.
            response.set_content("LanguageEnglish,English,Latvian,Russian\nk,a,b,c\n", "text/csv");
        });
        http.Get("/truncated", [](const httplib::Request&, httplib::Response& response) {
            // Announces 500 bytes, sends 200 and then reports failure, which closes the connection
            // early. The client has its 200 status by then, but not the whole body.
            response.set_content_provider(
                500, "text/plain", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    if (offset == 0) {
                        sink.write(std::string(200, 'x').data(), 200);
                        return true;
                    }
                    return false;
                });
        });
        http.Get("/big", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(kBodyLimit + 1, 'b'), "text/plain");
        });
        http.Get("/big-chunked", [](const httplib::Request&, httplib::Response& response) {
            // A chunked reply announces no length, so the limit can only be noticed while counting
            // what arrives: at 100 bytes a piece, the eleventh goes over 1000.
            response.set_chunked_content_provider(
                "text/plain", [](std::size_t offset, httplib::DataSink& sink) {
                    if (offset >= 3 * kBodyLimit) {
                        sink.done();
                    } else {
                        sink.write(std::string(100, 'c').data(), 100);
                    }
                    return true;
                });
        });
        http.Get(R"(/redirect/(\d+))",
                 [](const httplib::Request& request, httplib::Response& response) {
                     // The number is how many redirects are still to come: /redirect/2 leads to 1,
                     // then to 0, which answers.
                     const int left = std::stoi(request.matches[1]);
                     if (left == 0) {
                         response.set_content("landed", "text/plain");
                     } else {
                         response.set_redirect("/redirect/" + std::to_string(left - 1));
                     }
                 });
        http.Get("/to-ftp", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("ftp://127.0.0.1/texts.csv");
        });
        http.Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
            // Following this would read a file of the local machine on a web server's word.
            response.set_redirect("file:///etc/passwd");
        });
        server_.Start();
    }

    // Frames until the request is done; fails the test when it never is.
    void Finish(const WebRequest& request) {
        // A failed ASSERT leaves only this helper, so the caller's next lines still run.
        ASSERT_TRUE(StepUntil(world_, [&] { return request.IsDone(); })) << request.Url();
    }

    testing_support::EngineWorld world_;
    devserver::LocalServer server_;
};

}  // namespace

TEST_F(WebRequestTest, GetReadsStatusBodyAndHeaders) {
    WebRequest request(server_.Url("/echo?x=1&y=two"));
    EXPECT_FALSE(request.IsDone());  // started, answered only in later frames
    EXPECT_EQ(request.Text(), "");
    Finish(request);
    EXPECT_TRUE(request.Succeeded());
    EXPECT_EQ(request.Status(), 200);
    EXPECT_EQ(request.Error(), "");
    EXPECT_EQ(request.Text(), "GET /echo x=1 y=two");
    EXPECT_EQ(std::string(request.Bytes().begin(), request.Bytes().end()), request.Text());
    // Header names are looked up in lower case, whatever the server sent, and repeated headers are
    // joined with a comma and a space.
    EXPECT_EQ(request.ResponseHeaders().at("x-kind"), "echo");
    EXPECT_EQ(request.ResponseHeaders().at("x-repeated"), "one, two");
    EXPECT_EQ(WebRequest::InFlight(), 0u);
}

TEST_F(WebRequestTest, PostSendsTheFormUrlEncoded) {
    engine::WebForm form;
    form.AddField("a", "b c&d=é");
    form.AddField("deviceid", "0A1B2C3Dcafe0001");
    WebRequest request(server_.Url("/echo"), form);
    Finish(request);
    ASSERT_TRUE(request.Succeeded()) << request.Error();
    // In the form encoding a space becomes +, & becomes %26 and = becomes %3D, so they can't be
    // taken for separators; é is two UTF-8 bytes, hence %C3%A9. The last part is the server's
    // decoded value, equal to what went in.
    EXPECT_EQ(request.Text(),
              "POST application/x-www-form-urlencoded a=b+c%26d%3D%C3%A9&deviceid="
              "0A1B2C3Dcafe0001 a=b c&d=é");
}

TEST_F(WebRequestTest, RedirectsAreFollowedUpToFive) {
    WebRequest five(server_.Url("/redirect/5"));
    // After five redirects this one is at /redirect/1, which redirects once more and goes over the
    // limit.
    WebRequest six(server_.Url("/redirect/6"));
    // Both requests run in the same world, so the frames stepped for the first move the second
    // along as well.
    Finish(five);
    Finish(six);
    EXPECT_TRUE(five.Succeeded()) << five.Error();
    EXPECT_EQ(five.Text(), "landed");
    EXPECT_FALSE(six.Succeeded());
    EXPECT_NE(six.Error().find("redirects"), std::string::npos) << six.Error();
    EXPECT_EQ(six.Text(), "");
}

// Every failure ends the request: done, not succeeded, an error text, an empty body.
TEST_F(WebRequestTest, EveryFailureEndsWithAnErrorAndNoBody) {
    testing_support::SilentListener silent;
    const std::string refused = "http://127.0.0.1:" + std::to_string(testing_support::ClosedPort());
    struct Case {
        std::string url;
        std::string error;  // a part of the error text
        int status;
    };
    // Status 0 means that no reply came. Where one did, its status stays although the request
    // failed: 200 for a body cut short or too big, 302 for a redirect to a refused scheme.
    // "onnect" leaves out the first letter so that either case matches, and the empty text for the
    // unknown host matches any message, since only its presence is checked.
    const std::vector<Case> cases = {
        {"", "Empty address", 0},
        {"127.0.0.1/no-scheme", "Malformed address", 0},
        {"ftp://127.0.0.1/texts.csv", "Unsupported address scheme \"ftp\"", 0},
        {"file:///etc/passwd", "Unsupported address scheme \"file\"", 0},
        {refused + "/echo", "onnect", 0},
        {"http://no-such-host.invalid/echo", "", 0},
        {server_.Url("/status/404"), "HTTP 404 Not Found", 404},
        {server_.Url("/status/500"), "HTTP 500 Internal Server Error", 500},
        {server_.Url("/truncated"), "transfer closed", 200},
        {server_.Url("/big"), "size limit of 1000 bytes", 200},
        {server_.Url("/big-chunked"), "size limit of 1000 bytes", 200},
        {server_.Url("/to-ftp"), "Protocol \"ftp\" not supported", 302},
        {server_.Url("/to-file"), "Protocol \"file\" not supported", 302},
        {silent.Url("/echo"), "timed out", 0},
    };
    // One at a time: the test server's small listen queue would drop a burst of connects.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        WebRequest request(c.url);
        Finish(request);
        EXPECT_FALSE(request.Succeeded());
        EXPECT_FALSE(request.Error().empty());
        EXPECT_NE(request.Error().find(c.error), std::string::npos) << request.Error();
        EXPECT_EQ(request.Text(), "");
        EXPECT_TRUE(request.Bytes().empty());
        EXPECT_EQ(request.Status(), c.status);
    }
    EXPECT_EQ(WebRequest::InFlight(), 0u);
}

TEST_F(WebRequestTest, AServerThatNeverAnswersNeverHoldsUpAFrame) {
    testing_support::SilentListener silent;
    WebRequest request(silent.Url("/texts.csv"));
    // Read after the request has started, so the count covers just the three steps that follow.
    const auto firstFrame = engine::Time::FrameCount();
    world_.Step(3);
    // Three whole frames went by within the request's one-second limit.
    EXPECT_FALSE(request.IsDone());
    EXPECT_EQ(engine::Time::FrameCount(), firstFrame + 3);
    Finish(request);
    EXPECT_NE(request.Error().find("timed out"), std::string::npos) << request.Error();
}

TEST_F(WebRequestTest, TlsCertificatesAreVerified) {
    // A server with a certificate that it signed itself, as an impostor would have.
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
    // Valid from now for an hour, so the dates give no reason to refuse it.
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    // This points into the certificate and is not freed separately. Used as subject and as issuer,
    // it makes the certificate self-signed, and it names the very address that is requested, which
    // leaves the unknown issuer as the reason to refuse.
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(certificate, name);
    X509_sign(certificate, key, EVP_sha256());
    httplib::SSLServer tls(certificate, key);
    // The server's TLS context holds its own references to both, so these calls only give up the
    // test's.
    X509_free(certificate);
    EVP_PKEY_free(key);
    // Checked before the thread exists: leaving the test with an unjoined thread would end the
    // process.
    ASSERT_TRUE(tls.is_valid());
    tls.Get("/texts.csv", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("LanguageEnglish,English,Latvian,Russian\n", "text/csv");
    });
    // The system picks a free port. Binding here, before the thread starts, makes the number known
    // to the request below.
    const int port = tls.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { tls.listen_after_bind(); });
    // Waits for the serving loop to run, so that the later stop() has something to stop.
    while (!tls.is_running()) {
        std::this_thread::yield();
    }

    // The handshake is what is tested, not time: give it room on a loaded machine (a sanitizer
    // build took over the fixture's half second).
    WebRequest::Limits().connectSeconds = 10;
    WebRequest::Limits().totalSeconds = 20;
    WebRequest request("https://127.0.0.1:" + std::to_string(port) + "/texts.csv");
    Finish(request);
    // Stop and join come before the checks. Finish returns here even when its assertion fails, so
    // the thread is joined in that case too.
    tls.stop();
    serving.join();
    EXPECT_FALSE(request.Succeeded());
    EXPECT_NE(request.Error().find("certificate"), std::string::npos) << request.Error();
    EXPECT_EQ(request.Text(), "");
}

namespace {

// Fetches its url in a routine and keeps the text, to show that a request can be awaited. The
// request is a member, so a test can reach it while the routine waits; finished is set last, when
// the text is already there.
class Fetcher : public engine::Component {
public:
    std::string url;
    std::unique_ptr<WebRequest> request;
    std::string text;
    bool finished = false;

    void Start() override { StartRoutine(Fetch()); }

private:
    engine::Routine Fetch() {
        request = std::make_unique<WebRequest>(url);
        // The routine is suspended here, and frames go on, until the request is done.
        co_await *request;
        text = request->Text();
        finished = true;
    }
};

}  // namespace

TEST_F(WebRequestTest, ARoutineWaitsForItsRequest) {
    auto& fetcher = world_.GetScene().CreateRoot("Fetcher").AddComponent<Fetcher>();
    // Set after AddComponent but before the first step: Start reads it when the frames begin.
    fetcher.url = server_.Url("/echo?who=routine");
    world_.Step();
    EXPECT_FALSE(fetcher.finished);
    ASSERT_TRUE(StepUntil(world_, [&] { return fetcher.finished; }));
    EXPECT_EQ(fetcher.text, "GET /echo who=routine");
}

TEST_F(WebRequestTest, DroppingARunningRequestCancelsIt) {
    testing_support::SilentListener silent;
    // Held by pointer so that the test can destroy it while its transfer is still running.
    auto request = std::make_unique<WebRequest>(silent.Url("/slow"));
    WebRequest kept(server_.Url("/echo"));
    EXPECT_EQ(WebRequest::InFlight(), 2u);
    // Two frames let the transfer get under way before it is dropped.
    world_.Step(2);
    request.reset();
    Finish(kept);
    EXPECT_TRUE(kept.Succeeded());
    // The silent server never answered, so the dropped request left the count by being destroyed,
    // not by a reply.
    EXPECT_EQ(WebRequest::InFlight(), 0u);

    WebRequest aborted(silent.Url("/slow"));
    // Takes effect at once: the request is done with no frame stepped in between.
    aborted.Abort();
    EXPECT_TRUE(aborted.IsDone());
    EXPECT_EQ(aborted.Error(), "Request aborted");
}

// libcurl is opened on first use; without it every request ends failed with the reason, no
// crash, and the log tells it once. Once it opens again, requests work.
TEST_F(WebRequestTest, WithoutTheWebLibraryEveryRequestFails) {
    // The name is shared by the whole process and stays changed until it is set back below.
    engine::CurlLibrary::SetFileName("libcurl-missing.so.4");
    WebRequest get(server_.Url("/echo"));
    WebRequest post(server_.Url("/echo"), engine::WebForm{});
    WebRequest ftp("ftp://127.0.0.1/texts.csv");  // judged at once
    EXPECT_TRUE(ftp.IsDone());
    Finish(get);
    Finish(post);
    // The ftp request reports the missing library too, not its scheme as in the failure table, so
    // the library is looked for before the scheme is judged.
    for (const WebRequest* request : {&get, &post, &ftp}) {
        EXPECT_FALSE(request->Succeeded());
        EXPECT_NE(request->Error().find("No web library: cannot open libcurl-missing.so.4"),
                  std::string::npos)
            << request->Error();
    }
    EXPECT_EQ(WebRequest::InFlight(), 0u);
    // Three requests failed, yet there is one warning: the reason is logged once, not per request.
    EXPECT_EQ(world_.Log().CountAt(engine::LogLevel::Warning), 1);

    // Puts the real name back, both for the request below and for later tests; the earlier failure
    // to open must not be remembered for good.
    engine::CurlLibrary::SetFileName(engine::kCurlLibraryFile);
    WebRequest again(server_.Url("/echo"));
    Finish(again);
    EXPECT_TRUE(again.Succeeded()) << again.Error();
}

// Each test has a frame loop of its own; the pump must follow to the new one by itself.
TEST(WebRequestLoopTest, ThePumpFollowsANewFrameLoop) {
    // Each round destroys its request, server and world, in that order, before the next builds new
    // ones. A pump still tied to the first loop would leave the second round's request in flight.
    for (int round = 0; round < 3; ++round) {
        testing_support::EngineWorld world;
        devserver::LocalServer server;
        // The round is captured by value and sent back, so a reply from an earlier round would
        // show in the text.
        server.Http().Get("/round", [round](const httplib::Request&, httplib::Response& response) {
            response.set_content("round " + std::to_string(round), "text/plain");
        });
        server.Start();
        WebRequest request(server.Url("/round"));
        // Only the pump finishes requests here: InFlight does not poll them.
        ASSERT_TRUE(StepUntil(world, [] { return WebRequest::InFlight() == 0; }));
        EXPECT_EQ(request.Text(), "round " + std::to_string(round));
    }
}
