// MoreGamesAdBannerData: one of the maker's apps as the more-games list describes it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Math.h"

struct MoreGamesAdBannerData {
    // The app's package name (Android) or store id.
    std::string BundleID;
    // The list's name up to its first "|".
    std::string Name;
    std::string MarketLink;
    std::string IconURL;
    // The banner's background picture; empty when the app has none.
    std::string BackgroundImg;
    std::int32_t AdID = 0;
    bool IsFeatured = false;
    // The install button's text; empty keeps the button's own.
    std::string InstallMessage;
    // Clear (alpha 0) keeps the button's own colours.
    engine::Color ButtonColor = engine::Color::Clear();
    engine::Color ButtonTextColor = engine::Color::Clear();
};
