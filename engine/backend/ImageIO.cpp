// Reads PNG files with libpng under fixed limits into ARGB pixels; writes PNGs with IMG_SavePNG.
#include "ImageIO.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace engine::backend {
namespace {

// Far more than any image of the game, little enough that a crafted header cannot ask for more
// memory than a phone has. SDL_image hands out no libpng handle to set these, so libpng reads.
constexpr png_uint_32 kMaxSide = 4096;
constexpr png_uint_32 kMaxSideChunks = 64;             // text, profiles and the like
constexpr png_alloc_size_t kMaxChunkBytes = 1u << 20;  // one such chunk, inflated

// The warnings come first in the error: a limit passed is a warning before "Invalid IHDR data".
[[noreturn]] void pngError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) += message;
    png_longjmp(png, 1);
}

void pngWarning(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) += std::string(message) + "; ";
}

// Decodes into `out` as 0xAARRGGBB (B, G, R, A in memory on this little-endian target). Only
// trivially destructible locals: a libpng error jumps back out of here.
bool decodePng(png_structp png, png_infop info, FILE* file, Image& out) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_chunk_cache_max(png, kMaxSideChunks);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_init_io(png, file);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pixels.assign(static_cast<size_t>(width) * height, 0u);
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, reinterpret_cast<png_bytep>(out.pixels.data() + static_cast<size_t>(y) * width), nullptr);
    }
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

bool loadImage(const std::string& path, Image& out, std::string& error) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    error.clear();
    png_byte signature[8];
    bool ok = std::fread(signature, 1, sizeof signature, file) == sizeof signature &&
              png_sig_cmp(signature, 0, sizeof signature) == 0;
    if (!ok) {
        error = "not a PNG file";
    } else {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, pngError, pngWarning);
        png_infop info = png ? png_create_info_struct(png) : nullptr;
        ok = info && decodePng(png, info, file, out);
        if (!info) error = "out of memory";
        png_destroy_read_struct(&png, &info, nullptr);
    }
    std::fclose(file);
    if (!ok) out = Image{};
    return ok;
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
