// Costs of the toolkit's text layout and draw list.
#include <benchmark/benchmark.h>

#include <memory>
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

// Times text layout and draw list building for toolkit widgets in scenes on the headless backend.
// The text benchmark lays one label out again on each pass. The others call Root::RunFrame
// directly instead of stepping the backend, then read the triangle count of the frame's draw list.
// Each scene is built after a registry reset and has one layout or frame run before timing starts,
// so first-time work stays out of the figures.
std::string RussianText(std::size_t characters) {
    const std::u32string sentence =
        U"Игроки по очереди называют слово, которое начинается с последней буквы предыдущего. ";
    std::u32string text;
    // Whole sentences are added until there are enough characters, then the excess is cut: 24
    // sentences of 84 characters make 2016, and 16 go to leave 2000. The count is in UTF-32
    // because a Cyrillic letter takes two bytes in UTF-8, where a cut by length could split one.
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
    // This untimed read does the first layout, which brings the glyphs into the atlas before the
    // loop starts.
    label.Lines();
    for (auto _ : state) {
        // The text itself stays the same, so the mark is what asks for a new layout; without it
        // the loop could end up timing a read of finished lines.
        label.MarkChanged();
        benchmark::DoNotOptimize(label.Lines().size());
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_LayOut2000RussianCharacters)->Unit(benchmark::kMicrosecond);

// A frame of a screen of 200 widgets (150 sliced sprites and 50 short labels in two panels)
// where nothing changes.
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
        // The first 75 sprites hang from the root object and the other 75 from the list with its
        // own panel. The 50 labels below all go to the list.
        auto& sprite = (i < 75 ? ui : list).CreateChild("Row").AddComponent<toolkit::Sprite>();
        sprite.SetAtlas(atlas);
        sprite.SetSpriteName("frame");
        sprite.SetType(toolkit::SpriteType::Sliced);
        sprite.SetSize(600, 88);
        // The remainder gives 14 heights, 90 apart, from -600 to 570, so sprites share places: 0,
        // 14 and 28 all lie at -600.
        sprite.GetTransform().SetLocalPosition({0, static_cast<float>(i % 14) * 90 - 600, 0});
    }
    for (int i = 0; i < 50; ++i) {
        auto& label = list.CreateChild("Title").AddComponent<toolkit::Label>();
        label.SetSize(400, 40);
        label.SetText("Spēle numur " + std::to_string(i));
    }
    // One frame ahead of the loop takes the cost of the new widgets, so the loop sees only frames
    // without changes.
    toolkit::Root::RunFrame();
    for (auto _ : state) {
        toolkit::Root::RunFrame();
        benchmark::DoNotOptimize(engine::FrameDrawList().TriangleCount());
    }
}
BENCHMARK(BM_DrawListOf200Widgets)->Unit(benchmark::kMicrosecond);

// A list of state.range(0) entries in a clipping view (a rounded row, a title and a track
// length each; the selection menu shows 14), and one frame of it standing still or scrolling.
struct ListScreen {
    explicit ListScreen(int rows) {
        engine::ResetRegistry::ResetAll();
        UseAppResourceFolders();
        // Made here and not as a plain member, because a member would be built before the
        // constructor's body and so before ResetAll.
        backend = std::make_unique<headless::HeadlessBackend>();
        auto& ui = backend->GetScene().CreateRoot("UI");
        ui.AddComponent<toolkit::Root>();
        auto atlas = toolkit::Atlas::Parse(
            "image ui.png 256 256\nsprite frame 0 0 64 64 16 16 16 16\n", "ui", ".");
        auto& view = ui.CreateChild("View");
        panel = &view.AddComponent<toolkit::Panel>();
        panel->SetClipping(toolkit::Clipping::SoftClip);
        panel->SetBaseClipRegion({0, 0, 680, 1000});
        content = &view.CreateChild("Content");
        for (int i = 0; i < rows; ++i) {
            auto& row = content->CreateChild("Row");
            // Rows step down by 100 and are 92 high: row 0 is at 450, row 9 at -450, row 1399 at
            // -139450. The clip region keeps its size, so a longer list adds rows out of sight,
            // not more visible ones.
            row.GetTransform().SetLocalPosition({0, 450 - 100.0f * i, 0});
            auto& frame = row.AddComponent<toolkit::Sprite>();
            frame.SetAtlas(atlas);
            frame.SetSpriteName("frame");
            frame.SetType(toolkit::SpriteType::Sliced);
            frame.SetSize(660, 92);
            auto& title = row.CreateChild("Title").AddComponent<toolkit::Label>();
            title.SetSize(480, 40);
            title.SetText("Spēle numur " + std::to_string(i));
            auto& length = row.CreateChild("Length").AddComponent<toolkit::Label>();
            length.SetSize(100, 40);
            // The last digit repeats every ten rows, from 3:20 to 3:29, while each title is
            // different.
            length.SetText("3:2" + std::to_string(i % 10));
        }
        toolkit::Root::RunFrame();
    }
    // Moves the content one way and the clip the other, as the scroll view does.
    void Scroll(float by) {
        // The moves add up in offset and both positions are set from that total, so they stay
        // exact opposites: after Scroll(1) from zero the content is at 1 and the clip offset at
        // -1.
        offset += by;
        content->GetTransform().SetLocalPosition({0, offset, 0});
        panel->SetClipOffset({0, -offset});
    }
    // Owns the scene that panel and content point into, so those two are valid only while it
    // lives.
    std::unique_ptr<headless::HeadlessBackend> backend;
    toolkit::Panel* panel = nullptr;
    engine::SceneObject* content = nullptr;
    float offset = 0;
};

void BM_StillListFrame(benchmark::State& state) {
    ListScreen screen(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        toolkit::Root::RunFrame();
        benchmark::DoNotOptimize(engine::FrameDrawList().TriangleCount());
    }
    // Gives the row count to Complexity(), which fits the times at 14, 140 and 1400 rows to a
    // growth curve.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StillListFrame)
    ->Arg(14)
    ->Arg(140)
    ->Arg(1400)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

// The offset goes 1, 0, 1, 0, so every timed frame has a move to deal with. Set against
// BM_StillListFrame at the same row count, the difference is what scrolling costs.
void BM_ScrollingListFrame(benchmark::State& state) {
    ListScreen screen(static_cast<int>(state.range(0)));
    float step = 1;
    for (auto _ : state) {
        screen.Scroll(step);
        step = -step;  // back and forth, so the same rows stay in sight
        toolkit::Root::RunFrame();
        benchmark::DoNotOptimize(engine::FrameDrawList().TriangleCount());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScrollingListFrame)
    ->Arg(14)
    ->Arg(140)
    ->Arg(1400)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

#include "QuietMain.h"
