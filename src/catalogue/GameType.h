// GameType: the kind of a game. The names are text too: stored favourites, localization keys
// and analytics event names are spelled with them, so they never change.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "util/EnumNames.h"

enum class GameType : std::int32_t {
    None = 0,
    Gumption = 1,
    Imagination = 2,
    Education = 3,
    Favorite = 4,
};

template <>
struct EnumNames<GameType> {
    static constexpr EnumEntry<GameType> kEntries[] = {
        {"None", GameType::None},
        {"Gumption", GameType::Gumption},
        {"Imagination", GameType::Imagination},
        {"Education", GameType::Education},
        {"Favorite", GameType::Favorite},
    };
    static std::span<const EnumEntry<GameType>> Entries() { return kEntries; }
};

inline std::string_view GameTypeName(GameType type) {
    return EnumToName(type);
}
// Exact, case-sensitive name; nullopt for any other text.
inline std::optional<GameType> GameTypeFromName(std::string_view name) {
    return EnumFromName<GameType>(name);
}
