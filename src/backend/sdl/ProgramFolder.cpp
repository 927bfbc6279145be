/*
 * Asks SDL for the program's folder, frees SDL's string, and turns null into an empty path.
 */
#include "backend/sdl/ProgramFolder.h"

#include <memory>

#include <SDL.h>

namespace sdl {

std::filesystem::path ProgramFolder() {
    const std::unique_ptr<char, decltype(&SDL_free)> base(SDL_GetBasePath(), &SDL_free);
    return base ? std::filesystem::path(base.get()) : std::filesystem::path();
}

}  // namespace sdl
