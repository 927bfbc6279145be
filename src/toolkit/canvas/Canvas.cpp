/*
 * Lays out, draws and hit-tests the canvas trees. Canvases register themselves in shared state in
 * Awake; once a frame the loop work calls DrawAll, and UiCamera calls HitObject for taps. Both go
 * through All for the live canvases in order, then through Walk, the one traversal that places
 * boxes and clips. Because drawing, hit tests and Graphics share Walk, a change there moves what
 * is seen and what is tapped together.
 */
#include "toolkit/canvas/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ResetRegistry.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/LoopWork.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "toolkit/UiCamera.h"
#include "toolkit/canvas/Graphic.h"
#include "toolkit/canvas/ScrollArea.h"

namespace toolkit::canvas {
namespace {

struct CanvasState {
    // Kept in Awake order, inactive canvases included; All filters and sorts them on each call.
    std::vector<engine::Ref<Canvas>> canvases;

    // After the first layer's draw list is made, so that canvases always come out on top.
    engine::LoopWork draw{engine::FrameLoop::Stage::OverlayDrawList, "canvas draw list",
                          [] { Canvas::DrawAll(engine::FrameDrawList()); }};
};

CanvasState& State() {
    // Built on the first call rather than at program start, so it exists whenever a canvas or the
    // reset asks for it.
    static CanvasState state;
    return state;
}

const engine::StaticReset kReset(engine::ResetLayer::Toolkit, "toolkit::canvas::Canvas", [] {
    State().canvases.clear();

    // The next canvas to wake puts the work back through Ensure.
    State().draw.Remove();
});

engine::Vector2 ScreenSize() {
    const auto& facts = engine::Platform::Current().Facts();
    // At least one pixel each way: a zero size would make the scale 0, and the conversions divide
    // by it.
    return {static_cast<float>(std::max(1, facts.screenWidth)),
            static_cast<float>(std::max(1, facts.screenHeight))};
}

}  // namespace

float Canvas::ScaleFactor() const {
    const engine::Vector2 screen = ScreenSize();
    if (scaleMode == ScaleMode::Fit) {
        return std::min(screen.x / std::max(1.0f, referenceSize.x),
                        screen.y / std::max(1.0f, referenceSize.y));
    }
    // Blends the two ratios as powers of two, so that one side doubled and the other halved cancel
    // out at match 0.5. A 720x1280 reference on a 1440x1280 screen gives logs 1 and 0, so the
    // scale is 2^0.5, about 1.41; fit mode would give 1.
    const float byWidth = std::log2(screen.x / std::max(1.0f, referenceSize.x));
    const float byHeight = std::log2(screen.y / std::max(1.0f, referenceSize.y));
    const float m = std::clamp(match, 0.0f, 1.0f);
    return std::exp2(byWidth + (byHeight - byWidth) * m);
}

// Only in fit mode is this sure to hold the whole reference size. In the 1.41 case above it is
// about 1018x905 units, shorter than the reference's 1280.
Rect Canvas::FullRect() const {
    const engine::Vector2 screen = ScreenSize();
    const float scale = ScaleFactor();
    return {0, 0, screen.x / scale, screen.y / scale};
}

Rect Canvas::SafeRect() const {
    const engine::ScreenRect safe = engine::Platform::Current().SafeArea();
    const float scale = ScaleFactor();
    return {safe.x / scale, safe.y / scale, safe.width / scale, safe.height / scale};
}

engine::Vector2 Canvas::ScreenToCanvas(engine::Vector2 screen) const {
    const float scale = ScaleFactor();
    // Screen y runs down from the top and canvas y up from the bottom, so y is flipped in pixels
    // before scaling. CanvasToScreen undoes the steps in reverse order.
    return {screen.x / scale, (ScreenSize().y - screen.y) / scale};
}

engine::Vector2 Canvas::CanvasToScreen(engine::Vector2 canvas) const {
    const float scale = ScaleFactor();
    return {canvas.x * scale, ScreenSize().y - canvas.y * scale};
}

std::vector<Canvas::Placed> Canvas::Graphics() const {
    std::vector<Placed> placed;
    Walk(Owner(), FullRect(), std::nullopt,
         [&](Graphic& graphic, const Rect& rect, const std::optional<Rect>& clip) {
             placed.push_back({&graphic, rect, clip});
         });
    return placed;
}

// Visits an object's graphics before its children, which is what puts children on top. The clip is
// passed by value, so a scroll area narrows it for its own subtree and not for its siblings.
void Canvas::Walk(engine::SceneObject& object, const Rect& parentRect, std::optional<Rect> clip,
                  const Visit& visit) const {
    // An inactive object hides its whole subtree, while a disabled graphic is skipped alone and
    // its children are still visited.
    if (!object.ActiveInHierarchy()) {
        return;
    }
    const Box* box = object.GetComponent<Box>();
    // The canvas's own object takes the full screen whatever its box says. An object without a box
    // hands its parent's rectangle on to its children.
    const Rect rect = &object == &Owner() ? FullRect() : box ? box->Place(parentRect) : parentRect;
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->IsActiveAndEnabled()) {
            visit(*graphic, rect, clip);
        }
    }
    if (const ScrollArea* area = object.GetComponent<ScrollArea>();
        area && area->IsActiveAndEnabled()) {
        // Set after the area's own graphics were visited, so its background is not cut by its own
        // rectangle. Nested areas clip to the overlap.
        clip = clip ? clip->Intersect(rect) : rect;
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        Walk(object.Child(i), rect, clip, visit);
    }
}

void Canvas::Draw(engine::DrawList& list) const {
    const float scale = ScaleFactor();
    const float screenHeight = ScreenSize().y;
    std::vector<Quad> quads;
    Walk(Owner(), FullRect(), std::nullopt,
         [&](Graphic& graphic, const Rect& rect, const std::optional<Rect>& clip) {
             if (graphic.color.a <= 0) {
                 return;
             }
             // One buffer serves all graphics, and Fill appends, so it has to be emptied each
             // time.
             quads.clear();
             graphic.Fill(rect, quads);
             if (quads.empty()) {
                 return;
             }
             std::optional<engine::ClipRect> screenClip;
             if (clip) {
                 if (clip->width <= 0 || clip->height <= 0) {
                     return;
                 }
                 // The clip's origin moves to its top-left corner. With a 1280 pixel screen and
                 // scale 2, a clip at y 100 with height 200 starts at 1280 - 600 = 680 and is 400
                 // high.
                 screenClip = engine::ClipRect{clip->x * scale,
                                               screenHeight - (clip->y + clip->height) * scale,
                                               clip->width * scale, clip->height * scale};
             }
             // Asked for after Fill, because laying out text can add glyphs to the font's atlas.
             const std::shared_ptr<const engine::Image> image = graphic.DrawnImage();
             for (const Quad& q : quads) {
                 const float x0 = q.rect.x * scale;
                 const float x1 = (q.rect.x + q.rect.width) * scale;
                 const float yBottom = screenHeight - q.rect.y * scale;
                 const float yTop = screenHeight - (q.rect.y + q.rect.height) * scale;
                 const engine::Rgba8 c = engine::Rgba8::From(q.color);
                 // Bottom left, top left, top right, bottom right; v0 belongs to the bottom edge,
                 // as in Quad.
                 const engine::Vertex corners[4] = {{x0, yBottom, q.u0, q.v0, c},
                                                    {x0, yTop, q.u0, q.v1, c},
                                                    {x1, yTop, q.u1, q.v1, c},
                                                    {x1, yBottom, q.u1, q.v0, c}};
                 list.AddQuad(image, screenClip, corners);
             }
         });
}

engine::SceneObject* Canvas::HitTest(engine::Vector2 screen) const {
    const engine::Vector2 point = ScreenToCanvas(screen);
    engine::SceneObject* top = nullptr;
    Walk(Owner(), FullRect(), std::nullopt,
         [&](Graphic& graphic, const Rect& rect, const std::optional<Rect>& clip) {
             // Alpha is not looked at, so a fully transparent graphic draws nothing but can still
             // catch taps. The clip test keeps content scrolled out of view from being tapped.
             if (graphic.takesTaps && rect.Contains(point) && (!clip || clip->Contains(point))) {
                 top = &graphic.Owner();  // later in the walk is drawn on top
             }
         });
    return top;
}

std::vector<Canvas*> Canvas::All() {
    std::vector<Canvas*> canvases;
    for (const engine::Ref<Canvas>& ref : State().canvases) {
        if (ref && ref->IsActiveAndEnabled()) {
            canvases.push_back(ref.Get());
        }
    }
    // Stable, so that equal sort orders keep the order of registration.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}

void Canvas::DrawAll(engine::DrawList& list) {
    // Kept as the list's tail: the interface below keeps its own part from frame to frame.
    engine::DrawList staged;
    for (const Canvas* canvas : All()) {
        canvas->Draw(staged);
    }
    list.SetTail(staged.Batches());
}

engine::SceneObject* Canvas::HitObject(engine::Vector2 screen) {
    const std::vector<Canvas*> canvases = All();
    // Walks the drawing order backwards, so the canvas drawn last is asked first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (engine::SceneObject* hit = (*it)->HitTest(screen)) {
            return hit;
        }
    }
    return nullptr;
}

void Canvas::Awake() {
    State().canvases.emplace_back(*this);
    State().draw.Ensure();
    UiCamera::SetOverlayHitTest(&Canvas::HitObject);
}

void Canvas::OnDestroyed() {
    // Drops dead references along with this canvas.
    std::erase_if(State().canvases,
                  [this](const engine::Ref<Canvas>& c) { return !c || c.Get() == this; });
}

}  // namespace toolkit::canvas
