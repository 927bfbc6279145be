/*
 * Formats a duration as text and writes sprite positions into the transform's local position; the
 * scene-object overload forwards to the two-dimensional transform one.
 */
#include "util/SdUtils.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "util/Utils.h"

std::string SdUtils::ToStringTime(float duration) {
    const int minutes = Utils::ToIntSaturated(duration / 60.0f);
    // fmod keeps the sign of its first argument: 125.7 leaves 5.7, cut to 5, and -61 leaves -1.
    const int seconds = Utils::ToIntSaturated(std::fmod(duration, 60.0f));
    return std::to_string(minutes) + ":" + std::to_string(seconds);
}

void SdUtils::SetPosition(engine::SceneObject& sprite, engine::Vector2 newPos) {
    SetPosition(sprite.GetTransform(), newPos);
}

void SdUtils::SetPosition(engine::Transform& spriteTransform, engine::Vector2 newPos) {
    const engine::Vector3 current = spriteTransform.LocalPosition();
    spriteTransform.SetLocalPosition({newPos.x, newPos.y, current.z});
}

void SdUtils::SetPosition(engine::Transform& spriteTransform, engine::Vector3 newPos) {
    spriteTransform.SetLocalPosition(newPos);
}
