// Image files in and out (libpng and SDL_image), as plain 0xAARRGGBB pixels, rows top first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::backend {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // straight alpha
};

// PNG only, whatever the name, at most 4096 pixels a side. False with `error` set when the file
// is missing, not a PNG, too large or broken.
bool loadImage(const std::string& path, Image& out, std::string& error);
// False with `error` set when the file cannot be written.
bool savePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels,
             std::string& error);

// Straight-alpha "over" of the `src` rect (sx, sy, w, h) onto `dst` at (dx, dy), faded by
// `opacity`; parts outside either image are skipped.
void blendImage(Image& dst, int dx, int dy, const Image& src, int sx, int sy, int w, int h, uint8_t opacity = 255);

}  // namespace engine::backend
