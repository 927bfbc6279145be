#include "ads/MoreGameContent.h"

#include <algorithm>

#include "ads/HouseAdUtils.h"
#include "engine/Log.h"
#include "engine/core/SceneObject.h"

void MoreGameContent::InitFeaturedBanner(const MoreGamesAdBannerData& bannerData) {
    if (!_featuredBanner) {
        engine::Log::Error("MoreGameContent: Error missing reference to header banner");
        return;
    }
    _featuredBanner->Init(bannerData);
}

void MoreGameContent::CreateBanner(const MoreGamesAdBannerData& data) {
    if (!_smallGameTemplate || !_smallGameContent) {
        engine::Log::Error("MoreGameContent: Error missing small banner template or content");
        return;
    }
    engine::SceneObject* object = engine::Clone(*_smallGameTemplate, &_smallGameContent->Owner());
    if (!object) {
        return;  // logged by Clone
    }
    if (auto* box = object->GetComponent<toolkit::canvas::Box>()) {
        box->position = {0, 0};
    }
    object->GetTransform().SetLocalScale({1, 1, 1});
    _smallBanners.emplace_back(*object);
    MoreGamesBanner* banner = object->GetComponent<MoreGamesBanner>();
    if (!banner) {
        engine::Log::Error("MoreGameContent: Error small banner template has no banner - " +
                           object->Name());
        return;
    }
    banner->Init(data);
    _contentBanners.emplace_back(*banner);
}

void MoreGameContent::Reset() {
    HouseAdUtils::ResetObjectList(_smallBanners);
    // Their objects go at the end of the frame; until then their downloads must not land.
    for (const engine::Ref<MoreGamesBanner>& banner : _contentBanners) {
        if (banner) {
            banner->Reset();
        }
    }
    _contentBanners.clear();
}

void MoreGameContent::ResetScrollPosition() {
    if (!_scrollRect || !_scrollRect->content) {
        return;
    }
    const toolkit::canvas::Box* area = _scrollRect->GetComponent<toolkit::canvas::Box>();
    if (!area) {
        return;
    }
    toolkit::canvas::Box& content = *_scrollRect->content;
    const toolkit::canvas::Rect view = area->CanvasRect();
    const toolkit::canvas::Rect inner = content.CanvasRect();
    // The content's top to the area's top, and its right edge to the area's right edge where
    // it is wider; Clamp then keeps both within their ends.
    content.position.y += (view.y + view.height) - (inner.y + inner.height);
    if (inner.width > view.width) {
        content.position.x += (view.x + view.width) - (inner.x + inner.width);
    }
    _scrollRect->Clamp();
}
