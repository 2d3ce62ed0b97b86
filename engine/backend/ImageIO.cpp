// Loads any SDL_image format into ARGB pixels and writes PNGs with IMG_SavePNG.
#include "ImageIO.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine::backend {

// Converts between image files and packed ARGB pixel arrays, and composites one such array over
// another. Loading goes through an ARGB8888 surface whatever the file's own format, so blendImage
// and savePng deal with a single layout. The functions share no state; the two file functions
// report failure by returning false with `error` filled. `out` is written only after both the load
// and the conversion have succeeded.
bool loadImage(const std::string& path, Image& out, std::string& error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        error = IMG_GetError();
        return false;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) {
        error = SDL_GetError();
        return false;
    }
    out.width = argb->w;
    out.height = argb->h;
    out.pixels.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // A surface row may be padded to `pitch` bytes; Image rows are not, so each row is copied
        // on its own.
        std::memcpy(out.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(argb->w),
                    static_cast<const uint8_t*>(argb->pixels) + static_cast<ptrdiff_t>(y) * argb->pitch,
                    static_cast<size_t>(argb->w) * 4);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return true;
}

// The surface borrows the vector's memory with a stride of width * 4, so `pixels` must hold at
// least width * height values. Freeing the surface leaves them alone.
bool savePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels,
             std::string& error) {
    // SDL only reads the pixels here; the const_cast never writes.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels.data()), width, height,
                                                              32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) {
        error = IMG_GetError();
        return false;
    }
    return true;
}

void blendImage(Image& dst, int dx, int dy, const Image& src, int sx, int sy, int w, int h, uint8_t opacity) {
    for (int j = 0; j < h; ++j) {
        const int ty = dy + j, fy = sy + j;
        if (ty < 0 || ty >= dst.height || fy < 0 || fy >= src.height) continue;
        for (int i = 0; i < w; ++i) {
            const int tx = dx + i, fx = sx + i;
            if (tx < 0 || tx >= dst.width || fx < 0 || fx >= src.width) continue;
            const uint32_t s = src.pixels[static_cast<size_t>(fy) * static_cast<size_t>(src.width) + static_cast<size_t>(fx)];
            uint32_t& d = dst.pixels[static_cast<size_t>(ty) * static_cast<size_t>(dst.width) + static_cast<size_t>(tx)];
            // Opacity scales the source alpha: 128 at opacity 128 gives 128 * 128 / 255 = 64.
            const uint32_t sa = (s >> 24) * opacity / 255, da = d >> 24;
            // Besides saving work, this keeps outA above zero for the division below.
            if (sa == 0) continue;
            const uint32_t outA = sa + da * (255 - sa) / 255;
            auto channel = [&](int shift) {
                const uint32_t sc = (s >> shift) & 0xff, dc = (d >> shift) & 0xff;
                // Colours are weighted by alpha and divided by the result's alpha, as the pixels
                // are not premultiplied. White at alpha 128 over opaque black gives outA 255 and
                // channels 255 * 128 / 255 = 128.
                return (sc * sa + dc * da * (255 - sa) / 255) / outA;
            };
            d = (outA << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
        }
    }
}

}  // namespace engine::backend
