// EmptyListHint: shows a hint in place of a list that has nothing in it (no favourites yet).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "toolkit/Grid.h"

class EmptyListHint : public engine::Component {
public:
    engine::Ref<toolkit::Grid> grid;
    engine::Ref<engine::SceneObject> hint;

    void PostUpdate() override;
};
