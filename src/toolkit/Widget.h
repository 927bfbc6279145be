// Widget: a rectangle of the UI that draws something.
//
// A widget has a size in the root's virtual units, a pivot (the point of the rectangle that
// sits at the object's position), a colour whose alpha fades it, and a depth that orders it
// among the widgets of its panel. Colours multiply down the tree: a widget inside a faded
// widget is faded too. Subclasses describe what they draw in OnFill, in local coordinates
// around the pivot and in their own colours; the widget caches that until something marks it
// changed, and the final colour multiplies it when the frame is drawn (so fading is cheap).
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Image.h"

namespace toolkit {

class Panel;
class Root;

enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

struct GeometryQuad {
    engine::Vector2 position[4];  // bottom-left, top-left, top-right, bottom-right
    engine::Vector2 uv[4];
    engine::Color color[4];
};

struct WidgetGeometry {
    std::shared_ptr<const engine::Image> image;  // nullptr: plain colour
    std::vector<GeometryQuad> quads;

    void Clear() { quads.clear(); }
    // An axis-aligned rectangle from (x0, y0) to (x1, y1), with uv from (u0, v0) at the
    // bottom left to (u1, v1) at the top right.
    void AddRect(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                 const engine::Color& color);
};

class Widget : public engine::Component {
public:
    float Width() const { return width_; }
    float Height() const { return height_; }
    void SetWidth(float width) { SetSize(width, height_); }
    void SetHeight(float height) { SetSize(width_, height); }
    virtual void SetSize(float width, float height);

    Pivot GetPivot() const { return pivot_; }
    void SetPivot(Pivot pivot);
    // Where the pivot sits within the rectangle: (0, 0) bottom left, (1, 1) top right.
    engine::Vector2 PivotFraction() const;
    static engine::Vector2 PivotFraction(Pivot pivot);

    const engine::Color& GetColor() const { return color_; }
    void SetColor(const engine::Color& color);
    float Alpha() const { return color_.a; }
    void SetAlpha(float alpha);
    // This widget's colour times the colours of the widgets above it and its panels' alpha.
    engine::Color FinalColor() const;

    int Depth() const { return depth_; }
    void SetDepth(int depth);

    // Corners around the pivot in local units: bottom-left, top-left, top-right, bottom-right.
    std::array<engine::Vector2, 4> LocalCorners() const;
    std::array<engine::Vector3, 4> WorldCorners() const;

    // Whether taps land on this widget (a touch target).
    bool HitTarget() const { return hitTarget_; }
    void SetHitTarget(bool hit) { hitTarget_ = hit; }

    Panel* GetPanel() const;
    Root* GetRoot() const;

    // Asks for OnFill to run again before the next draw.
    void MarkChanged() {
        changed_ = true;
        ++changeCount_;
    }
    const WidgetGeometry& Geometry();
    // The same, for a caller that knows the pixel scale of the widget's root (the draw list).
    const WidgetGeometry& Geometry(float pixelScale);
    // Go up with every MarkChanged and with every OnFill, so the draw list can tell what it
    // must make again.
    std::uint64_t ChangeCount() const { return changeCount_; }
    std::uint64_t GeometryVersion() const { return geometryVersion_; }

    // Raised after the size changed.
    engine::Event<>& OnResized() { return onResized_; }

protected:
    virtual void OnFill(WidgetGeometry& /*geometry*/) {}
    // True when the cached geometry no longer matches the screen (a label laid out for
    // another pixel scale, say), even though nothing marked the widget changed.
    virtual bool GeometryStale() const { return false; }
    virtual bool GeometryStaleAt(float /*pixelScale*/) const { return GeometryStale(); }
    // Subclasses that override these call them too: the draw list learns of widgets from them.
    void OnActivated() override;
    void OnDeactivated() override;

private:
    engine::Color InheritedColor() const;

    float width_ = 100;
    float height_ = 100;
    Pivot pivot_ = Pivot::Center;
    engine::Color color_;
    int depth_ = 0;
    bool hitTarget_ = false;
    bool changed_ = true;
    std::uint64_t changeCount_ = 0;
    std::uint64_t geometryVersion_ = 0;
    WidgetGeometry geometry_;
    engine::Event<> onResized_;
};

}  // namespace toolkit
