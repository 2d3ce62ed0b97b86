// SDL2 window, its surface and event translation for the interactive mode.
#include "SdlWindow.h"

#include "CloseSignals.h"

#include <SDL.h>

#include <cstdlib>

namespace engine::backend {
namespace {

// Without a display SDL falls back to drivers that show nothing (offscreen, dummy): a window
// nobody sees. SDL_VIDEODRIVER in the environment still picks any driver (the tests' dummy).
const char* const kShownDrivers = "x11,wayland,KMSDRM";

std::string envState(const char* name) {
    const char* v = std::getenv(name);
    return std::string(name) + (v && *v ? "='" + std::string(v) + "'" : std::string(" not set"));
}

// How long after the window is shown its frame may still come (the window manager sets it a few
// frames after the window is mapped; without one it never comes).
constexpr Uint32 kFrameWaitMs = 1000;

WindowBorders bordersOf(SDL_Window* window) {
    WindowBorders b;
    if (SDL_GetWindowBordersSize(window, &b.top, &b.left, &b.bottom, &b.right) != 0) return {};
    return b;
}

bool framed(const WindowBorders& b) { return b.top || b.left || b.bottom || b.right; }

// Sizes the window to fit the usable area of its display, less `borders`, and centres it there.
// Without the display's area the window keeps its size.
void fitToDisplay(SDL_Window* window, WindowSize design, const WindowBorders& b) {
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_Rect usable;
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
    const WindowSize size = fitWindow(design, {usable.w, usable.h}, b);
    SDL_SetWindowSize(window, size.width, size.height);
    SDL_SetWindowPosition(window, usable.x + b.left + (usable.w - b.left - b.right - size.width) / 2,
                          usable.y + b.top + (usable.h - b.top - b.bottom - size.height) / 2);
}

}  // namespace

struct SdlWindow::Handles {
    SDL_Window* window = nullptr;
    SDL_Surface* frame = nullptr;  // the frame's own pixels, seen by SDL
    bool minimised = false;
    bool quitSent = false;
    WindowSize design;
    Uint32 shownAt = 0;
    bool waitingForFrame = true;
    CloseSignals signals;
    ~Handles() {
        SDL_FreeSurface(frame);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height, std::string& error) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, kShownDrivers);
    // The close signals are the window's CloseSignals alone: SDL would install handlers of its own
    // for SIGINT and SIGTERM first, and those would be put back when the window closes.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = "no display (" + envState("DISPLAY") + ", " + envState("WAYLAND_DISPLAY") + "): " + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlWindow> win(new SdlWindow());
    win->m_handles = std::make_unique<Handles>();
    Handles& h = *win->m_handles;
    h.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    // The frame is drawn in memory already; it is copied straight into the window's surface
    // (shared memory under X), cheaper than a GL upload and far cheaper under a software GL,
    // and one copy fewer than through a texture. Without the hint SDL puts that surface on a
    // GL texture of its own.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!h.window || !SDL_GetWindowSurface(h.window)) {
        error = SDL_GetError();
        return nullptr;
    }
    h.design = {width, height};
    fitToDisplay(h.window, h.design, {});
    SDL_ShowWindow(h.window);
    h.shownAt = SDL_GetTicks();
    return win;
}

// Defaulted here, where Handles is a complete type; unique_ptr cannot delete it from the header
// alone.
SdlWindow::~SdlWindow() = default;

void SdlWindow::setSize(int width, int height) { SDL_SetWindowSize(m_handles->window, width, height); }

WindowSize SdlWindow::size() const {
    WindowSize out;
    SDL_GetWindowSize(m_handles->window, &out.width, &out.height);
    return out;
}

void SdlWindow::present(const uint32_t* pixels, int frameW, int frameH, int x, int y, int w, int h) {
    Handles& hd = *m_handles;
    // SDL makes the surface again after a resize.
    SDL_Surface* out = SDL_GetWindowSurface(hd.window);
    if (!out) return;
    if (!hd.frame || hd.frame->pixels != pixels || hd.frame->w != frameW || hd.frame->h != frameH) {
        SDL_FreeSurface(hd.frame);
        // The frame is opaque: without alpha it is in X's 24-bit format, copied row by row.
        hd.frame = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), frameW, frameH, 32, frameW * 4,
                                                      SDL_PIXELFORMAT_RGB888);
        if (!hd.frame) return;
        SDL_SetSurfaceBlendMode(hd.frame, SDL_BLENDMODE_NONE);
    }
    // The surface may be larger than the window on high-density screens.
    int winW = 1, winH = 1;
    SDL_GetWindowSize(hd.window, &winW, &winH);
    const float sx = static_cast<float>(out->w) / static_cast<float>(winW);
    const float sy = static_cast<float>(out->h) / static_cast<float>(winH);
    SDL_Rect dst{static_cast<int>(static_cast<float>(x) * sx), static_cast<int>(static_cast<float>(y) * sy),
                 static_cast<int>(static_cast<float>(w) * sx), static_cast<int>(static_cast<float>(h) * sy)};
    // The copy overwrites what it covers: only letterbox bars need clearing.
    if (dst.x > 0 || dst.y > 0 || dst.x + dst.w < out->w || dst.y + dst.h < out->h)
        SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
    if (dst.w == frameW && dst.h == frameH)
        SDL_BlitSurface(hd.frame, nullptr, out, &dst);
    else if (out->format->format == SDL_PIXELFORMAT_RGB888)
        SDL_SoftStretchLinear(hd.frame, nullptr, out, &dst);
    else  // SDL scales smoothly only within one format; across two it takes the nearest pixel
        SDL_BlitScaled(hd.frame, nullptr, out, &dst);
    SDL_UpdateWindowSurface(hd.window);
}

bool SdlWindow::poll(WindowEvent& out) {
    Handles& h = *m_handles;
    // Fitted again, once, when the frame comes; the resize then reaches the view as any other.
    if (h.waitingForFrame) {
        const WindowBorders b = bordersOf(h.window);
        if (framed(b)) fitToDisplay(h.window, h.design, b);
        if (framed(b) || SDL_TICKS_PASSED(SDL_GetTicks(), h.shownAt + kFrameWaitMs)) h.waitingForFrame = false;
    }
    // A close signal is the window's close request, reported once like SDL's.
    if (!h.quitSent && CloseSignals::requested()) {
        h.quitSent = true;
        out.kind = WindowEvent::Kind::Quit;
        return true;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            CloseSignals::closing();
            h.quitSent = true;
            out.kind = WindowEvent::Kind::Quit;
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                out = {WindowEvent::Kind::Resized, e.window.data1, e.window.data2};
                return true;
            }
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !m_handles->minimised) {
                m_handles->minimised = true;
                out.kind = WindowEvent::Kind::Minimised;
                return true;
            }
            // Restored also follows an un-maximise; only a restore from minimised resumes.
            if (e.window.event == SDL_WINDOWEVENT_RESTORED && m_handles->minimised) {
                m_handles->minimised = false;
                out.kind = WindowEvent::Kind::Restored;
                return true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                out = {WindowEvent::Kind::MouseDown, e.button.x, e.button.y};
                return true;
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.state & SDL_BUTTON_LMASK) {
                out = {WindowEvent::Kind::MouseMove, e.motion.x, e.motion.y};
                return true;
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                out = {WindowEvent::Kind::MouseUp, e.button.x, e.button.y};
                return true;
            }
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE) {
                out.kind = WindowEvent::Kind::BackDown;
                return true;
            }
            if (e.key.keysym.sym == SDLK_F9) {
                out.kind = WindowEvent::Kind::Background;
                return true;
            }
            if (e.key.keysym.sym == SDLK_F10) {
                out.kind = WindowEvent::Kind::Foreground;
                return true;
            }
            break;
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_ESCAPE) {
                out.kind = WindowEvent::Kind::BackUp;
                return true;
            }
            break;
        default:
            break;
        }
    }
    return false;
}

}  // namespace engine::backend
