// The draw list kept from frame to frame: after any one change it must match a list built from
// scratch, quad by quad, and a frame where nothing changed must leave it alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "support/HeadlessWorld.h"
#include "toolkit/DrawCache.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "toolkit/Root.h"
#include "toolkit/Texture.h"

using testing_support::HeadlessWorld;

namespace {

// A vertex together with the image and clip of its batch, so two lists can be compared in draw
// order wherever their batches begin and end. The image pointer serves for identity and owns
// nothing.
struct DrawnVertex {
    const engine::Image* image;
    std::optional<engine::ClipRect> clip;
    engine::Vertex vertex;
};

std::vector<DrawnVertex> Flatten(const engine::DrawList& list) {
    std::vector<DrawnVertex> out;
    for (const engine::DrawBatch& batch : list.Batches()) {
        for (const engine::Vertex& v : batch.vertices) {
            out.push_back({batch.image.get(), batch.clip, v});
        }
    }
    return out;
}

// Compares floats exactly: a kept quad must equal a rebuilt one to the last bit, not merely lie
// close to it.
bool Same(const DrawnVertex& a, const DrawnVertex& b) {
    return a.image == b.image && a.clip == b.clip && a.vertex.x == b.vertex.x &&
           a.vertex.y == b.vertex.y && a.vertex.u == b.vertex.u && a.vertex.v == b.vertex.v &&
           a.vertex.color == b.vertex.color;
}

// A header over a clipping view that holds a long text and a column of rows, a part of them
// scrolled out of sight.
class DrawCacheTest : public ::testing::Test {
protected:
    HeadlessWorld world;
    engine::SceneObject& ui = world.GetScene().CreateRoot("UI");
    toolkit::Root& root = ui.AddComponent<toolkit::Root>();
    engine::SceneObject& header = ui.CreateChild("Header");
    engine::SceneObject& view = ui.CreateChild("View");
    toolkit::Panel& panel = view.AddComponent<toolkit::Panel>();
    engine::SceneObject& content = view.CreateChild("Content");
    toolkit::Label* text = nullptr;
    std::vector<toolkit::Texture*> rows;

    void SetUp() override {
        Square(header, 0).SetSize(700, 100);
        header.GetTransform().SetLocalPosition({0, 580, 0});
        panel.SetDepth(1);
        panel.SetClipping(toolkit::Clipping::SoftClip);
        // The region is a centre and a size, so the view reaches from -200 to 200 in height.
        panel.SetBaseClipRegion({0, 0, 600, 400});
        text = &content.CreateChild("Text").AddComponent<toolkit::Label>();
        text->SetSize(560, 40);
        // Lets the text grow downwards from its 40 units, well past the edge of the view.
        text->SetOverflow(toolkit::Overflow::ResizeHeight);
        text->SetEffect(toolkit::LabelEffect::Shadow);
        std::string long_text;
        for (int i = 0; i < 40; ++i) {
            long_text += "Sentence " + std::to_string(i) + " of the read-along text. ";
        }
        text->SetText(long_text);
        for (int i = 0; i < 12; ++i) {
            auto& row = content.CreateChild("Row");
            // Row origins run from -150 down to -1140 while the clip ends at -200, so only the
            // first origin starts in view.
            row.GetTransform().SetLocalPosition({0, -150.0f - 90.0f * i, 0});
            // Depths repeat 0, 1, 2, so draw order differs from sibling order and a list kept in
            // tree order would not match.
            rows.push_back(&Square(row, i % 3));
        }
        // Fills the frame's draw list before a test changes anything, so the changes act on a kept
        // list.
        world.Step(2);
    }

    toolkit::Texture& Square(engine::SceneObject& object, int depth) {
        auto& texture = object.AddComponent<toolkit::Texture>();
        // A new image for each square lets Same tell squares apart by pointer, even where their
        // sizes agree.
        texture.SetImage(engine::Image::Create(1, 1));
        texture.SetSize(500, 80);
        texture.SetDepth(depth);
        return texture;
    }

    // What a frame kept, against a list the same screen builds from nothing.
    void ExpectMatchesFullRebuild() {
        // Copied first, so the comparison uses what the last Step left behind, whatever the
        // rebuild below does.
        const std::vector<DrawnVertex> kept = Flatten(engine::FrameDrawList());
        // The switch is static and outlives this call. It must be off again before the next Step,
        // or later frames would be rebuilt too and the kept list would go untested.
        toolkit::DrawCache::SetRebuildEveryFrame(true);
        engine::DrawList fresh;
        root.Draw(fresh);
        toolkit::DrawCache::SetRebuildEveryFrame(false);
        const std::vector<DrawnVertex> built = Flatten(fresh);
        // The loop indexes both lists by the size of the first, so unequal sizes must stop here.
        // ASSERT leaves this helper only; the calling test goes on with its next step.
        ASSERT_EQ(kept.size(), built.size());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            ASSERT_TRUE(Same(kept[i], built[i])) << "vertex " << i;
        }
        // Flatten hides where batches split, so their number is compared separately.
        EXPECT_EQ(engine::FrameDrawList().Batches().size(), fresh.Batches().size());
    }
};

}  // namespace

TEST_F(DrawCacheTest, EveryChangeShowsAsAFullRebuildWouldDrawIt) {
    struct Case {
        const char* change;
        std::function<void()> make;
    };
    // The cases run in order on one screen and their changes add up: "turned on" undoes "turned
    // off", and sizes and clips stay as earlier cases left them. After "a row destroyed" rows[8]
    // points at nothing, so no later case may use it.
    const Case cases[] = {
        {"a label's text", [&] { text->SetText("Short now."); }},
        {"a label's text grows", [&] { text->SetText(text->Text() + text->Text()); }},
        {"a widget's alpha", [&] { rows[1]->SetAlpha(0.4f); }},
        {"a widget faded out", [&] { rows[2]->SetAlpha(0); }},
        {"a parent's colour",
         [&] {
             header.GetComponent<toolkit::Texture>()->SetColor({1, 0, 0, 1});
         }},
        {"a scroll",
         [&] {
             // The view moves up by 300 and the clip offset goes down by 300. The clip therefore
             // stays where it was on the screen while the content slides beneath it.
             view.GetTransform().SetLocalPosition({0, 300, 0});
             panel.SetClipOffset({0, -300});
         }},
        {"the panel's clip",
         [&] {
             panel.SetBaseClipRegion({0, 0, 300, 900});
         }},
        {"the panel's alpha", [&] { panel.SetAlpha(0.5f); }},
        {"the panel's depth", [&] { panel.SetDepth(-1); }},
        {"a widget's depth", [&] { rows[0]->SetDepth(10); }},
        {"a parent's transform",
         [&] {
             content.GetTransform().SetLocalPosition({20, 100, 0});
             content.GetTransform().SetLocalScale({1.5f, 1.5f, 1});
         }},
        {"a rotation",
         [&] {
             rows[3]->Owner().GetTransform().SetLocalEulerAngles({0, 0, 30});
         }},
        {"an object turned off", [&] { rows[4]->Owner().SetActive(false); }},
        {"an object turned on", [&] { rows[4]->Owner().SetActive(true); }},
        {"a widget disabled", [&] { rows[5]->SetEnabled(false); }},
        {"a widget's size", [&] { rows[6]->SetSize(100, 20); }},
        {"rows reordered", [&] { rows[7]->Owner().GetTransform().SetSiblingIndex(0); }},
        {"a new row", [&] { Square(content.CreateChild("New"), 0); }},
        {"a row destroyed", [&] { engine::DestroyNow(rows[8]->Owner()); }},
        {"a row moved under another parent",
         [&] {
             auto& holder = ui.CreateChild("Holder");
             // Gives the new holder a frame of its own, so that the move is the only change in the
             // frame that is checked.
             world.Step();
             rows[9]->Owner().SetParent(&holder);
         }},
        {"the screen's shape",
         [&] {
             world.Facts().screenWidth = 1280;
             world.Facts().screenHeight = 720;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.make();
        world.Step();
        ExpectMatchesFullRebuild();
        // A second frame without a change catches a list that was right when the change was made
        // but went stale, or was put together wrongly, when kept once more.
        world.Step();
        ExpectMatchesFullRebuild();
    }
}

TEST_F(DrawCacheTest, AnUnchangedFrameLeavesTheListAlone) {
    // The version stands for the list's contents: equal versions across frames mean that nobody
    // rewrote it.
    const std::uint64_t version = engine::FrameDrawList().Version();
    world.Step(3);
    EXPECT_EQ(engine::FrameDrawList().Version(), version);

    // The counterpart to the check above: a real change must move the version, or the equality
    // would prove nothing.
    rows[0]->SetAlpha(0.5f);
    world.Step();
    EXPECT_NE(engine::FrameDrawList().Version(), version);
    ExpectMatchesFullRebuild();

    engine::FrameDrawList().Clear();  // by someone else: the next frame fills it again
    world.Step();
    ExpectMatchesFullRebuild();
    EXPECT_FALSE(engine::FrameDrawList().Batches().empty());
}

TEST_F(DrawCacheTest, GlyphsOutsideTheClipAreLeftOut) {
    const std::size_t glyphs = text->Glyphs().size();
    ASSERT_GT(text->Height(), 1000) << "the text runs well past the view";
    std::size_t textQuads = 0;
    for (const engine::DrawBatch& batch : engine::FrameDrawList().Batches()) {
        // Picks out the text's batches by the glyph atlas; the squares have images of their own.
        if (batch.image != text->Geometry().image) {
            continue;
        }
        // A quad is drawn as two triangles, so six vertices make one.
        textQuads += batch.vertices.size() / 6;
        // The bounds work out as 640 - 260 = 380 and 640 + 260 = 900, in screen pixels.
        for (const engine::Vertex& v : batch.vertices) {
            // The view is 600 x 400 at the screen's centre, widened by the culling margin and
            // a glyph's size.
            EXPECT_GT(v.y, 640 - 200 - 60);
            EXPECT_LT(v.y, 640 + 200 + 60);
        }
    }
    // Guards the loop above: had no text been drawn, its checks would have passed without looking
    // at a vertex.
    EXPECT_GT(textQuads, 0u);
    EXPECT_LT(textQuads, glyphs) << "with the shadow, twice the glyphs if none were left out";
}
