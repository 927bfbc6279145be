// Session: what the run remembers between screens: the kind the user chose last on the main
// menu, and the event raised after the user changed the interface language on the settings
// screen (the track player and the sound and music buttons follow it).
#pragma once

#include "catalogue/GameType.h"
#include "engine/core/Event.h"

class Session {
public:
    Session() = delete;

    // Changes only when the user picks a kind on the main menu.
    static GameType selectedGameType;

    static engine::Event<>& onSettingsLanguageChanged();
    // Raises the event when someone listens; otherwise nothing.
    static void OnSettingsLanguageChanged();
};
