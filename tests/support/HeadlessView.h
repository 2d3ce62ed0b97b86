// The view engine tests draw into.
#pragma once

#include "Director.h"
#include "GLView.h"

namespace testsupport {

// Puts a headless 480x800 view on the director, stepping 1/55 s.
inline void attachHeadlessView() {
    engine::GLView::setHeadless(true);
    engine::GLView* view = engine::GLView::create("Morvel");
    view->setDesignResolutionSize(480, 800, engine::ResolutionPolicy::SHOW_ALL);
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(view);
    director->setAnimationInterval(1.f / 55);
}

}  // namespace testsupport
