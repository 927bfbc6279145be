// The engine's key for an SDL key symbol (KeyCode::None for keys the app does not use).
#pragma once

#include <SDL_keycode.h>

#include "engine/platform/Input.h"

namespace sdl {

engine::KeyCode KeyFromSdl(SDL_Keycode key);

}  // namespace sdl
