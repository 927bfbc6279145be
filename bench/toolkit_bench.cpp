// Costs of the toolkit's text layout and draw list.
#include <benchmark/benchmark.h>

#include <string>

#include "app/ResourceFolders.h"
#include "backend/headless/HeadlessBackend.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/Utf8.h"
#include "engine/core/Scene.h"
#include "toolkit/Font.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "toolkit/Root.h"
#include "toolkit/Sprite.h"

namespace {

std::string RussianText(std::size_t characters) {
    const std::u32string sentence =
        U"Игроки по очереди называют слово, которое начинается с последней буквы предыдущего. ";
    std::u32string text;
    while (text.size() < characters) {
        text += sentence;
    }
    text.resize(characters);
    return engine::EncodeUtf8(text);
}

// Laying out a 2,000-character Russian text in a wrapping label (glyphs already in the atlas,
// as they are after the first frame).
void BM_LayOut2000RussianCharacters(benchmark::State& state) {
    engine::ResetRegistry::ResetAll();
    UseAppResourceFolders();
    headless::HeadlessBackend backend;
    auto& ui = backend.GetScene().CreateRoot("UI");
    ui.AddComponent<toolkit::Root>();
    auto& label = ui.CreateChild("Text").AddComponent<toolkit::Label>();
    label.SetSize(600, 4000);
    label.SetFontSize(28);
    label.SetOverflow(toolkit::Overflow::ResizeHeight);
    const std::string text = RussianText(2000);
    label.SetText(text);
    label.Lines();
    for (auto _ : state) {
        label.MarkChanged();
        benchmark::DoNotOptimize(label.Lines().size());
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_LayOut2000RussianCharacters)->Unit(benchmark::kMicrosecond);

// Building the draw list of a screen of 200 widgets: 150 sliced sprites and 50 short labels
// in two panels.
void BM_DrawListOf200Widgets(benchmark::State& state) {
    engine::ResetRegistry::ResetAll();
    UseAppResourceFolders();
    headless::HeadlessBackend backend;
    auto& ui = backend.GetScene().CreateRoot("UI");
    ui.AddComponent<toolkit::Root>();
    auto atlas = toolkit::Atlas::Parse("image ui.png 256 256\nsprite frame 0 0 64 64 16 16 16 16\n",
                                       "ui", ".");
    auto& list = ui.CreateChild("List");
    list.AddComponent<toolkit::Panel>().SetDepth(1);
    for (int i = 0; i < 150; ++i) {
        auto& sprite = (i < 75 ? ui : list).CreateChild("Row").AddComponent<toolkit::Sprite>();
        sprite.SetAtlas(atlas);
        sprite.SetSpriteName("frame");
        sprite.SetType(toolkit::SpriteType::Sliced);
        sprite.SetSize(600, 88);
        sprite.GetTransform().SetLocalPosition({0, static_cast<float>(i % 14) * 90 - 600, 0});
    }
    for (int i = 0; i < 50; ++i) {
        auto& label = list.CreateChild("Title").AddComponent<toolkit::Label>();
        label.SetSize(400, 40);
        label.SetText("Spēle numur " + std::to_string(i));
    }
    toolkit::Root::RunFrame();
    for (auto _ : state) {
        toolkit::Root::RunFrame();
        benchmark::DoNotOptimize(engine::FrameDrawList().TriangleCount());
    }
}
BENCHMARK(BM_DrawListOf200Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace

#include "QuietMain.h"
