// The interface language at start-up: the stored choice, else the device's language, else the
// first language the app accepts.
#pragma once

#include <string>

std::string ChooseStartLanguage();
