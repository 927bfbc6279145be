// DrawCache: a root's part of the draw list, kept from frame to frame.
//
// Most of a screen stands still from one frame to the next, so building its draw list afresh
// each frame is mostly wasted work. The cache keeps the root's tree as it last saw it (each
// object's place, local transform and world matrix, each panel's alpha and screen clip, each
// widget's finished screen vertices). A frame walks the tree only to compare it with what was
// kept, works out again what changed (a moved subtree, a refilled widget, a new colour, a
// scrolled clip) and tells the caller when nothing did, so the draw list can stay as it is.
// Objects or widgets that come, go, turn on or off or move in the tree, and a new screen size,
// rebuild it all.
//
// Widgets and panels report their changes here: colours and alphas, depths, clip settings, and
// becoming active or inactive. Positions need no report: the walk compares them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/DrawList.h"

namespace engine {
class SceneObject;
}

namespace toolkit {

class Root;
class Widget;
class Panel;

class DrawCache {
public:
    explicit DrawCache(const Root& root);
    ~DrawCache();
    DrawCache(const DrawCache&) = delete;
    DrawCache& operator=(const DrawCache&) = delete;

    // Brings the kept vertices up to date; true when they changed since the last call.
    bool Refresh();
    // Appends the root's batches as of the last Refresh.
    void Append(engine::DrawList& list) const;

    // What widgets and panels report.
    enum class Change { Structure, WidgetColor, PanelAlpha, Depth, Clip };
    static void Note(Change change);
    // Rebuilds everything on every frame: the reference the kept list is checked against.
    static void SetRebuildEveryFrame(bool on);
    static bool RebuildEveryFrame();

private:
    // How virtual world positions land on screen pixels, looked up once a frame.
    struct Mapping {
        int screenWidth = 0;
        int screenHeight = 0;
        float scale = 0;
        bool operator==(const Mapping&) const = default;
        engine::Vector2 ToScreen(engine::Vector3 world) const {
            return {screenWidth / 2.0f + world.x * scale, screenHeight / 2.0f - world.y * scale};
        }
    };
    struct Node {
        engine::SceneObject* object;  // compared, and read only while the tree is as kept
        bool active;                  // inactive objects are kept without their children
        std::size_t childCount;
        engine::Vector3 position;
        engine::Quaternion rotation;
        engine::Vector3 scale;
        int parent;
        engine::Matrix4 local;
        engine::Matrix4 toWorld;
        bool moved;                    // this frame, by its own transform or a parent's
        bool turned;                   // this frame, by its own
        engine::Ref<Widget> colourer;  // the first widget, which colours what is below
        bool hasColourer;
        engine::Color inherited;  // the colour handed to the children
    };
    struct Group {
        engine::Ref<Panel> panel;
        int node;
        float alpha = 1;
        std::optional<engine::ClipRect> clip;
        bool clipChanged = false;  // this frame
    };
    struct Entry {
        engine::Ref<Widget> widget;
        int node;
        int group;
        float layoutScale;  // the pixel scale of the widget's own root
        // What the kept vertices were made from.
        engine::Color tint;
        std::uint64_t changes = 0;
        std::uint64_t geometry = 0;
        bool shown = false;
        bool fresh = true;
        std::shared_ptr<const engine::Image> image;
        std::vector<engine::Vertex> vertices;
    };

    Mapping CurrentMapping() const;
    void Rebuild(const Mapping& mapping);
    // `root`: the nearest Root at or above `object`'s parent.
    void Collect(engine::SceneObject& object, int parent, int group, const Root* root);
    // False when the tree is no longer as kept; marks moved nodes on the way.
    bool CompareFrom(engine::SceneObject& object, bool parentMoved, std::size_t& next);
    void UpdateNodes(bool colours);
    void UpdateGroups(bool alphas, bool clips);
    void SortEntries();
    // True when the entry's vertices changed.
    bool UpdateEntry(Entry& entry);

    const Root& root_;
    Mapping mapping_;
    std::vector<Node> nodes_;
    std::vector<Group> groups_;
    std::vector<Entry> entries_;
    std::vector<int> order_;  // entries in drawing order
    engine::Matrix4 rootParentToWorld_;
    bool built_ = false;
    std::uint64_t seen_[5] = {};
};

}  // namespace toolkit
