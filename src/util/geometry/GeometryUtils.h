// GeometryUtils: plane geometry and screen coordinates.
//
// Throws std::invalid_argument("Two lines are parallel !") from GetLineIntersectionPoint.
#pragma once

#include "engine/Math.h"

class GeometryUtils {
public:
    GeometryUtils() = delete;

    // Where the line through p1 and p2 meets the line through p3 and p4. Lines of the same
    // direction (also coinciding ones) throw std::invalid_argument("Two lines are parallel !").
    static engine::Vector2 GetLineIntersectionPoint(engine::Vector2 p1, engine::Vector2 p2,
                                                    engine::Vector2 p3, engine::Vector2 p4);
    // Pixels to fractions of the screen size.
    static engine::Vector2 PixelToScreen(engine::Vector2 screenPosition);
};
