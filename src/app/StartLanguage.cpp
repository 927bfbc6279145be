/*
 * Picks the interface language and checks the result against the allowed list.
 */
#include "app/StartLanguage.h"

#include "catalogue/Config.h"
#include "catalogue/Prefs.h"
#include "engine/Platform.h"

std::string ChooseStartLanguage() {
    std::string language = Prefs::GetString(PrefsKind::Language, "");
    if (language.empty()) {
        language = std::string(
            engine::SystemLanguageName(engine::Platform::Current().Facts().systemLanguage));
    }
    if (!Config::IsAllowedLanguage(language)) {
        // A stored choice that is not allowed also ends here, without trying the device's
        // language.
        language = Config::allowedLanguages.front();
    }
    return language;
}
