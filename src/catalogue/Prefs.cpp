/*
 * Forwards typed reads and writes to the engine's PreferenceStore, after GetKey has turned the
 * PrefsKind into the store's text key. Getters hand the caller's default on to the store.
 */
#include "catalogue/Prefs.h"

#include "engine/store/PreferenceStore.h"

using engine::PreferenceStore;

int Prefs::GetInt(PrefsKind key, int _default) {
    return PreferenceStore::GetInt(GetKey(key), _default);
}

void Prefs::SetInt(PrefsKind key, int value) {
    PreferenceStore::SetInt(GetKey(key), value);
}

float Prefs::GetFloat(PrefsKind key, float _default) {
    return PreferenceStore::GetFloat(GetKey(key), _default);
}

void Prefs::SetFloat(PrefsKind key, float value) {
    PreferenceStore::SetFloat(GetKey(key), value);
}

std::string Prefs::GetString(PrefsKind key, const std::string& _default, bool /*protect*/,
                             bool byVersion) {
    return PreferenceStore::GetString(GetKey(key, byVersion), _default);
}

void Prefs::SetString(PrefsKind key, const std::string& value, bool /*protect*/, bool byVersion) {
    PreferenceStore::SetString(GetKey(key, byVersion), value);
}

// Reads, writes and DeleteKey all get their key here, so a change to the spelling would leave
// values already stored under the old key out of reach.
std::string Prefs::GetKey(PrefsKind key, bool /*byVersion*/) {
    return std::string(PrefsKindName(key));
}

void Prefs::DeleteKey(PrefsKind key) {
    PreferenceStore::DeleteKey(GetKey(key));
}

void Prefs::Save() {
    PreferenceStore::Save();
}
