// SwitchLook: the on/off toggle drawn at the end of a settings row, so that the sound and voice
// rows read as switches. It follows a state it is given (the sound manager's, say) every frame:
// the knob sits right and the track takes the accent colour when on, left and dim when off.
// It touches the sprites only when the state changes.
#pragma once

#include <functional>
#include <optional>

#include "engine/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace toolkit {
class Sprite;
}

class SwitchLook : public engine::Component {
public:
    engine::Ref<toolkit::Sprite> track;
    engine::Ref<toolkit::Sprite> knob;
    // How far the knob moves from the track's centre, in virtual units.
    float travel = 22;
    // The track's colours; the scene gives the app's accent for "on".
    engine::Color onColor = engine::Color::White();
    engine::Color offColor{1, 1, 1, 0.3f};
    std::function<bool()> isOn;

    void Update() override;

private:
    // What is shown now; none before the first frame.
    std::optional<bool> shown_;
};
