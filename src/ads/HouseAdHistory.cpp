/*
 * Turns the history into JSON text and back. Reading is stricter at the top than below: a root
 * that is no object gives none, while a bad member costs only itself.
 */
#include "ads/HouseAdHistory.h"

#include "engine/Log.h"

nlohmann::json HouseAdHistory::SerializeJson() const {
    // Starts as an object so that an empty history is written as {} and not as null, which
    // DeserializeJson would warn about.
    nlohmann::json apps = nlohmann::json::object();
    for (const auto& [name, info] : appsAdvertised) {
        if (info) {
            apps[name] = info->SerializeJson();
        }
    }
    nlohmann::json root = nlohmann::json::object();
    root["appsAdvertised"] = std::move(apps);
    return root;
}

std::string HouseAdHistory::Serialize() const {
    return SerializeJson().dump();
}

std::optional<HouseAdHistory> HouseAdHistory::DeserializeJson(const nlohmann::json& json) {
    if (!json.is_object()) {
        return std::nullopt;
    }
    HouseAdHistory history;
    const auto apps = json.find("appsAdvertised");
    // A missing member gives an empty history without a warning.
    if (apps == json.end() || !apps->is_object()) {
        if (apps != json.end()) {
            engine::Log::Warning("HouseAdHistory: appsAdvertised is not an object - dropped");
        }
        return history;
    }
    for (const auto& [name, value] : apps->items()) {
        std::optional<HouseAppInfo> info = HouseAppInfo::DeserializeJson(value);
        if (!info) {
            engine::Log::Warning("HouseAdHistory: entry \"" + name +
                                 "\" is not an object - dropped");
        }
        // The name is kept even without info, but SerializeJson leaves it out.
        history.appsAdvertised[name] = std::move(info);
    }
    return history;
}

std::optional<HouseAdHistory> HouseAdHistory::Deserialize(const std::string& text) {
    // With exceptions turned off, malformed or empty text comes back as a discarded value.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        return std::nullopt;
    }
    return DeserializeJson(json);
}
