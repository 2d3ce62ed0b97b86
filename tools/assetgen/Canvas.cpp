// Drawing, text and PNG output of the asset generator's canvas.
#include "Canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <tuple>

namespace assetgen {

namespace {

// Draws shapes, text and other canvases into an RGBA surface and writes it out as PNG. The shape
// methods describe themselves as an inside test plus a paint function; fillShape turns these into
// per-pixel coverage, and blend is the one place where drawing changes a pixel. Text takes the
// same route, with glyph alpha as coverage. Font handles live in a cache shared by all canvases,
// so initText must run before text is drawn and quitText after the last use.
uint8_t clampByte(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

struct FontChoice {
    const char* path;
    const char* fcPattern;  // asked of fc-match when the fixed path is absent
    bool bold;              // synthetic bold (IPAPGothic has no bold face)
};

FontChoice fontChoice(Face face) {
    switch (face) {
    case Face::Japanese: return {"/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf", "IPAPGothic", false};
    case Face::JapaneseBold: return {"/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf", "IPAPGothic", true};
    case Face::Serif:
        return {"/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf", "Liberation Serif", false};
    case Face::SerifBoldItalic:
        return {"/usr/share/fonts/truetype/liberation2/LiberationSerif-BoldItalic.ttf",
                "Liberation Serif:bold:italic", false};
    case Face::Sans: return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVu Sans", false};
    case Face::SansBold: return {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "DejaVu Sans:bold", false};
    }
    return {"", "", false};
}

// The pattern goes between single quotes in a shell command, so it must not contain one itself.
// The format prints no newline, so the output serves as a path unchanged. The result is empty when
// the command cannot be started.
std::string fcMatch(const char* pattern) {
    std::string command = std::string("fc-match -f '%{file}' '") + pattern + "'";
    std::string result;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) result.append(buffer, n);
        pclose(pipe);
    }
    return result;
}

// Font handles by (face, size, outline); closed by quitText.
std::map<std::tuple<Face, int, int>, TTF_Font*>& fontCache() {
    static std::map<std::tuple<Face, int, int>, TTF_Font*> cache;
    return cache;
}

// The cache owns the returned handle, so callers must not close it. A failed open is not cached,
// and the next call tries again.
TTF_Font* openFont(Face face, int size, int outline) {
    auto key = std::make_tuple(face, size, outline);
    auto& cache = fontCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    FontChoice choice = fontChoice(face);
    std::string path = choice.path;
    if (!std::filesystem::exists(path)) path = fcMatch(choice.fcPattern);
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font) {
        std::fprintf(stderr, "assetgen: cannot open font '%s': %s\n", path.c_str(), TTF_GetError());
        return nullptr;
    }
    // Hinting changes with the FreeType build; light hinting keeps glyphs stable and smooth.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (choice.bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    // Style and outline are stored in the handle itself. That is why outline is part of the key: a
    // shared handle would give plain text the outline too.
    if (outline > 0) TTF_SetFontOutline(font, outline);
    cache[key] = font;
    return font;
}

}  // namespace

// Scales the colour and keeps alpha. Factors above 1 brighten until a channel reaches 255: 200 at
// 1.5 gives 300, stored as 255.
Rgba shade(Rgba c, float k) { return {clampByte(c.r * k), clampByte(c.g * k), clampByte(c.b * k), c.a}; }

// Alpha is interpolated along with the colour. With t = 0.25, a channel going from 100 to 200
// becomes 125.
Rgba mix(Rgba a, Rgba b, float t) {
    return {clampByte(a.r + (b.r - a.r) * t), clampByte(a.g + (b.g - a.g) * t), clampByte(a.b + (b.b - a.b) * t),
            clampByte(a.a + (b.a - a.a) * t)};
}

Rgba hsv(float h, float s, float v) {
    // The second fmod is for negative hues: -30 becomes 330, while 390 becomes 30.
    h = std::fmod(std::fmod(h, 360.f) + 360.f, 360.f);
    float c = v * s;
    // x is the second-strongest channel, rising and falling within each 120 degrees. For h = 90
    // and s = v = 1 it is 0.5, which gives the colour (128, 255, 0).
    float x = c * (1 - std::fabs(std::fmod(h / 60.f, 2.f) - 1));
    float m = v - c;
    float r = 0, g = 0, b = 0;
    if (h < 60) r = c, g = x;
    else if (h < 120) r = x, g = c;
    else if (h < 180) g = c, b = x;
    else if (h < 240) g = x, b = c;
    else if (h < 300) r = x, b = c;
    else r = c, b = x;
    return {clampByte((r + m) * 255), clampByte((g + m) * 255), clampByte((b + m) * 255), 255};
}

Canvas::Canvas(int width, int height)
    : m_width(width), m_height(height),
      m_surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)) {
    // Starts fully transparent, so blend can tell untouched pixels by their zero alpha.
    SDL_FillRect(m_surface, nullptr, 0);
}

Canvas::~Canvas() { SDL_FreeSurface(m_surface); }

// Does no bounds check; the caller must keep x and y inside the canvas. Rows are reached through
// pitch, which may be larger than width * 4.
Rgba Canvas::pixel(int x, int y) const {
    const uint8_t* p = static_cast<const uint8_t*>(m_surface->pixels) + y * m_surface->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Source-over blending with colours not premultiplied by alpha, hence the division by the
// resulting alpha. Opaque white at coverage 0.5 over an empty pixel stays white with alpha 128;
// over opaque black it gives an opaque 128 grey. Points outside the canvas are ignored, so callers
// need not clip.
void Canvas::blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0.f) return;
    uint8_t* p = static_cast<uint8_t*>(m_surface->pixels) + y * m_surface->pitch + x * 4;
    float sa = c.a / 255.f * std::min(coverage, 1.f);
    float da = p[3] / 255.f;
    float oa = sa + da * (1 - sa);
    // Avoids dividing by zero when both the source and the pixel are fully transparent.
    if (oa <= 0.f) return;
    auto channel = [&](uint8_t s, uint8_t d) { return clampByte((s * sa + d * da * (1 - sa)) / oa); };
    p[0] = channel(c.r, p[0]);
    p[1] = channel(c.g, p[1]);
    p[2] = channel(c.b, p[2]);
    p[3] = clampByte(oa * 255);
}

void Canvas::fillRect(int x, int y, int w, int h, Rgba c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) blend(i, j, c);
}

void Canvas::fillVGradient(int x, int y, int w, int h, Rgba top, Rgba bottom) {
    for (int j = 0; j < h; ++j) {
        // Dividing by h - 1 makes the last row exactly `bottom`; a single row takes `top` instead
        // of dividing by zero.
        Rgba c = mix(top, bottom, h > 1 ? float(j) / float(h - 1) : 0.f);
        for (int i = x; i < x + w; ++i) blend(i, y + j, c);
    }
}

// Tests 16 points in each pixel, so 4 hits give a coverage of 0.25 and edges come out smooth.
// `paint` is asked once, at the pixel centre. The box must enclose the whole shape, as nothing
// outside it is sampled.
void Canvas::fillShape(float x0, float y0, float x1, float y1, const std::function<bool(float, float)>& inside,
                       const std::function<Rgba(float, float)>& paint) {
    int ix0 = std::max(0, int(std::floor(x0))), iy0 = std::max(0, int(std::floor(y0)));
    int ix1 = std::min(m_width, int(std::ceil(x1))), iy1 = std::min(m_height, int(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (inside(x + (sx + 0.5f) / 4.f, y + (sy + 0.5f) / 4.f)) ++hits;
            if (hits) blend(x, y, paint(x + 0.5f, y + 0.5f), hits / 16.f);
        }
}

namespace {
bool inRoundRect(float px, float py, float x, float y, float w, float h, float r) {
    if (px < x || py < y || px > x + w || py > y + h) return false;
    // Finds the nearest point of the rectangle spanned by the corner centres. Along the straight
    // sides the distance is within r anyway, so only the corners are cut.
    float cx = std::clamp(px, x + r, x + w - r);
    float cy = std::clamp(py, y + r, y + h - r);
    float dx = px - cx, dy = py - cy;
    return dx * dx + dy * dy <= r * r;
}
}  // namespace

void Canvas::fillRoundRect(float x, float y, float w, float h, float radius, Rgba c) {
    fillRoundRectGradient(x, y, w, h, radius, c, c);
}

void Canvas::fillRoundRectGradient(float x, float y, float w, float h, float radius, Rgba top, Rgba bottom) {
    // Limits the radius to half the shorter side, as the clamps in inRoundRect need a lower bound
    // no greater than the upper one.
    radius = std::min({radius, w / 2, h / 2});
    fillShape(
        x, y, x + w, y + h, [&](float px, float py) { return inRoundRect(px, py, x, y, w, h, radius); },
        [&](float, float py) { return mix(top, bottom, std::clamp((py - y) / h, 0.f, 1.f)); });
}

void Canvas::fillEllipse(float cx, float cy, float rx, float ry, Rgba c) {
    fillShape(
        cx - rx, cy - ry, cx + rx, cy + ry,
        [&](float px, float py) {
            float dx = (px - cx) / rx, dy = (py - cy) / ry;
            return dx * dx + dy * dy <= 1.f;
        },
        [&](float, float) { return c; });
}

void Canvas::fillPolygon(const std::vector<Point>& points, Rgba c) {
    if (points.size() < 3) return;
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    fillShape(
        x0, y0, x1, y1,
        [&](float px, float py) {
            bool in = false;  // even-odd rule
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const Point& a = points[i];
                const Point& b = points[j];
                // An edge counts only when its ends lie on different sides of py. This skips
                // horizontal edges, so the divisor is never zero, and a vertex shared by two edges
                // is not counted twice as the outline passes through it.
                if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) in = !in;
            }
            return in;
        },
        [&](float, float) { return c; });
}

void Canvas::drawLine(Point a, Point b, float width, Rgba c) {
    float r = width / 2;
    float dx = b.x - a.x, dy = b.y - a.y;
    float len2 = dx * dx + dy * dy;
    fillShape(
        std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r,
        [&](float px, float py) {
            // t marks the nearest point on the segment, held to its ends, which gives the line
            // round caps. When both points coincide, t is 0 and a disc is drawn.
            float t = len2 > 0 ? std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len2, 0.f, 1.f) : 0.f;
            float ex = a.x + t * dx - px, ey = a.y + t * dy - py;
            return ex * ex + ey * ey <= r * r;
        },
        [&](float, float) { return c; });
}

// `cy` is the vertical centre of the text. Returns false when a font of the fill text cannot be
// opened; empty text counts as success.
bool Canvas::drawText(const std::string& text, const TextStyle& style, float x, float cy, float maxWidth) {
    if (text.empty()) return true;
    int size = style.size;
    TTF_Font* font = nullptr;
    int w = 0, h = 0;
    for (;; --size) {
        font = openFont(style.face, size, 0);
        if (!font) return false;
        TTF_SizeUTF8(font, text.c_str(), &w, &h);
        // Shrinks one size at a time until the text and its outline on both sides fit. At size 8
        // it stops and draws even if still too wide; a maxWidth of 0 or less turns fitting off.
        if (maxWidth <= 0 || w + 2 * style.outline <= maxWidth || size <= 8) break;
    }
    float left = style.align == Align::Left ? x : style.align == Align::Right ? x - w : x - w / 2.f;
    int ox = int(std::lround(left)), oy = int(std::lround(cy - h / 2.f));
    // Glyphs are rendered white and only their alpha is used, as coverage for `color`. An outlined
    // rendering is larger by the outline on each side, so `shift` moves it up and left to stay
    // centred on the fill.
    auto stamp = [&](TTF_Font* f, Rgba color, int shift) {
        SDL_Color white{255, 255, 255, 255};
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, text.c_str(), white);
        if (!glyphs) return;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(glyphs);
        if (!rgba) return;
        for (int j = 0; j < rgba->h; ++j)
            for (int i = 0; i < rgba->w; ++i) {
                uint8_t a = static_cast<uint8_t*>(rgba->pixels)[j * rgba->pitch + i * 4 + 3];
                if (a) blend(ox + i - shift, oy + j - shift, color, a / 255.f);
            }
        SDL_FreeSurface(rgba);
    };
    // The outline goes down first, so that the fill stamped afterwards covers its inner part.
    if (style.outline > 0) {
        if (TTF_Font* outlined = openFont(style.face, size, style.outline))
            stamp(outlined, style.outlineColor, style.outline);
    }
    stamp(font, style.color, 0);
    return true;
}

void Canvas::paste(const Canvas& src, int x, int y, bool mirror) {
    for (int j = 0; j < src.m_height; ++j)
        for (int i = 0; i < src.m_width; ++i) {
            // When mirrored, columns are read from the right: with a width of 10, column 0 takes
            // source column 9.
            Rgba c = src.pixel(mirror ? src.m_width - 1 - i : i, j);
            if (c.a) blend(x + i, y + j, c);
        }
}

bool Canvas::savePng(const std::string& path) const {
    std::error_code error;
    // The error is not checked here: a bare file name has no parent to create, and a folder that
    // is really missing makes the save below fail with a message.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (IMG_SavePNG(m_surface, path.c_str()) != 0) {
        std::fprintf(stderr, "assetgen: cannot write '%s': %s\n", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

bool initText() {
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "assetgen: SDL_ttf: %s\n", TTF_GetError());
        return false;
    }
    return true;
}

void quitText() {
    // Fonts must be closed while SDL_ttf is still running, and the map emptied so that no closed
    // handle can be found again.
    for (auto& entry : fontCache()) TTF_CloseFont(entry.second);
    fontCache().clear();
    TTF_Quit();
}

}  // namespace assetgen
