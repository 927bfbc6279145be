/*
 * Turns one advertised app into JSON and back. Writing leaves out members at their default and
 * reading starts from those same defaults, so a record with valid text and numbers comes back
 * equal.
 */
#include "ads/HouseAppInfo.h"

#include <limits>

#include "engine/Log.h"

std::string HouseAppInfo::ToString() const {
    return "PackageName: " + packageName +
           ", RewardReceived: " + (rewardReceived ? "True" : "False") +
           ", Reward: " + std::to_string(reward);
}

// With reward 5 and nothing received, the object holds just packageName and reward 5.
nlohmann::json HouseAppInfo::SerializeJson() const {
    nlohmann::json json = nlohmann::json::object();
    json["packageName"] = packageName;
    if (rewardReceived) {
        json["rewardReceived"] = true;
    }
    if (reward != 0) {
        json["reward"] = reward;
    }
    return json;
}

std::string HouseAppInfo::Serialize() const {
    return SerializeJson().dump();
}

std::optional<HouseAppInfo> HouseAppInfo::DeserializeJson(const nlohmann::json& json) {
    if (!json.is_object()) {
        return std::nullopt;
    }
    HouseAppInfo info;
    if (const auto it = json.find("packageName"); it != json.end()) {
        if (it->is_string()) {
            info.packageName = it->get<std::string>();
        } else {
            engine::Log::Warning("HouseAppInfo: packageName is not a text - dropped");
        }
    }
    if (const auto it = json.find("rewardReceived"); it != json.end()) {
        if (it->is_boolean()) {
            info.rewardReceived = it->get<bool>();
        } else {
            engine::Log::Warning("HouseAppInfo: rewardReceived is not true or false - dropped");
        }
    }
    if (const auto it = json.find("reward"); it != json.end()) {
        constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
        constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
        // Signed and unsigned integers both pass is_number_integer, but 5.0 does not. The last
        // test is for huge unsigned values: 18446744073709551615 read as a signed 64-bit number
        // becomes -1, which would pass the range tests before it.
        if (it->is_number_integer() && it->get<std::int64_t>() >= kMin &&
            it->get<std::int64_t>() <= kMax &&
            (!it->is_number_unsigned() || it->get<std::uint64_t>() <= kMax)) {
            info.reward = static_cast<std::int32_t>(it->get<std::int64_t>());
        } else {
            engine::Log::Warning("HouseAppInfo: reward is not a whole number - dropped");
        }
    }
    return info;
}

std::optional<HouseAppInfo> HouseAppInfo::Deserialize(const std::string& text) {
    // The false argument turns parse exceptions off: bad text gives a discarded value, which is
    // tested next.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        return std::nullopt;
    }
    return DeserializeJson(json);
}
