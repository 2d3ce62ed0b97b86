// Software renderer over premultiplied ARGB buffers, composited through pixman: the frame is
// always opaque, groups are transparent layers composited on end. Pixel centres are sampled, so
// unscaled draws are plain copies and blends; scaled or rotated draws are bilinear.
#include "Renderer.h"

#include "Log.h"
#include "Premultiplied.h"
#include "Texture.h"
#include "backend/ImageIO.h"

#include <pixman.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>

namespace engine {
namespace {

struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // world pixels, bottom-up, half-open
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    PixelRect intersect(const PixelRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    PixelRect unite(const PixelRect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    bool operator==(const PixelRect& o) const = default;
};

// World rows run bottom-up, pixman's image rows top-down: every conversion between the two goes
// through this and cellFromImage.
int imageRow(int worldRow, int height) { return height - 1 - worldRow; }

// Pixels whose centres lie inside the world rect.
PixelRect coveredPixels(const Rect& r) {
    // Half-open at both ends, so rects that share an edge never both claim a pixel. A span from
    // 10.5 to 12.5 gives 10 to 12, that is pixels 10 and 11: centre 10.5 is in, centre 12.5 is
    // out.
    return {static_cast<int>(std::ceil(r.getMinX() - 0.5f)), static_cast<int>(std::ceil(r.getMinY() - 0.5f)),
            static_cast<int>(std::ceil(r.getMaxX() - 0.5f)), static_cast<int>(std::ceil(r.getMaxY() - 0.5f))};
}

using premultiplied::div255;

// Premultiplied source over premultiplied destination.
inline void blend(uint32_t& d, uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    if (a == 0) return;
    if (a == 255) {
        d = 0xff000000u | (r << 16) | (g << 8) | b;
        return;
    }
    // With each colour at most its alpha, no sum passes 255 and nothing carries into the
    // neighbouring channel. Over an opaque destination the alpha is a + (255 - a) = 255, which
    // keeps the frame opaque.
    uint32_t inv = 255 - a;
    uint32_t da = d >> 24, dr = (d >> 16) & 0xff, dg = (d >> 8) & 0xff, db = d & 0xff;
    d = ((a + div255(da * inv)) << 24) | ((r + div255(dr * inv)) << 16) | ((g + div255(dg * inv)) << 8) |
        (b + div255(db * inv));
}

// A zooming quad's scale is a multiple of 1/kZoomSteps.
constexpr float kZoomSteps = 32.f;

// True for rotation, skew or any scale other than 1 or -1. Mirroring keeps one texel per pixel and
// so stays with nearest sampling; the translation is not looked at.
bool scalesPixels(const Affine& m) {
    return std::fabs(m.b) > 1e-5f || std::fabs(m.c) > 1e-5f || std::fabs(std::fabs(m.a) - 1.f) > 1e-5f ||
           std::fabs(std::fabs(m.d) - 1.f) > 1e-5f;
}

// The x range of pixels on one row whose centres map inside [0,w) x [0,h) of node space, given
// u = u0 + du*(x+0.5) and v = v0 + dv*(x+0.5); clipped to [x0, x1).
void rowSpan(float u0, float du, float w, float v0, float dv, float h, int x0, int x1, int& from, int& to) {
    // Each limit call narrows the open range lo..hi, kept in continuous x until the end. With u0 =
    // -10, du = 1 and w = 5 it becomes 10..15, which gives pixels 10 to 14.
    float lo = -1e30f, hi = 1e30f;
    auto limit = [&](float c0, float d, float size) {
        // The coordinate is constant along the row, so the row is wholly in or wholly out. Setting
        // both bounds to 0 leaves the range empty whatever the other axis does.
        if (d == 0.f) {
            if (c0 < 0.f || c0 >= size) hi = lo = 0.f;
            return;
        }
        float a = -c0 / d, b = (size - c0) / d;
        // With a negative step the far edge is met first, so the two crossings trade places.
        if (d < 0.f) std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
    };
    limit(u0, du, w);
    limit(v0, dv, h);
    from = x0;
    to = x1;
    if (lo >= hi) {
        to = from;
        return;
    }
    // The bounds of 1e9 keep the float within int range before the cast, since a tiny step can put
    // a crossing extremely far away.
    from = std::max(x0, static_cast<int>(std::max(-1e9f, std::ceil(lo - 0.5f))));
    to = std::min(x1, static_cast<int>(std::min(1e9f, std::ceil(hi - 0.5f))));
}

// The pixels of `area` whose centres fall inside the quad (0,0)-size of node space, as world
// rects put in `rects`: one for an upright quad, a row each when it is rotated.
void quadPixels(const Affine& nodeToWorld, const Size& size, const PixelRect& area, std::vector<PixelRect>& rects) {
    const Affine inv = nodeToWorld.inverse();
    rects.clear();
    // Upright, the quad's columns and rows are spans of their own.
    if (inv.b == 0.f && inv.c == 0.f) {
        PixelRect r;
        rowSpan(inv.tx, inv.a, size.width, 0.f, 0.f, 1.f, area.x0, area.x1, r.x0, r.x1);
        rowSpan(inv.ty, inv.d, size.height, 0.f, 0.f, 1.f, area.y0, area.y1, r.y0, r.y1);
        if (!r.empty()) rects.push_back(r);
        return;
    }
    for (int y = area.y0; y < area.y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        int from = 0, to = 0;
        rowSpan(inv.c * py + inv.tx, inv.a, size.width, inv.d * py + inv.ty, inv.b, size.height, area.x0, area.x1,
                from, to);
        if (from >= to) continue;
        if (!rects.empty() && rects.back().y1 == y && rects.back().x0 == from && rects.back().x1 == to)
            rects.back().y1 = y + 1;
        else
            rects.push_back({from, y, to, y + 1});
    }
}

// 8-bit premultiplied channels as pixman's 16-bit colour, which it reads back exactly.
pixman_color_t colour16(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return {static_cast<uint16_t>(r * 257), static_cast<uint16_t>(g * 257), static_cast<uint16_t>(b * 257),
            static_cast<uint16_t>(a * 257)};
}

// A frame-sized layer: its pixels and pixman's view of them.
struct Layer {
    std::vector<uint32_t> bits;
    pixman_image_t* image = nullptr;
    PixelRect drawn;  // what was drawn since the layer was last emptied

    Layer(int width, int height, uint32_t fill)
        : bits(static_cast<size_t>(width) * static_cast<size_t>(height), fill),
          image(pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, width, height, bits.data(), width * 4)) {
        ENGINE_CHECK(image, "cannot make a layer");
    }
    ~Layer() { pixman_image_unref(image); }
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;
};

}  // namespace

struct Renderer::Impl {
    int width = 0, height = 0;
    Layer frame;
    std::vector<std::unique_ptr<Layer>> groups;  // kept allocated (and transparent) between frames
    size_t groupDepth = 0;
    std::vector<PixelRect> clips;
    PixelRect bounds;
    // What lies under everything the frame's top level draws, written only where a draw needs
    // it: the clear, or an opaque image over the whole frame drawn after it (a screen's
    // background). Rows a whole-width opaque draw covers never need it.
    struct Underlay {
        uint32_t fill = 0;
        const uint32_t* texels = nullptr;  // the image, sampled at (X + dx, Y + dy); none for a fill
        int stride = 0, dx = 0, dy = 0;
    };
    std::optional<Underlay> under;
    std::vector<uint8_t> owed;  // per world row: the underlay is not written there yet
    std::vector<Drawn>* drawLog = nullptr;
    std::vector<uint32_t> scratch;  // a resampled image drawn once
    // A draw's rects, and the parts of one around its opaque core: kept, to spare an allocation a draw.
    std::vector<PixelRect> rects, blended;
    std::array<pixman_image_t*, 255> masks{};  // solid masks by opacity, made when first used

    Impl(int w, int h) : width(w), height(h), frame(w, h, 0xff000000u), bounds{0, 0, w, h} {}
    ~Impl() {
        for (pixman_image_t* m : masks)
            if (m) pixman_image_unref(m);
    }

    // A solid mask of `opacity`, or none when opaque.
    pixman_image_t* fadeMask(uint8_t opacity) {
        if (opacity == 255) return nullptr;
        pixman_image_t*& m = masks[opacity];
        if (!m) {
            const pixman_color_t c = colour16(opacity, opacity, opacity, opacity);
            m = pixman_image_create_solid_fill(&c);
            ENGINE_CHECK(m, "cannot make a fade mask");
        }
        return m;
    }

    Layer& target() { return groupDepth == 0 ? frame : *groups[groupDepth - 1]; }
    PixelRect clip() const { return clips.empty() ? bounds : clips.back(); }

    void lay(const Underlay& u) {
        under = u;
        owed.assign(static_cast<size_t>(height), 1);
    }

    // Writes the underlay on the rows of [y0, y1) that still owe it.
    void settleRows(int y0, int y1) {
        if (!under) return;
        for (int y = std::max(y0, 0); y < std::min(y1, height); ++y) {
            if (!owed[static_cast<size_t>(y)]) continue;
            owed[static_cast<size_t>(y)] = 0;
            const int row = imageRow(y, height);
            uint32_t* out = frame.bits.data() + static_cast<size_t>(row) * static_cast<size_t>(width);
            if (under->texels)
                std::copy_n(under->texels + static_cast<ptrdiff_t>(row + under->dy) * under->stride + under->dx, width, out);
            else
                std::fill_n(out, width, under->fill);
        }
    }

    void settle() {
        settleRows(0, height);
        under.reset();
    }

    // Before a write to the rect `r` of the target: the underlay where the write may show it,
    // unless the write is opaque over whole rows.
    void beneath(const PixelRect& r, bool opaque) {
        if (!under || groupDepth > 0) return;
        if (!opaque || r.x0 > 0 || r.x1 < width) {
            settleRows(r.y0, r.y1);
            return;
        }
        for (int y = r.y0; y < r.y1; ++y) owed[static_cast<size_t>(y)] = 0;
    }

    // Writes `value` over the rect of `layer`, no blending.
    void fill(Layer& layer, const PixelRect& r, uint32_t value) {
        pixman_fill(layer.bits.data(), width, 32, r.x0, imageRow(r.y1 - 1, height), r.x1 - r.x0, r.y1 - r.y0, value);
    }

    // `src` (and `mask`) over the target at each rect; `src` is sampled at image point
    // (X + dx, Y + dy) for the target's image pixel (X, Y).
    void composite(pixman_op_t op, pixman_image_t* src, pixman_image_t* mask, std::span<const PixelRect> rects,
                   int dx = 0, int dy = 0) {
        Layer& out = target();
        for (const PixelRect& r : rects) {
            const int x = r.x0, y = imageRow(r.y1 - 1, height);
            pixman_image_composite32(op, src, mask, out.image, x + dx, y + dy, 0, 0, x, y, r.x1 - r.x0, r.y1 - r.y0);
            out.drawn = out.drawn.unite(r);
        }
    }

    void logDraw(std::span<const PixelRect> rects, uint8_t opacity, bool fill) {
        if (!drawLog) return;
        for (const PixelRect& r : rects) drawLog->push_back({r.x0, r.y0, r.x1, r.y1, opacity, fill});
    }
};

Renderer::Renderer(int width, int height) : m_width(width), m_height(height) {
    ENGINE_CHECK(width > 0 && height > 0, "renderer of empty size");
    m_impl = std::make_unique<Impl>(width, height);
}

Renderer::~Renderer() = default;

void Renderer::clear(const Color3B& color) {
    const uint32_t v = 0xff000000u | (uint32_t(color.r) << 16) | (uint32_t(color.g) << 8) | color.b;
    Impl& im = *m_impl;
    im.logDraw({&im.bounds, 1}, 255, true);
    if (im.groupDepth == 0) {
        im.lay({v, nullptr, 0, 0, 0});
        return;
    }
    im.fill(im.target(), im.bounds, v);
    im.target().drawn = im.bounds;
}

namespace {

// Image pixel -> world -> node -> cell texel, for an image whose top-left corner is the world
// point (left, top): node (u, v) is texel (src.x + u, src.y + h - v) of the cell at (sx0, sy0).
// Written out for the affine case (every draw asks for it); false when nothing is drawn.
bool cellFromImage(const Rect& src, int sx0, int sy0, const Affine& nodeToWorld, int left, int top,
                   pixman_f_transform& t) {
    const double a = nodeToWorld.a, b = nodeToWorld.b, c = nodeToWorld.c, d = nodeToWorld.d;
    const double det = a * d - b * c;
    if (det == 0.0) return false;
    // World (x, y) to node: (u, v) = N * (x - tx, y - ty); the image's (X, Y) is the world point
    // (left + X, top - Y).
    const double n00 = d / det, n01 = -c / det, n10 = -b / det, n11 = a / det;
    const double x0 = left - static_cast<double>(nodeToWorld.tx), y0 = top - static_cast<double>(nodeToWorld.ty);
    t = {{{n00, -n01, n00 * x0 + n01 * y0 + src.origin.x - sx0},
          {-n10, n11, -(n10 * x0 + n11 * y0) + src.origin.y + src.size.height - sy0},
          {0.0, 0.0, 1.0}}};
    return true;
}

}  // namespace

void Renderer::drawTexture(const Texture& texture, const Rect& src, const Affine& placedToWorld, const Color3B& tint,
                           uint8_t opacity, Scaling scaling) {
    const float w = src.size.width, h = src.size.height;
    if (opacity == 0 || w <= 0.f || h <= 0.f) return;
    // An upright scaled quad is put at a whole pixel, as an unscaled one is drawn (nearest, at
    // pixel centres): a unit walking by fractions of a pixel then resamples the same each frame,
    // and its image comes from the copies kept with the texture. A zoom (a damage number, a hit)
    // passes every scale once: snapped to steps, its draws repeat too.
    Affine nodeToWorld = placedToWorld;
    if (nodeToWorld.b == 0.f && nodeToWorld.c == 0.f) {
        if (scaling == Scaling::Zooming) {
            nodeToWorld.a = std::round(nodeToWorld.a * kZoomSteps) / kZoomSteps;
            nodeToWorld.d = std::round(nodeToWorld.d * kZoomSteps) / kZoomSteps;
        }
        if (scalesPixels(nodeToWorld)) {
            nodeToWorld.tx = std::ceil(nodeToWorld.tx - 0.5f);
            nodeToWorld.ty = std::ceil(nodeToWorld.ty - 0.5f);
        }
    }
    if (nodeToWorld.a * nodeToWorld.d - nodeToWorld.b * nodeToWorld.c == 0.f) return;
    Impl& im = *m_impl;
    const PixelRect area = coveredPixels(nodeToWorld.applyRect(Rect(0, 0, w, h))).intersect(im.clip());
    if (area.empty()) return;
    const int tw = texture.getPixelsWide(), th = texture.getPixelsHigh();
    // The cell: texels the rect may read, clamped to the image. Sampling clamps at its edges, so
    // a scaled cell never reads its neighbours on the sheet.
    const int sx0 = std::max(0, static_cast<int>(std::floor(src.origin.x)));
    const int sy0 = std::max(0, static_cast<int>(std::floor(src.origin.y)));
    const int sx1 = std::min(tw, static_cast<int>(std::ceil(src.origin.x + w)));
    const int sy1 = std::min(th, static_cast<int>(std::ceil(src.origin.y + h)));
    if (sx1 <= sx0 || sy1 <= sy0) return;
    const bool scaled = scalesPixels(nodeToWorld);
    const bool opaque = texture.isOpaque();
    const int cw = sx1 - sx0, ch = sy1 - sy0;
    // The cell's first texel, and the texels in a row of them.
    const auto cellTexels = [&](int& stride) {
        if (tint == Color3B::WHITE) {
            stride = tw;
            return texture.getPremultiplied().data() + static_cast<size_t>(sy0) * static_cast<size_t>(tw) + sx0;
        }
        stride = cw;
        return texture.tintedCell(tint, sx0, sy0, cw, ch).data();
    };
    const auto cellImage = [&](pixman_format_code_t format) {
        int stride;
        const uint32_t* texels = cellTexels(stride);
        pixman_image_t* cell =
            pixman_image_create_bits_no_clear(format, cw, ch, const_cast<uint32_t*>(texels), stride * 4);
        ENGINE_CHECK(cell, "cannot wrap a texture cell");
        pixman_image_set_repeat(cell, PIXMAN_REPEAT_PAD);
        return cell;
    };
    // pixman reads the texels only. Unfaded, an opaque format lets it copy instead of blending;
    // faded, its fast paths want the alpha format.
    const pixman_format_code_t format = opaque && opacity == 255 ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8;

    // Upright and scaled (a unit, an icon): the quad resampled into an image of its drawn size,
    // then composited like an unscaled one. pixman's bilinear paths are slow and slower still
    // with a fade; its copies and blends are fast. At a whole pixel, the quad resamples the same
    // wherever it is, so the image is kept with the texture when the same resampling comes again.
    if (scaled && nodeToWorld.b == 0.f && nodeToWorld.c == 0.f) {
        Affine local = nodeToWorld;
        local.tx = 0.f;
        local.ty = 0.f;
        const PixelRect box = coveredPixels(local.applyRect(Rect(0, 0, w, h)));
        if (box.empty()) return;
        const int ox = static_cast<int>(nodeToWorld.tx), oy = static_cast<int>(nodeToWorld.ty);
        const PixelRect placed{box.x0 + ox, box.y0 + oy, box.x1 + ox, box.y1 + oy};
        const PixelRect drawn = placed.intersect(im.clip());
        if (drawn.empty()) return;
        // The box's pixel (X, Y), top row first, samples the cell at sampling * (X, Y).
        pixman_f_transform t;
        pixman_transform sampling;
        if (!cellFromImage(src, sx0, sy0, local, box.x0, box.y1, t) ||
            !pixman_transform_from_pixman_f_transform(&sampling, &t))
            return;
        // Writes the part (x, y, width, height) of the resampled box to `out`, in rows of width.
        const auto resample = [&](uint32_t* out, int x, int y, int width, int height) {
            pixman_image_t* dst = pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, width, height, out, width * 4);
            ENGINE_CHECK(dst, "cannot make a resampled image");
            pixman_image_t* cell = cellImage(format);
            pixman_image_set_transform(cell, &sampling);
            pixman_image_set_filter(cell, PIXMAN_FILTER_BILINEAR, nullptr, 0);
            pixman_image_composite32(PIXMAN_OP_SRC, cell, nullptr, dst, x, y, 0, 0, 0, 0, width, height);
            pixman_image_unref(cell);
            pixman_image_unref(dst);
        };
        const Texture::ScaledKey key{src,
                                     tint,
                                     box.x1 - box.x0,
                                     box.y1 - box.y0,
                                     sampling.matrix[0][0],
                                     sampling.matrix[1][1],
                                     sampling.matrix[0][2],
                                     sampling.matrix[1][2]};
        const Texture::ScaledCopy* copy = texture.scaledCopy(
            key, [&](uint32_t* texels) { resample(texels, 0, 0, key.width, key.height); });
        // The image and the world point of its top-left corner.
        const uint32_t* pixels;
        int width, height, left, top;
        if (copy) {
            pixels = copy->texels.data();
            width = key.width;
            height = key.height;
            left = placed.x0;
            top = placed.y1;
        } else {
            width = drawn.x1 - drawn.x0;
            height = drawn.y1 - drawn.y0;
            im.scratch.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
            resample(im.scratch.data(), drawn.x0 - placed.x0, placed.y1 - drawn.y1, width, height);
            pixels = im.scratch.data();
            left = drawn.x0;
            top = drawn.y1;
        }
        im.logDraw({&drawn, 1}, opacity, false);
        im.beneath(drawn, format == PIXMAN_x8r8g8b8);
        const auto wrap = [&] {
            pixman_image_t* image =
                pixman_image_create_bits_no_clear(format, width, height, const_cast<uint32_t*>(pixels), width * 4);
            ENGINE_CHECK(image, "cannot wrap a resampled image");
            return image;
        };
        // A copy in the alpha format (nearly all of them) keeps pixman's image of its texels:
        // made once, it spares pixman a set-up at each draw.
        if (copy && format == PIXMAN_a8r8g8b8) {
            if (!copy->view)
                copy->view.reset(wrap(), [](void* image) { pixman_image_unref(static_cast<pixman_image_t*>(image)); });
            im.composite(PIXMAN_OP_OVER, static_cast<pixman_image_t*>(copy->view.get()), im.fadeMask(opacity),
                         {&drawn, 1}, -left, top - m_height);
            return;
        }
        pixman_image_t* image = wrap();
        im.composite(PIXMAN_OP_OVER, image, im.fadeMask(opacity), {&drawn, 1}, -left, top - m_height);
        pixman_image_unref(image);
        return;
    }

    std::vector<PixelRect>& rects = im.rects;
    quadPixels(nodeToWorld, Size(w, h), area, rects);
    if (rects.empty()) return;
    pixman_f_transform t;
    pixman_transform fixed;
    if (!cellFromImage(src, sx0, sy0, nodeToWorld, 0, m_height, t) ||
        !pixman_transform_from_pixman_f_transform(&fixed, &t))
        return;
    // Unscaled and upright: a whole-pixel offset to the texel under each pixel centre.
    const bool offset = !scaled && nodeToWorld.a > 0.f && nodeToWorld.d > 0.f;
    int dx = 0, dy = 0;
    if (offset) {
        const PixelRect& r = rects[0];
        const double X = r.x0 + 0.5, Y = imageRow(r.y0, m_height) + 0.5;
        dx = static_cast<int>(std::floor(t.m[0][0] * X + t.m[0][1] * Y + t.m[0][2])) - r.x0;
        dy = static_cast<int>(std::floor(t.m[1][0] * X + t.m[1][1] * Y + t.m[1][2])) - imageRow(r.y0, m_height);
    } else if (!scaled) {
        // Flipped: pixman's nearest filter takes the lower texel at a tie, the texel under the
        // pixel centre is the upper one.
        fixed.matrix[0][2] += pixman_fixed_e;
        fixed.matrix[1][2] += pixman_fixed_e;
    }
    im.logDraw(rects, opacity, false);
    // An opaque image over the whole frame (a background) is written only where nothing opaque
    // covers it.
    if (offset && format == PIXMAN_x8r8g8b8 && tint == Color3B::WHITE && im.groupDepth == 0 && rects.size() == 1 &&
        rects[0] == im.bounds) {
        int stride;
        const uint32_t* texels = cellTexels(stride);
        im.lay({0, texels, stride, dx, dy});
        return;
    }

    // Unfaded and unscaled, the opaque core of a soft-edged image is copied and only the rest
    // around it is blended.
    std::span<const PixelRect> blended = rects;
    if (offset && opacity == 255 && !opaque && rects.size() == 1) {
        const Rect& c = texture.getOpaqueCore();
        const int cx0 = static_cast<int>(c.getMinX()) - sx0 - dx, cx1 = static_cast<int>(c.getMaxX()) - sx0 - dx;
        const int cy0 = static_cast<int>(c.getMinY()) - sy0 - dy, cy1 = static_cast<int>(c.getMaxY()) - sy0 - dy;
        const PixelRect& r = rects[0];
        const PixelRect core = r.intersect({cx0, m_height - cy1, cx1, m_height - cy0});
        if (!core.empty()) {
            im.blended.clear();
            for (const PixelRect& part : {PixelRect{r.x0, core.y1, r.x1, r.y1}, PixelRect{r.x0, r.y0, r.x1, core.y0},
                                          PixelRect{r.x0, core.y0, core.x0, core.y1},
                                          PixelRect{core.x1, core.y0, r.x1, core.y1}})
                if (!part.empty()) im.blended.push_back(part);
            pixman_image_t* copied = cellImage(PIXMAN_x8r8g8b8);
            im.beneath(core, true);
            im.composite(PIXMAN_OP_SRC, copied, nullptr, {&core, 1}, dx, dy);
            pixman_image_unref(copied);
            if (im.blended.empty()) return;
            blended = im.blended;
        }
    }

    pixman_image_t* cell = cellImage(format);
    if (!offset) {
        pixman_image_set_transform(cell, &fixed);
        pixman_image_set_filter(cell, scaled ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    }
    for (const PixelRect& r : blended) im.beneath(r, format == PIXMAN_x8r8g8b8);
    im.composite(PIXMAN_OP_OVER, cell, im.fadeMask(opacity), blended, dx, dy);
    pixman_image_unref(cell);
}

void Renderer::fillRect(const Affine& nodeToWorld, const Size& size, const Color3B& color, uint8_t opacity) {
    if (opacity == 0 || size.width <= 0.f || size.height <= 0.f) return;
    if (nodeToWorld.a * nodeToWorld.d - nodeToWorld.b * nodeToWorld.c == 0.f) return;
    Impl& im = *m_impl;
    const PixelRect area =
        coveredPixels(nodeToWorld.applyRect(Rect(0, 0, size.width, size.height))).intersect(im.clip());
    if (area.empty()) return;
    std::vector<PixelRect>& rects = im.rects;
    quadPixels(nodeToWorld, size, area, rects);
    if (rects.empty()) return;
    im.logDraw(rects, opacity, opacity == 255);
    for (const PixelRect& rect : rects) im.beneath(rect, opacity == 255);
    const uint32_t a = opacity, r = div255(uint32_t(color.r) * a), g = div255(uint32_t(color.g) * a),
                   b = div255(uint32_t(color.b) * a);
    if (opacity == 255) {
        for (const PixelRect& rect : rects) {
            im.fill(im.target(), rect, 0xff000000u | r << 16 | g << 8 | b);
            im.target().drawn = im.target().drawn.unite(rect);
        }
        return;
    }
    const pixman_color_t c = colour16(a, r, g, b);
    pixman_image_t* solid = pixman_image_create_solid_fill(&c);
    im.composite(PIXMAN_OP_OVER, solid, nullptr, rects);
    pixman_image_unref(solid);
}

void Renderer::drawSegment(const Affine& nodeToWorld, const Vec2& from, const Vec2& to, float radius,
                           const Color4F& color, uint8_t opacity) {
    const float alpha = std::clamp(color.a, 0.f, 1.f) * static_cast<float>(opacity);
    if (alpha <= 0.f || radius <= 0.f) return;
    Impl& im = *m_impl;
    const Vec2 p0 = nodeToWorld.apply(from), p1 = nodeToWorld.apply(to);
    const float r = radius * std::sqrt(std::fabs(nodeToWorld.a * nodeToWorld.d - nodeToWorld.b * nodeToWorld.c));
    const Rect box(std::min(p0.x, p1.x) - r - 1.f, std::min(p0.y, p1.y) - r - 1.f, std::fabs(p1.x - p0.x) + 2 * r + 2.f,
                   std::fabs(p1.y - p0.y) + 2 * r + 2.f);
    const PixelRect area = coveredPixels(box).intersect(im.clip());
    if (area.empty()) return;
    im.beneath(area, false);
    const Vec2 d = p1 - p0;
    const float len2 = d.x * d.x + d.y * d.y;
    const float perLen2 = len2 > 0.f ? 1.f / len2 : 0.f;
    const float cr = std::clamp(color.r, 0.f, 1.f), cg = std::clamp(color.g, 0.f, 1.f),
                cb = std::clamp(color.b, 0.f, 1.f);
    // A few small capsules a frame (the HP bars): a direct loop beats building a pixman mask.
    // One pixel of soft edge keeps thin HP bars from flickering as they move: a pixel centre
    // within r - 0.5 of the segment is covered whole, one beyond r + 0.5 not at all, and only
    // those between need the distance itself.
    const float inner = r - 0.5f, outer = r + 0.5f;
    const float inner2 = inner > 0.f ? inner * inner : -1.f, outer2 = outer * outer;
    const auto channels = [&](float a, uint32_t& pa, uint32_t& pr, uint32_t& pg, uint32_t& pb) {
        pa = static_cast<uint32_t>(a + 0.5f);
        pr = static_cast<uint32_t>(cr * a + 0.5f);
        pg = static_cast<uint32_t>(cg * a + 0.5f);
        pb = static_cast<uint32_t>(cb * a + 0.5f);
    };
    uint32_t fa, fr, fg, fb;
    channels(alpha, fa, fr, fg, fb);
    Layer& out = im.target();
    for (int y = area.y0; y < area.y1; ++y) {
        uint32_t* row = out.bits.data() + static_cast<size_t>(imageRow(y, m_height)) * static_cast<size_t>(m_width);
        for (int x = area.x0; x < area.x1; ++x) {
            const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float t = std::clamp(((p.x - p0.x) * d.x + (p.y - p0.y) * d.y) * perLen2, 0.f, 1.f);
            const float ex = p.x - (p0.x + d.x * t), ey = p.y - (p0.y + d.y * t);
            const float e2 = ex * ex + ey * ey;
            if (e2 >= outer2) continue;
            if (e2 <= inner2) {
                blend(row[x], fa, fr, fg, fb);
                continue;
            }
            const float cover = std::clamp(outer - std::sqrt(e2), 0.f, 1.f);
            if (cover <= 0.f) continue;
            uint32_t pa, pr, pg, pb;
            channels(alpha * cover, pa, pr, pg, pb);
            blend(row[x], pa, pr, pg, pb);
        }
    }
    out.drawn = out.drawn.unite(area);
    im.logDraw({&area, 1}, opacity, false);
}

// Intersecting with the current clip means a nested clip can shrink the drawable area but never
// widen it, and popClip simply returns to the previous one.
void Renderer::pushClip(const Rect& world) { m_impl->clips.push_back(coveredPixels(world).intersect(m_impl->clip())); }

void Renderer::popClip() {
    ENGINE_CHECK(!m_impl->clips.empty(), "popClip without pushClip");
    m_impl->clips.pop_back();
}

void Renderer::beginGroup() {
    Impl& im = *m_impl;
    im.settle();
    if (im.groups.size() <= im.groupDepth) im.groups.push_back(std::make_unique<Layer>(m_width, m_height, 0u));
    ++im.groupDepth;
}

void Renderer::endGroup(uint8_t alpha) {
    Impl& im = *m_impl;
    ENGINE_CHECK(im.groupDepth > 0, "endGroup without beginGroup");
    Layer& layer = *im.groups[--im.groupDepth];
    const PixelRect drawn = layer.drawn;
    if (drawn.empty()) return;
    // Only what the group drew is composited, then emptied for the next group.
    if (alpha > 0) {
        im.logDraw({&drawn, 1}, alpha, false);
        im.composite(PIXMAN_OP_OVER, layer.image, im.fadeMask(alpha), {&drawn, 1});
    }
    im.logDraw({&drawn, 1}, 0, true);
    im.fill(layer, drawn, 0u);
    layer.drawn = {};
}

void Renderer::finish() { m_impl->settle(); }

void Renderer::setDrawLog(std::vector<Drawn>* log) { m_impl->drawLog = log; }

uint32_t Renderer::pixelAt(int x, int y) const {
    ENGINE_CHECK(x >= 0 && x < m_width && y >= 0 && y < m_height, "pixelAt outside the frame");
    m_impl->settle();
    return m_impl->frame.bits[static_cast<size_t>(imageRow(y, m_height)) * static_cast<size_t>(m_width) +
                              static_cast<size_t>(x)];
}

const std::vector<uint32_t>& Renderer::pixels() const {
    m_impl->settle();
    return m_impl->frame.bits;
}

bool Renderer::savePng(const std::string& path) const {
    std::string error;
    if (!backend::savePng(path, m_width, m_height, pixels(), error)) {
        diag("RENDER", "cannot write '%s': %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
