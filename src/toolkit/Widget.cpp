/*
 * Holds a widget's size, pivot, colour and depth, and caches the quads it draws. Changes to size
 * or pivot mark the geometry for refilling, while colour and depth changes are only noted in the
 * DrawCache and leave the cached quads alone. Colour and panel lookups climb the object tree on
 * each call, so they follow reparenting without any bookkeeping.
 */
#include "toolkit/Widget.h"

#include "engine/core/SceneObject.h"
#include "toolkit/DrawCache.h"
#include "toolkit/Panel.h"
#include "toolkit/Root.h"

namespace toolkit {

void WidgetGeometry::AddRect(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                             float v1, const engine::Color& color) {
    quads.push_back({{{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}},
                     {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}},
                     {color, color, color, color}});
}

void Widget::SetSize(float width, float height) {
    // Negative sizes become 0 before the comparison, so setting -5 on a zero-sized widget raises
    // nothing.
    width = std::max(0.0f, width);
    height = std::max(0.0f, height);
    if (width == width_ && height == height_) {
        return;
    }
    width_ = width;
    height_ = height;
    MarkChanged();
    // Raised last, so listeners read the new size.
    onResized_.Raise();
}

void Widget::SetPivot(Pivot pivot) {
    if (pivot_ != pivot) {
        pivot_ = pivot;
        MarkChanged();
    }
}

engine::Vector2 Widget::PivotFraction(Pivot pivot) {
    switch (pivot) {
        case Pivot::TopLeft:
            return {0, 1};
        case Pivot::Top:
            return {0.5f, 1};
        case Pivot::TopRight:
            return {1, 1};
        case Pivot::Left:
            return {0, 0.5f};
        case Pivot::Center:
            return {0.5f, 0.5f};
        case Pivot::Right:
            return {1, 0.5f};
        case Pivot::BottomLeft:
            return {0, 0};
        case Pivot::Bottom:
            return {0.5f, 0};
        case Pivot::BottomRight:
            return {1, 0};
    }
    // Reached only by a value outside the enum; treated as the centre.
    return {0.5f, 0.5f};
}

engine::Vector2 Widget::PivotFraction() const {
    return PivotFraction(pivot_);
}

void Widget::SetColor(const engine::Color& color) {
    if (!(color == color_)) {
        color_ = color;
        // No MarkChanged here: the final colour is multiplied in at draw time, so a fade does not
        // run OnFill again.
        DrawCache::Note(DrawCache::Change::WidgetColor);
    }
}

void Widget::SetDepth(int depth) {
    if (depth != depth_) {
        depth_ = depth;
        DrawCache::Note(DrawCache::Change::Depth);
    }
}

void Widget::OnActivated() {
    MarkChanged();
    DrawCache::Note(DrawCache::Change::Structure);
}

void Widget::OnDeactivated() {
    DrawCache::Note(DrawCache::Change::Structure);
}

void Widget::SetAlpha(float alpha) {
    engine::Color color = color_;
    color.a = engine::Clamp01(alpha);
    SetColor(color);
}

engine::Color Widget::InheritedColor() const {
    for (engine::SceneObject* up = Owner().Parent(); up; up = up->Parent()) {
        if (const Widget* parent = up->GetComponent<Widget>()) {
            // The nearest widget above brings in its own ancestors by recursion, so the loop stops
            // there. Three nested widgets with alpha 0.5 each give 0.125.
            return color_ * parent->InheritedColor();
        }
    }
    return color_;
}

engine::Color Widget::FinalColor() const {
    engine::Color color = InheritedColor();
    if (const Panel* panel = GetPanel()) {
        // Panels scale only the alpha, never the colour channels.
        color.a *= panel->FinalAlpha();  // which includes the panels above it
    }
    return color;
}

// The pivot is the local origin. A 100 by 40 widget with a TopLeft pivot spans x from 0 to 100 and
// y from -40 to 0.
std::array<engine::Vector2, 4> Widget::LocalCorners() const {
    const engine::Vector2 pivot = PivotFraction();
    const float x0 = -pivot.x * width_;
    const float y0 = -pivot.y * height_;
    const float x1 = x0 + width_;
    const float y1 = y0 + height_;
    return {{{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}};
}

std::array<engine::Vector3, 4> Widget::WorldCorners() const {
    const engine::Matrix4 toWorld = GetTransform().LocalToWorld();
    std::array<engine::Vector3, 4> corners;
    const auto local = LocalCorners();
    for (int i = 0; i < 4; ++i) {
        corners[i] = toWorld.MultiplyPoint({local[i].x, local[i].y, 0});
    }
    return corners;
}

Panel* Widget::GetPanel() const {
    return Owner().GetComponentInParent<Panel>();
}

Root* Widget::GetRoot() const {
    return Owner().GetComponentInParent<Root>();
}

const WidgetGeometry& Widget::Geometry() {
    if (changed_ || GeometryStale()) {
        // Cleared before OnFill, so a MarkChanged made while filling survives and causes another
        // fill on the next call.
        changed_ = false;
        ++geometryVersion_;
        // Empties only the quads; the image stays until OnFill replaces it.
        geometry_.Clear();
        OnFill(geometry_);
    }
    return geometry_;
}

const WidgetGeometry& Widget::Geometry(float pixelScale) {
    // Shares the cache and version with the overload above; only the staleness test differs.
    if (changed_ || GeometryStaleAt(pixelScale)) {
        changed_ = false;
        ++geometryVersion_;
        geometry_.Clear();
        OnFill(geometry_);
    }
    return geometry_;
}

}  // namespace toolkit
