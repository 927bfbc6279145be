// The more-games list over any bytes: read without a crash or a hang; a list that is taken
// gives each app once, the featured one only on top, ids a store address can hold, names
// without the part after "|", no installed app, and no more small banners than the pop-up
// makes; a refused one says why and gives nothing.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "FuzzSupport.h"
#include "ads/MoreGamesBanner.h"
#include "ads/MoreGamesManager.h"
#include "engine/Utf8.h"

namespace {

bool Installed(const std::string& id) {
    return id.find("inst") != std::string::npos;
}

void CheckRecord(const MoreGamesAdBannerData& record) {
    if (!MoreGamesBanner::IsStoreId(record.BundleID)) {
        fuzz::Fail("an app with an id that is no store id: " + record.BundleID);
    }
    if (Installed(record.BundleID)) {
        fuzz::Fail("an installed app was kept: " + record.BundleID);
    }
    if (record.Name.find('|') != std::string::npos) {
        fuzz::Fail("a name keeps what follows its \"|\"");
    }
    if (engine::CountUtf8(record.Name) > MoreGamesManager::kMaxNameCharacters ||
        engine::CountUtf8(record.InstallMessage) > MoreGamesManager::kMaxInstallTextCharacters) {
        fuzz::Fail("a text is longer than a banner holds");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::CleanRun clean;
    const std::string_view text = fuzz::Text(data, size);

    const std::string escaped = MoreGamesManager::EscapeAmpersands(text);
    std::size_t ampersands = 0;
    for (const char c : text) {
        ampersands += c == '&' ? 1 : 0;
    }
    if (escaped.size() != text.size() + 4 * ampersands) {
        fuzz::Fail("the escape changed more than the ampersands");
    }

    const MoreGamesManager::List list = MoreGamesManager::ReadList(text, Installed, "com.own.app");
    if (!list.ok) {
        if (list.problem.empty() || !list.content.empty()) {
            fuzz::Fail("a refused list says nothing or still gives apps");
        }
        return 0;
    }
    if (list.content.size() > static_cast<std::size_t>(MoreGamesManager::kMaxSmallBanners)) {
        fuzz::Fail("more small banners than the pop-up makes");
    }
    std::set<std::string> ids;
    if (!list.featured.BundleID.empty()) {
        CheckRecord(list.featured);
        if (!list.featured.IsFeatured) {
            fuzz::Fail("the featured app is not marked featured");
        }
        ids.insert(list.featured.BundleID);
    }
    for (const MoreGamesAdBannerData& record : list.content) {
        CheckRecord(record);
        if (record.IsFeatured) {
            fuzz::Fail("a featured app among the small banners");
        }
        if (!ids.insert(record.BundleID).second) {
            fuzz::Fail("an app shown twice: " + record.BundleID);
        }
        if (record.BundleID == "com.own.app") {
            fuzz::Fail("the running app is listed");
        }
    }
    return 0;
}
