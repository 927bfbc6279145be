// GameType: the kind of a game. The names are text too: stored favourites, localization keys
// and analytics event names are spelled with them, so they never change.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class GameType : std::int32_t {
    None = 0,
    Gumption = 1,
    Imagination = 2,
    Education = 3,
    Favorite = 4,
};

std::string_view GameTypeName(GameType type);
// Exact, case-sensitive name; nullopt for any other text.
std::optional<GameType> GameTypeFromName(std::string_view name);
