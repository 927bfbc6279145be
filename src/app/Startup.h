// Startup: brings the app up when the start scene is created, before the first frame: builds
// the catalogue, loads the favourites and sets the interface language.
#pragma once

#include "engine/Component.h"

class Startup : public engine::Component {
public:
    void Awake() override;
};
