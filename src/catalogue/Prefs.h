// Prefs: the typed front of the preference store, keyed by PrefsKind.
//
// Setters change the store in memory, and the store writes the change at the end of the
// frame; a caller outside the frame loop, or one that needs a value on disk at once, calls
// Save. The `protect` and `byVersion` flags are accepted for the callers' sake and change
// neither the key nor the stored value.
#pragma once

#include <string>

#include "catalogue/PrefsKind.h"

class Prefs {
public:
    static int GetInt(PrefsKind key, int _default);
    static void SetInt(PrefsKind key, int value);
    static float GetFloat(PrefsKind key, float _default);
    static void SetFloat(PrefsKind key, float value);
    static std::string GetString(PrefsKind key, const std::string& _default, bool protect = false,
                                 bool byVersion = false);
    static void SetString(PrefsKind key, const std::string& value, bool protect = false,
                          bool byVersion = false);
    static std::string GetKey(PrefsKind key, bool byVersion = false);
    static void DeleteKey(PrefsKind key);
    static void Save();
};
