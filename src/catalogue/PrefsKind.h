// PrefsKind: the typed keys of Prefs. A key is stored under its enumerator's name, exactly as
// spelled here (the store is case-sensitive: levelsPatch and LevelsPatch are two keys).
#pragma once

#include <string_view>

enum class PrefsKind {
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
    SkipInvite,
};

inline constexpr int kPrefsKindCount = 38;

std::string_view PrefsKindName(PrefsKind key);
