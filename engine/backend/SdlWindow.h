// The desktop window (SDL2): shows a frame of pixels in a letterboxed rect and reports window,
// mouse and key events in window pixels. GLView turns them into the engine's input.
#pragma once

#include "WindowFit.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine::backend {

struct WindowEvent {
    enum class Kind { Quit, Resized, Minimised, Restored, MouseDown, MouseMove, MouseUp, BackDown, BackUp,
                      Background, Foreground };
    Kind kind = Kind::Quit;
    int x = 0;  // mouse position or new size, window pixels (origin top-left)
    int y = 0;
};

class SdlWindow {
public:
    // Null with `error` set when no window can be opened (no display; SDL's own offscreen
    // stand-in does not count unless SDL_VIDEODRIVER asks for it). The window opens at width x
    // height, or smaller in the same shape where that would not fit the display's usable area
    // (fitWindow), centred there; poll fits it again once the window manager's frame is known.
    // While it is open, SIGINT, SIGTERM and SIGHUP close it (CloseSignals).
    static std::unique_ptr<SdlWindow> open(const std::string& title, int width, int height, std::string& error);
    ~SdlWindow();
    void setSize(int width, int height);
    WindowSize size() const;
    // Black bands, then the ARGB frame scaled into (x, y, w, h) window pixels.
    void present(const uint32_t* pixels, int frameW, int frameH, int x, int y, int w, int h);
    // False when no event is pending. Key auto-repeat never shows up here; a close request, from
    // the window or a signal, shows up once.
    bool poll(WindowEvent& event);

private:
    SdlWindow() = default;
    struct Handles;
    std::unique_ptr<Handles> m_handles;
};

}  // namespace engine::backend
