// FavManager: the games the user marked as favourites, by their own kind, stored under the
// preference "FavDict" at every change (so on disk at the end of that frame) and loaded once
// at start-up.
//
// Stored form: for each kind in map order, the kind's name, "#", then each game's Id followed
// by "#"; groups joined by ":". {Imagination: WhatIf, GameQuestions; Gumption: TheSilentGame}
// is "Imagination#WhatIf#GameQuestions#:Gumption#TheSilentGame#". An empty group ends loading.
//
// Loading forgives what the app never writes, so start-up always goes on: a group whose kind
// is no game kind (unknown text, "None", "Favorite") is skipped; a kind given in a second group
// adds its games to its first group; a game given twice, or an Id the catalogue no longer has,
// is dropped. Dropped parts are logged once per load and vanish at the next save.
#pragma once

#include <utility>
#include <vector>

#include "catalogue/DataRecod.h"
#include "catalogue/GameType.h"

class FavManager {
public:
    FavManager() = delete;

    static constexpr const char* kPrefsKey = "FavDict";

    // Kinds in the order they entered, each with its games in the order they were added. A
    // kind stays once it entered, also with an empty list.
    using FavDict = std::vector<std::pair<GameType, DataRecodList>>;

    // Loads the favourites; called once at start-up, after the catalogue is built.
    static void Initialization();
    // Replaces the favourites by what the store holds and returns them.
    static const FavDict& LoadFavDict();
    static const FavDict& GetFavDict();
    // True when `gameType`'s list holds this very record.
    static bool Containts(GameType gameType, const DataRecodPtr& dataRecod);
    // Appends the record to its kind (entering the kind when new) and stores the favourites.
    // Throws std::logic_error("game already in list"), changing nothing, for a record the kind
    // already holds.
    static void Add(GameType gameType, DataRecodPtr dataRecod);
    // Removes the record when its kind holds it (the kind stays), then stores the favourites.
    static void Delete(GameType gameType, const DataRecodPtr& dataRecod);
    // Writes the stored form under "FavDict"; the store saves it at the end of the frame (or at
    // its next Save when no frame loop runs).
    static void SaveFavDict();
};
