// CustomLocalization: ties the localization table to the app: it decides the first language
// of a run, keeps the language setup in step with every language the table selects, and at
// its first frame lets downloaded tables take the place of the built-in ones and starts their
// download.
//
// Start language, first usable choice wins:
//   1. the launch address's "language" argument (percent-escapes decoded),
//   2. the language the user chose before (the stored "Language"),
//   3. the device language, as a default only;
// then the app's first language (Latvian), else the first allowed language, else the first
// table language. The main screen starts with the same choice, so there is one rule.
// A choice is usable when the tables have its column and it is one of the app's own
// languages (Latvian, Russian, English) or an allowed one; anything else falls through to the
// next choice, so a stored Latvian survives every restart.
//
// At most one lives; Check() makes one when there is none.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CustomLocalization : public engine::Component {
public:
    static engine::Ref<CustomLocalization> Instance;

    // The detect hook: the language to start with. The argument is not needed (the table's
    // languages are read through the language setup).
    static std::string DetectLanguage(const std::vector<std::string>& knownLanguages);
    // The update hook: makes `language` the setup's current language and raises the
    // language-change notification; a name that is no Language is logged and changes
    // nothing. Returns the current language's name.
    static std::string SetLanguage(const std::string& language);
    // Makes sure one component exists (on a new object "_Loc").
    static void Check();

    void Awake() override;
    void Start() override;
    void OnDestroyed() override;
};
