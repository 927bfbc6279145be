// AnalyticsKit: the social-network analytics kit the app reports its events to.
//
// The app talks to it through static calls: Init with two callbacks (initialisation done; the
// kit hides or shows the app while it shows a screen of its own), IsInitialized, ActivateApp
// and LogAppEvent. Initialisation completes on the frame after Init, as a real kit's reply
// arrives later; the kit lives on an object of its own that outlives scene changes.
//
// Every activation and event is kept in memory for reports (Events(), Activations()) and, while
// the preference store is open, appended as one JSON line to kFileName beside the store's file,
// so a headless run leaves a record a script can read.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct AnalyticsEvent {
    std::string name;
    std::optional<double> valueToSum;
    std::map<std::string, std::string> parameters;
    double realTime = 0;  // seconds since start-up
};

class AnalyticsKit : public Component {
public:
    using InitDelegate = std::function<void()>;
    // Called with false when the kit hides the app, and with true when it shows it again.
    using HideDelegate = std::function<void(bool isGameShown)>;

    static constexpr const char* kFileName = "analytics.jsonl";
    // The file is kept bounded: a line that would take it past this size first moves it to
    // kFileName + ".1" (replacing the one there), so at most twice this is kept.
    static constexpr std::uintmax_t kFileLimit = 1u << 20;
    // For tests: another limit (0 goes back to kFileLimit).
    static void SetFileLimit(std::uintmax_t bytes);

    // Starts initialisation; `onInitComplete` runs on the next frame, once IsInitialized holds.
    // A second Init while one is under way replaces the callbacks.
    static void Init(InitDelegate onInitComplete, HideDelegate onHideApp);
    static bool IsInitialized();
    static void ActivateApp();
    static void LogAppEvent(const std::string& name, std::optional<double> valueToSum = {},
                            const std::map<std::string, std::string>& parameters = {});

    // The kit hides (false) or shows (true) the app; the platform side calls this.
    static void NotifyGameShown(bool isGameShown);

    static const std::vector<AnalyticsEvent>& Events();
    static int Activations();
    // Where the events are written; empty while the store works in memory only.
    static std::string FilePath();

    // One event as the JSON line that goes to the file (without the line feed).
    static std::string ToJsonLine(const AnalyticsEvent& event);

    void Update() override;
    void OnDestroyed() override;

private:
    std::int64_t initFrame_ = 0;
};

}  // namespace engine
