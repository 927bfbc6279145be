// The banner reply over any bytes: a reply splits into a click and a picture address only when
// it holds the marker twice, and both are pieces of the reply between markers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "ads/BannerHouseAd.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::CleanRun clean;
    const std::string text(fuzz::Text(data, size));
    const auto reply = BannerHouseAd::SplitReply(text);
    std::size_t markers = 0;
    for (std::size_t at = text.find("-kx-"); at != std::string::npos && markers < 3;
         at = text.find("-kx-", at + 4)) {
        ++markers;
    }
    if (reply.has_value() != (markers >= 2)) {
        fuzz::Fail("a reply was taken or refused against its count of markers");
    }
    if (reply) {
        if (reply->clickUrl.find("-kx-") != std::string::npos ||
            reply->pictureUrl.find("-kx-") != std::string::npos) {
            fuzz::Fail("an address holds the marker");
        }
        if (text.find("-kx-" + reply->clickUrl + "-kx-" + reply->pictureUrl) == std::string::npos) {
            fuzz::Fail("the addresses are not the reply's pieces 1 and 2");
        }
    }
    return 0;
}
