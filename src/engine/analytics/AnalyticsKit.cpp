/*
 * Each activation or event comes in through a static call, is stamped with the real time, turned
 * into one JSON line and appended to the log beside the preference store. All shared data sits in
 * one KitState, which a static reset replaces whole. Init only marks itself pending; the
 * component's Update finishes it on a later frame, so the delayed answer needs a kit object in a
 * scene, and without a scene Init answers at once. Recording does not wait for Init: events logged
 * before it are kept and written as well.
 */
#include "engine/analytics/AnalyticsKit.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/Utf8.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Files.h"
#include "engine/store/PreferenceStore.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

struct KitState {
    Ref<AnalyticsKit> kit;
    bool initialized = false;
    bool initPending = false;
    AnalyticsKit::InitDelegate onInit;
    AnalyticsKit::HideDelegate onHide;
    std::vector<AnalyticsEvent> events;
    // Only the count stays in memory; the time of an activation goes to the file alone.
    int activations = 0;
    bool writeFailureReported = false;  // once per run: the events stay in memory
    std::uintmax_t fileLimit = AnalyticsKit::kFileLimit;
};

// A local static is built on first use, so the state is ready whichever static initialiser or
// caller asks for it first.
KitState& State() {
    static KitState state;
    return state;
}

// Assigning a fresh state also drops both callbacks and the test's file limit, so nothing set
// before a reset is called or applied after it.
const StaticReset kReset(ResetLayer::Engine, "AnalyticsKit", [] { State() = KitState{}; });

// Appends `text` as a JSON string: quotes, backslashes and control characters escaped, and
// bytes that are not well-formed UTF-8 replaced, so every line stays valid JSON.
void AppendJsonString(std::string& out, const std::string& text) {
    out += '"';
    // Read as unsigned: where char is signed, a byte of 80 or above would be negative and pass the
    // ASCII test below.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char c = bytes[i];
        if (c < 0x80) {
            switch (c) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                default:
                    if (c < 0x20 || c == 0x7f) {
                        char escaped[8];
                        std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                        out += escaped;
                    } else {
                        out += static_cast<char>(c);
                    }
            }
            ++i;
            continue;
        }
        // Broken text is written as the rest of the app reads it: one U+FFFD a broken
        // sequence.
        const Utf8Char read = DecodeUtf8At(text, i);
        if (read.valid) {
            out.append(text, i, read.length);
        } else {
            out += "\\ufffd";
        }
        // The length is at least 1 even for broken bytes, so the loop moves on. For E2 82 61 it is
        // 2: one replacement is written, and 61 then goes through the ASCII branch as 'a'.
        i += read.length;
    }
    out += '"';
}

void AppendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";  // JSON has no infinities
        return;
    }
    // Seventeen significant digits let a reader get the same double back, at the price of 0.1
    // showing as 0.10000000000000001. The longest results, such as -1.7976931348623157e+308, take
    // 24 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    out += text;
}

void WriteLine(const std::string& line) {
    const std::string path = AnalyticsKit::FilePath();
    if (path.empty()) {
        return;
    }
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // The 1 is for the line feed. With a limit of 100 and a file of 60 bytes, a line of 39 still
    // fits and one of 40 moves the file aside. An empty file stays, so a line longer than the
    // whole limit is written all the same; a size that cannot be read, as before the first line,
    // also skips the move.
    if (!ec && size > 0 && size + line.size() + 1 > State().fileLimit) {
        // Moving it aside replaces the older file; should that fail, the line still goes in.
        std::filesystem::rename(path, path + ".1", ec);
    }
    if (!Files::Append(path, line + '\n')) {
        if (!State().writeFailureReported) {
            State().writeFailureReported = true;
            Log::Warning("AnalyticsKit: cannot write " + path);
        }
    }
}

}  // namespace

void AnalyticsKit::SetFileLimit(std::uintmax_t bytes) {
    State().fileLimit = bytes > 0 ? bytes : kFileLimit;
}

namespace {

// The kit's object, found or made; nullptr when there is no scene.
AnalyticsKit* Kit() {
    KitState& state = State();
    if (!state.kit) {
        Scene* scene = Scene::Active();
        if (!scene) {
            return nullptr;
        }
        // Looking before making keeps a second kit from appearing when a reset has cleared the
        // reference but the old object is still in the scene.
        AnalyticsKit* found = scene->FindObjectOfType<AnalyticsKit>(true);
        if (!found) {
            SceneObject& object = scene->CreateRoot("_AnalyticsKit");
            object.KeepAcrossSceneChange();
            found = &object.AddComponent<AnalyticsKit>();
        }
        state.kit = *found;
    }
    return state.kit.Get();
}

void CompleteInit() {
    KitState& state = State();
    state.initPending = false;
    state.initialized = true;
    // The flags are set first, so the callback already finds IsInitialized() true. It runs from a
    // copy because it may call Init, which replaces the stored function while this one is still
    // running.
    if (const AnalyticsKit::InitDelegate callback = state.onInit) {
        callback();
    }
}

}  // namespace

// A repeated Init leaves `initialized` as it is, so IsInitialized() stays true while the new
// callback waits for its frame.
void AnalyticsKit::Init(InitDelegate onInitComplete, HideDelegate onHideApp) {
    KitState& state = State();
    state.onInit = std::move(onInitComplete);
    state.onHide = std::move(onHideApp);
    state.initPending = true;
    AnalyticsKit* kit = Kit();
    if (!kit) {
        CompleteInit();  // no frames will come to answer later
        return;
    }
    // With frame 10 stored here, an Update later in frame 10 does not answer yet, and the one in
    // frame 11 does.
    kit->initFrame_ = Time::FrameCount();
}

bool AnalyticsKit::IsInitialized() {
    return State().initialized;
}

void AnalyticsKit::ActivateApp() {
    KitState& state = State();
    ++state.activations;
    std::string line = "{\"time\":";
    AppendNumber(line, Time::RealTime());
    line += ",\"activateApp\":true}";
    WriteLine(line);
}

void AnalyticsKit::LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                               const std::map<std::string, std::string>& parameters) {
    AnalyticsEvent event{name, valueToSum, parameters, Time::RealTime()};
    // The line has to be made before the push below moves the event's contents away.
    WriteLine(ToJsonLine(event));
    State().events.push_back(std::move(event));
}

void AnalyticsKit::NotifyGameShown(bool isGameShown) {
    if (const HideDelegate callback = State().onHide) {
        callback(isGameShown);
    }
}

// This is the live list, not a snapshot: a later event may move its elements, and a reset empties
// it.
const std::vector<AnalyticsEvent>& AnalyticsKit::Events() {
    return State().events;
}

int AnalyticsKit::Activations() {
    return State().activations;
}

std::string AnalyticsKit::FilePath() {
    if (!PreferenceStore::IsOpen()) {
        return {};
    }
    return (PreferenceStore::FilePath().parent_path() / kFileName).string();
}

// An event "buy" at 1.5 seconds with no value and no parameters gives
// {"time":1.5,"event":"buy","valueToSum":null,"parameters":{}}. Parameters come out in the map's
// key order, so equal events give equal text.
std::string AnalyticsKit::ToJsonLine(const AnalyticsEvent& event) {
    std::string line = "{\"time\":";
    AppendNumber(line, event.realTime);
    line += ",\"event\":";
    AppendJsonString(line, event.name);
    line += ",\"valueToSum\":";
    if (event.valueToSum) {
        AppendNumber(line, *event.valueToSum);
    } else {
        line += "null";
    }
    line += ",\"parameters\":{";
    bool first = true;
    for (const auto& [key, value] : event.parameters) {
        if (!first) {
            line += ',';
        }
        first = false;
        AppendJsonString(line, key);
        line += ':';
        AppendJsonString(line, value);
    }
    line += "}}";
    return line;
}

void AnalyticsKit::Update() {
    KitState& state = State();
    if (state.initPending && state.kit.Get() == this && Time::FrameCount() > initFrame_) {
        CompleteInit();
    }
}

void AnalyticsKit::OnDestroyed() {
    KitState& state = State();
    // Another kit component going away must not clear the reference to the one in use.
    if (state.kit.Get() == this) {
        state.kit.Reset();
    }
}

}  // namespace engine
