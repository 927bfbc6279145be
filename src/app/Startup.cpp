/*
 * Runs the start-up steps in order, the catalogue before the favourites, and logs the interface
 * language it settled on.
 */
#include "app/Startup.h"

#include "app/StartLanguage.h"
#include "catalogue/Config.h"
#include "catalogue/FavManager.h"
#include "engine/Log.h"
#include "toolkit/LocalizationTable.h"

void Startup::Awake() {
    Config::Init();
    FavManager::Initialization();
    const std::string language = ChooseStartLanguage();
    toolkit::LocalizationTable::SetLanguage(language);
    engine::Log::Info("Interface language: " + language, "Startup");
}
