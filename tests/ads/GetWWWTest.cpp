/*
 * Runs GetWWW against a small HTTP server on the local machine, covering plain requests, form
 * posts, empty addresses and picture decoding. Each test makes a request and steps the headless
 * world until it reports done, then reads text, error or picture. The server handlers run on the
 * server's threads, so the list of seen requests is shared under a mutex. The picture decoder is
 * installed on the GetWWW class rather than on a request, so it applies to requests that already
 * exist.
 */
#include "ads/GetWWW.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/PictureDecode.h"
#include "devserver/LocalServer.h"
#include "engine/render/Image.h"
#include "support/HeadlessWorld.h"
#include "support/StepUntil.h"

using testing_support::StepUntil;

namespace {

// Members are destroyed in reverse order, so server_, declared last, goes before the mutex_ and
// seen_ that its GET handler uses. Keep it last when adding members.
class GetWWWTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.Http().Get(R"(/.*)",
                           [this](const httplib::Request& request, httplib::Response& response) {
                               std::lock_guard lock(mutex_);
                               // The target is kept as it came over the wire, escapes included,
                               // while the reply uses the decoded path. A test can therefore check
                               // both forms of one address.
                               seen_.push_back(request.target);
                               response.set_content("fetched " + request.path, "text/plain");
                           });
        // Posts get their own handler that echoes one field. They are not added to seen_, which
        // lists GET requests only.
        server_.Http().Post("/form", [](const httplib::Request& request,
                                        httplib::Response& response) {
            response.set_content("googleid=" + request.get_param_value("googleid"), "text/plain");
        });
        server_.Start();
    }

    // Returns a copy made under the lock, so a test can compare it while the server is still
    // running.
    std::vector<std::string> Seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

    testing_support::HeadlessWorld world_;
    std::mutex mutex_;
    std::vector<std::string> seen_;
    devserver::LocalServer server_;
};

}  // namespace

TEST_F(GetWWWTest, BlanksAreSentAsPercent20AndKeptInTheAddress) {
    const std::string url = server_.Url("/more games/list 2.xml?name=a b");
    GetWWW www(url);
    ASSERT_TRUE(StepUntil(world_, [&] { return www.IsDone(); }));
    EXPECT_EQ(www.url, url);
    EXPECT_EQ(Seen(), std::vector<std::string>{"/more%20games/list%202.xml?name=a%20b"});
    EXPECT_EQ(www.GetText(), "fetched /more games/list 2.xml");
    EXPECT_EQ(www.GetError(), "");
    ASSERT_NE(www.Get(), nullptr);
    EXPECT_TRUE(www.Get()->Succeeded());
}

TEST_F(GetWWWTest, APostSendsItsForm) {
    engine::WebForm form;
    form.AddField("googleid", "38400000-8cf0-11bd-b23e-10b96e40000d");
    GetWWW www(server_.Url("/form"), form);
    ASSERT_TRUE(www.postData.has_value());
    ASSERT_TRUE(StepUntil(world_, [&] { return www.IsDone(); }));
    EXPECT_EQ(www.GetText(), "googleid=38400000-8cf0-11bd-b23e-10b96e40000d");
}

// Without an address there is no request, and every read is logged and harmless.
TEST_F(GetWWWTest, AnEmptyAddressStartsNothingAndEveryReadIsHarmless) {
    GetWWW get("");
    engine::WebForm form;
    form.AddField("a", "b");
    GetWWW post("", form);
    // The two constructors log differently spelled lines, so each text has to be matched as it
    // stands.
    EXPECT_TRUE(world_.Log().Has("Trying to open emmpty link"));
    EXPECT_TRUE(world_.Log().Has("Trying to open empty link"));
    EXPECT_EQ(get.Get(), nullptr);
    EXPECT_EQ(engine::WebRequest::InFlight(), 0u);

    // An empty address counts as done, so code that waits for IsDone does not wait forever.
    EXPECT_TRUE(get.IsDone());
    EXPECT_EQ(get.GetText(), "");
    // GetError has no request to ask and hands back the same text that it logs.
    EXPECT_EQ(get.GetError(), "WWW was null, while getting error: ");
    EXPECT_EQ(get.GetTexture(), nullptr);
    EXPECT_TRUE(get.GetResponseHeaders().empty());
    get.Dispose();
    for (const char* line :
         {"WWW was null, while checking done: ", "WWW was null, while getting text: ",
          "WWW was null, while getting error: ", "WWW was null, while getting texture: ",
          "WWW was null, while disposing: "}) {
        // Exactly one error line per call: each read above was made once on get, and none on post.
        EXPECT_EQ(world_.Log().Count(line, engine::LogLevel::Error), 1) << line;
    }
}

TEST_F(GetWWWTest, PicturesAreDecodedByTheInstalledDecoder) {
    GetWWW www(server_.Url("/banner.png"));
    ASSERT_TRUE(StepUntil(world_, [&] { return www.IsDone(); }));
    // With no decoder installed the finished request gives no picture and logs why. The same
    // request is asked again below and succeeds, so the earlier null is not remembered.
    EXPECT_EQ(www.GetTexture(), nullptr);
    EXPECT_TRUE(world_.Log().HasFragment("No picture decoder is installed"));

    std::string decoded;
    GetWWW::SetImageDecoder([&](std::span<const std::uint8_t> bytes) {
        decoded.assign(bytes.begin(), bytes.end());
        return engine::Image::Create(2, 1);
    });
    const auto image = www.GetTexture();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), 2);
    EXPECT_EQ(decoded, "fetched /banner.png");

    // Disposing drops the request, so Get gives null, yet IsDone still reports true.
    www.Dispose();
    EXPECT_EQ(www.Get(), nullptr);
    EXPECT_TRUE(www.IsDone());
}

// Ad pictures are decoded on a worker thread, so a large one holds up no frame; what the
// worker found is read, and logged, on the main thread.
TEST_F(GetWWWTest, APictureCanBeDecodedOffTheMainThread) {
    GetWWW www(server_.Url("/banner.png"));
    ASSERT_TRUE(StepUntil(world_, [&] { return www.IsDone(); }));
    const std::thread::id main = std::this_thread::get_id();
    // Starts as the main thread's id, so the check that the two differ also fails if the decoder
    // never ran.
    std::thread::id decodedOn = main;
    std::string decoded;
    GetWWW::SetImageDecoder([&](std::span<const std::uint8_t> bytes) {
        decodedOn = std::this_thread::get_id();
        decoded.assign(bytes.begin(), bytes.end());
        return decoded == "fetched /banner.png" ? engine::Image::Create(3, 2) : nullptr;
    });
    const std::unique_ptr<PictureDecode> decode = www.DecodeTexture();
    www.Dispose();  // the worker has its own copy of the bytes
    // No frame is stepped before this call, so Result itself has to deliver the worker's picture.
    // decodedOn and decoded are written on the worker and are read here only after Result has
    // returned.
    const auto image = decode->Result();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), 3);
    EXPECT_TRUE(decode->IsDone());
    EXPECT_NE(decodedOn, main);

    // A body that is no picture is said once; a request that failed is done at once, quietly
    // (its caller reports the request's own error).
    GetWWW other(server_.Url("/other.txt"));
    ASSERT_TRUE(StepUntil(world_, [&] { return other.IsDone(); }));
    const std::unique_ptr<PictureDecode> notAPicture = other.DecodeTexture();
    // The body is "fetched /other.txt", for which the decoder above returns null. Result is read
    // twice to show that the warning is logged once per decode, not once per read.
    EXPECT_EQ(notAPicture->Result(), nullptr);
    EXPECT_EQ(notAPicture->Result(), nullptr);
    EXPECT_EQ(world_.Log().Count("The reply is no picture: " + server_.Url("/other.txt"),
                                 engine::LogLevel::Warning),
              1);
    GetWWW failed("http://127.0.0.1:1/nothing.png");
    ASSERT_TRUE(StepUntil(world_, [&] { return failed.IsDone(); }));
    const std::unique_ptr<PictureDecode> none = failed.DecodeTexture();
    EXPECT_TRUE(none->IsDone());
    EXPECT_EQ(none->Result(), nullptr);
    EXPECT_FALSE(world_.Log().HasFragment("The reply is no picture: http://127.0.0.1:1/"));
    // The installed decoder refers to this test's local variables, so it is taken out before they
    // end.
    GetWWW::SetImageDecoder(nullptr);
}
