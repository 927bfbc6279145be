/*
 * Takes a snapshot of the UI as JSON: Build walks each root's widgets in drawing order, then the
 * canvases' graphics, then the stored preferences. Widgets and canvas graphics use different
 * units, so both are first turned into pixel boxes with y running down, which can then be
 * intersected with clips and the screen directly. Names and texts from the scene or the store go
 * through Clean on their way into the JSON. The app's hook runs last, on the filled report; it
 * sits in one shared slot that a registered reset empties.
 */
#include "app/script/ScreenReport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

#include "engine/ResetRegistry.h"
#include "engine/Utf8.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/store/PreferenceStore.h"
#include "toolkit/Label.h"
#include "toolkit/Localize.h"
#include "toolkit/Panel.h"
#include "toolkit/Root.h"
#include "toolkit/Sprite.h"
#include "toolkit/TextLayout.h"
#include "toolkit/canvas/Canvas.h"
#include "toolkit/canvas/Graphic.h"
#include "toolkit/canvas/Image.h"
#include "toolkit/canvas/Picture.h"
#include "toolkit/canvas/Text.h"

namespace {

// A local static is constructed on first use, so the slot is ready even for code that runs during
// static initialization.
ScreenReport::Extra& ExtraSlot() {
    static ScreenReport::Extra extra;
    return extra;
}

// Clearing the slot drops whatever the callback captured; Build skips an empty slot.
const engine::StaticReset kReset(engine::ResetLayer::App, "ScreenReport",
                                 [] { ExtraSlot() = nullptr; });

// The match is case-sensitive and may lie anywhere in the name, so Build asks for two spellings of
// the time label.
bool NameHas(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

// The smallest upright box around the corners, whatever their order, so a rotated widget gets its
// bounding box.
ScreenReport::Box BoxAround(const toolkit::Root& root,
                            const std::array<engine::Vector3, 4>& corners) {
    // Starts inside out, so that the first corner replaces all four sides.
    ScreenReport::Box box{1e30f, 1e30f, -1e30f, -1e30f};
    for (const engine::Vector3& corner : corners) {
        const engine::Vector2 p = root.WorldToScreen(corner);
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.top = std::min(box.top, p.y);
        box.bottom = std::max(box.bottom, p.y);
    }
    return box;
}

// The JSON writer throws on bytes that are not UTF-8; a stored value or a label may hold
// such bytes (an old store file, a broken download), and the report must still be written.
std::string Clean(const std::string& text) {
    return engine::SanitizeUtf8(text);
}

// Tenths of a pixel are plenty, and keep the reports readable.
nlohmann::json Json(const ScreenReport::Box& box) {
    const auto round = [](float v) { return std::round(v * 10) / 10; };
    // Position and size are rounded separately, so their sum can miss the rounded far edge by a
    // tenth: left 0.04 and right 10.08 give 0 and a width of 10, not 10.1.
    return {round(box.left), round(box.top), round(box.Width()), round(box.Height())};
}

// "rrggbbaa", as the toolkit's markup writes colours.
std::string Hex(const engine::Color& color) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (float channel : {color.r, color.g, color.b, color.a}) {
        // The clamp keeps both digit lookups inside the table when a tint goes beyond 0 to 1. A
        // channel of 0.5 gives 127.5, rounded to 128, which is written "80".
        const int byte = static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
        hex += digits[byte / 16];
        hex += digits[byte % 16];
    }
    return hex;
}

ScreenReport::Box ScreenSurface() {
    const auto& facts = engine::Platform::Current().Facts();
    return {0, 0, static_cast<float>(facts.screenWidth), static_cast<float>(facts.screenHeight)};
}

// The widget's place: its rectangle, the clip it is shown through, and whether it is in sight.
void AddPlace(nlohmann::json& entry, const toolkit::Widget& widget) {
    // A widget without a root has no screen to be measured on: its entry keeps path and colour but
    // gets no place.
    const auto box = ScreenReport::ScreenBox(widget);
    if (!box) {
        return;
    }
    entry["rect"] = Json(*box);
    ScreenReport::Box shown = ScreenSurface();
    if (const auto clip = ScreenReport::ClipBox(widget)) {
        entry["clip"] = Json(*clip);
        shown = {std::max(shown.left, clip->left), std::max(shown.top, clip->top),
                 std::min(shown.right, clip->right), std::min(shown.bottom, clip->bottom)};
    }
    // Geometry alone decides: a widget hidden behind another one still counts as in sight.
    entry["inSight"] = box->Overlaps(shown);
}

// The canvas layer's graphics, as the canvases draw them.
nlohmann::json CanvasEntries() {
    namespace canvas = toolkit::canvas;
    nlohmann::json entries = nlohmann::json::array();
    std::vector<canvas::Quad> quads;
    for (const canvas::Canvas* layer : canvas::Canvas::All()) {
        for (const canvas::Canvas::Placed& placed : layer->Graphics()) {
            canvas::Graphic& graphic = *placed.graphic;
            quads.clear();
            // A fully transparent graphic is not asked for its quads. If it takes taps it is still
            // reported, just without "drawn".
            if (graphic.color.a > 0) {
                graphic.Fill(placed.rect, quads);
            }
            if (quads.empty() && !graphic.takesTaps) {
                continue;  // paints nothing and takes no tap: nothing a person meets
            }
            nlohmann::json entry = {{"path", Clean(graphic.Owner().Path())},
                                    {"color", Hex(graphic.color)},
                                    {"tappable", graphic.takesTaps}};
            // An image without a sprite name counts as a plain colour, and so does a graphic that
            // is none of these three types.
            if (const auto* image = dynamic_cast<const canvas::Image*>(&graphic)) {
                entry["kind"] = image->spriteName.empty() ? "colour" : "image";
                if (!image->spriteName.empty()) {
                    entry["sprite"] = Clean(image->spriteName);
                }
            } else if (const auto* picture = dynamic_cast<const canvas::Picture*>(&graphic)) {
                entry["kind"] = "picture";
                const auto& shown = picture->GetPicture();
                entry["picture"] = shown ? nlohmann::json{shown->Width(), shown->Height()}
                                         : nlohmann::json(nullptr);
            } else if (const auto* text = dynamic_cast<const canvas::Text*>(&graphic)) {
                entry["kind"] = "text";
                entry["text"] = Clean(text->text);
            } else {
                entry["kind"] = "colour";
            }
            const ScreenReport::Box rect = ScreenReport::CanvasBox(*layer, placed.rect);
            entry["rect"] = Json(rect);
            ScreenReport::Box shown = ScreenSurface();
            if (placed.clip) {
                const ScreenReport::Box clip = ScreenReport::CanvasBox(*layer, *placed.clip);
                entry["clip"] = Json(clip);
                shown = {std::max(shown.left, clip.left), std::max(shown.top, clip.top),
                         std::min(shown.right, clip.right), std::min(shown.bottom, clip.bottom)};
            }
            entry["inSight"] = rect.Overlaps(shown);
            if (!quads.empty()) {
                // The box around all the quads, gaps between them included: quads from 10 to 50
                // and from 70 to 90 give 10 to 90. It is not cut to the clip here.
                ScreenReport::Box drawn{1e30f, 1e30f, -1e30f, -1e30f};
                for (const canvas::Quad& quad : quads) {
                    const ScreenReport::Box box = ScreenReport::CanvasBox(*layer, quad.rect);
                    drawn = {std::min(drawn.left, box.left), std::min(drawn.top, box.top),
                             std::max(drawn.right, box.right), std::max(drawn.bottom, box.bottom)};
                }
                entry["drawn"] = Json(drawn);
            }
            entries.push_back(entry);
        }
    }
    return entries;
}

}  // namespace

ScreenReport::Box ScreenReport::CanvasBox(const toolkit::canvas::Canvas& canvas,
                                          const toolkit::canvas::Rect& rect) {
    // Canvas units run up from the bottom; the screen's pixels down from the top.
    const engine::Vector2 bottomLeft = canvas.CanvasToScreen({rect.x, rect.y});
    const engine::Vector2 topRight =
        canvas.CanvasToScreen({rect.x + rect.width, rect.y + rect.height});
    // The lower corner gives left and bottom, the upper one right and top. With one unit per pixel
    // on a screen 800 high, a rectangle at y 100 and 50 high gets top 650 and bottom 700.
    return {bottomLeft.x, topRight.y, topRight.x, bottomLeft.y};
}

// There is one slot: a new hook replaces the earlier one, and an empty function removes it.
void ScreenReport::SetExtra(Extra extra) {
    ExtraSlot() = std::move(extra);
}

// The box is not cut to the screen or to a clip, so its sides may be negative or beyond the
// surface.
std::optional<ScreenReport::Box> ScreenReport::ScreenBox(const toolkit::Widget& widget) {
    const toolkit::Root* root = widget.GetRoot();
    if (!root) {
        return std::nullopt;
    }
    return BoxAround(*root, widget.WorldCorners());
}

// Walks from the widget's own panel up through its parents and intersects the windows of those
// that clip: 100 to 500 inside 200 to 900 leaves 200 to 500.
std::optional<ScreenReport::Box> ScreenReport::ClipBox(const toolkit::Widget& widget) {
    const toolkit::Root* root = widget.GetRoot();
    std::optional<Box> clip;
    for (const toolkit::Panel* panel = widget.GetPanel(); root && panel;
         panel = panel->ParentPanel()) {
        // Skipped rather than ending the walk, because a panel further up may still clip the
        // widget.
        if (panel->GetClipping() != toolkit::Clipping::SoftClip) {
            continue;
        }
        const Box box = BoxAround(*root, panel->WorldClipCorners());
        clip = clip ? Box{std::max(clip->left, box.left), std::max(clip->top, box.top),
                          std::min(clip->right, box.right), std::min(clip->bottom, box.bottom)}
                    : box;
    }
    return clip;
}

nlohmann::json ScreenReport::Build() {
    nlohmann::json report;
    // The groups are created up front, so a reader finds them as empty arrays even when nothing is
    // visible.
    report["screens"] = nlohmann::json::array();
    report["labels"] = nlohmann::json::array();
    report["sprites"] = nlohmann::json::array();
    report["widgets"] = nlohmann::json::array();
    report["timeLabel"] = nullptr;
    for (toolkit::Root* root : toolkit::Root::All()) {
        engine::SceneObject& top = root->Owner();
        for (std::size_t i = 0; i < top.ChildCount(); ++i) {
            if (top.Child(i).ActiveInHierarchy()) {
                report["screens"].push_back(Clean(top.Child(i).Name()));
            }
        }
        const float pixelScale = root->PixelScale();
        for (toolkit::Widget* widget : root->WidgetsInDrawOrder()) {
            // The final colour includes the fade of what lies above the widget, so a fully faded
            // screen loses its entries here while its name stays in "screens" as long as it is
            // active.
            if (widget->FinalColor().a <= 0) {
                continue;
            }
            const std::string path = Clean(widget->Owner().Path());
            nlohmann::json entry = {{"path", path}, {"color", Hex(widget->FinalColor())}};
            if (auto* label = dynamic_cast<toolkit::Label*>(widget)) {
                // Markup is stripped only where the label interprets it; elsewhere the same
                // characters are part of the text.
                const std::string text = Clean(
                    label->SupportsMarkup() ? toolkit::StripMarkup(label->Text()) : label->Text());
                entry["text"] = text;
                if (const auto* localize = label->GetComponent<toolkit::Localize>();
                    localize && !localize->Key().empty()) {
                    entry["key"] = Clean(localize->Key());
                }
                const int size = label->FinalFontSize();
                entry["fontSize"] = size;
                entry["designFontSize"] = label->FontSize();
                // A size of 24 units at a pixel scale of 1.5 is reported as 36.
                entry["fontPixels"] = std::round(size * pixelScale * 10) / 10;
                AddPlace(entry, *label);
                // The printed text's size on the screen, to tell text that overflows its box.
                if (const auto box = ScreenBox(*label);
                    box && label->Width() > 0 && label->Height() > 0) {
                    const engine::Vector2 printed = label->PrintedSize();
                    const auto round = [](float v) { return std::round(v * 10) / 10; };
                    // Scales from the label's units to pixels by the ratio of its screen box to
                    // its own size; the check above keeps zero out of the division. A label 200
                    // wide shown over 300 pixels with 240 units of text gives 360, more than its
                    // box.
                    entry["printedSize"] = {round(printed.x * box->Width() / label->Width()),
                                            round(printed.y * box->Height() / label->Height())};
                }
                report["labels"].push_back(entry);
                // Each match overwrites the one before, so with several visible time labels the
                // last one drawn is reported.
                if (NameHas(widget->Owner().Name(), "TimeLabel") ||
                    NameHas(widget->Owner().Name(), "timeLabel")) {
                    report["timeLabel"] = text;
                }
            } else if (auto* sprite = dynamic_cast<toolkit::Sprite*>(widget)) {
                entry["sprite"] = Clean(sprite->SpriteName());
                AddPlace(entry, *sprite);
                report["sprites"].push_back(entry);
            } else {
                AddPlace(entry, *widget);
                report["widgets"].push_back(entry);
            }
        }
    }
    report["canvas"] = CanvasEntries();
    // An explicit object, so that an empty store is written as {} and not as null.
    nlohmann::json preferences = nlohmann::json::object();
    for (const auto& entry : engine::PreferenceStore::Entries()) {
        std::visit(
            [&](const auto& value) {
                // Decided at compile time for each type a value can hold: Clean takes only
                // strings, and the other types go in as they are.
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
                    preferences[Clean(entry.key)] = Clean(value);
                } else {
                    preferences[Clean(entry.key)] = value;
                }
            },
            entry.value);
    }
    report["preferences"] = preferences;
    // Runs after everything else, so the hook can read the whole report, and keys it sets again
    // replace those above. Calling an empty std::function would throw, hence the check.
    if (ExtraSlot()) {
        ExtraSlot()(report);
    }
    return report;
}
