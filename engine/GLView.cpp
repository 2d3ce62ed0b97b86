// The view: show-all letterboxing maths, the software frame, and the window's event translation.
#include "GLView.h"

#include "Application.h"
#include "EventDispatcher.h"
#include "Log.h"
#include "Renderer.h"
#include "backend/SdlWindow.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Read only by create, so changing it leaves existing views as they are: isHeadless goes by
// whether the view holds a window, and createWindow opens one whatever this says.
bool g_headless = true;
}

struct GLView::Impl {
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<backend::SdlWindow> window;
    // Set by a Quit event and never cleared, so every later pollEvents returns false without
    // reading the window.
    bool closed = false;
};

GLView::GLView(const std::string& name) : m_impl(std::make_unique<Impl>()), m_name(name) {}

GLView::~GLView() = default;

GLView* GLView::create(const std::string& name) {
    if (!g_headless) {
        std::string error;
        if (GLView* window = createWindow(name, error)) return window;
        diag("VIEW", "no window (%s); running headless", error.c_str());
    }
    GLView* view = new GLView(name);
    view->autorelease();
    return view;
}

GLView* GLView::createWindow(const std::string& name, std::string& error) {
    // The unique_ptr owns the view until release, so a failed open deletes it on return;
    // autorelease is called only once the window exists.
    auto view = std::unique_ptr<GLView>(new GLView(name));
    view->m_impl->window = backend::SdlWindow::open(name, static_cast<int>(view->m_frame.width),
                                                    static_cast<int>(view->m_frame.height), error);
    if (!view->m_impl->window) return nullptr;
    // The frame takes the size the window really opened with, because getViewport and
    // frameToDesign compute from m_frame, not from the window.
    const backend::WindowSize opened = view->m_impl->window->size();
    view->m_frame = Size(static_cast<float>(opened.width), static_cast<float>(opened.height));
    view->autorelease();
    return view.release();
}

void GLView::setHeadless(bool headless) { g_headless = headless; }

bool GLView::isHeadless() const { return !m_impl->window; }

void GLView::setDesignResolutionSize(float w, float h, ResolutionPolicy) {
    // getViewport divides by both sides and frameToDesign by the width, so neither may be zero.
    ENGINE_CHECK(w >= 1.f && h >= 1.f, "design resolution of empty size");
    m_design = Size(w, h);
    // This destroys the current renderer, so a reference obtained earlier from getRenderer must
    // not be kept across this call.
    m_impl->renderer.reset();  // remade at the new size on next use
}

void GLView::setFrameSize(float w, float h) {
    m_frame = Size(w, h);
    if (m_impl->window) m_impl->window->setSize(static_cast<int>(w), static_cast<int>(h));
}

Rect GLView::getViewport() const {
    // The smaller ratio makes the whole design fit. A 600 x 800 frame with a 480 x 800 design
    // gives min(1.25, 1) = 1, hence a 480 x 800 viewport at (60, 0).
    const float scale = std::min(m_frame.width / m_design.width, m_frame.height / m_design.height);
    const float w = m_design.width * scale, h = m_design.height * scale;
    return Rect((m_frame.width - w) / 2, (m_frame.height - h) / 2, w, h);
}

Vec2 GLView::frameToDesign(const Vec2& pixel) const {
    const Rect vp = getViewport();
    const float scale = vp.size.width / m_design.width;
    // With that same frame, pixel (60, 0) becomes (0, 800) and pixel (0, 0), in the left band,
    // becomes (-60, 800).
    return Vec2((pixel.x - vp.origin.x) / scale, m_design.height - (pixel.y - vp.origin.y) / scale);
}

Renderer& GLView::getRenderer() {
    if (!m_impl->renderer)
        m_impl->renderer = std::make_unique<Renderer>(static_cast<int>(std::lround(m_design.width)),
                                                      static_cast<int>(std::lround(m_design.height)));
    return *m_impl->renderer;
}

void GLView::present() {
    if (!m_impl->window) return;
    Renderer& r = getRenderer();
    // The viewport is rounded to whole pixels only for showing; touches are mapped through the
    // unrounded one.
    const Rect vp = getViewport();
    m_impl->window->present(r.pixels().data(), r.width(), r.height(), static_cast<int>(std::lround(vp.origin.x)),
                            static_cast<int>(std::lround(vp.origin.y)), static_cast<int>(std::lround(vp.size.width)),
                            static_cast<int>(std::lround(vp.size.height)));
}

bool GLView::pollEvents() {
    if (!m_impl->window) return true;
    using Kind = backend::WindowEvent::Kind;
    EventDispatcher* input = EventDispatcher::getInstance();
    Application* app = Application::getInstance();
    backend::WindowEvent e;
    // Testing closed first leaves events queued behind a Quit unread.
    while (!m_impl->closed && m_impl->window->poll(e)) {
        // The viewport is worked out afresh for each event, so a touch that follows a resize in
        // the same drain is mapped with the new frame.
        const Vec2 at = frameToDesign(Vec2(static_cast<float>(e.x), static_cast<float>(e.y)));
        switch (e.kind) {
        case Kind::Quit:
            m_impl->closed = true;
            if (app) app->close();
            break;
        // Here x and y carry the new window size, not a position, so the point computed above goes
        // unused.
        case Kind::Resized: m_frame = Size(static_cast<float>(e.x), static_cast<float>(e.y)); break;
        case Kind::MouseDown: input->queueTouch(TouchPhase::Began, 0, at); break;
        case Kind::MouseMove: input->queueTouch(TouchPhase::Moved, 0, at); break;
        case Kind::MouseUp: input->queueTouch(TouchPhase::Ended, 0, at); break;
        case Kind::BackDown: input->queueKey(6, true); break;
        case Kind::BackUp: input->queueKey(6, false); break;
        case Kind::Minimised:
        case Kind::Background:
            if (app) app->postBackground();
            break;
        case Kind::Restored:
        case Kind::Foreground:
            if (app) app->postForeground();
            break;
        }
    }
    return !m_impl->closed;
}

}  // namespace engine
