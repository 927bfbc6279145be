// SdUtils: the track-time text of the players and the position setters of sprites.
#pragma once

#include <string>

#include "engine/Math.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

class SdUtils {
public:
    SdUtils() = delete;

    // "minutes:seconds", neither padded: 125.7 gives "2:5". Both parts are cut toward zero and
    // keep the sign of `duration` (-61 gives "-1:-1"). A duration that is not a number counts
    // as 0 and one beyond the int range as the nearest int.
    static std::string ToStringTime(float duration);

    // Moves the sprite within its parent to `newPos`, keeping its depth (z).
    static void SetPosition(engine::SceneObject& sprite, engine::Vector2 newPos);
    static void SetPosition(engine::Transform& spriteTransform, engine::Vector2 newPos);
    // Sets the whole local position.
    static void SetPosition(engine::Transform& spriteTransform, engine::Vector3 newPos);
};
