// ScreenReport: what a person would see on the screen right now, as JSON:
//
//     screens      the names of the active objects right under each UI root
//     labels       every visible label: path, color, text (markup stripped), key (its
//                  localization key, when it has one), fontSize (as drawn, in the root's
//                  virtual units, after any shrinking to fit), designFontSize (the size it was
//                  given), fontPixels (fontSize in screen pixels), printedSize (the text's width
//                  and height as printed, in screen pixels), and its place (below)
//     sprites      every visible sprite: path, color, sprite (its name in the atlas), place
//     widgets      every other visible widget (touch areas such as a slider's): path, place
//     canvas       every graphic of the canvas layer drawn over the widgets (the house ads),
//                  in drawing order, that is drawn or takes taps: path, kind ("image",
//                  "picture", "text" or "colour"), color, sprite (an image's), text (a text's),
//                  picture (a picture's size in pixels, null while it has none), tappable,
//                  its place, and "drawn", the part of the screen it paints
//     timeLabel    the text of the time label, or null
//     preferences  the stored preferences
// and, when the app adds them, more facts (see SetExtra).
//
// A colour is the widget's final tint as "rrggbbaa": its own colour times those above it (a
// sprite's picture and a label's markup colour it further). A place is in screen pixels from
// the top-left corner, [left, top, width, height]: "rect" is the widget's rectangle, "clip"
// (only for widgets inside clipping panels) the part of the screen those panels show, and
// "inSight" whether any of the rectangle is inside the clip and the screen.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace toolkit {
class Widget;
namespace canvas {
class Canvas;
struct Rect;
}  // namespace canvas
}  // namespace toolkit

class ScreenReport {
public:
    // Adds facts of the app's own (its analytics events, say) under their own keys.
    using Extra = std::function<void(nlohmann::json& report)>;
    static void SetExtra(Extra extra);

    static nlohmann::json Build();

    // A rectangle on the screen, in pixels, y down.
    struct Box {
        float left = 0;
        float top = 0;
        float right = 0;
        float bottom = 0;
        float Width() const { return right - left; }
        float Height() const { return bottom - top; }
        bool Overlaps(const Box& other) const {
            return right > other.left && left < other.right && bottom > other.top &&
                   top < other.bottom;
        }
    };
    // Where `widget` is on the screen (its root's screen); none without a root.
    static std::optional<Box> ScreenBox(const toolkit::Widget& widget);
    // The part of the screen that the clipping panels above `widget` show; none when no panel
    // clips it.
    static std::optional<Box> ClipBox(const toolkit::Widget& widget);
    // Where a rectangle of `canvas` (its units) is on the screen.
    static Box CanvasBox(const toolkit::canvas::Canvas& canvas, const toolkit::canvas::Rect& rect);
};
