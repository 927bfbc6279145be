/*
 * Keeps a list of buttons and, on each sync, scales every live one by a single factor taken from
 * the container's size. When the list holds nothing live, it is refilled from the owner's
 * children. The grid then gets a cell size built from the same factor, so buttons and cells shrink
 * together.
 */
#include "gui/UIGridScaler.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/core/SceneObject.h"

void UIGridScaler::SetWidth(int maxWidth) {
    if (toolkit::Widget* widget = container.Get()) {
        widget->SetWidth(static_cast<float>(maxWidth));
    }
}

void UIGridScaler::ForceClearAndFlush() {
    // Nothing is destroyed here: children that no live entry accounts for are only reported.
    const bool anyLive = std::any_of(objects.begin(), objects.end(),
                                     [](const engine::Ref<engine::SceneObject>& o) { return o; });
    if (!anyLive && Owner().ChildCount() > 0) {
        engine::Log::Error("There are children!!! Must delete them", Owner().Name());
    }
    Clear();
}

void UIGridScaler::CheckComponents() {
    if (!container) {
        toolkit::Widget* widget = GetComponent<toolkit::Widget>();
        container = widget ? widget : &Owner().AddComponent<toolkit::Widget>();
    }
    if (!grid) {
        if (toolkit::Grid* found = GetComponent<toolkit::Grid>()) {
            found->pivot = toolkit::Pivot::Center;
            found->hideInactive = true;
            grid = found;
        }
    }
}

// Five buttons of 110 with padding 12 need 4 * 12 + 5 * 110 = 598, so a 500 x 110 container gives
// min(0.836, 1) = 0.836. With none active the row width is -12, and the result ends at
// MinButtonSize.
float UIGridScaler::FitScale(int active, float width, float height) const {
    // The row's width in integers, the divisions in floats.
    const int rowWidth = buttonPadding * (active - 1) + active * buttonWidth;
    float scale =
        std::min(width / static_cast<float>(rowWidth), height / static_cast<float>(buttonHeight));
    scale = std::min(scale, MaxButtonSize);
    // The lower bound comes last, so it wins: a crowded row may overflow the container.
    return std::max(scale, MinButtonSize);
}

void UIGridScaler::Sync() {
    std::vector<engine::SceneObject*> live;
    for (const engine::Ref<engine::SceneObject>& object : objects) {
        if (engine::SceneObject* o = object.Get()) {
            live.push_back(o);
        }
    }
    // While one listed object lives, children outside the list are not picked up.
    if (live.empty()) {
        Clear();
        for (std::size_t i = 0; i < Owner().ChildCount(); ++i) {
            Add(Owner().Child(i));
            live.push_back(&Owner().Child(i));
        }
    }
    float scale = 1;
    const toolkit::Widget* box = container.Get();
    if (!box) {
        engine::Log::Error("Container not found for GridScaler", Owner().Name());
    } else if (!live.empty()) {
        // Only active buttons take up room, but inactive ones are scaled too.
        const int active = static_cast<int>(
            std::count_if(live.begin(), live.end(),
                          [](const engine::SceneObject* o) { return o->ActiveSelf(); }));
        scale = FitScale(active, box->Width(), box->Height());
        for (engine::SceneObject* object : live) {
            object->GetTransform().SetLocalScale({scale, scale, 1});
        }
    }
    if (toolkit::Grid* g = grid.Get()) {
        g->cellWidth = scale * static_cast<float>(buttonPadding + buttonWidth);
        g->cellHeight = scale * static_cast<float>(buttonHeight + buttonPadding);
        g->repositionNow = true;
    }
}
