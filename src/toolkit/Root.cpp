/*
 * Keeps the list of roots and runs two stages for all of them: layout, which raises OnLayout, and
 * drawing, which refills the frame draw list from each root's DrawCache when something changed.
 * Awake registers a root and both stages; OnDestroyed takes the root out. Separately, the tree
 * walk behind WidgetsInDrawOrder sorts widgets by panel and depth, and the size methods map screen
 * pixels to units with the origin at the screen's centre.
 */
#include "toolkit/Root.h"

#include <algorithm>
#include <map>

#include "engine/ResetRegistry.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/LoopWork.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "toolkit/DrawCache.h"
#include "toolkit/Panel.h"
#include "toolkit/Widget.h"

namespace toolkit {

void DrawAllRoots();

namespace {

struct FrameState;
FrameState& State();

struct FrameState {
    std::vector<engine::Ref<Root>> roots;
    // What the frame draw list was last made from: it is left alone while that still holds.
    std::vector<const Root*> drawn;
    std::uint64_t drawnVersion = 0;
    engine::Event<> onLayout;
    engine::LoopWork layout{engine::FrameLoop::Stage::Layout, "toolkit layout",
                            [] { State().onLayout.Raise(); }};
    engine::LoopWork draw{engine::FrameLoop::Stage::DrawList, "toolkit draw list",
                          [] { DrawAllRoots(); }};
};

FrameState& State() {
    static FrameState state;
    return state;
}

// Leaves no roots, listeners or loop work behind; the next root's Awake registers both stages
// again.
const engine::StaticReset kReset(engine::ResetLayer::Toolkit, "toolkit::Root", [] {
    FrameState& state = State();
    state.roots.clear();
    state.drawn.clear();
    state.onLayout.Clear();
    state.layout.Remove();
    state.draw.Remove();
});

void RegisterFrameWork() {
    State().layout.Ensure();
    State().draw.Ensure();
}

struct DrawnWidget {
    int order;  // position in the tree walk, for ties of depth
    Widget* widget;
    engine::Matrix4 toWorld;
    engine::Color tint;  // colour times the widgets' above; panel alpha comes on top
};

struct PanelWidgets {
    const Panel* panel;
    int order;
    float alpha;
    std::vector<DrawnWidget> widgets;
};

// Walks the tree under `object`, grouping live widgets under their nearest panel and working
// out each one's world transform and inherited colour on the way down.
void Collect(engine::SceneObject& object, const Panel* panel, const engine::Matrix4& parentToWorld,
             const engine::Color& inherited, int& order,
             std::map<const Panel*, PanelWidgets>& groups) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    const engine::Matrix4 toWorld = parentToWorld * object.GetTransform().LocalMatrix();
    if (const Panel* own = object.GetComponent<Panel>(); own && own->IsActiveAndEnabled()) {
        panel = own;
        groups.try_emplace(panel, PanelWidgets{panel, order, own->FinalAlpha(), {}});
    }
    engine::Color tint = inherited;
    bool first = true;
    for (Widget* widget : object.GetComponents<Widget>()) {
        if (first) {
            tint = widget->GetColor() * inherited;  // the first widget colours what is below
            first = false;
        }
        // Each widget takes the inherited colour, not tint, so widgets on one object do not colour
        // one another. With no live panel above it, a widget is left out.
        if (widget->IsActiveAndEnabled() && panel) {
            groups[panel].widgets.push_back(
                {order, widget, toWorld, widget->GetColor() * inherited});
        }
    }
    ++order;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        Collect(object.Child(i), panel, toWorld, tint, order, groups);
    }
}

std::vector<PanelWidgets> SortedGroups(engine::SceneObject& rootObject) {
    std::map<const Panel*, PanelWidgets> byPanel;
    int order = 0;
    const engine::Matrix4 parentToWorld = rootObject.Parent()
                                              ? rootObject.Parent()->GetTransform().LocalToWorld()
                                              : engine::Matrix4::Identity();
    Collect(rootObject, nullptr, parentToWorld, engine::Color::White(), order, byPanel);
    std::vector<PanelWidgets> groups;
    groups.reserve(byPanel.size());
    for (auto& [panel, group] : byPanel) {
        groups.push_back(std::move(group));
    }
    // The map is ordered by address, so the draw order comes from this sort. Panels cannot tie,
    // since the walk takes one panel an object and numbers every object differently.
    std::sort(groups.begin(), groups.end(), [](const PanelWidgets& a, const PanelWidgets& b) {
        return a.panel->Depth() != b.panel->Depth() ? a.panel->Depth() < b.panel->Depth()
                                                    : a.order < b.order;
    });
    for (PanelWidgets& group : groups) {
        // Stable, because widgets on one object share their order number and may share a depth;
        // they then keep their component order.
        std::stable_sort(group.widgets.begin(), group.widgets.end(),
                         [](const DrawnWidget& a, const DrawnWidget& b) {
                             return a.widget->Depth() != b.widget->Depth()
                                        ? a.widget->Depth() < b.widget->Depth()
                                        : a.order < b.order;
                         });
    }
    return groups;
}

}  // namespace

void DrawAllRoots() {
    FrameState& state = State();
    engine::DrawList& list = engine::FrameDrawList();
    const std::vector<Root*> roots = Root::All();
    // The pointers in drawn are only compared, not followed, so they may outlast their roots.
    bool changed = list.Version() != state.drawnVersion ||
                   !std::equal(roots.begin(), roots.end(), state.drawn.begin(), state.drawn.end());
    for (Root* root : roots) {
        // Refresh stands first: with changed on the left, || would skip the remaining roots'
        // refresh once one had changed.
        changed = root->cache_->Refresh() || changed;
    }
    if (!changed) {
        return;
    }
    list.Clear();
    for (Root* root : roots) {
        root->cache_->Append(list);
    }
    state.drawn.assign(roots.begin(), roots.end());
    // Read after the appends, so that this fill does not itself look like a change at the next
    // draw.
    state.drawnVersion = list.Version();
}

Root::Root() : cache_(std::make_unique<DrawCache>(*this)) {}

Root::~Root() = default;

void Root::Awake() {
    // Gives widgets that have no nearer panel a group to fall into.
    if (!GetComponent<Panel>()) {
        Owner().AddComponent<Panel>();
    }
    State().roots.emplace_back(*this);
    RegisterFrameWork();
}

void Root::OnDestroyed() {
    std::erase_if(State().roots,
                  [this](const engine::Ref<Root>& r) { return !r || r.Get() == this; });
}

// With a manual size, the smaller ratio is used so that the whole area fits: 400 x 400 on a 1600 x
// 800 screen gives min(4, 2) = 2 and a size of 800 x 400. Otherwise a wide or square screen fixes
// the height and a tall one the width, and the other side follows the aspect ratio.
engine::Vector2 Root::VirtualSize() const {
    const auto& facts = engine::Platform::Current().Facts();
    const float w = static_cast<float>(std::max(1, facts.screenWidth));
    const float h = static_cast<float>(std::max(1, facts.screenHeight));
    if (manualWidth_ > 0 && manualHeight_ > 0) {
        const float scale = std::min(w / manualWidth_, h / manualHeight_);
        return {w / scale, h / scale};
    }
    if (w / h >= 1.0f) {
        return {wideHeight_ * w / h, wideHeight_};
    }
    return {tallWidth_, tallWidth_ * h / w};
}

// Pixels in one unit. VirtualSize keeps the screen's aspect ratio in each of its cases, so the
// ratio of heights serves for x as well.
float Root::PixelScale() const {
    const auto& facts = engine::Platform::Current().Facts();
    return static_cast<float>(std::max(1, facts.screenHeight)) / VirtualSize().y;
}

void Root::SetDesignSize(float tallWidth, float wideHeight) {
    tallWidth_ = std::max(1.0f, tallWidth);
    wideHeight_ = std::max(1.0f, wideHeight);
}

void Root::SetManualSize(float width, float height) {
    manualWidth_ = std::max(0.0f, width);
    manualHeight_ = std::max(0.0f, height);
}

// Screen y grows downwards and world y upwards, hence the swapped subtraction: at scale 2 on 1600
// x 800, the pixel (1600, 0) becomes (400, 200).
engine::Vector2 Root::ScreenToWorld(engine::Vector2 screen) const {
    const auto& facts = engine::Platform::Current().Facts();
    const float scale = PixelScale();
    return {(screen.x - facts.screenWidth / 2.0f) / scale,
            (facts.screenHeight / 2.0f - screen.y) / scale};
}

engine::Vector2 Root::WorldToScreen(engine::Vector3 world) const {
    const auto& facts = engine::Platform::Current().Facts();
    const float scale = PixelScale();
    return {facts.screenWidth / 2.0f + world.x * scale,
            facts.screenHeight / 2.0f - world.y * scale};
}

std::vector<Widget*> Root::WidgetsInDrawOrder() const {
    std::vector<Widget*> ordered;
    for (const PanelWidgets& group : SortedGroups(Owner())) {
        for (const DrawnWidget& drawn : group.widgets) {
            ordered.push_back(drawn.widget);
        }
    }
    return ordered;
}

void Root::Draw(engine::DrawList& list) const {
    // Appends even when nothing changed and does not clear the list first, unlike DrawAllRoots.
    cache_->Refresh();
    cache_->Append(list);
}

void Root::RunFrame() {
    // Layout goes first so that the draw list picks up what its listeners have just moved.
    State().onLayout.Raise();
    DrawAllRoots();
}

engine::Event<>& Root::OnLayout() {
    return State().onLayout;
}

std::vector<Root*> Root::All() {
    std::vector<Root*> roots;
    for (const engine::Ref<Root>& ref : State().roots) {
        if (ref && ref->IsActiveAndEnabled()) {
            roots.push_back(ref.Get());
        }
    }
    return roots;
}

}  // namespace toolkit
