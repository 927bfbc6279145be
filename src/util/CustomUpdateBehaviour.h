// CustomUpdateBehaviour: a bare component that calls its actions once a frame, so that code
// which is not a component can run something every frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class CustomUpdateBehaviour : public engine::Component {
public:
    void Update() override;

    // Called in the order they were added; keep the token to remove one.
    engine::Event<> customUpdate;
};
