// PrefsKind: the typed keys of Prefs. A key is stored under its enumerator's name, exactly as
// spelled here (the store is case-sensitive: levelsPatch and LevelsPatch are two keys). Most
// keys are declared for completeness and not used by the app.
#pragma once

#include <span>
#include <string_view>

#include "util/EnumNames.h"

// Lists the preference keys as an enum and pairs each enumerator with its text for the generic
// enum-name helpers. Prefs passes a PrefsKind to PrefsKindName and stores under the text it gets,
// so the number itself does not reach the store. Renaming a key's text therefore orphans the value
// saved under it, while moving an enumerator does not, as long as the tables that follow the
// enum's order move with it.
enum class PrefsKind {
    // Numbering starts at 0 and runs without gaps to 37. The name array in PrefsKind.cpp is
    // indexed by these numbers, so an explicit value here would shift the keys after it.
    kxinstsecondtime,
    kxinstshowtimeout,
    GenericVolume,
    Language,
    MusicVolume,
    SelectedQualityLevel,
    AutotuneQuality,
    levelsVersion,
    levelsPatchVersion,
    levelsPatch,
    ShowShortcuts,
    nextad,
    rated,
    userAgreementAccepted,
    auth_info,
    login,
    password,
    bonusHistory,
    DebugRandomKakaoUserId,
    noads,
    SaveTransactions,
    LegacyServerSaveProcessed4,
    ratelevel,
    Sound,
    EnableNotifications,
    FriendsKeys,
    ExportDifficultyPath,
    ExportLevelsPath,
    VoicesVolume,
    HouseAdsHistory,
    RubyTutorialSeen,
    MailTutorialSeen,
    ShownIntroPopup,
    PlayerGender,
    AnalyticsLevel,
    LevelsPatch,
    Config,
    // The static_assert in PrefsKind.cpp takes this as the last enumerator; a key added after it
    // has to replace it in that check.
    SkipInvite,
};

// Specialization through which the enum helpers find the names of this enum.
template <>
struct EnumNames<PrefsKind> {
    // Each row carries its own value, so text and enumerator stay paired whatever the row's
    // position. The two spellings that differ only in case, at 9 and 35, must keep their own rows
    // and their exact letters.
    static constexpr EnumEntry<PrefsKind> kEntries[] = {
        {"kxinstsecondtime", PrefsKind::kxinstsecondtime},
        {"kxinstshowtimeout", PrefsKind::kxinstshowtimeout},
        {"GenericVolume", PrefsKind::GenericVolume},
        {"Language", PrefsKind::Language},
        {"MusicVolume", PrefsKind::MusicVolume},
        {"SelectedQualityLevel", PrefsKind::SelectedQualityLevel},
        {"AutotuneQuality", PrefsKind::AutotuneQuality},
        {"levelsVersion", PrefsKind::levelsVersion},
        {"levelsPatchVersion", PrefsKind::levelsPatchVersion},
        {"levelsPatch", PrefsKind::levelsPatch},
        {"ShowShortcuts", PrefsKind::ShowShortcuts},
        {"nextad", PrefsKind::nextad},
        {"rated", PrefsKind::rated},
        {"userAgreementAccepted", PrefsKind::userAgreementAccepted},
        {"auth_info", PrefsKind::auth_info},
        {"login", PrefsKind::login},
        {"password", PrefsKind::password},
        {"bonusHistory", PrefsKind::bonusHistory},
        {"DebugRandomKakaoUserId", PrefsKind::DebugRandomKakaoUserId},
        {"noads", PrefsKind::noads},
        {"SaveTransactions", PrefsKind::SaveTransactions},
        {"LegacyServerSaveProcessed4", PrefsKind::LegacyServerSaveProcessed4},
        {"ratelevel", PrefsKind::ratelevel},
        {"Sound", PrefsKind::Sound},
        {"EnableNotifications", PrefsKind::EnableNotifications},
        {"FriendsKeys", PrefsKind::FriendsKeys},
        {"ExportDifficultyPath", PrefsKind::ExportDifficultyPath},
        {"ExportLevelsPath", PrefsKind::ExportLevelsPath},
        {"VoicesVolume", PrefsKind::VoicesVolume},
        {"HouseAdsHistory", PrefsKind::HouseAdsHistory},
        {"RubyTutorialSeen", PrefsKind::RubyTutorialSeen},
        {"MailTutorialSeen", PrefsKind::MailTutorialSeen},
        {"ShownIntroPopup", PrefsKind::ShownIntroPopup},
        {"PlayerGender", PrefsKind::PlayerGender},
        {"AnalyticsLevel", PrefsKind::AnalyticsLevel},
        {"LevelsPatch", PrefsKind::LevelsPatch},
        {"Config", PrefsKind::Config},
        {"SkipInvite", PrefsKind::SkipInvite},
    };
    // The span views a static array, so it stays valid for the whole run.
    static std::span<const EnumEntry<PrefsKind>> Entries() { return kEntries; }
};

inline std::string_view PrefsKindName(PrefsKind key) {
    return EnumToName(key);
}
