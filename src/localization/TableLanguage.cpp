/*
 * Passes the language name to an installed pair of functions, or while there is none keeps it in a
 * string and the preference store.
 */
#include "localization/TableLanguage.h"

#include "catalogue/Prefs.h"
#include "engine/ResetRegistry.h"

namespace {

std::string standInLanguage;
std::function<void(const std::string&)> installedSet;
std::function<std::string()> installedGet;

const engine::StaticReset kReset("TableLanguage", [] {
    standInLanguage.clear();
    TableLanguage::Uninstall();
});

}  // namespace

namespace TableLanguage {

void Set(const std::string& name) {
    if (installedSet) {
        installedSet(name);
        return;
    }
    standInLanguage = name;
    Prefs::SetString(PrefsKind::Language, name);
    Prefs::Save();
}

std::string Get() {
    return installedGet ? installedGet() : standInLanguage;
}

void Install(std::function<void(const std::string&)> set, std::function<std::string()> get) {
    installedSet = std::move(set);
    installedGet = std::move(get);
}

void Uninstall() {
    installedSet = nullptr;
    installedGet = nullptr;
}

}  // namespace TableLanguage
