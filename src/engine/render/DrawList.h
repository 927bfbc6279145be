// DrawList: what the toolkit asks a backend to draw in one frame.
//
// Batches of textured, coloured triangles in screen pixels (origin top left, y down), each
// batch with one image (none: plain colour) and an optional clip rectangle. Batches come in
// drawing order: panels by depth, then widgets by depth within each panel.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Image.h"

namespace engine {

struct Rgba8 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Rgba8&) const = default;
    static Rgba8 From(const Color& color);
};

struct Vertex {
    float x = 0, y = 0;  // screen pixels
    float u = 0, v = 0;  // 0..1 across the image
    Rgba8 color;
};

struct ClipRect {
    float x = 0, y = 0, width = 0, height = 0;  // screen pixels
    bool operator==(const ClipRect&) const = default;
    bool Contains(float px, float py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    ClipRect Intersect(const ClipRect& o) const;
};

struct DrawBatch {
    std::shared_ptr<const Image> image;
    std::optional<ClipRect> clip;
    std::vector<Vertex> vertices;  // three a triangle
};

class DrawList {
public:
    void Clear() {
        batches_.clear();
        tailStart_ = kNoTail;
        ++version_;
    }
    // Appends a quad (corners in order bottom-left, top-left, top-right, bottom-right), joining
    // the last batch when it has the same image and clip.
    void AddQuad(const std::shared_ptr<const Image>& image, const std::optional<ClipRect>& clip,
                 const Vertex (&corners)[4]);
    // Appends triangles made ready earlier (three vertices each), joining the last batch as
    // AddQuad does.
    void AddTriangles(const std::shared_ptr<const Image>& image,
                      const std::optional<ClipRect>& clip, const std::vector<Vertex>& vertices);
    const std::vector<DrawBatch>& Batches() const { return batches_; }
    std::size_t TriangleCount() const;
    // Goes up with every change, so a builder that keeps the list from frame to frame can
    // tell that someone else changed it.
    std::uint64_t Version() const { return version_; }

    // The batches another builder keeps at the end of the list (the canvases over the
    // interface), replacing the ones it set before. Setting them leaves Version() alone, so
    // the builder of the rest can keep its part; Clear() drops them with the rest.
    void SetTail(const std::vector<DrawBatch>& tail);

private:
    DrawBatch& BatchFor(const std::shared_ptr<const Image>& image,
                        const std::optional<ClipRect>& clip);

    static constexpr std::size_t kNoTail = static_cast<std::size_t>(-1);
    std::vector<DrawBatch> batches_;
    std::uint64_t version_ = 0;
    std::size_t tailStart_ = kNoTail;
};

// What the backend paints for this frame: the interface fills it at the frame's draw-list
// stage, the backend reads it after the frame.
DrawList& FrameDrawList();

}  // namespace engine
