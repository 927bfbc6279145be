// AdReplies: the texts the server answers, in the forms the app reads.
//
// - Banner: the ad server's XML text-ad form. The app splits the whole text at "-kx-" and
//   takes piece 1 as the click address, piece 2 as the picture address, so neither address
//   may hold the marker (the campaign reader and the server's own addresses see to that).
// - Full-screen ad: <banner> with packed, image, spotid, adid, link, reward and showtimeout;
//   "zero" in packed means no ad. Read as XML as it is, so texts are escaped.
// - More-games list: one <banner> per app. The app makes every "&" an entity before it parses,
//   so "&" is written bare and nothing else is escaped (the campaign holds no "<").
#pragma once

#include <string>
#include <vector>

#include "adserver/Campaign.h"

namespace adserver {

std::string BannerReply(const std::string& clickAddress, const std::string& pictureAddress);

std::string FullScreenReply(const CampaignApp& app, const std::string& spotId,
                            const std::string& pictureAddress);
std::string NoFullScreenReply();

struct ListedApp {
    const CampaignApp* app = nullptr;
    std::string iconAddress;
    std::string backgroundAddress;  // "" when the app has no background picture
};
std::string MoreGamesReply(const std::vector<ListedApp>& apps, const std::string& language);

// "&", "<" and ">" as entities, for the one reply the app reads as XML unchanged.
std::string EscapeXml(const std::string& text);

}  // namespace adserver
