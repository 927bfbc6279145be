/*
 * Builds the frame's batches, merging consecutive geometry that shares image and clip so that
 * drawing order is kept. Quads and ready-made triangles both go through BatchFor, which also
 * raises the version; the tail is replaced separately without touching it. One static list serves
 * the frame and is cleared by the engine reset.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/ResetRegistry.h"

namespace engine {
namespace {

// Clamping comes first because converting an out-of-range float to a byte is undefined. For
// example, 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255.
std::uint8_t ToByte(float channel) {
    // Rounds to nearest; called for every vertex of every frame, so no library rounding.
    return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

Rgba8 Rgba8::From(const Color& color) {
    return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

ClipRect ClipRect::Intersect(const ClipRect& o) const {
    const float left = std::max(x, o.x);
    const float top = std::max(y, o.y);
    const float right = std::min(x + width, o.x + o.width);
    const float bottom = std::min(y + height, o.y + o.height);
    // Rectangles that don't overlap give zero width or height instead of a negative size, and
    // Contains then rejects every point.
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

DrawBatch& DrawList::BatchFor(const std::shared_ptr<const Image>& image,
                              const std::optional<ClipRect>& clip) {
    ++version_;
    // Only the last batch is compared: joining an earlier one would change what is painted over
    // what.
    if (batches_.empty() || batches_.back().image != image || batches_.back().clip != clip) {
        batches_.push_back({image, clip, {}});
    }
    return batches_.back();
}

void DrawList::SetTail(const std::vector<DrawBatch>& tail) {
    // Cuts everything from the old tail's start, including batches appended after it.
    if (tailStart_ != kNoTail && tailStart_ <= batches_.size()) {
        batches_.resize(tailStart_);
    }
    tailStart_ = batches_.size();
    batches_.insert(batches_.end(), tail.begin(), tail.end());
}

void DrawList::AddQuad(const std::shared_ptr<const Image>& image,
                       const std::optional<ClipRect>& clip, const Vertex (&c)[4]) {
    auto& v = BatchFor(image, clip).vertices;
    // Splits the quad along the diagonal from corner 0 to corner 2, giving six vertices.
    v.insert(v.end(), {c[0], c[1], c[2], c[0], c[2], c[3]});
}

void DrawList::AddTriangles(const std::shared_ptr<const Image>& image,
                            const std::optional<ClipRect>& clip,
                            const std::vector<Vertex>& vertices) {
    // Returning early avoids an empty batch and a needless version change.
    if (vertices.empty()) {
        return;
    }
    auto& v = BatchFor(image, clip).vertices;
    v.insert(v.end(), vertices.begin(), vertices.end());
}

std::size_t DrawList::TriangleCount() const {
    std::size_t count = 0;
    for (const DrawBatch& batch : batches_) {
        count += batch.vertices.size() / 3;
    }
    return count;
}

DrawList& FrameDrawList() {
    static DrawList list;
    return list;
}

namespace {
const StaticReset kReset(ResetLayer::Engine, "engine::FrameDrawList",
                         [] { FrameDrawList().Clear(); });
}  // namespace

}  // namespace engine
