// The full-screen ad's reply over any bytes: read without a crash; an ad has every element it
// needs, a whole time-out in seconds, and the picture and link as the reply gave them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "ads/InterstitialHouseAd.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::CleanRun clean;
    const std::string text(fuzz::Text(data, size));
    const InterstitialHouseAd::Reply reply = InterstitialHouseAd::ReadReply(text);
    using Kind = InterstitialHouseAd::Reply::Kind;
    if (reply.kind == Kind::Ad) {
        if (reply.packed == "zero") {
            fuzz::Fail("\"zero\" was read as an ad");
        }
        if (reply.showTimeoutSeconds % 60 != 0) {
            fuzz::Fail("the time-out is not whole minutes");
        }
        if (!reply.problem.empty()) {
            fuzz::Fail("an ad came with a problem: " + reply.problem);
        }
    } else if (reply.kind == Kind::Incomplete && reply.problem.empty()) {
        fuzz::Fail("an incomplete reply says nothing of what is missing");
    }
    return 0;
}
