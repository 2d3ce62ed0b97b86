// The fitted window size.
#include "WindowFit.h"

#include <algorithm>
#include <numeric>

namespace engine::backend {

// Reduces the design to its smallest whole-number shape, then multiplies that by the largest count
// that fits both ways.
WindowSize fitWindow(WindowSize design, WindowSize usable, WindowBorders borders) {
    const int steps = std::gcd(design.width, design.height);
    if (steps <= 0) return design;
    const int stepW = design.width / steps, stepH = design.height / steps;
    const int roomW = usable.width - borders.left - borders.right;
    const int roomH = usable.height - borders.top - borders.bottom;
    // 480 x 800 in a borderless 1366 x 768: steps 160, shape 3 x 5, min(455, 153) = 153, giving
    // 459 x 765.
    const int fit = std::clamp(std::min(roomW / stepW, roomH / stepH), 1, steps);
    return {fit * stepW, fit * stepH};
}

}  // namespace engine::backend
