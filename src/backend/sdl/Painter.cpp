#include "backend/sdl/Painter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <vector>

#include "engine/Log.h"

namespace sdl {
namespace {

Uint8 ToByte(float channel) {
    return static_cast<Uint8>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {}

Painter::~Painter() {
    for (auto& [id, cached] : textures_) {
        if (cached.texture) {
            SDL_DestroyTexture(cached.texture);
        }
    }
}

SDL_Texture* Painter::TextureFor(const toolkit::Image& image) {
    if (broken_.count(image.Id())) {
        return nullptr;
    }
    CachedTexture& cached = textures_[image.Id()];
    if (cached.texture && cached.version == image.Version()) {
        return cached.texture;
    }
    if (image.HasPixels()) {
        int width = 0;
        int height = 0;
        if (cached.texture) {
            SDL_QueryTexture(cached.texture, nullptr, nullptr, &width, &height);
        }
        if (!cached.texture || width != image.Width() || height != image.Height()) {
            if (cached.texture) {
                SDL_DestroyTexture(cached.texture);
            }
            cached.texture =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                  image.Width(), image.Height());
            if (!cached.texture) {
                engine::Log::Error(std::string("Painter: cannot make a texture: ") +
                                   SDL_GetError());
                broken_.insert(image.Id());
                return nullptr;
            }
            SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
        }
        SDL_UpdateTexture(cached.texture, nullptr, image.Pixels().data(), image.Width() * 4);
    } else if (!cached.texture) {
        SDL_Surface* surface = IMG_Load(image.File().c_str());
        if (!surface) {
            engine::Log::Error("Painter: cannot read picture " + image.File().string() + ": " +
                               IMG_GetError());
            broken_.insert(image.Id());
            textures_.erase(image.Id());
            return nullptr;
        }
        cached.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        if (!cached.texture) {
            broken_.insert(image.Id());
            textures_.erase(image.Id());
            return nullptr;
        }
        SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(cached.texture, SDL_ScaleModeLinear);
    }
    cached.version = image.Version();
    return cached.texture;
}

void Painter::Paint(const toolkit::DrawList& list, const engine::Color& background) {
    SDL_SetRenderDrawColor(renderer_, ToByte(background.r), ToByte(background.g),
                           ToByte(background.b), ToByte(background.a));
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    std::vector<SDL_Vertex> vertices;
    for (const toolkit::DrawBatch& batch : list.Batches()) {
        SDL_Texture* texture = batch.image ? TextureFor(*batch.image) : nullptr;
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
        vertices.clear();
        vertices.reserve(batch.vertices.size());
        for (const toolkit::Vertex& v : batch.vertices) {
            vertices.push_back(
                {{v.x, v.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.u, v.v}});
        }
        SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                           nullptr, 0);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace sdl
