// Text layout with colour markup over any text and style: the first bytes choose the style,
// the rest is the text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "FuzzSupport.h"
#include "engine/Log.h"
#include "toolkit/Font.h"
#include "toolkit/TextLayout.h"

namespace {

// The interface font (the bake copies this very file), loaded once: it never changes.
toolkit::Font& InterfaceFont() {
    // The static pointer keeps the font alive for the whole process, so the returned reference
    // stays good from one input to the next.
    static const std::shared_ptr<toolkit::Font> font =
        toolkit::Font::FromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // A missing font stops the run, since returning quietly would let every input pass with
    // nothing laid out.
    if (!font) {
        fuzz::Fail("the interface font is missing (tools/setup installs it)");
    }
    return *font;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetEchoToStderr(false);
    // The provider takes numbers from the back of the input and leaves the front for the text. The
    // order of the calls below is thus the input's format, and changing it gives saved inputs
    // another meaning. When the bytes run out, each number falls to its lower bound, so empty
    // input gives font size 0 and spacing -20.
    FuzzedDataProvider input(data, size);
    toolkit::TextStyle style;
    style.fontSize = input.ConsumeIntegralInRange(0, 120);
    style.pixelScale = input.ConsumeFloatingPointInRange(0.0f, 3.0f);
    style.spacingX = input.ConsumeFloatingPointInRange(-20.0f, 20.0f);
    style.spacingY = input.ConsumeFloatingPointInRange(-20.0f, 20.0f);
    style.alignment =
        input.PickValueInArray({toolkit::TextAlignment::Left, toolkit::TextAlignment::Center,
                                toolkit::TextAlignment::Right, toolkit::TextAlignment::Justified});
    style.markup = input.ConsumeBool();
    style.maxWidth = input.ConsumeFloatingPointInRange(0.0f, 2000.0f);
    style.maxLines = input.ConsumeIntegralInRange(0, 20);
    const std::string text = input.ConsumeRemainingBytesAsString();

    const toolkit::TextLayoutResult result = toolkit::LayOutText(InterfaceFont(), text, style);
    // A maxLines of 0 sets no limit to check; from 1 up, the result may have fewer lines but not
    // more.
    if (style.maxLines > 0 && result.lines.size() > static_cast<std::size_t>(style.maxLines)) {
        fuzz::Fail("more lines than maxLines");
    }
    // Lines count from 0, so with 3 lines only 0 to 2 pass, and with none any glyph is a finding.
    for (const toolkit::PrintedGlyph& glyph : result.glyphs) {
        if (glyph.line < 0 || static_cast<std::size_t>(glyph.line) >= result.lines.size()) {
            fuzz::Fail("a glyph on a line that is not there");
        }
    }
    // Run whatever style.markup says and with its result dropped: it only has to get through the
    // text.
    toolkit::StripMarkup(text);
    return 0;
}
