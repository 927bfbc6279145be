/*
 * Turns a game kind into its name and back by scanning one small table from either side, so the
 * two directions agree. A value outside the table reads as "None", while unknown text gives
 * nullopt, not GameType::None.
 */
#include "catalogue/GameType.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<GameType, std::string_view>, 5> kNames = {{
    {GameType::None, "None"},
    {GameType::Gumption, "Gumption"},
    {GameType::Imagination, "Imagination"},
    {GameType::Education, "Education"},
    {GameType::Favorite, "Favorite"},
}};

}  // namespace

std::string_view GameTypeName(GameType type) {
    for (const auto& [value, name] : kNames) {
        if (value == type) {
            return name;
        }
    }
    // Reached by a value cast from a number outside the enum, such as 7.
    return "None";
}

std::optional<GameType> GameTypeFromName(std::string_view name) {
    for (const auto& [value, text] : kNames) {
        if (text == name) {
            return value;
        }
    }
    return std::nullopt;
}
