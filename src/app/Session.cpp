/*
 * Holds the shared session state in statics and puts it back at the App reset: no chosen kind and
 * no language subscribers.
 */
#include "app/Session.h"

#include "engine/ResetRegistry.h"

namespace {

engine::Event<> languageChanged;

const engine::StaticReset kReset(engine::ResetLayer::App, "Session", [] {
    Session::selectedGameType = GameType::None;
    languageChanged.Clear();
});

}  // namespace

GameType Session::selectedGameType = GameType::None;

engine::Event<>& Session::onSettingsLanguageChanged() {
    return languageChanged;
}

void Session::OnSettingsLanguageChanged() {
    if (languageChanged.HasSubscribers()) {
        languageChanged.Raise();
    }
}
