/*
 * Keeps finished screen triangles for each widget and works out again only what differs from the
 * last frame. Refresh compares the live tree, the screen mapping and a set of change counters with
 * the kept copies, then either rebuilds nodes, groups and entries through Collect or updates them
 * in place. It then brings the entries up to date in drawing order, and Append hands them to the
 * draw list, so Refresh has to run first. The counters are shared by the whole process, while each
 * cache holds in seen_ the values it last acted on.
 */
#include "toolkit/DrawCache.h"

#include <algorithm>
#include <numeric>

#include "engine/ResetRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "toolkit/Panel.h"
#include "toolkit/Root.h"
#include "toolkit/Widget.h"

namespace toolkit {
namespace {

// Has to match the number of Change enumerators and the length of seen_, since both arrays are
// indexed by the enumerator's value.
constexpr int kChangeKinds = 5;

struct Reports {
    std::uint64_t counts[kChangeKinds] = {};
    bool rebuildEveryFrame = false;
};

Reports& Reported() {
    static Reports reports;
    return reports;
}

const engine::StaticReset kReset(engine::ResetLayer::Toolkit, "toolkit::DrawCache", [] {
    // Counts only ever go up, so that no cache takes a reset for "nothing changed".
    Reports& reports = Reported();
    for (std::uint64_t& count : reports.counts) {
        ++count;
    }
    reports.rebuildEveryFrame = false;
});

// The painter clips to whole pixels around the clip rectangle, so a quad is dropped only when
// it lies clearly outside it.
constexpr float kCullMargin = 2;

struct Box {
    float left = 1e30f, top = 1e30f, right = -1e30f, bottom = -1e30f;
    void Add(engine::Vector2 p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
};

}  // namespace

DrawCache::DrawCache(const Root& root) : root_(root) {}

DrawCache::~DrawCache() = default;

// One report reaches the caches of all roots, because each compares the count with its own seen_;
// a Structure report from under one root makes the others rebuild too.
void DrawCache::Note(Change change) {
    ++Reported().counts[static_cast<int>(change)];
}

void DrawCache::SetRebuildEveryFrame(bool on) {
    Reported().rebuildEveryFrame = on;
}

bool DrawCache::RebuildEveryFrame() {
    return Reported().rebuildEveryFrame;
}

// ToScreen puts the world origin mid-screen and flips y: at 800 by 600 with a scale of 2, world
// (10, 20) lands on pixel (420, 260). Kept vertices are in pixels, so a change in any of the three
// values forces a rebuild.
DrawCache::Mapping DrawCache::CurrentMapping() const {
    const auto& facts = engine::Platform::Current().Facts();
    return {facts.screenWidth, facts.screenHeight, root_.PixelScale()};
}

bool DrawCache::Refresh() {
    const Reports& reports = Reported();
    const Mapping mapping = CurrentMapping();
    engine::SceneObject& rootObject = root_.Owner();
    const engine::Matrix4 parentToWorld = rootObject.Parent()
                                              ? rootObject.Parent()->GetTransform().LocalToWorld()
                                              : engine::Matrix4::Identity();
    const auto reported = [&](Change change) {
        return reports.counts[static_cast<int>(change)] != seen_[static_cast<int>(change)];
    };
    bool rebuild = !built_ || reports.rebuildEveryFrame || !(mapping == mapping_) ||
                   reported(Change::Structure);
    const bool depths = reported(Change::Depth);
    if (!rebuild) {
        // The object above the root has no node, so its world matrix is compared whole; a
        // difference marks the active nodes below as moved.
        const bool parentMoved = !std::equal(&parentToWorld.m[0][0], &parentToWorld.m[0][0] + 16,
                                             &rootParentToWorld_.m[0][0]);
        rootParentToWorld_ = parentToWorld;
        std::size_t next = 0;
        // CompareFrom overwrites kept transforms as it goes, so after a false the nodes may be
        // half updated and have to be rebuilt.
        rebuild = !CompareFrom(rootObject, parentMoved, next) || next != nodes_.size();
    }
    if (rebuild) {
        rootParentToWorld_ = parentToWorld;
        Rebuild(mapping);
    } else {
        UpdateNodes(reported(Change::WidgetColor));
        UpdateGroups(reported(Change::PanelAlpha), reported(Change::Clip));
        if (depths) {
            SortEntries();
        }
    }
    // Copied before the entries are updated: a report made while a widget fills its geometry then
    // still differs from seen_ and is handled by the next Refresh.
    std::copy(std::begin(reports.counts), std::end(reports.counts), std::begin(seen_));
    bool changed = rebuild || depths;
    for (int index : order_) {
        // UpdateEntry stands on the left so that it runs for each entry; the other way round, the
        // first change would cut off the updates after it.
        changed = UpdateEntry(entries_[index]) || changed;
    }
    return changed;
}

void DrawCache::Append(engine::DrawList& list) const {
    for (int index : order_) {
        const Entry& entry = entries_[index];
        list.AddTriangles(entry.image, groups_[entry.group].clip, entry.vertices);
    }
}

// Refresh sets rootParentToWorld_ beforehand because Collect multiplies by it, and mapping_ has to
// be set before UpdateGroups converts clips with it. New entries start fresh, so UpdateEntry works
// each of them out in the same Refresh.
void DrawCache::Rebuild(const Mapping& mapping) {
    mapping_ = mapping;
    nodes_.clear();
    groups_.clear();
    entries_.clear();
    Collect(root_.Owner(), -1, -1, nullptr);
    UpdateGroups(true, true);
    SortEntries();
    built_ = true;
}

// Walks depth first, so a parent has a lower index than its children, which UpdateNodes relies on.
// The recursion can grow nodes_ and move its storage, so places are passed as indices, not
// references; a parent or group of -1 means none.
void DrawCache::Collect(engine::SceneObject& object, int parent, int group, const Root* root) {
    const int index = static_cast<int>(nodes_.size());
    const engine::Transform& transform = object.GetTransform();
    nodes_.push_back({&object,
                      object.ActiveInHierarchy(),
                      object.ChildCount(),
                      transform.LocalPosition(),
                      transform.LocalRotation(),
                      transform.LocalScale(),
                      parent,
                      transform.LocalMatrix(),
                      {},
                      true,
                      true,
                      {},
                      false,
                      engine::Color::White()});
    // An inactive object keeps its node, so that turning it on is noticed, but its world matrix is
    // left unset and nothing below it is recorded.
    if (!object.ActiveInHierarchy()) {
        return;
    }
    const engine::Color inherited = parent >= 0 ? nodes_[parent].inherited : engine::Color::White();
    {
        Node& node = nodes_[index];
        node.toWorld = (parent >= 0 ? nodes_[parent].toWorld : rootParentToWorld_) * node.local;
        node.inherited = inherited;
    }
    // Comes before the widgets so that those on the panel's own object join its group. A disabled
    // panel opens no group, and its widgets stay with the panel above.
    if (Panel* own = object.GetComponent<Panel>(); own && own->IsActiveAndEnabled()) {
        group = static_cast<int>(groups_.size());
        Group added;
        added.panel = engine::Ref<Panel>(own);
        added.node = index;
        groups_.push_back(std::move(added));
    }
    // The root a widget lays out for is the nearest one above it: carried down the walk
    // rather than looked for again from every widget.
    if (const Root* own = object.GetComponent<Root>()) {
        root = own;
    }
    bool first = true;
    object.ForEachComponent<Widget>([&](Widget& widget) {
        // The first widget colours the children even when it is disabled and gets no entry itself.
        if (first) {
            first = false;
            Node& node = nodes_[index];
            node.colourer = engine::Ref<Widget>(widget);
            node.hasColourer = true;
            node.inherited = widget.GetColor() * inherited;
        }
        if (widget.IsActiveAndEnabled() && group >= 0) {
            Entry entry;
            entry.widget = engine::Ref<Widget>(widget);
            entry.node = index;
            entry.group = group;
            entry.layoutScale = root ? root->PixelScale() : 1.0f;
            entries_.push_back(std::move(entry));
        }
    });
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        Collect(object.Child(i), index, group, root);
    }
}

// Visits objects in Collect's order, with next as the index of the node each should match. moved
// is handed down, while turned stays with the object whose own transform changed: shifting an
// object with 50 active descendants means 51 new world matrices but one new local matrix.
bool DrawCache::CompareFrom(engine::SceneObject& object, bool parentMoved, std::size_t& next) {
    if (next >= nodes_.size()) {
        return false;
    }
    Node& node = nodes_[next++];
    if (node.object != &object || node.active != object.ActiveInHierarchy()) {
        return false;
    }
    if (!node.active) {
        return true;
    }
    // A colourer that has gone empty forces a rebuild, because UpdateNodes would read its colour
    // through the reference.
    if (node.childCount != object.ChildCount() || (node.hasColourer && !node.colourer)) {
        return false;
    }
    const engine::Transform& transform = object.GetTransform();
    node.moved = parentMoved;
    node.turned = false;
    if (!(transform.LocalPosition() == node.position) ||
        !(transform.LocalRotation() == node.rotation) || !(transform.LocalScale() == node.scale)) {
        node.position = transform.LocalPosition();
        node.rotation = transform.LocalRotation();
        node.scale = transform.LocalScale();
        node.moved = true;
        node.turned = true;
    }
    const bool moved = node.moved;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        if (!CompareFrom(object.Child(i), moved, next)) {
            return false;
        }
    }
    return true;
}

// One forward pass is enough, because a parent's matrix and colour are finished before its
// children read them.
void DrawCache::UpdateNodes(bool colours) {
    for (Node& node : nodes_) {
        if (!node.active || (!node.moved && !colours)) {
            continue;
        }
        const Node* parent = node.parent >= 0 ? &nodes_[node.parent] : nullptr;
        if (node.turned) {
            node.local = engine::Matrix4::TRS(node.position, node.rotation, node.scale);
        }
        if (node.moved) {
            node.toWorld = (parent ? parent->toWorld : rootParentToWorld_) * node.local;
        }
        if (colours) {
            const engine::Color inherited = parent ? parent->inherited : engine::Color::White();
            node.inherited = node.hasColourer ? node.colourer->GetColor() * inherited : inherited;
        }
    }
}

void DrawCache::UpdateGroups(bool alphas, bool clips) {
    for (Group& group : groups_) {
        const Panel& panel = *group.panel;
        if (alphas) {
            group.alpha = panel.FinalAlpha();
        }
        group.clipChanged = false;
        if (!clips && !nodes_[group.node].moved) {
            continue;
        }
        // Every clipping panel from this one up, in screen pixels.
        std::optional<engine::ClipRect> clip;
        // Panels without soft clipping are passed over, but the walk goes on above them. Clips
        // spanning x 0 to 100 and 50 to 150 leave 50 to 100; with no clipping panel at all, clip
        // stays empty, which means unclipped.
        for (const Panel* up = &panel; up; up = up->ParentPanel()) {
            if (up->GetClipping() != Clipping::SoftClip) {
                continue;
            }
            Box box;
            for (const engine::Vector3& corner : up->WorldClipCorners()) {
                box.Add(mapping_.ToScreen(corner));
            }
            const engine::ClipRect rect{box.left, box.top, box.right - box.left,
                                        box.bottom - box.top};
            clip = clip ? clip->Intersect(rect) : rect;
        }
        group.clipChanged = clip != group.clip;
        group.clip = clip;
    }
}

// Panel depth outranks widget depth: a widget of depth 9 in a panel of depth 1 comes before one of
// depth 0 in a panel of depth 2. Equal depths fall back on tree order, and the stable sort keeps
// widgets of one object in the order they were collected.
void DrawCache::SortEntries() {
    std::vector<int> groupOrder(groups_.size());
    std::iota(groupOrder.begin(), groupOrder.end(), 0);
    std::sort(groupOrder.begin(), groupOrder.end(), [this](int a, int b) {
        const int da = groups_[a].panel->Depth();
        const int db = groups_[b].panel->Depth();
        return da != db ? da < db : groups_[a].node < groups_[b].node;
    });
    std::vector<std::vector<int>> byGroup(groups_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        byGroup[entries_[i].group].push_back(static_cast<int>(i));
    }
    order_.clear();
    order_.reserve(entries_.size());
    for (int group : groupOrder) {
        std::vector<int>& members = byGroup[group];
        std::stable_sort(members.begin(), members.end(), [this](int a, int b) {
            const int da = entries_[a].widget->Depth();
            const int db = entries_[b].widget->Depth();
            return da != db ? da < db : entries_[a].node < entries_[b].node;
        });
        order_.insert(order_.end(), members.begin(), members.end());
    }
}

bool DrawCache::UpdateEntry(Entry& entry) {
    Widget& widget = *entry.widget;
    const Node& node = nodes_[entry.node];
    const Group& group = groups_[entry.group];
    // Takes the parent's inherited colour, not this node's own, which already contains the first
    // widget's colour and would apply it twice.
    engine::Color tint = widget.GetColor() * (node.parent >= 0 ? nodes_[node.parent].inherited
                                                               : engine::Color::White());
    tint.a *= group.alpha;
    const bool inputs = entry.fresh || node.moved || group.clipChanged || !(tint == entry.tint) ||
                        widget.ChangeCount() != entry.changes;
    if (!inputs) {
        // A hidden widget whose inputs stand still stays hidden, and its geometry is not asked
        // for, which spares the layout work.
        if (!entry.shown) {
            return false;
        }
        // Shown widgets are asked every frame: a label may have to lay its text out again.
        widget.Geometry(entry.layoutScale);
        if (widget.GeometryVersion() == entry.geometry) {
            return false;
        }
    }
    // Hiding a widget counts as a change only if it had vertices to lose.
    const bool had = !entry.vertices.empty();
    entry.fresh = false;
    entry.tint = tint;
    entry.changes = widget.ChangeCount();
    entry.shown = false;
    entry.vertices.clear();
    const std::optional<engine::ClipRect>& clip = group.clip;
    if ((clip && (clip->width <= 0 || clip->height <= 0)) || tint.a <= 0) {
        return had;
    }
    const engine::Matrix4& toWorld = node.toWorld;
    if (clip) {
        Box box;
        for (const engine::Vector2& local : widget.LocalCorners()) {
            box.Add(mapping_.ToScreen(toWorld.MultiplyPoint({local.x, local.y, 0})));
        }
        if (!(box.right > clip->x && box.left < clip->x + clip->width && box.bottom > clip->y &&
              box.top < clip->y + clip->height)) {
            return had;  // scrolled out of its view
        }
    }
    entry.shown = true;
    const WidgetGeometry& geometry = widget.Geometry(entry.layoutScale);
    // Read after Geometry, which may refill the widget and raise the version; an older number
    // would make the next frame redo these vertices for nothing.
    entry.geometry = widget.GeometryVersion();
    entry.image = geometry.image;
    entry.vertices.reserve(geometry.quads.size() * 6);
    for (const GeometryQuad& quad : geometry.quads) {
        engine::Vertex corners[4];
        Box box;
        for (int i = 0; i < 4; ++i) {
            const engine::Vector2 screen = mapping_.ToScreen(
                toWorld.MultiplyPoint({quad.position[i].x, quad.position[i].y, 0}));
            box.Add(screen);
            corners[i] = {screen.x, screen.y, quad.uv[i].x, quad.uv[i].y,
                          engine::Rgba8::From(quad.color[i] * tint)};
        }
        // With a clip starting at x 100, a quad ending at 97 is dropped and one ending at 99
        // stays.
        if (clip &&
            (box.right < clip->x - kCullMargin || box.left > clip->x + clip->width + kCullMargin ||
             box.bottom < clip->y - kCullMargin ||
             box.top > clip->y + clip->height + kCullMargin)) {
            continue;  // nothing of it inside the clip
        }
        entry.vertices.insert(entry.vertices.end(), {corners[0], corners[1], corners[2], corners[0],
                                                     corners[2], corners[3]});
    }
    // The new vertices are not compared with the old ones, so a refill with equal values still
    // reports a change.
    return had || !entry.vertices.empty();
}

}  // namespace toolkit
