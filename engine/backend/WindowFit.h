// The size a window opens at: the largest of the design's shape that fits, frame included, in the
// usable area of its display (the screen less panels and docks).
#pragma once

namespace engine::backend {

struct WindowSize {
    int width = 0;
    int height = 0;
};

// The window manager's frame around the window's content, in screen pixels (all 0 without one).
struct WindowBorders {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// The content size: `design` scaled down, never up, to fit `usable` less `borders`, its aspect
// ratio kept exactly (whole multiples of the ratio's smallest step, 3 x 5 for 480 x 800). An
// area too small for even one step still gets that step.
WindowSize fitWindow(WindowSize design, WindowSize usable, WindowBorders borders);

}  // namespace engine::backend
