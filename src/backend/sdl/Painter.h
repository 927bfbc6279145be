// Painter: draws the toolkit's draw list with an SDL renderer.
//
// Images become SDL textures on first use and are uploaded again when their version changes;
// a texture goes once its image is gone (a glyph atlas that started over is a new image, and
// the old one's texture would otherwise stay for the painter's life). Images that name a picture
// file are decoded with SDL_image (a missing or broken file is logged once and drawn as nothing).
// Used by the window and by off-screen headless shots.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include "backend/sdl/SdlHandles.h"
#include "engine/Math.h"
#include "engine/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace sdl {

class Painter {
public:
    explicit Painter(SDL_Renderer* renderer);  // not owned; must outlive the painter
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Clears to `background`, then draws every batch in order.
    void Paint(const engine::DrawList& list, const engine::Color& background);
    // Textures held, one per live image painted.
    std::size_t CachedTextures() const { return textures_.size(); }

private:
    struct CachedTexture {
        TextureHandle texture;
        std::uint64_t version = 0;
        std::weak_ptr<const engine::Image> image;
    };
    SDL_Texture* TextureFor(const std::shared_ptr<const engine::Image>& shared);
    void DropTexturesOfGoneImages();

    SDL_Renderer* renderer_;
    bool software_ = false;  // its sampling needs the far texel reached for (see Painter.cpp)
    std::map<std::uint64_t, CachedTexture> textures_;
    std::set<std::uint64_t> broken_;
};

}  // namespace sdl
