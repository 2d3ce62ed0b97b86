// Colour constants and the transform of rectangles.
#include "Types.h"

#include <algorithm>

namespace engine {

// Defines the shared colours and computes the upright box around a transformed rect.
const Color3B Color3B::WHITE(255, 255, 255);
const Color3B Color3B::BLACK(0, 0, 0);
const Color3B Color3B::RED(255, 0, 0);

Rect Affine::applyRect(const Rect& rc) const {
    const Vec2 corners[4] = {apply({rc.getMinX(), rc.getMinY()}), apply({rc.getMaxX(), rc.getMinY()}),
                             apply({rc.getMinX(), rc.getMaxY()}), apply({rc.getMaxX(), rc.getMaxY()})};
    // Starting from a real corner keeps the origin out of the box. Comparing all four handles
    // flips: x 10 to 30 scaled by -1 gives -30 to -10, still 20 wide.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace engine
