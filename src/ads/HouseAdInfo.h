// HouseAdInfo: one full-screen ad as the ad server described it, with its picture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Image.h"

struct HouseAdInfo {
    std::shared_ptr<engine::Image> BannerImage;
    bool IsFeatured = false;
    std::int32_t ShowTimeoutSeconds = 0;
    std::string SpotId;
    std::string AdId;
    std::int32_t RewardAmount = 0;
    std::string PackageName;
    std::string Link;
    bool IsInstalled = false;

    // "IsInstalled: {0}, ShowTimeoutSeconds: {1}, SpotId: {2}, AdId: {3}, Reward: {4},
    // PackageName: {5}, Blink: {6}".
    std::string ToString() const;
};
