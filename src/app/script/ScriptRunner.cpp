#include "app/script/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "app/script/ScreenReport.h"
#include "engine/Log.h"
#include "engine/core/FrameDriver.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Files.h"
#include "engine/platform/Input.h"
#include "engine/render/ScreenCapture.h"
#include "toolkit/Root.h"
#include "toolkit/UiCamera.h"
#include "toolkit/Widget.h"

namespace {

bool ParseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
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

}  // namespace

ScriptRunner::ScriptRunner(engine::FrameDriver& backend, std::filesystem::path outputFolder)
    : backend_(backend),
      output_(std::move(outputFolder)),
      busy_([] { return engine::WebRequest::InFlight() > 0; }) {}

bool ScriptRunner::Fail(int number, const std::string& why) {
    error_ = "line " + std::to_string(number) + ": " + why;
    return false;
}

bool ScriptRunner::RunFile(const std::filesystem::path& file) {
    // A script is a person's list of steps: a few kilobytes; a megabyte is plenty.
    const std::optional<std::string> text = engine::Files::Read(file, 1u << 20);
    if (!text) {
        error_ = "cannot read the script " + file.string();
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
        if (!backend_.StepWhile(busy_, need(1) ? std::optional(seconds) : std::nullopt)) {
            return Fail(number, "the downloads were not through in time");
        }
        return true;
    }
    if (verb == "tap" || verb == "drag") {
        if ((verb == "tap" && !need(1)) || (verb == "drag" && !need(2))) {
            return Fail(number, verb == "tap" ? "tap needs an object path"
                                              : "drag needs an object path and a value");
        }
        engine::SceneObject* object = FindByPath(backend_.GetScene(), args[0]);
        toolkit::Widget* widget =
            object && object->ActiveInHierarchy() ? TapWidget(*object) : nullptr;
        toolkit::UiCamera* camera = toolkit::UiCamera::Current();
        toolkit::Root* root = widget ? widget->GetRoot() : nullptr;
        if (!widget || !camera || !root) {
            return Fail(number, "nothing to " + verb + " at " + args[0]);
        }
        const auto corners = widget->WorldCorners();
        const engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
        if (verb == "tap") {
            const engine::Vector2 at = root->WorldToScreen(centre);
            camera->PointerDown(at);
            backend_.Step();
            camera->PointerUp(at);
            backend_.Step();
            return true;
        }
        double value = 0;
        if (!ParseNumber(args[1], value) || value < 0 || value > 1) {
            return Fail(number, "drag needs a value from 0 to 1");
        }
        // Along the widget's width: press at its left end, move to the value, let go.
        const engine::Vector3 left = (corners[0] + corners[1]) * 0.5f;
        const engine::Vector3 right = (corners[2] + corners[3]) * 0.5f;
        const engine::Vector3 target = left + (right - left) * static_cast<float>(value);
        camera->PointerDown(root->WorldToScreen(left));
        backend_.Step();
        camera->PointerMove(root->WorldToScreen(target));
        backend_.Step();
        camera->PointerUp(root->WorldToScreen(target));
        backend_.Step();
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
        const std::filesystem::path file = output_ / args[0];
        engine::Files::MakeFolder(file.parent_path());
        if (verb == "shot") {
            if (!engine::ScreenCapture::Save(file)) {
                return Fail(number, "cannot save " + file.string());
            }
            return true;
        }
        if (!engine::Files::Replace(file, ScreenReport::Build().dump(2) + '\n')) {
            return Fail(number, "cannot write " + file.string());
        }
        return true;
    }
    return Fail(number, "unknown command \"" + verb + "\"");
}
