// HouseAppInfo: one app that a house ad advertised, with the reward the ad promised.
//
// Stored as a JSON object: "packageName" always, "rewardReceived" only when true and "reward"
// only when not 0. Reading takes what is usable of a damaged entry: a member of the wrong
// kind reads as its empty value and is logged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

class HouseAppInfo {
public:
    std::string packageName;
    bool rewardReceived = false;
    std::int32_t reward = 0;

    // "PackageName: {0}, RewardReceived: {1}, Reward: {2}".
    std::string ToString() const;

    nlohmann::json SerializeJson() const;
    std::string Serialize() const;
    // None when the JSON is not an object.
    static std::optional<HouseAppInfo> DeserializeJson(const nlohmann::json& json);
    static std::optional<HouseAppInfo> Deserialize(const std::string& text);

    bool operator==(const HouseAppInfo&) const = default;
};
