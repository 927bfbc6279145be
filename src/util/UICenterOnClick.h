// UICenterOnClick: a list entry that, when tapped, scrolls its list so that it sits in the
// middle of the window. The list is the nearest panel above the entry (found when it starts);
// only a clipping panel is scrolled, and only along the axes its scroll view moves.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace toolkit {
class Panel;
}

class UICenterOnClick : public engine::Component {
public:
    // Springs the panel there, or jumps with `instant`.
    void Center(bool instant = false);

    toolkit::Panel* GetPanel() const { return panel_.Get(); }

    void Start() override;
    void OnClick() override;

private:
    engine::Ref<toolkit::Panel> panel_;
};
