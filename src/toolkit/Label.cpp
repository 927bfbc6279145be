#include "toolkit/Label.h"

#include <cmath>
#include <optional>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "toolkit/Font.h"
#include "toolkit/Root.h"

namespace toolkit {
namespace {

constexpr float kFitSlack = 0.5f;  // virtual units a layout may exceed and still "fit"
// Parents that shrink the text further than this (a card popping in from nothing) are drawn
// from the glyphs already made rather than rasterized at a handful of pixels.
constexpr float kSmallestScaleUnderRoot = 1.0f / 16;

void Offset(GeometryQuad& quad, float dx, float dy) {
    for (engine::Vector2& p : quad.position) {
        p.x += dx;
        p.y += dy;
    }
}

}  // namespace

Label::Label() {
    SetSize(200, 40);
}

void Label::SetText(const std::string& text) {
    if (text != text_) {
        text_ = text;
        MarkChanged();
    }
}

void Label::SetFont(std::shared_ptr<Font> font) {
    font_ = std::move(font);
    MarkChanged();
}

void Label::SetFontSize(int size) {
    size = std::max(1, size);
    if (size != fontSize_) {
        fontSize_ = size;
        MarkChanged();
    }
}

void Label::SetAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    MarkChanged();
}

void Label::SetOverflow(Overflow overflow) {
    overflow_ = overflow;
    MarkChanged();
}

void Label::SetSpacing(float x, float y) {
    spacingX_ = x;
    spacingY_ = y;
    MarkChanged();
}

void Label::SetMaxLineCount(int lines) {
    maxLineCount_ = std::max(0, lines);
    MarkChanged();
}

void Label::SetSupportsMarkup(bool markup) {
    markup_ = markup;
    MarkChanged();
}

void Label::SetEffect(LabelEffect effect) {
    effect_ = effect;
    MarkChanged();
}

void Label::SetEffectColor(const engine::Color& color) {
    effectColor_ = color;
    MarkChanged();
}

void Label::SetEffectColorBottom(const engine::Color& color) {
    effectColorBottom_ = color;
    MarkChanged();
}

void Label::SetEffectDistance(engine::Vector2 distance) {
    effectDistance_ = distance;
    MarkChanged();
}

void Label::SetGradient(bool on, const engine::Color& top, const engine::Color& bottom) {
    gradient_ = on;
    gradientTop_ = top;
    gradientBottom_ = bottom;
    MarkChanged();
}

void Label::SetDeformation(Deformation deformation, bool relayout) {
    deformation_ = std::move(deformation);
    if (relayout) {
        MarkChanged();
    }
}

const std::vector<std::string>& Label::Lines() {
    Geometry();
    return lines_;
}

engine::Vector2 Label::PrintedSize() {
    Geometry();
    return printedSize_;
}

int Label::FinalFontSize() {
    Geometry();
    return finalFontSize_;
}

const std::vector<PrintedGlyph>& Label::Glyphs() {
    Geometry();
    return glyphs_;
}

Label::RootAndScale Label::ScaleUnderRoot() const {
    // Asked every frame: walk the transforms up to the root found before, and look for the
    // root again only when the label is no longer below it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Root* root = root_.Get();
        if (!root) {
            root = GetRoot();
            root_ = engine::Ref<Root>(root);
        }
        const engine::Transform* rootTransform = root ? &root->GetTransform() : nullptr;
        float scale = 1;
        const engine::Transform* t = &GetTransform();
        for (; t && t != rootTransform; t = t->Parent()) {
            const engine::Vector3 local = t->LocalScale();
            scale *= std::min(std::abs(local.x), std::abs(local.y));
        }
        if (t == rootTransform) {
            return {root ? root->PixelScale() : 1.0f, scale};
        }
        root_ = nullptr;  // moved under another root
    }
    return {1.0f, 1.0f};
}

float Label::SteadyScaleUnderRoot(float scale) const {
    // Glyphs drawn smaller than they were rasterized lose whole pixel rows, so the text is
    // rasterized at the size its parents' scale gives it; but only once that scale has held for
    // a frame, so that a scale tween draws the glyphs it has instead of laying out every frame.
    const std::int64_t frame = engine::Time::FrameCount();
    if (scale != seenScaleUnderRoot_) {
        seenScaleUnderRoot_ = scale;
        seenFrame_ = frame;
    }
    const bool steady = frame > seenFrame_ || laidOutScaleUnderRoot_ == 0;
    if (steady && scale >= kSmallestScaleUnderRoot) {
        return scale;
    }
    return laidOutScaleUnderRoot_ > 0 ? laidOutScaleUnderRoot_ : 1.0f;
}

bool Label::GeometryStale() const {
    return laidOutFont_ && GeometryStaleAt(ScaleUnderRoot().rootScale);
}

bool Label::GeometryStaleAt(float pixelScale) const {
    // Asked every frame: look at the font the last layout used rather than finding it again.
    const Font* font = laidOutFont_.get();
    return font &&
           (pixelScale * SteadyScaleUnderRoot(ScaleUnderRoot().underRoot) != laidOutScale_ ||
            font->Generation() != laidOutGeneration_);
}

TextLayoutResult Label::Layout(int fontSize, float pixelScale) const {
    TextStyle style;
    style.fontSize = fontSize;
    style.pixelScale = pixelScale;
    style.spacingX = spacingX_;
    style.spacingY = spacingY_;
    style.alignment = alignment_;
    style.markup = markup_;
    style.maxWidth = overflow_ == Overflow::ResizeFreely ? 0 : Width();
    style.maxLines = maxLineCount_;
    const std::shared_ptr<Font>& font = font_ ? font_ : Font::Default();
    if (overflow_ == Overflow::ClampContent) {
        // As many lines as the height holds.
        const float lineHeight =
            font->LineHeight(std::max(1, static_cast<int>(std::lround(fontSize * pixelScale)))) /
            pixelScale;
        const int fitting = std::max(
            0, static_cast<int>((Height() + spacingY_ + kFitSlack) / (lineHeight + spacingY_)));
        style.maxLines = style.maxLines > 0 ? std::min(style.maxLines, fitting) : fitting;
        if (style.maxLines == 0) {
            return {};
        }
    }
    return LayOutText(*font, text_, style);
}

void Label::OnFill(WidgetGeometry& geometry) {
    glyphs_.clear();
    lines_.clear();
    printedSize_ = {};
    const std::shared_ptr<Font> font = font_ ? font_ : Font::Default();
    if (!font) {
        return;  // already logged by the font loader
    }
    const RootAndScale found = ScaleUnderRoot();
    const float underRoot = SteadyScaleUnderRoot(found.underRoot);
    const float scale = found.rootScale * underRoot;
    int size = fontSize_;
    TextLayoutResult result = Layout(size, scale);
    // Shrinking shows all of the text: within the height and, with a line limit, within it.
    const auto fits = [this](const TextLayoutResult& layout) {
        return layout.height <= Height() + kFitSlack && !layout.truncated;
    };
    if (overflow_ == Overflow::ShrinkContent && !fits(result)) {
        // The largest size that fits, by halving the range; the smallest size when none does
        // (laid out only then).
        int low = 1;
        int high = fontSize_ - 1;
        std::optional<TextLayoutResult> best;
        size = low;
        while (low <= high) {
            const int middle = (low + high) / 2;
            TextLayoutResult attempt = Layout(middle, scale);
            if (fits(attempt)) {
                best = std::move(attempt);
                size = middle;
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
        result = best ? std::move(*best) : Layout(1, scale);
    } else if (overflow_ == Overflow::ResizeHeight) {
        SetSize(Width(), result.height);
    } else if (overflow_ == Overflow::ResizeFreely) {
        SetSize(result.width, result.height);
    }

    // Place the text block in the label's rectangle: across by the alignment (done by the
    // layout within the label's width), up and down by the pivot.
    const auto corners = LocalCorners();
    const float left = corners[0].x;
    const float bottom = corners[0].y;
    const float top = corners[1].y;
    const float pivotY = PivotFraction().y;
    const float blockTop = pivotY >= 1.0f   ? top
                           : pivotY <= 0.0f ? bottom + result.height
                                            : (top + bottom) / 2 + result.height / 2;
    const float snappedTop = std::round(blockTop * scale) / scale;
    if (deformation_) {
        deformation_(result.glyphs, *this);
    }
    for (PrintedGlyph& glyph : result.glyphs) {
        Offset(glyph.quad, left, snappedTop);
    }
    if (gradient_) {
        for (PrintedGlyph& glyph : result.glyphs) {
            glyph.quad.color[0] = glyph.quad.color[0] * gradientBottom_;
            glyph.quad.color[3] = glyph.quad.color[3] * gradientBottom_;
            glyph.quad.color[1] = glyph.quad.color[1] * gradientTop_;
            glyph.quad.color[2] = glyph.quad.color[2] * gradientTop_;
        }
    }

    geometry.image = font->Atlas();
    if (effect_ != LabelEffect::None) {
        const float dx = effectDistance_.x;
        const float dy = effectDistance_.y;
        std::vector<engine::Vector2> offsets;
        switch (effect_) {
            case LabelEffect::Shadow:
                offsets = {{dx, -dy}};
                break;
            case LabelEffect::Outline:
                offsets = {{dx, dy}, {-dx, dy}, {dx, -dy}, {-dx, -dy}};
                break;
            case LabelEffect::Outline8:
                offsets = {{dx, dy}, {-dx, dy}, {dx, -dy}, {-dx, -dy},
                           {0, dy},  {0, -dy},  {dx, 0},   {-dx, 0}};
                break;
            case LabelEffect::None:
                break;
        }
        for (const engine::Vector2& offset : offsets) {
            for (const PrintedGlyph& glyph : result.glyphs) {
                GeometryQuad copy = glyph.quad;
                Offset(copy, offset.x, offset.y);
                for (int corner = 0; corner < 4; ++corner) {
                    engine::Color& color = copy.color[corner];
                    const float alpha = color.a;
                    // Corners 0 and 3 are the glyph's bottom ones.
                    const bool bottom = corner == 0 || corner == 3;
                    color = gradient_ && bottom ? EffectColorBottom() : effectColor_;
                    color.a *= alpha;
                }
                geometry.quads.push_back(copy);
            }
        }
    }
    for (const PrintedGlyph& glyph : result.glyphs) {
        geometry.quads.push_back(glyph.quad);
    }

    glyphs_ = std::move(result.glyphs);
    lines_ = std::move(result.lines);
    printedSize_ = {result.width, result.height};
    finalFontSize_ = size;
    laidOutScale_ = scale;
    laidOutScaleUnderRoot_ = underRoot;
    laidOutGeneration_ = font->Generation();
    laidOutFont_ = font;
}

}  // namespace toolkit
