// UISettingsButton: marks the buttons that open the settings screen; it does nothing itself.
#pragma once

#include "engine/core/Component.h"

class UISettingsButton : public engine::Component {};
