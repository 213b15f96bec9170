/*
 * Opens an SDL window with a GL context, passes its events on to the input feed and the world, and
 * copies the back buffer into images. Open comes first; then each frame polls events, draws and
 * swaps, with ReadPixels before the swap because the back buffer's contents are undefined after
 * it. Pointer positions leave here in drawable pixels with y up, whatever units SDL reported them
 * in. Close undoes whatever part of Open succeeded, so Open uses it both to start afresh and to
 * clean up after a failure.
 */
#include "engine/render/Window.h"

#include <dlfcn.h>

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <cstring>

#include "engine/core/FileOutput.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/render/Gl.h"
#include "engine/render/PngImage.h"

namespace Engine {

namespace {

// Our key names (engine/input/InputTypes.h) for SDL's key codes; null for keys the game ignores.
const char* KeyName(SDL_Keycode k) {
    static const char* const kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                           "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const char* const kF[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    // SDL's codes for letters, for digits and for F1 to F12 each run without gaps, so the distance
    // from the first one indexes the table: SDLK_c - SDLK_a is 2, which gives "C".
    if (k >= SDLK_a && k <= SDLK_z) return kLetters[k - SDLK_a];
    if (k >= SDLK_0 && k <= SDLK_9) return kDigits[k - SDLK_0];
    if (k >= SDLK_F1 && k <= SDLK_F12) return kF[k - SDLK_F1];
    switch (k) {
        case SDLK_SPACE: return "Space";
        // Both Enter keys share one name, so the game cannot tell them apart. The keypad's digits
        // have no case here and are ignored.
        case SDLK_RETURN: case SDLK_KP_ENTER: return "Enter";
        case SDLK_ESCAPE: return "Escape";
        case SDLK_TAB: return "Tab";
        case SDLK_BACKSPACE: return "Backspace";
        case SDLK_DELETE: return "Delete";
        case SDLK_INSERT: return "Insert";
        case SDLK_HOME: return "Home";
        case SDLK_END: return "End";
        case SDLK_PAGEUP: return "PageUp";
        case SDLK_PAGEDOWN: return "PageDown";
        case SDLK_LEFT: return "Left";
        case SDLK_RIGHT: return "Right";
        case SDLK_UP: return "Up";
        case SDLK_DOWN: return "Down";
        case SDLK_LSHIFT: return "LeftShift";
        case SDLK_RSHIFT: return "RightShift";
        case SDLK_LCTRL: return "LeftControl";
        case SDLK_RCTRL: return "RightControl";
        case SDLK_LALT: return "LeftAlt";
        case SDLK_RALT: return "RightAlt";
        case SDLK_MINUS: return "Minus";
        case SDLK_EQUALS: return "Equals";
        case SDLK_PERIOD: return "Period";
        case SDLK_COMMA: return "Comma";
        case SDLK_SLASH: return "Slash";
        default: return nullptr;
    }
}

#if defined(__SANITIZE_ADDRESS__)
// Mesa's libraries unload before LeakSanitizer looks at the heap, leaving their blocks unnamed; keep
// them loaded for the life of the process instead of suppressing leaks broadly.
void PinGlLibraries() {
    static const char* const kLibraries[] = {"libGL.so.1", "libEGL.so.1", "libGLX_mesa.so.0", "libEGL_mesa.so.0",
                                             "libglapi.so.0", "libgallium_dri.so", "swrast_dri.so"};
    // RTLD_NODELETE keeps a library mapped even after its handles are closed. A name that is not
    // installed just makes dlopen return null, which is ignored, so the list can cover several
    // driver setups.
    for (const char* lib : kLibraries) dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}
#else
// Empty in other builds, so that Open can call it without a condition.
void PinGlLibraries() {}
#endif

}  // namespace

// The SDL and GL state behind Window. A non-null context means that the window is open; isOpen
// tests nothing else.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool sdlStarted = false;
    bool closeRequested = false;
    // Read only while fingerDown is true, so a value left from an earlier touch does no harm.
    SDL_FingerID primaryFinger = 0;
    bool fingerDown = false;
    // A window nobody sees (SDL's offscreen driver) has no display to pace it: the drawing is
    // finished at every swap so that a frame's measured time is the time it took to draw, not a
    // share of a batch the GL flushes every few frames.
    bool finishEachFrame = false;

    // The size in pixels, which on a high-density display is larger than the window's size in
    // points.
    Vec2 Drawable() const {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    // Window points (y down) to screen pixels (y up from the bottom-left).
    Vec2 FromPoints(float x, float y) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        Vec2 d = Drawable();
        // The scale turns points into pixels: an 800x600 window with a 1600x1200 drawable has a
        // scale of 2, so a click at (100, 50) becomes (200, 1200 - 100) = (200, 1100). The max
        // keeps a window of zero size from dividing by zero.
        float sx = d.x / std::max(ww, 1), sy = d.y / std::max(wh, 1);
        return {x * sx, d.y - y * sy};
    }
    // SDL gives finger positions as fractions of the window from its top-left corner, so no point
    // scale is needed: (0.25, 0.25) on a 1600x1200 drawable becomes (400, 900).
    Vec2 FromNormalized(float x, float y) const {
        Vec2 d = Drawable();
        return {x * d.x, d.y - y * d.y};
    }
};

Window::Window() : _impl(std::make_unique<Impl>()) {}
Window::~Window() { Close(); }

bool Window::Open(int width, int height, const std::string& title, std::string& error) {
    // Opening again replaces the earlier window and its context, so GL objects made in the old
    // context are gone.
    Close();
    PinGlLibraries();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display for the window (") + SDL_GetError() +
                "); use --headless, or set SDL_VIDEODRIVER=offscreen";
        return false;
    }
    _impl->sdlStarted = true;
#ifdef __EMSCRIPTEN__
    // WebGL 2 is OpenGL ES 3.0; the canvas fills the page, so the window takes the canvas's size.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    double cssWidth = 0, cssHeight = 0;
    // The requested size stays in force when the canvas cannot be measured or is less than one
    // pixel on a side.
    if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) == EMSCRIPTEN_RESULT_SUCCESS &&
        cssWidth >= 1 && cssHeight >= 1) {
        width = static_cast<int>(cssWidth);
        height = static_cast<int>(cssHeight);
    }
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    // These attributes, like the version ones above, must be set before SDL_CreateWindow, because
    // they decide the pixel format the window is made with.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    _impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // If the window fails, the context stays null too, so the one test below covers both failures.
    // The SDL error is read before Close, whose own SDL calls could change it.
    if (_impl->window) _impl->context = SDL_GL_CreateContext(_impl->window);
    if (!_impl->context) {
#ifdef __EMSCRIPTEN__
        error = std::string("this browser gives the page no WebGL 2 (") + SDL_GetError() + ")";
#else
        error = std::string("cannot open a window with OpenGL 3.3 (") + SDL_GetError() + ")";
#endif
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(_impl->window, _impl->context);
    // Swaps wait for the display's refresh, which paces the loop. The result is not checked, so a
    // driver that refuses simply runs without that wait.
    SDL_GL_SetSwapInterval(1);
    const char* driver = SDL_GetCurrentVideoDriver();
    _impl->finishEachFrame = driver && std::string(driver) == "offscreen";
    return true;
}

// Tears down in the reverse order of Open: the context before its window, and both before SDL
// itself. Each step is guarded, so calling it twice, or on a window that never opened, does
// nothing. SDL_Quit ends every SDL subsystem, including any started elsewhere in the process.
void Window::Close() {
    if (_impl->context) SDL_GL_DeleteContext(_impl->context);
    if (_impl->window) SDL_DestroyWindow(_impl->window);
    _impl->context = nullptr;
    _impl->window = nullptr;
    if (_impl->sdlStarted) SDL_Quit();
    _impl->sdlStarted = false;
    // Cleared so that a window opened again does not start with an old close request or a finger
    // still held.
    _impl->closeRequested = false;
    _impl->fingerDown = false;
}

bool Window::isOpen() const { return _impl->context != nullptr; }
bool Window::closeRequested() const { return _impl->closeRequested; }
Vec2 Window::drawableSize() const { return _impl->Drawable(); }
void Window::SwapBuffers() {
    SDL_GL_SwapWindow(_impl->window);
    if (_impl->finishEachFrame) glFinish();
}

void Window::PollEvents(World& world) {
#ifdef __EMSCRIPTEN__
    // Until the first press, a page on a touch screen speaks of taps.
    if (EM_ASM_INT({ return window.matchMedia('(pointer: coarse)').matches ? 1 : 0; }))
        Input::Get().pointerKindGuess(Input::PointerKind::Touch);
#endif
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // The request is only noted here and stays set until Close; the window remains
                // open until the caller acts on it.
                _impl->closeRequested = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                // Going to the background and losing window focus both end in NotifyFocus, so the
                // world can be told the same state twice in a row.
                world.NotifyFocus(false);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                world.NotifyFocus(true);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED: world.NotifyFocus(true); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: world.NotifyFocus(false); break;
                    case SDL_WINDOWEVENT_CLOSE: _impl->closeRequested = true; break;
                    default: break;
                }
                break;
            // Touch also arrives as synthesised mouse events; the finger events below carry it.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    InputFeed::PointerDown(_impl->FromPoints(float(e.button.x), float(e.button.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    // PointerUp takes no position, so the pointer is first moved to where the
                    // button was released.
                    InputFeed::PointerMove(_impl->FromPoints(float(e.button.x), float(e.button.y)));
                    InputFeed::PointerUp();
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    InputFeed::PointerMove(_impl->FromPoints(float(e.motion.x), float(e.motion.y)));
                break;
            // The first finger down is the primary pointer until it lifts; other fingers are ignored.
            case SDL_FINGERDOWN:
                // If a second finger lands while the first is down, it is ignored, and it stays
                // ignored after the first lifts; the next finger to touch down becomes the primary
                // one.
                if (!_impl->fingerDown) {
                    _impl->fingerDown = true;
                    _impl->primaryFinger = e.tfinger.fingerId;
                    InputFeed::PointerDown(_impl->FromNormalized(e.tfinger.x, e.tfinger.y), true);
                }
                break;
            case SDL_FINGERMOTION:
                if (_impl->fingerDown && e.tfinger.fingerId == _impl->primaryFinger)
                    InputFeed::PointerMove(_impl->FromNormalized(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (_impl->fingerDown && e.tfinger.fingerId == _impl->primaryFinger) {
                    _impl->fingerDown = false;
                    InputFeed::PointerMove(_impl->FromNormalized(e.tfinger.x, e.tfinger.y));
                    InputFeed::PointerUp();
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (const char* name = KeyName(e.key.keysym.sym)) {
                    if (e.type == SDL_KEYDOWN) {
                        // SDL repeats key-down events while a key is held; only the first is
                        // passed on.
                        if (!e.key.repeat) InputFeed::KeyDown(name);
                    } else {
                        InputFeed::KeyUp(name);
                    }
                }
                break;
            default:
                break;
        }
    }
    // Set after the queue is empty, on every call, so a resize needs no event case of its own.
    world.screenSize(_impl->Drawable());
}

// Needs the default framebuffer bound for reading, since GL_BACK names no buffer of a framebuffer
// object.
void Window::ReadPixels(PixelImage& out) const {
    Vec2 d = _impl->Drawable();
    int w = static_cast<int>(d.x), h = static_cast<int>(d.y);
    out.Resize(w, h);
    // Rows arrive without padding, w * 4 bytes each, which is what the row offsets below count on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    // GL reads bottom row first; images hold the top row first. Alpha is opaque on screen.
    std::vector<unsigned char> row(static_cast<std::size_t>(w) * 4);
    // Swaps rows from the outside in, so half the height is enough: with h = 5, rows 0 and 4 trade
    // places, then 1 and 3, and row 2 stays.
    for (int y = 0; y < h / 2; ++y) {
        unsigned char* a = &out.rgba[static_cast<std::size_t>(y) * w * 4];
        unsigned char* b = &out.rgba[static_cast<std::size_t>(h - 1 - y) * w * 4];
        std::memcpy(row.data(), a, row.size());
        std::memcpy(a, b, row.size());
        std::memcpy(b, row.data(), row.size());
    }
    // Byte 3 is the first pixel's alpha and each pixel takes 4 bytes, so this touches alpha alone.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
}

bool Window::WritePng(const PixelImage& image, const std::filesystem::path& file, std::string& error) {
    std::string bytes;
    // The image is encoded in memory first, so a failure here leaves the file untouched.
    if (!Png::Encode(image, bytes)) {
        error = "cannot encode the screenshot " + file.string();
        return false;
    }
    if (!WriteFileReplacing(file, bytes, error)) {
        // The right side is put together from the writer's message before the assignment replaces
        // it.
        error = "cannot write the screenshot: " + error;
        return false;
    }
    return true;
}

}  // namespace Engine
