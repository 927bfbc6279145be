// Label: a widget that shows text.
//
// The text is UTF-8 with optional colour markup (see TextLayout.h). How text that does not
// fit is handled is the overflow mode: shrink the font until it fits, clamp (drop the lines
// that do not fit), grow the label's height to the text, or size the label to the text both
// ways. An effect draws a shadow or an outline in the effect colour behind the glyphs. A
// deformation, when set, reshapes the glyph quads after layout and before the effect copies,
// in the layout's own coordinates (x from 0 at the rectangle's left edge to its width, y 0 at
// the top of the first line and negative below), before the label places the block by its
// pivot.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/TextLayout.h"
#include "toolkit/Widget.h"

namespace toolkit {

class Font;
class Root;

enum class Overflow { ShrinkContent, ClampContent, ResizeFreely, ResizeHeight };
enum class LabelEffect { None, Shadow, Outline, Outline8 };

class Label : public Widget {
public:
    using Deformation = std::function<void(std::vector<PrintedGlyph>& glyphs, const Label& label)>;

    Label();

    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);

    const std::shared_ptr<Font>& GetFont() const { return font_; }
    void SetFont(std::shared_ptr<Font> font);
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size);
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment);
    Overflow GetOverflow() const { return overflow_; }
    void SetOverflow(Overflow overflow);
    float SpacingX() const { return spacingX_; }
    float SpacingY() const { return spacingY_; }
    void SetSpacing(float x, float y);
    int MaxLineCount() const { return maxLineCount_; }
    void SetMaxLineCount(int lines);
    bool SupportsMarkup() const { return markup_; }
    void SetSupportsMarkup(bool markup);

    LabelEffect Effect() const { return effect_; }
    void SetEffect(LabelEffect effect);
    const engine::Color& EffectColor() const { return effectColor_; }
    void SetEffectColor(const engine::Color& color);
    // The effect's colour at the glyphs' feet, for a two-colour shadow or outline under a
    // gradient label. Until it is set it is the effect colour, and the effect stays one colour.
    const engine::Color& EffectColorBottom() const {
        return effectColorBottom_ ? *effectColorBottom_ : effectColor_;
    }
    void SetEffectColorBottom(const engine::Color& color);
    engine::Vector2 EffectDistance() const { return effectDistance_; }
    void SetEffectDistance(engine::Vector2 distance);

    // A vertical gradient over each glyph, multiplied with its colour.
    bool Gradient() const { return gradient_; }
    void SetGradient(bool on, const engine::Color& top, const engine::Color& bottom);
    const engine::Color& GradientTop() const { return gradientTop_; }
    const engine::Color& GradientBottom() const { return gradientBottom_; }

    // `relayout` false swaps the hook in for the next layout without asking for one: for an
    // owner whose new hook draws what the old one drew.
    void SetDeformation(Deformation deformation, bool relayout = true);
    // The hook as set, so that its owner can read back what it was made with.
    const Deformation& GetDeformation() const { return deformation_; }

    // What the last layout produced (lays out first when the label changed).
    const std::vector<std::string>& Lines();
    engine::Vector2 PrintedSize();
    // The size the text was drawn at: smaller than FontSize when it shrank to fit.
    int FinalFontSize();
    // The glyphs of the last layout, in label space, before effects.
    const std::vector<PrintedGlyph>& Glyphs();

protected:
    void OnFill(WidgetGeometry& geometry) override;
    bool GeometryStale() const override;
    bool GeometryStaleAt(float pixelScale) const override;

private:
    TextLayoutResult Layout(int fontSize, float pixelScale) const;
    // The text is rasterized at the root's pixel scale times the steady scale of the
    // transforms between the root and the label: the pixels it covers on screen.
    struct RootAndScale {
        float rootScale;  // the nearest root's pixel scale (1 without a root)
        float underRoot;  // the transforms' scale from the label up to that root
    };
    RootAndScale ScaleUnderRoot() const;
    // `scale` once it has held for a frame; until then the scale of the last layout.
    float SteadyScaleUnderRoot(float scale) const;

    std::string text_;
    std::shared_ptr<Font> font_;
    int fontSize_ = 32;
    TextAlignment alignment_ = TextAlignment::Left;
    Overflow overflow_ = Overflow::ShrinkContent;
    float spacingX_ = 0;
    float spacingY_ = 0;
    int maxLineCount_ = 0;
    bool markup_ = true;
    LabelEffect effect_ = LabelEffect::None;
    engine::Color effectColor_ = engine::Color::Black();
    std::optional<engine::Color> effectColorBottom_;
    engine::Vector2 effectDistance_{1, 1};
    bool gradient_ = false;
    engine::Color gradientTop_;
    engine::Color gradientBottom_{0.7f, 0.7f, 0.7f, 1};
    Deformation deformation_;

    // Results of the last layout.
    std::vector<PrintedGlyph> glyphs_;
    std::vector<std::string> lines_;
    engine::Vector2 printedSize_;
    int finalFontSize_ = 0;
    float laidOutScale_ = 0;
    float laidOutScaleUnderRoot_ = 0;  // 0: not laid out yet
    // The scale under the root as last seen, and the frame it was first seen on.
    mutable float seenScaleUnderRoot_ = 1;
    mutable std::int64_t seenFrame_ = -1;
    mutable engine::Ref<Root> root_;  // the root the label was last found under
    std::uint64_t laidOutGeneration_ = 0;
    std::shared_ptr<Font> laidOutFont_;
};

}  // namespace toolkit
