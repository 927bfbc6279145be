/*
 * Opens an SDL window with a renderer and drives the engine from it, both natively and inside a
 * web page. Create builds the pieces in dependency order and installs the finished backend as the
 * engine's platform and screen capture. In each frame the loop first drains SDL's event queue
 * through its input step, then the resulting draw list is painted and presented. The platform
 * facts are the shared state: a resize refreshes them, and pointer positions are scaled by them.
 * Teardown follows its own strict order, because the facts, renderer and window are used by
 * objects that must go first.
 */
#include "backend/sdl/WindowBackend.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cstdlib>

#include "backend/sdl/KeyMap.h"
#include "backend/sdl/Painter.h"
#include "backend/sdl/PictureLibrary.h"
#include "backend/sdl/SdlAudioDevice.h"
#include "engine/Log.h"
#include "engine/audio/AudioOutput.h"
#include "engine/platform/Input.h"
#include "engine/platform/Pointer.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/DrawList.h"

namespace sdl {
namespace {

const engine::Color kBackground = engine::Color::FromBytes(83, 73, 151);

#ifndef __EMSCRIPTEN__
// The first of the user's preferred locales that names a language we know.
engine::SystemLanguage PreferredLanguage() {
    // Unknown also stands for "nothing found yet": the loop goes on past locales the engine
    // doesn't recognise and stops at the first one it does.
    engine::SystemLanguage found = engine::SystemLanguage::Unknown;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // SDL ends the array with an entry whose language is null.
        for (const SDL_Locale* l = locales; l->language && found == engine::SystemLanguage::Unknown;
             ++l) {
            std::string code = l->language;
            // SDL gives language and country apart, and the country may be null: "pt" with "BR"
            // becomes "pt_BR", while a bare "pt" stays as it is.
            if (l->country) {
                code += std::string("_") + l->country;
            }
            found = engine::SystemLanguageFromLocale(code);
        }
        // The array is a single allocation owned by the caller, so one SDL_free releases it with
        // its strings. The codes were copied into std::string before this.
        SDL_free(locales);
    }
    return found;
}
#endif

#ifdef __EMSCRIPTEN__
// What the page knows of the phone. The safe area comes from CSS: the page's shell keeps an
// element padded by env(safe-area-inset-*), whose padding reads back in CSS pixels.
EM_JS(int, BrowserSafeInset, (int side), {
    var probe = document.getElementById("safe-area");
    if (!probe)
        return 0;
    var style = getComputedStyle(probe);
    var names = [ "paddingLeft", "paddingTop", "paddingRight", "paddingBottom" ];
    return Math.round((parseFloat(style[names[side]]) || 0) * (window.devicePixelRatio || 1));
});
// Selects by number: 0 the preferred language, 1 the page's address, 2 the user agent; another
// number gives an empty text. stringToNewUTF8 allocates on the C heap, so the caller has to free
// the result.
EM_JS(char*, BrowserText, (int what), {
    var text = "";
    if (what == 0)
        text = (navigator.languages && navigator.languages[0]) || navigator.language || "";
    if (what == 1)
        text = location.href;
    if (what == 2)
        text = navigator.userAgent;
    return stringToNewUTF8(text);
});
EM_JS(int, BrowserTouch, (),
      { return ("ontouchstart" in window) || navigator.maxTouchPoints > 0 ? 1 : 0; });
EM_JS(void, BrowserOpen, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener"); });

// Takes ownership of the text BrowserText allocates: it is copied first and freed after, and a
// null pointer turns into an empty string.
std::string BrowserString(int what) {
    char* text = BrowserText(what);
    std::string result = text ? text : "";
    std::free(text);
    return result;
}

// The browser's preferred languages, first that names one we know. The launch address's
// ?language= is read above the engine, from the launch address itself.
engine::SystemLanguage BrowserLanguage() {
    std::string code = BrowserString(0);
    // Browsers write "pt-BR"; this makes it "pt_BR", the same form the desktop branch hands to
    // SystemLanguageFromLocale.
    std::replace(code.begin(), code.end(), '-', '_');
    return engine::SystemLanguageFromLocale(code);
}

// Matches substrings of the user agent, Android first. An iPad that names itself counts as IPhone,
// and an agent with none of the three words, such as a desktop browser's, falls through to
// LinuxDesktop.
engine::RuntimePlatform BrowserPlatform(const std::string& agent) {
    if (agent.find("Android") != std::string::npos) {
        return engine::RuntimePlatform::Android;
    }
    if (agent.find("iPhone") != std::string::npos || agent.find("iPad") != std::string::npos) {
        return engine::RuntimePlatform::IPhone;
    }
    return engine::RuntimePlatform::LinuxDesktop;
}
#endif

}  // namespace

std::unique_ptr<WindowBackend> WindowBackend::Create(const Options& options, std::string& error) {
#ifndef __EMSCRIPTEN__
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // One non-empty variable is enough to go on; a variable that is set but empty counts as unset.
    if ((!display || !*display) && (!wayland || !*wayland)) {
        error =
            "there is no display here (DISPLAY and WAYLAND_DISPLAY are unset); run with "
            "--headless, or see tools/run";
        return nullptr;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError() + "; run with --headless";
        return nullptr;
    }
    // The constructor is private, which rules out make_unique. From here on an early return
    // destroys the backend, and its destructor quits the subsystems started above, so the failure
    // paths below only have to fill in `error`. They do so before returning, while SDL's message
    // is still the one for the failed call.
    std::unique_ptr<WindowBackend> backend(new WindowBackend());
    backend->options_ = options;
    // With high DPI allowed, the requested size is in window units and the renderer may have more
    // pixels: a 720x1280 window can be 1440x2560 pixels. Hence the facts are read from the
    // renderer, not from these options.
    backend->window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                            SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!backend->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError() + "; run with --headless";
        return nullptr;
    }
    SDL_SetWindowMinimumSize(backend->window_.get(), 320, 320);
    backend->renderer_.reset(SDL_CreateRenderer(
        backend->window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!backend->renderer_) {
        engine::Log::Warning("WindowBackend: no accelerated renderer; drawing in software");
        // The software renderer is asked for without vsync, so the delay in Run is what paces the
        // frames then.
        backend->renderer_.reset(
            SDL_CreateRenderer(backend->window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!backend->renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    // Applies to the renderer's own fills and lines, which would otherwise ignore alpha; textures
    // carry a blend mode of their own.
    SDL_SetRenderDrawBlendMode(backend->renderer_.get(), SDL_BLENDMODE_BLEND);
    // The painter gets a bare pointer to the renderer and doesn't own it, so it must be destroyed
    // first.
    backend->painter_ = std::make_unique<Painter>(backend->renderer_.get());
#ifdef __EMSCRIPTEN__
    const std::string agent = BrowserString(2);
    backend->facts_.systemLanguage = BrowserLanguage();
    backend->facts_.launchAddress = BrowserString(1);
    backend->facts_.platform = BrowserPlatform(agent);
    backend->facts_.touchScreen = BrowserTouch() != 0;
    backend->facts_.deviceModel = "Browser (" + agent + ")";
#else
    backend->facts_.systemLanguage = PreferredLanguage();
    backend->facts_.deviceModel = std::string("Desktop (") + SDL_GetPlatform() + ")";
#endif
    // Needs the window and renderer, and comes before Install and the scene, so that whatever asks
    // the platform during their set-up finds the real size.
    backend->UpdateFacts();
    // Both installs hand over a raw pointer without ownership; the destructor withdraws them.
    engine::Platform::Install(backend.get());
    engine::ScreenCapture::Install(backend.get());
    backend->scene_ = std::make_unique<engine::Scene>();
    backend->loop_ = std::make_unique<engine::FrameLoop>(backend->clock_, *backend->scene_);
    // The raw pointer stays valid after the return: moving the unique_ptr doesn't move the
    // backend, and the loop holding this lambda is owned by that backend.
    backend->loop_->SetInputStep([raw = backend.get()] { raw->PollEvents(); });
    // Without a sound output the mixer runs silent, so track positions and ends still work.
    if (auto device = SdlAudioDevice::Open()) {
        engine::AudioOutput::Install(device);
    }
    // Registered whether or not a device was opened, so a silent mixer gets its end-of-frame call
    // too.
    backend->loop_->AddEndOfFrameWork(engine::FrameLoop::Stage::AudioSync, "audio",
                                      engine::AudioOutput::EndOfFrame);
    return backend;
}

// The members are reset by hand because their own destructors would run after this body, that is,
// after SDL_QuitSubSystem. Painter, renderer and window go in the reverse of the order in which
// Create made them.
WindowBackend::~WindowBackend() {
    scene_.reset();  // its teardown may still read platform facts
    loop_.reset();
    engine::AudioOutput::Shutdown();
    // Withdraws the platform only if it is still this one; another installed since then stays in
    // place.
    if (&engine::Platform::Current() == this) {
        engine::Platform::Install(nullptr);
    }
    engine::ScreenCapture::Install(nullptr);
    painter_.reset();
    renderer_.reset();
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Re-reads the window's state into facts_. Create calls it once, and after that every change of
// size must lead here, since ToPixels and the engine work from the stored values.
void WindowBackend::UpdateFacts() {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
    facts_.screenWidth = width;
    facts_.screenHeight = height;
    // Equal sides count as portrait.
    facts_.orientation = width > height ? engine::ScreenOrientation::LandscapeLeft
                                        : engine::ScreenOrientation::Portrait;
    float dpi = 0;
    // SDL may fail or report 0; the dpi already in the facts is kept then.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_.get()), &dpi, nullptr, nullptr) == 0 &&
        dpi > 0) {
        facts_.dpi = dpi;
    }
#ifdef __EMSCRIPTEN__
    // The browser reports no display DPI; on a phone a CSS pixel is the 160-dpi point.
    facts_.dpi = static_cast<float>(160.0 * EM_ASM_DOUBLE(return window.devicePixelRatio || 1));
    // The numbers follow the padding names in BrowserSafeInset and the field order of SafeInsets:
    // left, top, right, bottom.
    options_.safeInsets = {BrowserSafeInset(0), BrowserSafeInset(1), BrowserSafeInset(2),
                           BrowserSafeInset(3)};
#endif
    // A 720x1280 screen with insets of 80 at the top and 40 at the bottom gives x 0, y 40, width
    // 720 and height 1280 - 80 - 40 = 1160. Insets larger than the screen give a size of 0, not a
    // negative one.
    const SafeInsets& in = options_.safeInsets;
    if (in.left || in.top || in.right || in.bottom) {
        // The safe area counts from the bottom-left corner.
        facts_.safeArea = {static_cast<float>(in.left), static_cast<float>(in.bottom),
                           static_cast<float>(std::max(0, width - in.left - in.right)),
                           static_cast<float>(std::max(0, height - in.top - in.bottom))};
    }
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so this test covers
    // both kinds of full screen.
    facts_.fullScreen = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
}

// SDL reports the mouse in window units, while the engine works in renderer pixels. With a window
// 720 wide and a screen 1440 wide, x = 100 becomes 200. The y still counts from the top, as SDL
// gives it, and max(1, ...) prevents a division by zero.
engine::Vector2 WindowBackend::ToPixels(int x, int y) const {
    int windowWidth = 1;
    int windowHeight = 1;
    SDL_GetWindowSize(window_.get(), &windowWidth, &windowHeight);
    return {x * static_cast<float>(facts_.screenWidth) / std::max(1, windowWidth),
            y * static_cast<float>(facts_.screenHeight) / std::max(1, windowHeight)};
}

// Runs as the loop's input step and empties the whole queue, so one frame can take in several
// presses and moves, in the order they happened.
void WindowBackend::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                // Only raises a request: the remaining events and the current frame are still
                // handled, and Run checks the request afterwards.
                loop_->RequestQuit();
                break;
            case SDL_WINDOWEVENT:
                // SDL sends SIZE_CHANGED for resizes by the user and by the program alike, whereas
                // RESIZED leaves out the latter.
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // Followed at once: the screen watcher sees the new size at this frame's
                    // end and the screens are laid out anew before it is drawn.
                    UpdateFacts();
                    engine::Log::Info("Window resized to " + std::to_string(facts_.screenWidth) +
                                      "x" + std::to_string(facts_.screenHeight));
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Touches arrive here as well, because SDL by default also reports a finger as the
                // left mouse button.
                if (event.button.button == SDL_BUTTON_LEFT) {
                    engine::Pointer::Down(ToPixels(event.button.x, event.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                // Passed on whether or not the button is down; telling a drag from a hover is left
                // to Pointer.
                engine::Pointer::Move(ToPixels(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT) {
                    engine::Pointer::Up(ToPixels(event.button.x, event.button.y));
                }
                break;
            case SDL_MOUSEWHEEL:
                break;
            case SDL_KEYDOWN:
                // A held key makes SDL send repeated key-downs; dropping them leaves one
                // KeyPressed for each KeyReleased.
                if (!event.key.repeat) {
                    engine::Input::KeyPressed(KeyFromSdl(event.key.keysym.sym));
                }
                break;
            case SDL_KEYUP:
                engine::Input::KeyReleased(KeyFromSdl(event.key.keysym.sym));
                break;
            default:
                break;
        }
    }
}

// The order matters: RunFrame polls input and advances the engine, so the list painted next
// already shows what this frame's input changed.
void WindowBackend::RunOneFrame() {
    loop_->RunFrame();
    painter_->Paint(engine::FrameDrawList(), kBackground);
    SDL_RenderPresent(renderer_.get());
}

void WindowBackend::Run() {
#ifdef __EMSCRIPTEN__
    // The browser calls each frame when it paints; Run does not return (the page lives on).
    emscripten_set_main_loop_arg(
        [](void* self) {
            // A C callback can't capture, so the backend travels as the loop's argument and must
            // outlive that loop. The 0 passed below leaves the frame rate to the browser.
            auto& backend = *static_cast<WindowBackend*>(self);
            backend.RunOneFrame();
            if (backend.loop_->QuitRequested()) {
                emscripten_cancel_main_loop();
            }
        },
        this, 0, true);
    return;
#endif
    while (!loop_->QuitRequested()) {
        const Uint64 start = SDL_GetTicks64();
        RunOneFrame();
        // Vsync paces us where it works; elsewhere keep to about 60 frames a second.
        const Uint64 spent = SDL_GetTicks64() - start;
        // A frame that took 5 ms waits another 11. One that took 16 ms or more doesn't wait, and
        // the test also keeps the unsigned subtraction from wrapping.
        if (spent < 16) {
            SDL_Delay(static_cast<Uint32>(16 - spent));
        }
    }
}

void WindowBackend::OpenUrl(const std::string& url) {
#ifdef __EMSCRIPTEN__
    // A new tab, so that the page (and the game in it) stays where it was.
    BrowserOpen(url.c_str());
    return;
#endif
    if (SDL_OpenURL(url.c_str()) != 0) {
        engine::Log::Error("WindowBackend: cannot open " + url + ": " + SDL_GetError());
    }
}

// Full screen here takes the desktop's own mode, so width and height are ignored for it. On the
// way back the window leaves full screen first and is resized after that.
void WindowBackend::SetResolution(int width, int height, bool fullScreen) {
    SDL_SetWindowFullscreen(window_.get(), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!fullScreen) {
        SDL_SetWindowSize(window_.get(), width, height);
    }
    // Refreshes the facts now, so the caller needn't wait for the resize event of a later poll.
    UpdateFacts();
}

void WindowBackend::SetKeepScreenAwake(bool awake) {
    Platform::SetKeepScreenAwake(awake);
    if (awake) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

// Asks for the mode of the display the window is on; if SDL can't tell, the base class answers.
void WindowBackend::DisplayResolution(int& width, int& height) const {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window_.get()), &mode) == 0) {
        width = mode.w;
        height = mode.h;
    } else {
        Platform::DisplayResolution(width, height);
    }
}

// Swaps the sides and moves each inset to the edge it turns into. From 720x1280 with top 80 and
// bottom 40, the window becomes 1280x720 with left 80 and right 40. The second turn applies the
// exact inverse, so two turns restore the insets.
void WindowBackend::Rotate() {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_.get(), &width, &height);
    SafeInsets& in = options_.safeInsets;
    // As the platform turns its safe area: the top goes left on the way to landscape, and back.
    in = height >= width ? SafeInsets{in.top, in.right, in.bottom, in.left}
                         : SafeInsets{in.bottom, in.left, in.top, in.right};
    SDL_SetWindowSize(window_.get(), height, width);
    UpdateFacts();
    // Set after UpdateFacts, which judges by the renderer's current size: the window system may
    // apply the new size later, so the shape asked for decides.
    facts_.orientation = height >= width ? engine::ScreenOrientation::LandscapeLeft
                                         : engine::ScreenOrientation::Portrait;
}

bool WindowBackend::SaveFrame(const std::filesystem::path& file, int scale) {
    // The frame as it stands, painted afresh: what was presented may be gone from the buffer.
    painter_->Paint(engine::FrameDrawList(), kBackground);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
    // RGBA32 means the bytes R, G, B, A in memory on either endianness. Surface and read-back use
    // the same format, so the pixels need no conversion, and the handle frees the surface on every
    // return.
    const SurfaceHandle surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        return false;
    }
    const PictureLibrary* library = PictureLibrary::Get();
    // The chain stops at the first failing step: without a library no pixels are read, and if
    // reading fails nothing is written. The log below therefore picks its reason by whether there
    // was a library.
    bool saved = library &&
                 SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                      surface->pixels, surface->pitch) == 0 &&
                 SavePng(*library, surface.get(), file, scale);
    if (!saved) {
        engine::Log::Error("WindowBackend: cannot save " + file.string() + ": " +
                           (library ? SDL_GetError() : "no picture library"));
    }
    return saved;
}

}  // namespace sdl
