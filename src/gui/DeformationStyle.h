// DeformationStyle: how a label bends, waves, tilts or scatters its glyphs (see
// TextDeformation). The numbers are the ones labels are set up with, so they stay as they are.
#pragma once

#include <span>

#include "util/enums/EnumNames.h"

enum class DeformationStyle {
    None = 0,
    Radial = 1,
    RadialPlain = 2,
    Wave = 3,
    Sin = 4,
    Vertical = 5,
    Squeez = 6,
    RandomRotate = 7,
    PerspectiveHorizontal = 8,
    PerspectiveVertical = 9,
    Rotate = 10,
};

template <>
struct EnumNames<DeformationStyle> {
    static constexpr EnumEntry<DeformationStyle> kEntries[] = {
        {"None", DeformationStyle::None},
        {"Radial", DeformationStyle::Radial},
        {"RadialPlain", DeformationStyle::RadialPlain},
        {"Wave", DeformationStyle::Wave},
        {"Sin", DeformationStyle::Sin},
        {"Vertical", DeformationStyle::Vertical},
        {"Squeez", DeformationStyle::Squeez},
        {"RandomRotate", DeformationStyle::RandomRotate},
        {"PerspectiveHorizontal", DeformationStyle::PerspectiveHorizontal},
        {"PerspectiveVertical", DeformationStyle::PerspectiveVertical},
        {"Rotate", DeformationStyle::Rotate},
    };
    static std::span<const EnumEntry<DeformationStyle>> Entries() { return kEntries; }
};
