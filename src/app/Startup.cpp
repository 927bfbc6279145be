#include "app/Startup.h"

#include "app/StartLanguage.h"
#include "catalogue/Config.h"
#include "engine/Log.h"
#include "localization/TableLanguage.h"

void Startup::Awake() {
    Config::Init();
    const std::string language = ChooseStartLanguage();
    TableLanguage::Set(language);
    engine::Log::Info("Interface language: " + language, "Startup");
}
