/*
 * Writes the ad as one line of text, without the picture and IsFeatured; Link appears under
 * "Blink".
 */
#include "ads/HouseAdInfo.h"

std::string HouseAdInfo::ToString() const {
    return std::string("IsInstalled: ") + (IsInstalled ? "True" : "False") +
           ", ShowTimeoutSeconds: " + std::to_string(ShowTimeoutSeconds) + ", SpotId: " + SpotId +
           ", AdId: " + AdId + ", Reward: " + std::to_string(RewardAmount) +
           ", PackageName: " + PackageName + ", Blink: " + Link;
}
