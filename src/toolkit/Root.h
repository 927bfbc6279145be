// Root: the top of a user interface, mapping the screen onto a virtual space.
//
// The virtual space keeps layouts independent of the screen's pixels: on a tall screen it is
// 720 units wide, on a wide one 960 units high, and the other side follows the screen's shape.
// The origin is the screen's centre, x to the right, y up. Each frame, after layout, the
// toolkit draws every root into one draw list that the backend paints.
#pragma once

#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/DrawList.h"

namespace toolkit {

class Widget;
class Panel;
class DrawCache;

class Root : public engine::Component {
public:
    Root();
    ~Root() override;

    static constexpr float kTallWidth = 720;
    static constexpr float kWideHeight = 960;

    // The virtual size for the current screen.
    engine::Vector2 VirtualSize() const;
    // Screen pixels per virtual unit.
    float PixelScale() const;
    void SetDesignSize(float tallWidth, float wideHeight);
    // A fixed size that the screen shows whole, `width` x `height` at the least, the longer
    // side following the screen's shape; 0 x 0 goes back to the design size.
    void SetManualSize(float width, float height);
    engine::Vector2 ManualSize() const { return {manualWidth_, manualHeight_}; }

    engine::Vector2 ScreenToWorld(engine::Vector2 screen) const;
    engine::Vector2 WorldToScreen(engine::Vector3 world) const;

    // The visible widgets of this root, in drawing order (last on top).
    std::vector<Widget*> WidgetsInDrawOrder() const;
    // Appends this root's batches (made again only where something changed).
    void Draw(engine::DrawList& list) const;

    // Runs layout then draws; called by the frame loop once a frame, and by tests.
    static void RunFrame();
    // Raised at the layout stage of every frame, before drawing.
    static engine::Event<>& OnLayout();
    static std::vector<Root*> All();

    void Awake() override;
    void OnDestroyed() override;

private:
    friend void DrawAllRoots();

    float tallWidth_ = kTallWidth;
    float wideHeight_ = kWideHeight;
    float manualWidth_ = 0;
    float manualHeight_ = 0;
    std::unique_ptr<DrawCache> cache_;
};

}  // namespace toolkit
