// XY: a pair of 32-bit integers, such as a cell of a grid.
#pragma once

#include <cstdint>

struct XY {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr XY() = default;
    constexpr XY(std::int32_t x_, std::int32_t y_) : x(x_), y(y_) {}

    // x·x + y·y in 32 bits; a sum past the int range wraps around instead of being undefined.
    constexpr std::int32_t sqrMagnitude() const {
        const auto ux = static_cast<std::uint32_t>(x);
        const auto uy = static_cast<std::uint32_t>(y);
        return static_cast<std::int32_t>(ux * ux + uy * uy);
    }

    constexpr bool operator==(const XY&) const = default;
};
