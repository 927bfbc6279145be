/*
 * Opens SDL_image at run time and hands out a table of its functions. Get calls Open the first
 * time and then repeats the stored outcome, success or failure, until SetFileName clears it. Both
 * work on one shared State under its mutex, and Open and Close rely on their caller holding that
 * lock.
 */
#include "backend/sdl/PictureLibrary.h"

#include <mutex>

#include "backend/sdl/SdlHandles.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"

namespace sdl {
namespace {

struct State {
    std::mutex mutex;
    std::string file = kPictureLibraryFile;
    void* object = nullptr;
    bool tried = false;  // opened, or failed and logged
    PictureLibrary library;
};

State& S() {
    static State state;
    return state;
}

template <typename Function>
bool Bind(void* object, const char* name, Function& function) {
    function = reinterpret_cast<Function>(SDL_LoadFunction(object, name));
    return function != nullptr;
}

// Callers must be done with the table from Get by now, since its functions go away with the
// library. IMG_Quit has to run before the unload, while its code is still mapped.
void Close(State& s) {
    if (s.object) {
        using Quit = void (*)();
        if (auto quit = reinterpret_cast<Quit>(SDL_LoadFunction(s.object, "IMG_Quit"))) {
            quit();
        }
        SDL_UnloadObject(s.object);
    }
    s.object = nullptr;
    s.tried = false;
    s.library = PictureLibrary{};
}

void Open(State& s) {
    // Set before anything can fail, so a missing library is not tried and logged again for each
    // picture.
    s.tried = true;
    s.object = SDL_LoadObject(s.file.c_str());
    PictureLibrary& l = s.library;
    using Init = int (*)(int);
    Init init = nullptr;
    // One missing function rejects the whole library, so a table returned by Get has all its
    // functions set.
    if (!s.object || !Bind(s.object, "IMG_Init", init) || !Bind(s.object, "IMG_Load", l.load) ||
        !Bind(s.object, "IMG_LoadPNG_RW", l.loadPng) ||
        !Bind(s.object, "IMG_LoadJPG_RW", l.loadJpg) || !Bind(s.object, "IMG_SavePNG", l.savePng)) {
        engine::Log::Warning("PictureLibrary: cannot open " + s.file + " (" + SDL_GetError() +
                             "); pictures are neither read nor saved");
        if (s.object) {
            SDL_UnloadObject(s.object);
        }
        s.object = nullptr;
        l = PictureLibrary{};
        return;
    }
    init(IMG_INIT_PNG | IMG_INIT_JPG);
}

const engine::StaticReset kReset(engine::ResetLayer::Engine, "PictureLibrary",
                                 [] { PictureLibrary::SetFileName(kPictureLibraryFile); });

}  // namespace

const PictureLibrary* PictureLibrary::Get() {
    State& s = S();
    const std::lock_guard lock(s.mutex);
    if (!s.tried) {
        Open(s);
    }
    return s.object ? &s.library : nullptr;
}

void PictureLibrary::SetFileName(std::string file) {
    State& s = S();
    const std::lock_guard lock(s.mutex);
    // A new name closes the open library and leaves the opening to the next Get; the same name
    // keeps an open library as it is.
    if (file != s.file) {
        Close(s);
        s.file = std::move(file);
    } else if (!s.object) {
        s.tried = false;  // a failed file may be there now
    }
}

}  // namespace sdl
