#include "backend/sdl/Painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "backend/sdl/PictureLibrary.h"
#include "engine/Log.h"

namespace sdl {
namespace {

Uint8 ToByte(float channel) {
    return static_cast<Uint8>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Vertex ToSdl(const engine::Vertex& v) {
    return {{v.x, v.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.u, v.v}};
}

Uint8 MixByte(Uint8 a, Uint8 b, float t) {
    return static_cast<Uint8>(a + (b - a) * t + 0.5f);
}

// The vertex at fraction (tx, ty) across an axis-aligned quad from `from` to `to`.
SDL_Vertex Between(const SDL_Vertex& from, const SDL_Vertex& to, float tx, float ty) {
    SDL_Vertex v = from;
    v.position.x = from.position.x + (to.position.x - from.position.x) * tx;
    v.position.y = from.position.y + (to.position.y - from.position.y) * ty;
    v.tex_coord.x = from.tex_coord.x + (to.tex_coord.x - from.tex_coord.x) * tx;
    v.tex_coord.y = from.tex_coord.y + (to.tex_coord.y - from.tex_coord.y) * ty;
    const float t = (tx + ty) / 2;
    v.color = {MixByte(from.color.r, to.color.r, t), MixByte(from.color.g, to.color.g, t),
               MixByte(from.color.b, to.color.b, t), MixByte(from.color.a, to.color.a, t)};
    return v;
}

// The software renderer maps a quad's texture span one texel short: a glyph drawn texel to
// pixel repeats a middle row and column and loses its last ones (the foot of an "E", the loop
// of a "g"). Reaching one texel further at the far edges makes each pixel take its own texel
// again, and never a texel from past the span (`texel`: one texel in uv, zero when the
// renderer samples right). It refuses uv past 1, so a span that ends at the texture's edge (a
// whole picture) stays as it was; glyphs always have a padding texel after them.
void ReachLastTexel(SDL_Vertex (&quad)[6], engine::Vector2 texel) {
    // The corners in the order bottom-left, top-left, top-right, bottom-left, top-right,
    // bottom-right: the right corners are 2, 4, 5 and the bottom ones 0, 3, 5.
    if (quad[2].tex_coord.x > quad[1].tex_coord.x) {
        for (int i : {2, 4, 5}) {
            quad[i].tex_coord.x = std::min(1.0f, quad[i].tex_coord.x + texel.x);
        }
    }
    if (quad[0].tex_coord.y > quad[1].tex_coord.y) {
        for (int i : {0, 3, 5}) {
            quad[i].tex_coord.y = std::min(1.0f, quad[i].tex_coord.y + texel.y);
        }
    }
}

void AppendPiece(std::vector<SDL_Vertex>& out, SDL_Vertex (&&quad)[6], engine::Vector2 texel) {
    ReachLastTexel(quad, texel);
    out.insert(out.end(), std::begin(quad), std::end(quad));
}

// The software renderer misdraws (and can crash on) coordinates far outside its surface, so
// axis-aligned quads (nearly all of them) are cut to the screen, their uv following.
void AppendQuad(std::vector<SDL_Vertex>& out, const engine::Vertex* six, float width, float height,
                engine::Vector2 texel) {
    const SDL_Vertex bl = ToSdl(six[0]);
    const SDL_Vertex tl = ToSdl(six[1]);
    const SDL_Vertex tr = ToSdl(six[2]);
    const SDL_Vertex br = ToSdl(six[5]);
    const bool aligned = bl.position.x == tl.position.x && tr.position.x == br.position.x &&
                         tl.position.y == tr.position.y && bl.position.y == br.position.y &&
                         bl.position.x != br.position.x && tl.position.y != bl.position.y;
    if (!aligned) {
        for (int i = 0; i < 6; ++i) {
            out.push_back(ToSdl(six[i]));
        }
        return;
    }
    const float x0 = tl.position.x, x1 = tr.position.x, y0 = tl.position.y, y1 = bl.position.y;
    const float cx0 = std::clamp(x0, 0.0f, width), cx1 = std::clamp(x1, 0.0f, width);
    const float cy0 = std::clamp(y0, 0.0f, height), cy1 = std::clamp(y1, 0.0f, height);
    if (cx0 == cx1 || cy0 == cy1) {
        return;  // off the screen
    }
    // Corners as fractions across the quad from its top-left to its bottom-right.
    const float fx0 = (cx0 - x0) / (x1 - x0), fx1 = (cx1 - x0) / (x1 - x0);
    const float fy0 = (cy0 - y0) / (y1 - y0), fy1 = (cy1 - y0) / (y1 - y0);
    // Large quads go in pieces: the software renderer's arithmetic overflows on big
    // triangles that span much of a texture.
    constexpr float kPiece = 192;
    const int across = std::max(1, static_cast<int>(std::ceil((cx1 - cx0) / kPiece)));
    const int down = std::max(1, static_cast<int>(std::ceil((cy1 - cy0) / kPiece)));
    for (int row = 0; row < down; ++row) {
        const float ty0 = fy0 + (fy1 - fy0) * row / down;
        const float ty1 = fy0 + (fy1 - fy0) * (row + 1) / down;
        for (int column = 0; column < across; ++column) {
            const float tx0 = fx0 + (fx1 - fx0) * column / across;
            const float tx1 = fx0 + (fx1 - fx0) * (column + 1) / across;
            const SDL_Vertex ctl = Between(tl, br, tx0, ty0);
            const SDL_Vertex ctr = Between(tl, br, tx1, ty0);
            const SDL_Vertex cbl = Between(tl, br, tx0, ty1);
            const SDL_Vertex cbr = Between(tl, br, tx1, ty1);
            AppendPiece(out, {cbl, ctl, ctr, cbl, ctr, cbr}, texel);
        }
    }
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

Painter::~Painter() = default;

SDL_Texture* Painter::TextureFor(const std::shared_ptr<const engine::Image>& shared) {
    const engine::Image& image = *shared;
    if (broken_.count(image.Id())) {
        return nullptr;
    }
    CachedTexture& cached = textures_[image.Id()];
    cached.image = shared;
    if (cached.texture && cached.version == image.Version()) {
        return cached.texture.get();
    }
    if (image.HasPixels()) {
        int width = 0;
        int height = 0;
        if (cached.texture) {
            SDL_QueryTexture(cached.texture.get(), nullptr, nullptr, &width, &height);
        }
        if (!cached.texture || width != image.Width() || height != image.Height()) {
            cached.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888,
                                                   SDL_TEXTUREACCESS_STATIC, image.Width(),
                                                   image.Height()));
            if (!cached.texture) {
                engine::Log::Error(std::string("Painter: cannot make a texture: ") +
                                   SDL_GetError());
                broken_.insert(image.Id());
                return nullptr;
            }
            SDL_SetTextureBlendMode(cached.texture.get(), SDL_BLENDMODE_BLEND);
        }
        SDL_UpdateTexture(cached.texture.get(), nullptr, image.Pixels().data(), image.Width() * 4);
    } else if (!cached.texture) {
        const PictureLibrary* library = PictureLibrary::Get();
        const SurfaceHandle surface(library ? library->load(image.File().c_str()) : nullptr);
        if (!surface) {
            engine::Log::Error("Painter: cannot read picture " + image.File().string() + ": " +
                               (library ? SDL_GetError() : "no picture library"));
            broken_.insert(image.Id());
            textures_.erase(image.Id());
            return nullptr;
        }
        cached.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
        if (!cached.texture) {
            broken_.insert(image.Id());
            textures_.erase(image.Id());
            return nullptr;
        }
        SDL_SetTextureBlendMode(cached.texture.get(), SDL_BLENDMODE_BLEND);
        // (no scale mode: the software renderer only samples nearest)
    }
    cached.version = image.Version();
    return cached.texture.get();
}

void Painter::Paint(const engine::DrawList& list, const engine::Color& background) {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    SDL_SetRenderDrawColor(renderer_, ToByte(background.r), ToByte(background.g),
                           ToByte(background.b), ToByte(background.a));
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    std::vector<SDL_Vertex> vertices;
    for (const engine::DrawBatch& batch : list.Batches()) {
        SDL_Texture* texture = batch.image ? TextureFor(batch.image) : nullptr;
        if (batch.image && !texture) {
            continue;  // its picture is broken: logged once, drawn as nothing
        }
        if (batch.clip) {
            const SDL_Rect rect{static_cast<int>(batch.clip->x), static_cast<int>(batch.clip->y),
                                static_cast<int>(batch.clip->width + 0.999f),
                                static_cast<int>(batch.clip->height + 0.999f)};
            SDL_RenderSetClipRect(renderer_, &rect);
        } else {
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
        engine::Vector2 texel{0, 0};
        if (texture && software_) {
            int textureWidth = 0;
            int textureHeight = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
            texel = {1.0f / static_cast<float>(std::max(1, textureWidth)),
                     1.0f / static_cast<float>(std::max(1, textureHeight))};
        }
        vertices.clear();
        vertices.reserve(batch.vertices.size());
        for (std::size_t i = 0; i + 6 <= batch.vertices.size(); i += 6) {
            AppendQuad(vertices, &batch.vertices[i], static_cast<float>(width),
                       static_cast<float>(height), texel);
        }
        if (vertices.empty()) {
            continue;
        }
        SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                           nullptr, 0);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    DropTexturesOfGoneImages();
}

void Painter::DropTexturesOfGoneImages() {
    std::erase_if(textures_, [](const auto& entry) { return entry.second.image.expired(); });
}

}  // namespace sdl
