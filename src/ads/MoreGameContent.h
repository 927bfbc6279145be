// MoreGameContent: the banners of the more-games pop-up in one orientation: the featured
// banner on top and a scrolling column of small banners made from a template, in list order.
#pragma once

#include <optional>
#include <vector>

#include "ads/MoreGamesAdBannerData.h"
#include "ads/MoreGamesBanner.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "toolkit/canvas/Box.h"
#include "toolkit/canvas/ScrollArea.h"

class MoreGameContent : public engine::Component {
public:
    // One small banner; its root object carries a MoreGamesBanner.
    std::optional<engine::ObjectTemplate> _smallGameTemplate;
    // The parent of the small banners: the scrolling content.
    engine::Ref<toolkit::canvas::Box> _smallGameContent;
    engine::Ref<MoreGamesBanner> _featuredBanner;
    engine::Ref<toolkit::canvas::ScrollArea> _scrollRect;

    void InitFeaturedBanner(const MoreGamesAdBannerData& bannerData);
    void CreateBanner(const MoreGamesAdBannerData& data);
    // Destroys the small banners and drops their downloads.
    void Reset();
    // Back to the top of the column (and the far end of a row).
    void ResetScrollPosition();

    const std::vector<engine::Ref<engine::SceneObject>>& SmallBanners() const {
        return _smallBanners;
    }
    const std::vector<engine::Ref<MoreGamesBanner>>& ContentBanners() const {
        return _contentBanners;
    }

private:
    std::vector<engine::Ref<engine::SceneObject>> _smallBanners;
    std::vector<engine::Ref<MoreGamesBanner>> _contentBanners;
};
