/*
 * Stores a deformation style and value inside a label's own hook and bends the label's glyphs with
 * them. The setters read the current pair back from the hook, then install a new hook with the
 * changed pair. At layout the label calls the hook, which copies glyph corners into a vertex list,
 * has TextDeformation move them and writes them back.
 */
#include "gui/LabelDeformation.h"

#include <optional>

#include "engine/Utf8.h"
#include "gui/TextDeformation.h"

namespace {

const LabelDeformation* HookOf(const toolkit::Label& label) {
    // The target is null when the label has no hook or one of another type, which the readers
    // below turn into None and 0.
    return label.GetDeformation().target<LabelDeformation>();
}

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        c -= 0x10000;
        // Code points beyond 16 bits become a surrogate pair: 0x1F600 less 0x10000 is 0xF600,
        // which gives 0xD83D and 0xDE00.
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

}  // namespace

void LabelDeformation::operator()(std::vector<toolkit::PrintedGlyph>& glyphs,
                                  const toolkit::Label& label) {
    if (style_ == DeformationStyle::None) {
        return;
    }
    // The text is decoded again only when it has changed, since a label may be laid out far more
    // often than reworded.
    if (textOf_ != label.Text()) {
        textOf_ = label.Text();
        text_.clear();
        for (std::size_t at = 0; at < textOf_.size();) {
            const engine::Utf8Char c = engine::DecodeUtf8At(textOf_, at);
            AppendUtf16(text_, c.codePoint);
            at += c.length;
        }
    }
    verts_.clear();
    for (const toolkit::PrintedGlyph& glyph : glyphs) {
        for (const engine::Vector2& p : glyph.quad.position) {
            verts_.push_back({p.x, p.y, 0});
        }
    }
    TextDeformation::ApplyTextDeformation(verts_, 0, label.Height(), 0, label.Width(), style_,
                                          value_, text_);
    std::size_t i = 0;
    for (toolkit::PrintedGlyph& glyph : glyphs) {
        for (engine::Vector2& p : glyph.quad.position) {
            // Corners are matched by position alone, so this loop must walk the glyphs in the same
            // order as the one that filled verts_.
            p = {verts_[i].x, verts_[i].y};
            ++i;
        }
    }
}

DeformationStyle LabelDeformation::Style(const toolkit::Label& label) {
    const LabelDeformation* hook = HookOf(label);
    return hook ? hook->style_ : DeformationStyle::None;
}

float LabelDeformation::Value(const toolkit::Label& label) {
    const LabelDeformation* hook = HookOf(label);
    return hook ? hook->value_ : 0.0f;
}

void LabelDeformation::SetStyle(toolkit::Label& label, DeformationStyle style) {
    if (style != Style(label)) {
        label.SetDeformation(LabelDeformation(style, Value(label)));
    }
}

void LabelDeformation::SetValue(toolkit::Label& label, float value) {
    if (value != Value(label)) {
        const DeformationStyle style = Style(label);
        label.SetDeformation(LabelDeformation(style, value), style != DeformationStyle::None);
    }
}

void LabelDeformation::Set(toolkit::Label& label, DeformationStyle style, float value) {
    const DeformationStyle oldStyle = Style(label);
    const float oldValue = Value(label);
    if (style != oldStyle || value != oldValue) {
        // Going from None with 5 to None with 20 stores the 20 but passes false, as an undeformed
        // label looks the same.
        const bool looksDifferent =
            style != oldStyle || (value != oldValue && style != DeformationStyle::None);
        label.SetDeformation(LabelDeformation(style, value), looksDifferent);
    }
}

bool LabelDeformation::Set(toolkit::Label& label, std::string_view styleName, float value) {
    const std::optional<DeformationStyle> style = EnumFromName<DeformationStyle>(styleName);
    if (!style) {
        return false;
    }
    Set(label, *style, value);
    return true;
}
