// The ad server's campaign file over any bytes: it is taken or refused with a reason, and a
// campaign it takes names only pictures that can stand in an address.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "adserver/Campaign.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const adserver::CampaignParse parsed = adserver::ParseCampaign(fuzz::Text(data, size));
    if (!parsed.ok) {
        if (parsed.error.empty()) {
            fuzz::Fail("a campaign was refused without saying why");
        }
        return 0;
    }
    for (const std::string& picture : parsed.campaign.PictureFiles()) {
        if (!adserver::IsPictureFileName(picture)) {
            fuzz::Fail("a campaign names a picture that cannot stand in an address");
        }
    }
    return 0;
}
