// DataRecod: one game of the catalogue.
//
// Each game exists as exactly one record for the whole run; favourites, menus and the player
// hold shared pointers to it and compare records by identity, never by content.
#pragma once

#include <memory>
#include <string>
#include <vector>

class DataRecod {
public:
    DataRecod(std::string id, bool isBonus) : Id(std::move(id)), IsBonus(isBonus) {}
    DataRecod(const DataRecod&) = delete;
    DataRecod& operator=(const DataRecod&) = delete;

    const std::string Id;
    const bool IsBonus;

    // Localization keys of the game's title and of its spoken text.
    std::string TrackId() const { return "config.TrackId_" + Id; }
    std::string TrackTextId() const { return "config.TrackText_" + Id; }
};

using DataRecodPtr = std::shared_ptr<const DataRecod>;
using DataRecodList = std::vector<DataRecodPtr>;
