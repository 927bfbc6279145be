// LabelDeformation: a label's deformation style and value, and the hook that applies them
// (TextDeformation) to the label's glyphs each time it lays out its text.
//
// The label keeps this as its deformation hook, so the style travels with the label: read it
// back with Style / Value, change it with the setters, which lay the label out again only
// when the look changes. A gallery can make every style by name and strength:
//
//     for (const auto& [name, style] : EnumNames<DeformationStyle>::Entries())
//         LabelDeformation::Set(label, style, 20);
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "gui/DeformationStyle.h"
#include "toolkit/Label.h"
#include "toolkit/TextLayout.h"

class LabelDeformation {
public:
    explicit LabelDeformation(DeformationStyle style = DeformationStyle::None, float value = 0)
        : style_(style), value_(value) {}

    DeformationStyle Style() const { return style_; }
    float Value() const { return value_; }

    // The label's hook: bends the glyphs in the printer's coordinates, with the label's width
    // and height as the bounds and its text (markup and all) as the text printed.
    void operator()(std::vector<toolkit::PrintedGlyph>& glyphs, const toolkit::Label& label);

    // A label without this hook reads as style None and value 0.
    static DeformationStyle Style(const toolkit::Label& label);
    static float Value(const toolkit::Label& label);
    // A different style lays the label out again; the same one does nothing.
    static void SetStyle(toolkit::Label& label, DeformationStyle style);
    // A different value is kept, and lays the label out again only when a style is set.
    static void SetValue(toolkit::Label& label, float value);
    // Both at once, as the two setters would leave them.
    static void Set(toolkit::Label& label, DeformationStyle style, float value);
    // By the style's name; false (and nothing changes) for a name no style has.
    static bool Set(toolkit::Label& label, std::string_view styleName, float value);

private:
    DeformationStyle style_;
    float value_;
    // Reused from one layout to the next, so that a label bent every frame does not allocate.
    std::vector<engine::Vector3> verts_;
    std::u16string text_;
    std::string textOf_;
};
