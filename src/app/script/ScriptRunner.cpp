#include "app/script/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "app/script/ScreenReport.h"
#include "engine/Log.h"
#include "engine/compat/Charconv.h"
#include "engine/core/BackgroundJob.h"
#include "engine/core/FrameDriver.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Files.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/ScreenCapture.h"
#include "engine/time/Time.h"
#include "localization/LocalizationsDownloader.h"
#include "toolkit/Button.h"
#include "toolkit/Font.h"
#include "toolkit/Panel.h"
#include "toolkit/Root.h"
#include "toolkit/ScrollView.h"
#include "toolkit/Slider.h"
#include "toolkit/UiCamera.h"
#include "toolkit/Widget.h"
#include "toolkit/canvas/Canvas.h"
#include "toolkit/canvas/Graphic.h"

namespace {

constexpr std::size_t kMaxLineBytes = 4096;
constexpr const char* kContext = "Script";

bool ParseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = engine::compat::FromChars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// A file name inside the output folder: no climbing out, no absolute paths.
bool SafeName(const std::string& name) {
    const std::filesystem::path path(name);
    if (name.empty() || path.is_absolute()) {
        return false;
    }
    for (const auto& part : path) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

// The widget that takes taps on `object` or inside it (a button's frame, say), else the
// object's first widget.
toolkit::Widget* TapWidget(engine::SceneObject& object) {
    for (toolkit::Widget* widget : object.GetComponentsInChildren<toolkit::Widget>()) {
        if (widget->HitTarget()) {
            return widget;
        }
    }
    return object.GetComponent<toolkit::Widget>();
}

// The object at `path`: names from a root down, "Name#2" being the third child of that name
// (list entries share theirs).
engine::SceneObject* FindByPath(engine::Scene& scene, const std::string& path) {
    const auto split = [](const std::string& part, std::string& name) {
        const std::size_t hash = part.rfind('#');
        int index = 0;
        name = part;
        if (hash != std::string::npos) {
            const std::string digits = part.substr(hash + 1);
            const char* end = digits.data() + digits.size();
            const auto [ptr, ec] = std::from_chars(digits.data(), end, index);
            if (ec == std::errc() && ptr == end && index >= 0 && !digits.empty()) {
                name = part.substr(0, hash);
            } else {
                index = 0;
            }
        }
        return index;
    };
    std::istringstream parts(path);
    std::string part;
    engine::SceneObject* current = nullptr;
    while (std::getline(parts, part, '/')) {
        std::string name;
        int index = split(part, name);
        engine::SceneObject* next = nullptr;
        if (!current) {
            for (std::size_t i = 0; i < scene.RootCount() && !next; ++i) {
                if (scene.Root(i).Name() == name && index-- == 0) {
                    next = &scene.Root(i);
                }
            }
        } else {
            for (std::size_t i = 0; i < current->ChildCount() && !next; ++i) {
                if (current->Child(i).Name() == name && index-- == 0) {
                    next = &current->Child(i);
                }
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
    }
    return current;
}

bool IsWithin(const engine::SceneObject& object, const engine::SceneObject& top) {
    for (const engine::SceneObject* at = &object; at; at = at->Parent()) {
        if (at == &top) {
            return true;
        }
    }
    return false;
}

// What a drag that starts on `object` moves: the nearest drag target on it or above it, as
// the UI camera finds it.
const engine::Component* DragTargetOf(const engine::SceneObject& object) {
    for (const engine::SceneObject* at = &object; at; at = at->Parent()) {
        for (const engine::Component* component : at->GetComponents<engine::Component>()) {
            if (dynamic_cast<const toolkit::DragTarget*>(component) &&
                component->IsActiveAndEnabled()) {
                return component;
            }
        }
    }
    return nullptr;
}

// The window of a scroll view on the screen.
std::optional<ScreenReport::Box> WindowOf(const toolkit::ScrollView& view) {
    const toolkit::Panel* panel = view.GetPanel();
    const toolkit::Root* root = view.Owner().GetComponentInParent<toolkit::Root>();
    if (!panel || !root || panel->GetClipping() != toolkit::Clipping::SoftClip) {
        return std::nullopt;
    }
    ScreenReport::Box box{1e30f, 1e30f, -1e30f, -1e30f};
    for (const engine::Vector3& corner : panel->WorldClipCorners()) {
        const engine::Vector2 p = root->WorldToScreen(corner);
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.top = std::min(box.top, p.y);
        box.bottom = std::max(box.bottom, p.y);
    }
    return box;
}

bool Contains(const ScreenReport::Box& box, engine::Vector2 point) {
    return point.x >= box.left && point.x <= box.right && point.y >= box.top &&
           point.y <= box.bottom;
}

bool OnScreen(engine::Vector2 point) {
    const auto& facts = engine::Platform::Current().Facts();
    return point.x >= 0 && point.y >= 0 && point.x <= static_cast<float>(facts.screenWidth) &&
           point.y <= static_cast<float>(facts.screenHeight);
}

// What a finger at `at` (screen pixels) touches, as the real input finds it: the canvas layer
// drawn over the widgets first, then the widgets.
const engine::SceneObject* HitAt(const toolkit::UiCamera& camera, engine::Vector2 at) {
    if (const engine::SceneObject* above = toolkit::canvas::Canvas::HitObject(at)) {
        return above;
    }
    const toolkit::Widget* hit = camera.Raycast(at);
    return hit ? &hit->Owner() : nullptr;
}

// A graphic of the canvas layer that takes taps, on `object` or inside it (the object's own
// first), with its place on the screen and the part of the screen its scroll areas show.
struct CanvasTarget {
    ScreenReport::Box box;
    std::optional<ScreenReport::Box> clip;
};
CanvasTarget PlacedTarget(const toolkit::canvas::Canvas& canvas,
                          const toolkit::canvas::Canvas::Placed& placed) {
    CanvasTarget target{ScreenReport::CanvasBox(canvas, placed.rect), std::nullopt};
    if (placed.clip) {
        target.clip = ScreenReport::CanvasBox(canvas, *placed.clip);
    }
    return target;
}
std::optional<CanvasTarget> CanvasTapTarget(const engine::SceneObject& object) {
    for (const toolkit::canvas::Canvas* canvas : toolkit::canvas::Canvas::All()) {
        for (const toolkit::canvas::Canvas::Placed& placed : canvas->Graphics()) {
            if (placed.graphic->takesTaps && IsWithin(placed.graphic->Owner(), object)) {
                return PlacedTarget(*canvas, placed);
            }
        }
    }
    return std::nullopt;
}

// The middle of a canvas target, where a finger presses it.
engine::Vector2 Middle(const CanvasTarget& target) {
    return {(target.box.left + target.box.right) / 2, (target.box.top + target.box.bottom) / 2};
}
// Whether the middle of `target` is in sight: on the screen and inside its scroll areas.
bool InSight(const CanvasTarget& target) {
    const engine::Vector2 at = Middle(target);
    return OnScreen(at) && (!target.clip || Contains(*target.clip, at));
}

// A tap in the middle of a canvas graphic's box, through the input's own hit test; what went
// wrong, or empty.
std::string TapCanvas(engine::FrameDriver& backend, const std::string& path,
                      const engine::SceneObject& object, const CanvasTarget& target,
                      toolkit::UiCamera& camera) {
    const engine::Vector2 at = Middle(target);
    if (!InSight(target)) {
        return path + " is out of sight";
    }
    const engine::SceneObject* hit = HitAt(camera, at);
    if (!hit || !IsWithin(*hit, object)) {
        return path + " is covered by " + (hit ? hit->Path() : std::string("nothing"));
    }
    camera.PointerDown(at);
    backend.Step();
    camera.PointerUp(at);
    backend.Step();
    return {};
}

// Whether a finger at `at` (screen pixels) would press `widget`: the point is on the screen,
// inside the lists' windows around the widget, and nothing else is in front of it there.
bool Pressable(const toolkit::Widget& widget, engine::Vector2 at, const toolkit::UiCamera& camera) {
    const auto clip = ScreenReport::ClipBox(widget);
    if (!OnScreen(at) || (clip && !Contains(*clip, at))) {
        return false;
    }
    const engine::SceneObject* hit = HitAt(camera, at);
    return hit && IsWithin(*hit, widget.Owner());
}

// The path that FindByPath finds `object` by, or empty when a script line cannot name it
// (a name with a blank in it).
std::string ScriptPath(const engine::Scene& scene, const engine::SceneObject& object) {
    int index = 0;
    std::string before;
    if (const engine::SceneObject* parent = object.Parent()) {
        for (std::size_t i = 0; &parent->Child(i) != &object; ++i) {
            index += parent->Child(i).Name() == object.Name();
        }
        before = ScriptPath(scene, *parent);
        if (before.empty()) {
            return {};
        }
        before += '/';
    } else {
        for (std::size_t i = 0; &scene.Root(i) != &object; ++i) {
            index += scene.Root(i).Name() == object.Name();
        }
    }
    const std::string& name = object.Name();
    if (name.empty() || name.find_first_of(" \t/") != std::string::npos) {
        return {};
    }
    return before + name + (index > 0 ? "#" + std::to_string(index) : "");
}

}  // namespace

bool ScriptRunner::IsPngName(const std::string& name) {
    if (name.size() < 5) {
        return false;
    }
    std::string ending = name.substr(name.size() - 4);
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ending == ".png";
}

bool ScriptRunner::DragView(toolkit::ScrollView& view, float pixels) {
    toolkit::UiCamera* camera = toolkit::UiCamera::Current();
    const auto window = WindowOf(view);
    if (!camera || !window) {
        return false;
    }
    const auto rest = [&] {
        for (int frame = 0; frame < 300 && view.IsMoving(); ++frame) {
            backend_.Step();
        }
    };
    // Strokes of at most 60% of the window, each starting a fifth of the way in from the edge
    // the finger moves away from, as a thumb scrolls a long list; the finger stops once the
    // list goes no further.
    const float stroke = std::max(1.0f, window->Height() * 0.6f);
    const float x = (window->left + window->right) / 2;
    for (float left = pixels; std::fabs(left) > 0.5f;) {
        rest();
        const float move = std::clamp(left, -stroke, stroke);
        const float from = move > 0 ? 0.8f : 0.2f;  // of the way down the window
        const float sign = move > 0 ? -1.0f : 1.0f;
        // The finger lands where something drags this view (rows have gaps between them),
        // nearest the stroke's start.
        std::optional<engine::Vector2> start;
        for (float down = 0; !start && down <= 0.6f; down += 0.05f) {
            for (const float across : {0.0f, -0.25f, 0.25f}) {
                const engine::Vector2 at{x + across * window->Width(),
                                         window->top + (from + sign * down) * window->Height()};
                const toolkit::Widget* hit = camera->Raycast(at);
                if (!start && hit && DragTargetOf(hit->Owner()) == &view) {
                    start = at;
                }
            }
        }
        if (!start) {
            return false;
        }
        const engine::Vector3 before = view.GetTransform().Position();
        constexpr int kSteps = 8;
        camera->PointerDown(*start);
        backend_.Step();
        for (int i = 1; i <= kSteps; ++i) {
            camera->PointerMove({start->x, start->y - move * i / kSteps});
            backend_.Step();
        }
        const bool dragged = view.IsDragging();
        // Held still before letting go, so that the content does not fly on.
        backend_.Step(15);
        camera->PointerUp({start->x, start->y - move});
        backend_.Step();
        if (!dragged) {
            return false;
        }
        rest();
        const engine::Vector3 after = view.GetTransform().Position();
        if (std::fabs(after.y - before.y) < 0.5f && std::fabs(after.x - before.x) < 0.5f) {
            break;  // at the end of the list
        }
        left -= move;
    }
    rest();
    return true;
}

void ScriptRunner::RunPicked(int number, const std::string& step,
                             const std::vector<std::string>& lines) {
    if (lines.empty()) {
        engine::Log::Info(step + ": nothing to take", kContext);
        return;
    }
    const std::string& line = lines[Pick(lines.size())];
    engine::Log::Info(step + ": " + line, kContext);
    if (!RunLine(line, number)) {
        engine::Log::Info(step + ": skipped, " + error_, kContext);
        error_.clear();
    }
}

void ScriptRunner::TapRandom(int number) {
    const toolkit::UiCamera* camera = toolkit::UiCamera::Current();
    const engine::Scene& scene = backend_.GetScene();
    std::vector<std::string> lines;
    for (toolkit::Widget* widget :
         camera ? scene.FindObjectsOfType<toolkit::Widget>() : std::vector<toolkit::Widget*>{}) {
        // Only the widget that "tap" would press on its object.
        if (!widget->HitTarget() || !widget->IsActiveAndEnabled() ||
            TapWidget(widget->Owner()) != widget) {
            continue;
        }
        const auto box = ScreenReport::ScreenBox(*widget);
        if (!box ||
            !Pressable(*widget, {(box->left + box->right) / 2, (box->top + box->bottom) / 2},
                       *camera)) {
            continue;
        }
        if (const std::string path = ScriptPath(scene, widget->Owner()); !path.empty()) {
            lines.push_back("tap " + path);
        }
    }
    // The canvas layer's buttons too (the house ads, their close buttons): what a finger
    // reaches there, through the same hit test.
    for (const toolkit::canvas::Canvas* canvas :
         camera ? toolkit::canvas::Canvas::All() : std::vector<toolkit::canvas::Canvas*>{}) {
        for (const toolkit::canvas::Canvas::Placed& placed : canvas->Graphics()) {
            const engine::SceneObject& object = placed.graphic->Owner();
            if (!placed.graphic->takesTaps || !object.ActiveInHierarchy()) {
                continue;
            }
            const CanvasTarget target = PlacedTarget(*canvas, placed);
            if (!InSight(target) || HitAt(*camera, Middle(target)) != &object) {
                continue;
            }
            if (const std::string path = ScriptPath(scene, object); !path.empty()) {
                lines.push_back("tap " + path);
            }
        }
    }
    RunPicked(number, "tap-random", lines);
}

void ScriptRunner::DragRandom(int number) {
    const toolkit::UiCamera* camera = toolkit::UiCamera::Current();
    const engine::Scene& scene = backend_.GetScene();
    std::vector<std::string> paths;
    for (toolkit::Slider* slider :
         camera ? scene.FindObjectsOfType<toolkit::Slider>() : std::vector<toolkit::Slider*>{}) {
        toolkit::Widget* widget = TapWidget(slider->Owner());
        toolkit::Root* root = widget ? widget->GetRoot() : nullptr;
        if (!slider->IsActiveAndEnabled() || !root || !widget->HitTarget()) {
            continue;
        }
        // Where "drag" puts the finger down: just inside the left end.
        const auto corners = widget->WorldCorners();
        const engine::Vector3 left = (corners[0] + corners[1]) * 0.5f;
        const engine::Vector3 right = (corners[2] + corners[3]) * 0.5f;
        if (!Pressable(*widget, root->WorldToScreen(left + (right - left) * 0.002f), *camera)) {
            continue;
        }
        if (const std::string path = ScriptPath(scene, slider->Owner()); !path.empty()) {
            paths.push_back(path);
        }
    }
    std::vector<std::string> lines;
    if (!paths.empty()) {
        const std::string& path = paths[Pick(paths.size())];
        char value[16];
        std::snprintf(value, sizeof value, "%.3f", Fraction());
        lines.push_back("drag " + path + " " + value);
    }
    RunPicked(number, "drag-random", lines);
}

void ScriptRunner::ScrollRandom(int number) {
    const toolkit::UiCamera* camera = toolkit::UiCamera::Current();
    const engine::Scene& scene = backend_.GetScene();
    std::vector<std::string> paths;
    for (toolkit::ScrollView* view : scene.FindObjectsOfType<toolkit::ScrollView>()) {
        const auto window = view->IsActiveAndEnabled() ? WindowOf(*view) : std::nullopt;
        if (!window || !camera) {
            continue;
        }
        // A finger would land somewhere in its window that drags it (not on a cover over it).
        bool reachable = false;
        for (int i = 1; i < 4 && !reachable; ++i) {
            for (int j = 1; j < 6 && !reachable; ++j) {
                const engine::Vector2 at{window->left + window->Width() * i / 4,
                                         window->top + window->Height() * j / 6};
                const toolkit::Widget* hit = OnScreen(at) ? camera->Raycast(at) : nullptr;
                reachable = hit && DragTargetOf(hit->Owner()) == view;
            }
        }
        if (!reachable) {
            continue;
        }
        if (const std::string path = ScriptPath(scene, view->Owner()); !path.empty()) {
            paths.push_back(path);
        }
    }
    std::vector<std::string> lines;
    if (!paths.empty()) {
        const std::string& path = paths[Pick(paths.size())];
        // Up to about seven rows of a list either way.
        constexpr int kFarthest = 800;
        const int units = static_cast<int>(Fraction() * (2 * kFarthest + 1)) - kFarthest;
        lines.push_back("scroll " + path + " " + std::to_string(units));
    }
    RunPicked(number, "scroll-random", lines);
}

ScriptRunner::ScriptRunner(engine::FrameDriver& backend, std::filesystem::path outputFolder)
    : backend_(backend),
      output_(std::move(outputFolder)),
      busy_([] { return engine::WebRequest::InFlight() > 0; }) {}

namespace {

// How long one wait blocks before the settle looks at its deadline and at the other kind of
// outside work again.
constexpr int kWaitSliceMs = 20;

// Blocks while outside work runs (transfers on the network, tables read on a worker) and
// nothing of it has come to an end; true when the main thread has something to do, so that a
// frame is worth running. Transfers are moved on here, without a frame.
bool WaitForWork() {
    const bool reading = engine::BackgroundJob::Running() > 0;
    const std::size_t transfers = engine::WebRequest::InFlight();
    if (!reading && transfers == 0) {
        return true;  // what keeps the run busy waits on the main thread
    }
    const int slice = reading && transfers > 0 ? kWaitSliceMs / 4 : kWaitSliceMs;
    if (reading && engine::BackgroundJob::WaitForAny(slice)) {
        return true;
    }
    if (transfers > 0) {
        engine::WebRequest::WaitForActivity(slice);
        engine::WebRequest::Pump();
        return engine::WebRequest::InFlight() < transfers;
    }
    return false;
}

}  // namespace

bool ScriptRunner::Settle(std::optional<double> realSeconds) {
    const double limit = realSeconds.value_or(engine::WebRequest::Limits().totalSeconds + 10);
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(limit));
    // One frame at least: what starts at a component's first frame starts then.
    backend_.Step();
    while (busy_ && busy_() && !backend_.Loop().QuitRequested()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        if (WaitForWork()) {
            backend_.Step();
        }
    }
    return true;
}

bool ScriptRunner::Fail(int number, const std::string& why) {
    error_ = "line " + std::to_string(number) + ": " + why;
    return false;
}

bool ScriptRunner::BringIntoView(const toolkit::Widget& widget) {
    toolkit::ScrollView* view = widget.Owner().GetComponentInParent<toolkit::ScrollView>();
    const auto window = view ? WindowOf(*view) : std::nullopt;
    const auto box = ScreenReport::ScreenBox(widget);
    if (!window || !box) {
        return true;  // not in a list
    }
    // How far a finger moves up (pixels) to bring the whole widget in, with a little room.
    constexpr float kRoom = 8;
    float up = 0;
    if (box->Height() > window->Height() || box->top < window->top) {
        up = box->top - window->top - kRoom;
    } else if (box->bottom > window->bottom) {
        up = box->bottom - window->bottom + kRoom;
    }
    if (up != 0) {
        DragView(*view, up);
    }
    const auto now = ScreenReport::ScreenBox(widget);
    const auto clip = ScreenReport::ClipBox(widget);
    return now &&
           (!clip || Contains(*clip, {(now->left + now->right) / 2, (now->top + now->bottom) / 2}));
}

bool ScriptRunner::RunFile(const std::filesystem::path& file) {
    std::error_code ignored;
    if (std::filesystem::is_directory(file, ignored)) {
        error_ = "a folder, not a script file";
        return false;
    }
    if (!std::filesystem::exists(file, ignored)) {
        error_ = "no such file";
        return false;
    }
    // A script is a person's list of steps: a few kilobytes; a megabyte is plenty.
    if (!engine::Files::IsFile(file)) {
        // A device or a pipe (/dev/zero, say) has no size to check: it is never read.
        error_ = "not a regular file, so not a script";
        return false;
    }
    const std::optional<std::string> text = engine::Files::Read(file, 1u << 20);
    if (!text) {
        error_ = "cannot read the script (unreadable, or over a megabyte)";
        return false;
    }
    return Run(*text);
}

bool ScriptRunner::Run(const std::string& script) {
    std::istringstream lines(script);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        if (backend_.Loop().QuitRequested()) {
            return true;  // the app is ending (a signal, say): so does its script
        }
        ++number;
        // A step is one short line; a longer one is not a script (a binary file, say).
        if (line.size() > kMaxLineBytes) {
            return Fail(number, "longer than " + std::to_string(kMaxLineBytes) +
                                    " bytes: not a script line");
        }
        if (!RunLine(line, number)) {
            return false;
        }
    }
    return true;
}

bool ScriptRunner::RunLine(const std::string& raw, int number) {
    std::istringstream in(raw);
    std::string verb;
    if (!(in >> verb) || verb.starts_with('#')) {
        return true;
    }
    std::vector<std::string> args;
    for (std::string word; in >> word;) {
        args.push_back(word);
    }
    const auto need = [&](std::size_t count) { return args.size() == count; };

    if (verb == "wait") {
        double seconds = 0;
        if (!need(1) || !ParseNumber(args[0], seconds) || seconds < 0 || seconds > 3600) {
            return Fail(number, "wait needs a number of seconds from 0 to 3600");
        }
        backend_.Advance(seconds);
        return true;
    }
    if (verb == "settle") {
        double seconds = 0;
        if (args.size() > 1 ||
            (need(1) && (!ParseNumber(args[0], seconds) || seconds < 0 || seconds > 3600))) {
            return Fail(number, "settle takes at most a number of seconds from 0 to 3600");
        }
        if (!Settle(need(1) ? std::optional(seconds) : std::nullopt)) {
            return Fail(number, "the downloads were not through in time");
        }
        return true;
    }
    if (verb == "tap" || verb == "drag") {
        if ((verb == "tap" && !need(1)) || (verb == "drag" && !need(2))) {
            return Fail(number, verb == "tap" ? "tap needs an object path"
                                              : "drag needs an object path and a value");
        }
        double value = 0;
        if (verb == "drag" && (!ParseNumber(args[1], value) || value < 0 || value > 1)) {
            return Fail(number, "drag needs a value from 0 to 1");
        }
        engine::SceneObject* object = FindByPath(backend_.GetScene(), args[0]);
        toolkit::Widget* widget =
            object && object->ActiveInHierarchy() ? TapWidget(*object) : nullptr;
        toolkit::UiCamera* camera = toolkit::UiCamera::Current();
        toolkit::Root* root = widget ? widget->GetRoot() : nullptr;
        if (!widget && verb == "tap" && camera && object && object->ActiveInHierarchy()) {
            if (const auto target = CanvasTapTarget(*object)) {
                const std::string why = TapCanvas(backend_, args[0], *object, *target, *camera);
                return why.empty() || Fail(number, why);
            }
        }
        if (!widget || !camera || !root) {
            return Fail(number, "nothing to " + verb + " at " + args[0]);
        }
        if (verb == "tap") {
            if (!BringIntoView(*widget)) {
                return Fail(number, args[0] +
                                        " is out of sight in its list, and dragging the "
                                        "list does not bring it into view");
            }
        }
        const auto corners = widget->WorldCorners();
        // A tap lands on the middle of the widget, a drag starts at its left end.
        const engine::Vector3 left = (corners[0] + corners[1]) * 0.5f;
        const engine::Vector3 right = (corners[2] + corners[3]) * 0.5f;
        const engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
        const engine::Vector3 press =
            verb == "tap" ? centre : left + (right - left) * 0.002f;  // just inside the end
        const engine::Vector2 at = root->WorldToScreen(press);
        const auto& facts = engine::Platform::Current().Facts();
        const ScreenReport::Box screen{0, 0, static_cast<float>(facts.screenWidth),
                                       static_cast<float>(facts.screenHeight)};
        const auto clip = ScreenReport::ClipBox(*widget);
        if (!Contains(screen, at) || (clip && !Contains(*clip, at))) {
            return Fail(number, args[0] + " is out of sight");
        }
        // What a finger there would touch: the widget, or something in front of it.
        if (widget->HitTarget()) {
            const engine::SceneObject* hit = HitAt(*camera, at);
            if (!hit || !IsWithin(*hit, *object)) {
                return Fail(number, args[0] + " is covered by " +
                                        (hit ? hit->Path() : std::string("nothing")));
            }
        }
        if (verb == "tap") {
            camera->PointerDown(at);
            backend_.Step();
            camera->PointerUp(at);
            backend_.Step();
            return true;
        }
        // Along the widget's width: press at its left end, move to the value, let go.
        const engine::Vector3 target = left + (right - left) * static_cast<float>(value);
        camera->PointerDown(root->WorldToScreen(left));
        backend_.Step();
        camera->PointerMove(root->WorldToScreen(target));
        backend_.Step();
        camera->PointerUp(root->WorldToScreen(target));
        backend_.Step();
        return true;
    }
    if (verb == "scroll") {
        double units = 0;
        if (!need(2) || !ParseNumber(args[1], units) || std::fabs(units) > 100000) {
            return Fail(number, "scroll needs an object path and a distance in units");
        }
        engine::SceneObject* object = FindByPath(backend_.GetScene(), args[0]);
        toolkit::ScrollView* view = object && object->ActiveInHierarchy()
                                        ? object->GetComponentInParent<toolkit::ScrollView>()
                                        : nullptr;
        toolkit::Root* root = view ? view->Owner().GetComponentInParent<toolkit::Root>() : nullptr;
        if (!view || !root) {
            return Fail(number, "nothing scrolls at " + args[0]);
        }
        if (!DragView(*view, static_cast<float>(units) * root->PixelScale())) {
            return Fail(number, "a finger on " + args[0] + " does not drag its view");
        }
        return true;
    }
    if (verb == "key") {
        const auto key = need(1) ? engine::KeyCodeFromName(args[0]) : std::nullopt;
        if (!key) {
            return Fail(number, "key needs a key name such as space, escape, left or 1");
        }
        // Down in one frame, up in the next, as a quick press.
        backend_.Loop().SetInputStep([key] { engine::Input::KeyPressed(*key); });
        backend_.Step();
        backend_.Loop().SetInputStep([key] { engine::Input::KeyReleased(*key); });
        backend_.Step();
        backend_.Loop().SetInputStep(nullptr);
        return true;
    }
    if (verb == "shot" || verb == "report") {
        if (!need(1) || !SafeName(args[0])) {
            return Fail(number, verb + " needs a file name inside the output folder");
        }
        if (verb == "shot" && !IsPngName(args[0])) {
            return Fail(number, "shot saves PNG pictures: name it NAME.png, not " + args[0]);
        }
        const std::filesystem::path file = output_ / args[0];
        engine::Files::MakeFolder(file.parent_path());
        if (verb == "shot") {
            if (!engine::ScreenCapture::Save(file)) {
                return Fail(number, "cannot save " + file.string());
            }
            return true;
        }
        if (!engine::Files::Replace(
                file, ScreenReport::Build().dump(2, ' ', false,
                                                 nlohmann::json::error_handler_t::replace) +
                          '\n')) {
            return Fail(number, "cannot write " + file.string());
        }
        return true;
    }
    if (verb == "seed") {
        std::uint64_t seed = 0;
        const char* end = need(1) ? args[0].data() + args[0].size() : nullptr;
        if (!end || std::from_chars(args[0].data(), end, seed).ptr != end) {
            return Fail(number, "seed needs a whole number");
        }
        random_.seed(seed);
        return true;
    }
    if (verb == "tap-random" || verb == "drag-random" || verb == "scroll-random") {
        if (!need(0)) {
            return Fail(number, verb + " takes nothing after it");
        }
        if (verb == "tap-random") {
            TapRandom(number);
        } else if (verb == "drag-random") {
            DragRandom(number);
        } else {
            ScrollRandom(number);
        }
        return true;
    }
    if (verb == "language") {
        const std::map<std::string, std::string> codes = {
            {"English", "EN"}, {"Latvian", "LV"}, {"Russian", "RU"}};
        const auto code = need(1) ? codes.find(args[0]) : codes.end();
        if (code == codes.end()) {
            return Fail(number, "language needs English, Latvian or Russian");
        }
        // The settings screen's button for it, as a click on it (open or not).
        const std::string name = "ButtonLanguage" + code->second;
        for (toolkit::Button* button :
             backend_.GetScene().FindObjectsOfType<toolkit::Button>(true)) {
            for (const engine::SceneObject* at = &button->Owner(); at; at = at->Parent()) {
                if (at->Name() == name) {
                    button->OnClick();
                    return true;
                }
            }
        }
        return Fail(number, "there is no " + name + " to choose the language with");
    }
    if (verb == "resize") {
        // A surface of the largest size is 64 MiB; nothing the app runs on is bigger.
        constexpr int kMinSide = 16;
        constexpr int kMaxSide = 4096;
        int width = 0;
        int height = 0;
        const std::size_t x = need(1) ? args[0].find('x') : std::string::npos;
        const auto whole = [](const std::string& text, int& out) {
            const char* end = text.data() + text.size();
            const auto [ptr, ec] = std::from_chars(text.data(), end, out);
            return !text.empty() && ec == std::errc() && ptr == end;
        };
        if (x == std::string::npos || !whole(args[0].substr(0, x), width) ||
            !whole(args[0].substr(x + 1), height) || width < kMinSide || height < kMinSide ||
            width > kMaxSide || height > kMaxSide) {
            return Fail(number, "resize needs a size such as 1280x720, each side from " +
                                    std::to_string(kMinSide) + " to " + std::to_string(kMaxSide));
        }
        engine::Platform& platform = engine::Platform::Current();
        platform.SetResolution(width, height, false);
        platform.Facts().orientation = width > height ? engine::ScreenOrientation::LandscapeLeft
                                                      : engine::ScreenOrientation::Portrait;
        // A notch given for the old size would not fit the new one.
        platform.Facts().safeArea = {};
        return true;
    }
    if (verb == "rotate") {
        if (!need(0)) {
            return Fail(number, "rotate takes nothing after it");
        }
        // The device turns a quarter, notch and all; the screens follow in the next frame.
        engine::Platform::Current().Rotate();
        return true;
    }
    if (verb == "fast") {
        double seconds = 0;
        if (!need(1) || !ParseNumber(args[0], seconds) || seconds < 0 || seconds > 3600) {
            return Fail(number, "fast needs a number of seconds from 0 to 3600");
        }
        const double frame = backend_.FrameSeconds();
        backend_.SetFrameSeconds(engine::Time::kMaxFrameDelta);
        backend_.Advance(seconds);
        backend_.SetFrameSeconds(frame);
        return true;
    }
    if (verb == "refetch") {
        if (!need(0)) {
            return Fail(number, "refetch takes nothing after it");
        }
        LocalizationsDownloader::RedownloadLocalizationsOnlyToCacheAndResources();
        return true;
    }
    if (verb == "mark") {
        std::string text = "mark";
        for (const std::string& word : args) {
            text += ' ' + word;
        }
        // Where the run is, so that a watcher can tell its samples' places apart, and the
        // size of the glyph atlas, the one cache that grows by design (up to 16 MiB at 2048 x
        // 2048).
        const auto font = toolkit::Font::Default();
        const auto& atlas = font ? font->Atlas() : nullptr;
        char at[96];
        std::snprintf(at, sizeof at, " (frame %lld, %.1f s, glyph atlas %dx%d)",
                      static_cast<long long>(engine::Time::FrameCount()), engine::Time::RealTime(),
                      atlas ? atlas->Width() : 0, atlas ? atlas->Height() : 0);
        engine::Log::Info(text + at, kContext);
        return true;
    }
    return Fail(number, "unknown command \"" + verb + "\"");
}
