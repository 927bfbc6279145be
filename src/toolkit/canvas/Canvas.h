// Canvas: the interface's second layer, drawn over the first (the widgets under a Root) into
// the same frame draw list, and tapped before it.
//
// A canvas lays out the boxes of its object's tree in reference units: the screen is scaled so
// that the reference resolution fits it, leaning towards matching the width (match 0) or the
// height (match 1), so a layout made for 720x1280 keeps its proportions on other screens.
// In fit mode the whole reference resolution fits the screen instead.
// Canvases draw in their sort order (ties in the order they were made), each in tree order:
// an object draws over its parent and later siblings over earlier ones. A tap goes to the top
// graphic that takes taps under the pointer, on the top canvas; only where no canvas takes it
// does it reach the widgets below.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/core/Component.h"
#include "engine/render/DrawList.h"
#include "toolkit/canvas/Box.h"

namespace engine {
class SceneObject;
}

namespace toolkit::canvas {

class Graphic;

// How the reference resolution meets the screen: by the match between width and height, or
// fitted whole inside it (the reference never leaves the screen, on tall or wide screens).
enum class ScaleMode { Match, Fit };

class Canvas : public engine::Component {
public:
    engine::Vector2 referenceSize{720, 1280};
    ScaleMode scaleMode = ScaleMode::Match;
    float match = 0.5f;  // 0: match the width, 1: the height, between: some of each
    int sortOrder = 0;

    // Screen pixels per reference unit.
    float ScaleFactor() const;
    // The whole screen and its safe area, in reference units.
    Rect FullRect() const;
    Rect SafeRect() const;
    engine::Vector2 ScreenToCanvas(engine::Vector2 screen) const;
    engine::Vector2 CanvasToScreen(engine::Vector2 canvas) const;

    // A graphic as the canvas places it: its box's rectangle and the clip of the scroll areas
    // around it, in canvas units.
    struct Placed {
        Graphic* graphic = nullptr;
        Rect rect;
        std::optional<Rect> clip;
    };
    // Every live graphic in drawing order, placed as drawing and the hit test place them, so
    // that a script or a test finds them where a finger would.
    std::vector<Placed> Graphics() const;

    // Appends this canvas's batches.
    void Draw(engine::DrawList& list) const;
    // The top object whose graphic takes a tap at `screen` (pixels, origin top left), or none.
    engine::SceneObject* HitTest(engine::Vector2 screen) const;

    // Live canvases in drawing order.
    static std::vector<Canvas*> All();
    static void DrawAll(engine::DrawList& list);
    static engine::SceneObject* HitObject(engine::Vector2 screen);

    void Awake() override;
    void OnDestroyed() override;

private:
    using Visit =
        std::function<void(Graphic& graphic, const Rect& rect, const std::optional<Rect>& clip)>;
    void Walk(engine::SceneObject& object, const Rect& parentRect, std::optional<Rect> clip,
              const Visit& visit) const;
};

}  // namespace toolkit::canvas
