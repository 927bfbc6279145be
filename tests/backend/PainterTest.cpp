// The painter's textures follow the images they were made from.
#include "backend/sdl/Painter.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/render/DrawList.h"

namespace {

void AddSquare(engine::DrawList& list, const std::shared_ptr<const engine::Image>& image) {
    const engine::Vertex corners[4] = {
        {0, 8, 0, 1, {}}, {0, 0, 0, 0, {}}, {8, 0, 1, 0, {}}, {8, 8, 1, 1, {}}};
    list.AddQuad(image, std::nullopt, corners);
}

}  // namespace

// A glyph atlas that starts over is a new image; the old one's texture, as large as it was,
// must not stay with the painter. A live image that is not drawn keeps its texture.
TEST(PainterTest, ATextureGoesWithItsImage) {
    const sdl::SurfaceHandle surface(
        SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(surface);
    const sdl::RendererHandle renderer(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_TRUE(renderer);
    sdl::Painter painter(renderer.get());

    std::shared_ptr<engine::Image> atlas = engine::Image::Create(64, 64);
    const std::shared_ptr<engine::Image> sprites = engine::Image::Create(8, 8);
    engine::DrawList list;
    AddSquare(list, atlas);
    AddSquare(list, sprites);
    painter.Paint(list, engine::Color{});
    EXPECT_EQ(painter.CachedTextures(), 2u);

    list.Clear();
    atlas = engine::Image::Create(64, 64);
    AddSquare(list, atlas);
    painter.Paint(list, engine::Color{});
    EXPECT_EQ(painter.CachedTextures(), 2u) << "the new atlas in, the old one out";

    list.Clear();
    atlas.reset();
    painter.Paint(list, engine::Color{});
    EXPECT_EQ(painter.CachedTextures(), 1u) << "the sprites are alive, though not drawn";
}
