/*
 * Connects the localization table to the language setup through hooks. Awake claims the single
 * Instance, installs the detect and update hooks and applies the table's language; Start adds the
 * load hook and begins the download. DetectLanguage walks the candidates in order of preference,
 * and SetLanguage carries a chosen name into the setup and notifies listeners. A duplicate
 * component takes no part in this and has its object destroyed.
 */
#include "localization/CustomLocalization.h"

#include <algorithm>
#include <optional>

#include "catalogue/Config.h"
#include "catalogue/Prefs.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "localization/Language.h"
#include "localization/LanguageUtils.h"
#include "localization/LocalizationsDownloader.h"
#include "localization/The.h"
#include "toolkit/LocalizationTable.h"
#include "util/Utils.h"

using toolkit::LocalizationTable;

engine::Ref<CustomLocalization> CustomLocalization::Instance;

namespace {

constexpr const char* kContext = "CustomLocalization";

const engine::StaticReset kReset(engine::ResetLayer::Subsystem, "CustomLocalization",
                                 [] { CustomLocalization::Instance = nullptr; });

std::string ParseFailure(const std::string& name) {
    return "Requested value '" + name + "' was not found.";
}

// The tables have a column for it, and it is one of the app's own languages or an allowed one.
bool Usable(const std::string& name) {
    const std::optional<Language> language = LanguageFromName(name);
    // None and All parse as names but are markers, so they are turned down here.
    if (!language || *language < kFirstRealLanguage) {
        return false;
    }
    // IsLanguageAllowed already checks for a table column, so no second look is needed.
    if (The::languageSetup().IsLanguageAllowed(*language)) {
        return true;
    }
    const auto& known = LocalizationTable::KnownLanguages();
    // Latvian is not in AllowedLaunguages, so this is the only way it can pass.
    return Config::IsAllowedLanguage(name) &&
           std::find(known.begin(), known.end(), name) != known.end();
}

// A launch or stored choice that names no language at all is worth a warning.
void ReportUnusable(const std::string& candidate) {
    // A real language that merely isn't usable falls through without a message.
    if (!LanguageFromName(candidate)) {
        engine::Log::Warning("Exception - detected language not found in list: " + candidate + " " +
                                 ParseFailure(candidate),
                             kContext);
    }
}

}  // namespace

std::string CustomLocalization::DetectLanguage(const std::vector<std::string>& /*knownLanguages*/) {
    if (const std::optional<std::string> argument = Utils::GetDecodedWebArgument("language")) {
        const std::string& candidate = *argument;
        if (!candidate.empty()) {
            if (Usable(candidate)) {
                return candidate;
            }
            ReportUnusable(candidate);
        }
    }
    const std::string stored = Prefs::GetString(PrefsKind::Language, "");
    if (!stored.empty()) {
        if (Usable(stored)) {
            return stored;
        }
        ReportUnusable(stored);
    }
    const std::string device(
        engine::SystemLanguageName(engine::Platform::Current().Facts().systemLanguage));
    if (!device.empty()) {
        if (!LanguageFromName(device)) {
            engine::Log::Info("Exception - not existing Application.systemLanguage: " + device +
                                  " " + ParseFailure(device),
                              kContext);
        } else if (Usable(device)) {
            return device;
        }
    }
    // The app's own first language, then what the setup and the tables offer.
    if (Usable(Config::allowedLanguages.front())) {
        return Config::allowedLanguages.front();
    }
    const LanguageSetup& setup = The::languageSetup();
    // If Dutch is the tables' only column, no language counts as allowed and the result is
    // "Dutch", the first header.
    return setup.GetAllowedLanguagesCount() <= 0 ? setup.GetFirstKnownCsvLanguage()
                                                 : setup.GetFirstAllowedLanguageString();
}

std::string CustomLocalization::SetLanguage(const std::string& language) {
    if (const std::optional<Language> parsed = LanguageFromName(language)) {
        LanguageUtils::SetLanguage(*parsed);
    } else {
        engine::Log::Error("CustomLocalization.SetLanguage failed: std::invalid_argument: " +
                               ParseFailure(language),
                           kContext);
    }
    // Runs after a failed parse too: listeners are notified although the current language stayed
    // the same, and the old name is returned.
    LanguageUtils::UpdateLanguage();
    return std::string(LanguageName(The::languageSetup().CurrentLanguage));
}

void CustomLocalization::Check() {
    if (Instance) {
        return;
    }
    engine::Scene* scene = engine::Scene::Active();
    if (!scene) {
        engine::Log::Error("There is no scene to put the Custom Localization in", kContext);
        return;
    }
    // Instance is set only in Awake, so a component that has not woken yet has to be found through
    // the scene.
    if (scene->FindObjectOfType<CustomLocalization>(true)) {
        return;
    }
    engine::SceneObject& object = scene->CreateRoot("_Loc");
    engine::Log::Info("Creating new Custom Localization game object!", kContext);
    object.AddComponent<CustomLocalization>();
}

void CustomLocalization::Awake() {
    if (Instance && Instance.Get() != this) {
        engine::Log::Warning("A second Custom Localization; destroying its object", kContext);
        // Takes the whole object, not just this component, and returns before the hooks are
        // touched.
        engine::Destroy(Owner());
        return;
    }
    Instance = this;
    // Both hooks are in place before the table is asked for its language below, so a choice made
    // at that moment can already go through them.
    LocalizationTable::SetDetectHook(DetectLanguage);
    LocalizationTable::SetUpdateHook(SetLanguage);
    SetLanguage(LocalizationTable::Language());
}

void CustomLocalization::Start() {
    // Keeps a duplicate from starting a second download should its Start still run.
    if (Instance.Get() != this) {
        return;
    }
    LocalizationTable::SetLoadHook(LocalizationsDownloader::customResourceLoad);
    LocalizationsDownloader::RedownloadLocalizationsOnlyToCacheAndResources();
}

void CustomLocalization::OnDestroyed() {
    // A duplicate going away must not clear the Instance that belongs to the survivor.
    if (Instance.Get() == this) {
        Instance = nullptr;
    }
}
