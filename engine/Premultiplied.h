// 8-bit premultiplied-alpha arithmetic shared by the textures' copies and the renderer's loops.
#pragma once

#include <cstdint>

namespace engine::premultiplied {

// x / 255, rounded, for x up to 255 * 255.
inline uint32_t div255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// Straight 0xAARRGGBB, its colour times (r, g, b) / 255, premultiplied by its alpha.
inline uint32_t fromStraight(uint32_t t, uint32_t r = 255, uint32_t g = 255, uint32_t b = 255) {
    const uint32_t a = t >> 24;
    return a << 24 | div255(div255(((t >> 16) & 0xff) * r) * a) << 16 | div255(div255(((t >> 8) & 0xff) * g) * a) << 8 |
           div255(div255((t & 0xff) * b) * a);
}

}  // namespace engine::premultiplied
