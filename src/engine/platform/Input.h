// Input: the keyboard as the app sees it during one frame.
//
// The backend reports key changes as they arrive (KeyPressed / KeyReleased) after the frame
// loop called BeginFrame, so "went down this frame" means "went down since the previous
// frame's input step". Pointer input belongs to the UI camera, not here.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    Delete,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Home,
    End,
    PageUp,
    PageDown,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    AltGr,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    ScrollLock,
    Count,
};

// Names as scripts write them: "space", "escape", "left", "a", "1", "f5", "scrolllock"
// (case-insensitive).
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

class Input {
public:
    static bool GetKey(KeyCode key);      // held now
    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKeyUp(KeyCode key);    // went up this frame

    // Backend side.
    static void BeginFrame();
    static void KeyPressed(KeyCode key);
    static void KeyReleased(KeyCode key);
    static void Reset();
};

}  // namespace engine
