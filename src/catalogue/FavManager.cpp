/*
 * Keeps the favourite games in memory, grouped by kind, and mirrors them in a single preference
 * string. Loading turns stored ids back into the catalogue's own records, so Config::Init has to
 * run first or the ids find no match. Membership is then tested by pointer, which works because
 * menus and favourites share those records. Add and Delete each write the whole string again.
 */
#include "catalogue/FavManager.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "catalogue/Config.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/store/PreferenceStore.h"

namespace {

constexpr std::string_view kContext = "FavManager";

// Kinds stand in the order they were first added, and are saved and loaded in that order.
FavManager::FavDict favDict;

const engine::StaticReset kReset(engine::ResetLayer::Subsystem, "FavManager",
                                 [] { favDict.clear(); });

// Keeps None and Favorite out: only kinds that own games in the catalogue can be a group.
bool IsGameKind(GameType type) {
    return type == GameType::Gumption || type == GameType::Imagination ||
           type == GameType::Education;
}

FavManager::FavDict::iterator FindKind(GameType gameType) {
    return std::find_if(favDict.begin(), favDict.end(),
                        [gameType](const auto& group) { return group.first == gameType; });
}

// Compares addresses, so a second record with the same id wouldn't count as held.
bool Holds(const DataRecodList& list, const DataRecod* record) {
    return std::any_of(list.begin(), list.end(),
                       [record](const DataRecodPtr& held) { return held.get() == record; });
}

// Calls `part` for each piece of `text` between `separator`s, the empty ones included, until it
// answers false.
template <class F>
void ForEachPart(std::string_view text, char separator, F&& part) {
    // "a##b" gives "a", "" and "b"; a text ending in the separator gives an empty last part, and
    // an empty text gives one empty part.
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        // When no separator is left, npos as the length takes the rest of the text.
        if (!part(text.substr(start, end == std::string_view::npos ? end : end - start))) {
            return;
        }
        if (end == std::string_view::npos) {
            return;
        }
        start = end + 1;
    }
}

// What one load dropped, for the single log line at its end.
struct Dropped {
    std::size_t groups = 0;
    std::size_t games = 0;
    std::string firstGroup;
};

// Appends the games named by `group`'s parts to its kind; false when the kind is unusable.
bool LoadGroup(std::string_view group, Dropped& dropped) {
    const std::size_t hash = group.find('#');
    // Without a '#', npos as the length makes the whole group the kind's name.
    const std::string_view kindName = group.substr(0, hash);
    const std::optional<GameType> kind = GameTypeFromName(kindName);
    if (!kind || !IsGameKind(*kind)) {
        return false;
    }
    // A kind that appears twice in the stored text is merged into its first group instead of
    // forming a second one.
    auto it = FindKind(*kind);
    if (it == favDict.end()) {
        favDict.emplace_back(*kind, DataRecodList{});
        it = std::prev(favDict.end());
    }
    if (hash == std::string_view::npos) {
        return true;
    }
    // This shared pointer keeps the catalogue's list alive while the lambda below walks it.
    const auto catalogue = Config::ListByType(*kind);
    DataRecodList& list = it->second;
    ForEachPart(group.substr(hash + 1), '#', [&](std::string_view part) {
        if (part.empty() || part == kindName) {
            return true;  // the empty part after the last '#', or the kind repeated
        }
        bool found = false;
        for (const DataRecodPtr& game : *catalogue) {
            if (game->Id == part) {
                found = true;
                if (!Holds(list, game.get())) {
                    list.push_back(game);
                } else {
                    ++dropped.games;
                }
            }
        }
        // Ids missing from the catalogue share a counter with repeated ones, which is why the log
        // line names both causes.
        if (!found) {
            ++dropped.games;
        }
        return true;
    });
    return true;
}

}  // namespace

void FavManager::Initialization() {
    LoadFavDict();
}

const FavManager::FavDict& FavManager::LoadFavDict() {
    // A load replaces what is in memory, so changes not yet saved would be lost.
    favDict.clear();
    const std::string stored = engine::PreferenceStore::GetString(kPrefsKey, "");
    Dropped dropped;
    // An empty group ends the walk. That covers the empty preference, whose single empty part
    // leaves no favourites.
    ForEachPart(stored, ':', [&](std::string_view group) {
        if (group.empty()) {
            return false;
        }
        // The post-increment counts every refused group but lets only the first, when the count
        // was still 0, record its text. That text is cut to 40 bytes to keep the log line short.
        if (!LoadGroup(group, dropped) && dropped.groups++ == 0) {
            dropped.firstGroup =
                std::string(group.substr(0, std::min<std::size_t>(group.size(), 40)));
        }
        return true;
    });
    // Only the memory is cleaned up here; dropped entries stay in the stored string until the next
    // save rewrites it.
    if (dropped.groups > 0 || dropped.games > 0) {
        std::string line = "Dropped from the stored favourites: " + std::to_string(dropped.games) +
                           " game(s) not in the catalogue or given twice";
        if (dropped.groups > 0) {
            line += ", " + std::to_string(dropped.groups) + " group(s) of no game kind (first \"" +
                    dropped.firstGroup + "\")";
        }
        engine::Log::Warning(line, kContext);
    }
    return favDict;
}

const FavManager::FavDict& FavManager::GetFavDict() {
    return favDict;
}

bool FavManager::Containts(GameType gameType, const DataRecodPtr& dataRecod) {
    const auto it = FindKind(gameType);
    return it != favDict.end() && Holds(it->second, dataRecod.get());
}

// The game must not be in its kind's list yet: a repeat throws before anything is changed or
// saved. The asserts vanish in builds with NDEBUG, so callers have to meet both conditions
// themselves.
void FavManager::Add(GameType gameType, DataRecodPtr dataRecod) {
    assert(dataRecod && "FavManager::Add needs a game");
    assert(IsGameKind(gameType) && "favourites are kept under the game's own kind");
    const auto it = FindKind(gameType);
    if (it == favDict.end()) {
        favDict.emplace_back(gameType, DataRecodList{std::move(dataRecod)});
    } else {
        if (Holds(it->second, dataRecod.get())) {
            throw std::logic_error("game already in list");
        }
        it->second.push_back(std::move(dataRecod));
    }
    SaveFavDict();
}

// Deleting a game that isn't held changes nothing in memory but still saves. When the last game
// goes, its kind stays with an empty list, is stored as the name and a '#', and loads back as an
// empty group.
void FavManager::Delete(GameType gameType, const DataRecodPtr& dataRecod) {
    if (Containts(gameType, dataRecod)) {
        DataRecodList& list = FindKind(gameType)->second;
        std::erase_if(list,
                      [&](const DataRecodPtr& held) { return held.get() == dataRecod.get(); });
    }
    SaveFavDict();
}

// Writes each group as its kind's name and then its ids, every piece followed by '#', with ':'
// between groups: a kind holding two games becomes kind#LooksLikeIt#HowMuchWas#. LoadGroup expects
// this form, so neither character may occur in an id or a kind's name.
void FavManager::SaveFavDict() {
    std::string stored;
    for (const auto& [kind, list] : favDict) {
        if (!stored.empty()) {
            stored += ':';
        }
        stored += GameTypeName(kind);
        stored += '#';
        for (const DataRecodPtr& game : list) {
            stored += game->Id;
            stored += '#';
        }
    }
    engine::PreferenceStore::SetString(kPrefsKey, stored);
}
