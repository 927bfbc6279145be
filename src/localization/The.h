// The: holder of the process-wide language setup.
#pragma once

#include "localization/LanguageSetup.h"

class The {
public:
    The() = delete;

    // Created on first access with the setup's initial values; kept for the whole run.
    static LanguageSetup& languageSetup();
};
