// ScreenReport: what a person would see on the screen right now, as JSON: the screens shown
// (the active objects right under each UI root), every visible label's text, the sprites
// shown, the time label, the stored preferences and, when the app adds them, more facts.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

class ScreenReport {
public:
    // Adds facts of the app's own (its analytics events, say) under their own keys.
    using Extra = std::function<void(nlohmann::json& report)>;
    static void SetExtra(Extra extra);

    static nlohmann::json Build();
};
