// The sprite atlas index over any bytes: every sprite it keeps lies inside its picture, with
// its borders inside the sprite.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "toolkit/Atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::CleanRun clean;
    // An atlas that does not parse is a normal outcome, so only one that was taken is checked
    // further.
    const auto atlas = toolkit::Atlas::Parse(fuzz::Text(data, size), "Fuzz", "/nonexistent");
    if (!atlas) {
        return 0;
    }
    const auto& image = atlas->GetImage();
    for (const std::string& name : atlas->SpriteNames()) {
        const toolkit::SpriteFrame* frame = atlas->Find(name);
        if (!frame) {
            fuzz::Fail("a listed sprite is not found: " + name);
        }
        // The sums are made in long long: in 32-bit ints an x of 2147483647 plus a width of 1
        // would overflow, while here it gives 2147483648 and fails the test below.
        const long long right = static_cast<long long>(frame->x) + frame->width;
        const long long bottom = static_cast<long long>(frame->y) + frame->height;
        // Right and bottom are one past the last pixel, so a sprite at x 0 and 64 wide still fits
        // a picture 64 wide.
        if (frame->x < 0 || frame->y < 0 || frame->width <= 0 || frame->height <= 0 ||
            right > image->Width() || bottom > image->Height()) {
            fuzz::Fail("sprite " + name + " lies outside the picture");
        }
        // Opposite borders may meet but not overlap: in a sprite 10 wide, 4 and 6 pass, 5 and 6 do
        // not.
        if (frame->borderLeft < 0 || frame->borderRight < 0 || frame->borderTop < 0 ||
            frame->borderBottom < 0 ||
            static_cast<long long>(frame->borderLeft) + frame->borderRight > frame->width ||
            static_cast<long long>(frame->borderTop) + frame->borderBottom > frame->height) {
            fuzz::Fail("sprite " + name + " has borders outside itself");
        }
    }
    return 0;
}
