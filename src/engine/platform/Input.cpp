/*
 * Keeps the keyboard as three bit sets indexed by KeyCode: keys held, keys that went down and keys
 * that went up since the last BeginFrame. KeyPressed and KeyReleased write them, the GetKey family
 * reads them, and BeginFrame must run before a frame's key events or it would wipe their edges.
 * KeyCodeFromName stands apart from this state and turns text into a key code.
 */
#include "engine/platform/Input.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cctype>
#include <string>
#include <utility>

#include "engine/ResetRegistry.h"

namespace engine {
namespace {

constexpr std::size_t kKeyCount = static_cast<std::size_t>(KeyCode::Count);

struct KeyState {
    std::bitset<kKeyCount> held;
    std::bitset<kKeyCount> down;
    std::bitset<kKeyCount> up;
};

KeyState state;

const StaticReset kReset(ResetLayer::Engine, "Input", [] { Input::Reset(); });

std::size_t Index(KeyCode key) {
    return static_cast<std::size_t>(key);
}

// Guards each bit set access: None and values from Count upwards are refused, so queries answer
// false and events are ignored.
bool Valid(KeyCode key) {
    return key != KeyCode::None && Index(key) < kKeyCount;
}

constexpr std::pair<std::string_view, KeyCode> kNamedKeys[] = {
    {"space", KeyCode::Space},
    {"return", KeyCode::Return},
    {"enter", KeyCode::Return},
    {"escape", KeyCode::Escape},
    {"esc", KeyCode::Escape},
    {"backspace", KeyCode::Backspace},
    {"tab", KeyCode::Tab},
    {"delete", KeyCode::Delete},
    {"left", KeyCode::LeftArrow},
    {"right", KeyCode::RightArrow},
    {"up", KeyCode::UpArrow},
    {"down", KeyCode::DownArrow},
    {"home", KeyCode::Home},
    {"end", KeyCode::End},
    {"pageup", KeyCode::PageUp},
    {"pagedown", KeyCode::PageDown},
    {"leftshift", KeyCode::LeftShift},
    {"rightshift", KeyCode::RightShift},
    {"leftctrl", KeyCode::LeftControl},
    {"rightctrl", KeyCode::RightControl},
    {"leftalt", KeyCode::LeftAlt},
    {"rightalt", KeyCode::RightAlt},
    {"altgr", KeyCode::AltGr},
    {"scrolllock", KeyCode::ScrollLock},
};

}  // namespace

// Tries a single letter, a single digit, F1 to F12, then the name table. The first three are
// computed by offset, so A to Z, Alpha0 to Alpha9 and F1 to F12 must stay consecutive in KeyCode:
// "C" is lowered to 'c' and gives A + 2.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z') {
        return static_cast<KeyCode>(Index(KeyCode::A) + (lower[0] - 'a'));
    }
    if (lower.size() == 1 && lower[0] >= '0' && lower[0] <= '9') {
        return static_cast<KeyCode>(Index(KeyCode::Alpha0) + (lower[0] - '0'));
    }
    // Needs two characters, so a lone "f" has already been taken as the letter.
    if (lower.size() >= 2 && lower[0] == 'f') {
        const std::string digits = lower.substr(1);
        // At most two digits reach stoi, so it cannot overflow. "f12" gives F1 + 11, while "f13"
        // falls through to the table and ends as nullopt.
        if (std::all_of(digits.begin(), digits.end(), ::isdigit) && digits.size() <= 2) {
            const int n = std::stoi(digits);
            if (n >= 1 && n <= 12) {
                return static_cast<KeyCode>(Index(KeyCode::F1) + (n - 1));
            }
        }
    }
    for (const auto& [keyName, key] : kNamedKeys) {
        if (keyName == lower) {
            return key;
        }
    }
    return std::nullopt;
}

bool Input::GetKey(KeyCode key) {
    return Valid(key) && state.held[Index(key)];
}

bool Input::GetKeyDown(KeyCode key) {
    return Valid(key) && state.down[Index(key)];
}

bool Input::GetKeyUp(KeyCode key) {
    return Valid(key) && state.up[Index(key)];
}

// Held keys stay set, so a key kept down across frames reads as held but no longer as newly down.
void Input::BeginFrame() {
    state.down.reset();
    state.up.reset();
}

void Input::KeyPressed(KeyCode key) {
    if (!Valid(key) || state.held[Index(key)]) {
        return;  // key repeat is not a new press
    }
    state.held.set(Index(key));
    state.down.set(Index(key));
}

// A release counts only for a key known to be held. A tap within one frame leaves both down and up
// set while held is already clear.
void Input::KeyReleased(KeyCode key) {
    if (!Valid(key) || !state.held[Index(key)]) {
        return;
    }
    state.held.reset(Index(key));
    state.up.set(Index(key));
}

// Held keys are dropped without an up edge, and their later releases are ignored.
void Input::Reset() {
    state = KeyState{};
}

}  // namespace engine
