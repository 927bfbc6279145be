/*
 * Solves two-point line equations for their crossing and scales pixel positions by the current
 * platform's screen size, holding no state of its own.
 */
#include "util/geometry/GeometryUtils.h"

#include <stdexcept>

#include "engine/platform/Platform.h"

engine::Vector2 GeometryUtils::GetLineIntersectionPoint(engine::Vector2 p1, engine::Vector2 p2,
                                                        engine::Vector2 p3, engine::Vector2 p4) {
    // The cross product of the two directions, zero when they are parallel. For (0,0)-(2,2) and
    // (0,2)-(2,0), d is -8, b is 0 and c is 4, which gives (1, 1).
    const float d = (p2.x - p1.x) * (p4.y - p3.y) - (p2.y - p1.y) * (p4.x - p3.x);
    if (d == 0.0f) {
        throw std::invalid_argument("Two lines are parallel !");
    }
    const float b = p1.y * p2.x - p1.x * p2.y;
    const float c = p3.y * p4.x - p3.x * p4.y;
    return {(b * (p4.x - p3.x) - (p2.x - p1.x) * c) / d,
            (b * (p4.y - p3.y) - (p2.y - p1.y) * c) / d};
}

engine::Vector2 GeometryUtils::PixelToScreen(engine::Vector2 screenPosition) {
    const engine::PlatformFacts& facts = engine::Platform::Current().Facts();
    return {screenPosition.x / static_cast<float>(facts.screenWidth),
            screenPosition.y / static_cast<float>(facts.screenHeight)};
}
