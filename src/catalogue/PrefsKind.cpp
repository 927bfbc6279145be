/*
 * Gives the text of a PrefsKind by using its number as an index into a table of names.
 */
#include "catalogue/PrefsKind.h"

#include <array>

namespace {

// Matched to the enum by position alone: entry 9 must be "levelsPatch" because
// PrefsKind::levelsPatch is 9. A new key goes in at the same place in both lists.
constexpr std::array<std::string_view, kPrefsKindCount> kNames = {
    "kxinstsecondtime",
    "kxinstshowtimeout",
    "GenericVolume",
    "Language",
    "MusicVolume",
    "SelectedQualityLevel",
    "AutotuneQuality",
    "levelsVersion",
    "levelsPatchVersion",
    "levelsPatch",
    "ShowShortcuts",
    "nextad",
    "rated",
    "userAgreementAccepted",
    "auth_info",
    "login",
    "password",
    "bonusHistory",
    "DebugRandomKakaoUserId",
    "noads",
    "SaveTransactions",
    "LegacyServerSaveProcessed4",
    "ratelevel",
    "Sound",
    "EnableNotifications",
    "FriendsKeys",
    "ExportDifficultyPath",
    "ExportLevelsPath",
    "VoicesVolume",
    "HouseAdsHistory",
    "RubyTutorialSeen",
    "MailTutorialSeen",
    "ShownIntroPopup",
    "PlayerGender",
    "AnalyticsLevel",
    "LevelsPatch",
    "Config",
    "SkipInvite",
};

// Ties the count to the last enumerator; the order is not checked.
static_assert(static_cast<int>(PrefsKind::SkipInvite) + 1 == kPrefsKindCount);

}  // namespace

std::string_view PrefsKindName(PrefsKind key) {
    // A negative value turns into a huge index, so it too gets the empty view.
    const auto index = static_cast<std::size_t>(key);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}
