// The view: the design resolution with show-all letterboxing, and the frame it is shown in
// (an SDL window, or a headless surface of the same size).
#pragma once

#include "Ref.h"
#include "Types.h"

#include <memory>
#include <string>

namespace engine {

class Renderer;

enum class ResolutionPolicy { SHOW_ALL };

// Owns its renderer (and the window); the director holds the view.
class GLView : public Ref {
public:
    // Autoreleased. A window titled `name` when the engine runs interactive, else a headless
    // view; when no window can be opened (no display) it falls back to headless with a diagnostic.
    static GLView* create(const std::string& name);
    // Autoreleased window titled `name`, whatever the mode; null with `error` set (the system's
    // reason) when none can be opened. Its frame is 480 x 800, or smaller in that shape where
    // that would not fit the display.
    static GLView* createWindow(const std::string& name, std::string& error);
    ~GLView() override;
    const std::string& getViewName() const { return m_name; }

    // Scale = min(frameW / w, frameH / h); the viewport is centred with black bands.
    void setDesignResolutionSize(float w, float h, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return m_design; }
    Size getFrameSize() const { return m_frame; }
    void setFrameSize(float w, float h);
    // The letterboxed area in frame pixels.
    Rect getViewport() const;
    // Frame pixel (origin top-left) to design point (origin bottom-left), unclipped.
    Vec2 frameToDesign(const Vec2& pixel) const;

    bool isHeadless() const;
    // The frame the director draws into, design size, one pixel per point; made on first use
    // and remade after the design size changes. Headless, it holds the last frame drawn on
    // demand (Director::drawFrame).
    Renderer& getRenderer();
    // Window: shows the renderer's frame scaled into the viewport. Headless: nothing.
    void present();
    // Window: turns window events into queued input: the mouse is touch 0 (through the
    // viewport, y flipped, unclipped), Escape is key 6 without auto-repeat, minimise/restore and
    // F9/F10 post background/foreground. A close request (the window's, or SIGINT, SIGTERM or
    // SIGHUP) runs the application's close at once. Returns false once the window was closed;
    // headless: true.
    bool pollEvents();

    // Chosen once at start, before create: true (the default, and always in tests) makes
    // headless views.
    static void setHeadless(bool headless);

protected:
    explicit GLView(const std::string& name);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_name;
    Size m_design{480.f, 800.f};
    Size m_frame{480.f, 800.f};
};

}  // namespace engine
