// Anchor: keeps its object at a side or corner of the screen, or of another widget, however
// the screen is shaped.
//
// The point is the container's `side` (a corner, the middle of an edge, or the centre), moved
// by `relativeOffset` times the container's size and then by `pixelOffset` in the root's
// virtual units: {0.1, 0} from TopLeft is a tenth of the width in from the left. The container
// is the `container` widget when one is given, else the whole virtual screen of the object's
// root. The object is placed at every layout stage, so it follows screen changes and a moving
// container; with `runOnlyOnce` it is placed once each time it becomes active. Only x and y
// are set; the object keeps its depth.
#pragma once

#include "engine/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "toolkit/Widget.h"

namespace toolkit {

class Anchor : public engine::Component {
public:
    enum class Side {
        BottomLeft,
        Left,
        TopLeft,
        Top,
        TopRight,
        Right,
        BottomRight,
        Bottom,
        Center
    };

    Side side = Side::Center;
    engine::Vector2 relativeOffset;
    engine::Vector2 pixelOffset;
    engine::Ref<Widget> container;
    bool runOnlyOnce = false;

    // Places the object now; false when there is nothing to place it against.
    bool Place();

    void OnActivated() override;
    void OnDeactivated() override;

private:
    engine::ScopedConnection layoutStage_;
};

}  // namespace toolkit
