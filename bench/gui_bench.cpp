// Cost of bending a label's text every frame, beside the cost of laying the text out.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/ResourceFolders.h"
#include "backend/headless/HeadlessBackend.h"
#include "engine/ResetRegistry.h"
#include "engine/Utf8.h"
#include "engine/core/Scene.h"
#include "gui/DeformationStyle.h"
#include "gui/LabelDeformation.h"
#include "toolkit/Label.h"
#include "toolkit/Root.h"

namespace {

constexpr int kGlyphs = 500;

// A label of 500 printed glyphs.
struct BentLabel {
    headless::HeadlessBackend backend;
    toolkit::Label* label = nullptr;

    BentLabel() {
        engine::ResetRegistry::ResetAll();
        UseAppResourceFolders();
        auto& ui = backend.GetScene().CreateRoot("UI");
        ui.AddComponent<toolkit::Root>();
        label = &ui.CreateChild("Text").AddComponent<toolkit::Label>();
        label->SetSize(700, 600);
        label->SetFontSize(24);
        label->SetOverflow(toolkit::Overflow::ResizeHeight);
        // 20 lines of 25 letters, with no spaces: every character is a glyph.
        const std::u32string letters = U"SpēlētājiĀtrāĶēdīteŠūnasŽ";
        std::u32string text;
        for (int l = 0; l < 20; ++l) {
            text += (l ? U"\n" : U"") + letters.substr(0, 25);
        }
        label->SetText(engine::EncodeUtf8(text));
    }
};

DeformationStyle StyleOf(const benchmark::State& state) {
    return static_cast<DeformationStyle>(state.range(0));
}

void StyleArguments(benchmark::internal::Benchmark* bench) {
    for (const auto& entry : EnumNames<DeformationStyle>::Entries()) {
        bench->Arg(static_cast<int>(entry.value));
    }
}

// The label laid out again each frame (a text that changes every frame), with the style bent
// in; style 0 is the layout alone.
void BM_LayOut500GlyphsWithStyle(benchmark::State& state) {
    BentLabel bent;
    LabelDeformation::Set(*bent.label, StyleOf(state), 20);
    if (bent.label->Glyphs().size() != kGlyphs) {
        state.SkipWithError("the label did not print 500 glyphs");
        return;
    }
    for (auto _ : state) {
        bent.label->MarkChanged();
        benchmark::DoNotOptimize(bent.label->Glyphs().data());
    }
    state.SetLabel(std::string(EnumToName(StyleOf(state))));
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}
BENCHMARK(BM_LayOut500GlyphsWithStyle)->Apply(StyleArguments)->Unit(benchmark::kMicrosecond);

// The bend alone, on the 500 printed glyphs, as the label's hook runs it.
void BM_Deform500Glyphs(benchmark::State& state) {
    BentLabel bent;
    const std::vector<toolkit::PrintedGlyph> printed = bent.label->Glyphs();
    if (printed.size() != kGlyphs) {
        state.SkipWithError("the label did not print 500 glyphs");
        return;
    }
    LabelDeformation hook(StyleOf(state), 20);
    std::vector<toolkit::PrintedGlyph> glyphs = printed;
    for (auto _ : state) {
        glyphs = printed;
        hook(glyphs, *bent.label);
        benchmark::DoNotOptimize(glyphs.data());
    }
    state.SetLabel(std::string(EnumToName(StyleOf(state))));
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}
BENCHMARK(BM_Deform500Glyphs)->Apply(StyleArguments)->Unit(benchmark::kMicrosecond);

}  // namespace

#include "QuietMain.h"
