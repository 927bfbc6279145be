// HouseAdHistory: the apps that house ads advertised so far, by package name, kept in the
// preference store as JSON ({"appsAdvertised": {"<package>": {...}, ...}}).
//
// An entry can hold no info (a stored member that was not an object): it stays in the map
// while the run lasts and is not written back. Deserialize is a plain function of the text so
// that it can be fed anything: text that is not JSON gives none; a damaged history keeps what
// is usable and logs the rest.
#pragma once

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/HouseAppInfo.h"

class HouseAdHistory {
public:
    std::map<std::string, std::optional<HouseAppInfo>> appsAdvertised;

    nlohmann::json SerializeJson() const;
    std::string Serialize() const;
    static std::optional<HouseAdHistory> DeserializeJson(const nlohmann::json& json);
    static std::optional<HouseAdHistory> Deserialize(const std::string& text);
};
