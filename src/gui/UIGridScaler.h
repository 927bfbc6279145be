// UIGridScaler: fits a row of equal buttons into a container by one common scale, within
// bounds, and gives the grid that arranges them the matching cell size.
//
// It fits when created, before its first frame and whenever Reposition() is called; it does
// not follow later changes by itself.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "toolkit/Grid.h"
#include "toolkit/Widget.h"

class UIGridScaler : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> objects;
    engine::Ref<toolkit::Grid> grid;
    engine::Ref<toolkit::Widget> container;
    int buttonWidth = 110;
    int buttonHeight = 110;
    int buttonPadding = 12;
    float MaxButtonSize = 1;
    float MinButtonSize = 0.5f;

    void Reposition() { Sync(); }
    void SyncObjects(std::vector<engine::Ref<engine::SceneObject>> list) {
        objects = std::move(list);
    }
    void SetWidth(int maxWidth);
    void Add(engine::SceneObject& object) { objects.emplace_back(object); }
    void Clear() { objects = {}; }
    // Clears the list, and says so when the buttons it lost are still children here.
    void ForceClearAndFlush();
    // Finds (or adds) the container and finds the grid on this object when none is set.
    void CheckComponents();

    // The scale that fits `active` buttons of this size into `width` x `height`.
    float FitScale(int active, float width, float height) const;

    void Awake() override { Sync(); }
    void Start() override { Sync(); }

private:
    void Sync();
};
