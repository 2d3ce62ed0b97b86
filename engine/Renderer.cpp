// Software rasteriser over premultiplied ARGB buffers: the frame is always opaque, groups are
// transparent layers composited on end. Pixel centres are sampled, so scale-1 draws are exact.
#include "Renderer.h"

#include "Log.h"
#include "Texture.h"
#include "backend/ImageIO.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Draws textures, rectangles and thick segments into a pixel buffer, in world coordinates with y
// up, while rows are stored top first. Each draw call turns its shape into a pixel area, cuts it
// to the current clip, maps pixel centres back to the shape and blends premultiplied colour into
// the current target. That target is the frame, or the innermost open group, which endGroup fades
// as a whole and blends into the layer below. Clips and groups are separate stacks, so each push
// or begin needs its own pop or end. Blending relies on no colour channel exceeding its alpha.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // world pixels, bottom-up, half-open
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    PixelRect intersect(const PixelRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

// Pixels whose centres lie inside the world rect.
PixelRect coveredPixels(const Rect& r) {
    // Half-open at both ends, so rects that share an edge never both claim a pixel. A span from
    // 10.5 to 12.5 gives 10 to 12, that is pixels 10 and 11: centre 10.5 is in, centre 12.5 is
    // out.
    return {static_cast<int>(std::ceil(r.getMinX() - 0.5f)), static_cast<int>(std::ceil(r.getMinY() - 0.5f)),
            static_cast<int>(std::ceil(r.getMaxX() - 0.5f)), static_cast<int>(std::ceil(r.getMaxY() - 0.5f))};
}

// Rounded division by 255 without a divide, meant for products of two 8-bit values. For 200 * 128
// = 25600 it gives 100, and x * 255 gives back x exactly.
inline uint32_t div255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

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

// Straight texel -> premultiplied, tinted and faded; `fade` 0..255.
inline void shade(uint32_t texel, const Color3B& tint, uint32_t fade, uint32_t& a, uint32_t& r, uint32_t& g,
                  uint32_t& b) {
    // Colours are multiplied by the already faded alpha, so none exceeds it. An opaque texel with
    // red 200, white tint and fade 128 gives alpha 128 and red 100.
    a = div255((texel >> 24) * fade);
    r = div255(div255(((texel >> 16) & 0xff) * tint.r) * a);
    g = div255(div255(((texel >> 8) & 0xff) * tint.g) * a);
    b = div255(div255((texel & 0xff) * tint.b) * a);
}

// True for rotation, skew or any scale other than 1 or -1. Mirroring keeps one texel per pixel and
// so stays with nearest sampling; the translation is not looked at.
bool scalesPixels(const Affine& m) {
    return std::fabs(m.b) > 1e-5f || std::fabs(m.c) > 1e-5f || std::fabs(std::fabs(m.a) - 1.f) > 1e-5f ||
           std::fabs(std::fabs(m.d) - 1.f) > 1e-5f;
}

}  // namespace

struct Renderer::Impl {
    std::vector<uint32_t> frame;
    std::vector<std::vector<uint32_t>> groups;  // kept allocated between frames
    // Number of open groups, which can be less than groups.size() because closed layers stay
    // allocated. The innermost open one is at groupDepth - 1.
    size_t groupDepth = 0;
    std::vector<PixelRect> clips;
    PixelRect bounds;

    std::vector<uint32_t>& target() { return groupDepth == 0 ? frame : groups[groupDepth - 1]; }
    PixelRect clip() const { return clips.empty() ? bounds : clips.back(); }
};

Renderer::Renderer(int width, int height) : m_impl(std::make_unique<Impl>()), m_width(width), m_height(height) {
    ENGINE_CHECK(width > 0 && height > 0, "renderer of empty size");
    m_impl->frame.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xff000000u);
    m_impl->bounds = {0, 0, width, height};
}

Renderer::~Renderer() = default;

// Fills the whole current target with an opaque colour and ignores the clip. Inside a group this
// makes the entire layer opaque.
void Renderer::clear(const Color3B& color) {
    uint32_t v = 0xff000000u | (uint32_t(color.r) << 16) | (uint32_t(color.g) << 8) | color.b;
    std::fill(m_impl->target().begin(), m_impl->target().end(), v);
}

namespace {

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

}  // namespace

void Renderer::drawTexture(const Texture& texture, const Rect& src, const Affine& nodeToWorld, const Color3B& tint,
                           uint8_t opacity) {
    const float w = src.size.width, h = src.size.height;
    if (opacity == 0 || w <= 0.f || h <= 0.f) return;
    // A zero determinant means the shape collapses to a line or point, and the inverse needed
    // below does not exist.
    if (nodeToWorld.a * nodeToWorld.d - nodeToWorld.b * nodeToWorld.c == 0.f) return;
    // This is the bounding box of the transformed rect; for a rotated image rowSpan later trims
    // each row to the part really covered.
    PixelRect area = coveredPixels(nodeToWorld.applyRect(Rect(0, 0, w, h))).intersect(m_impl->clip());
    if (area.empty()) return;
    const Affine inv = nodeToWorld.inverse();
    const uint32_t* texels = texture.getPixels().data();
    const int tw = texture.getPixelsWide(), th = texture.getPixelsHigh();
    // Texels the rect may read, clamped to the image.
    const int sx0 = std::max(0, static_cast<int>(std::floor(src.origin.x)));
    const int sy0 = std::max(0, static_cast<int>(std::floor(src.origin.y)));
    // The last readable texel, inclusive: a src from x 10 with width 5 reads 10 to 14. Clamping
    // samples to this range keeps bilinear taps from picking up neighbouring images in a shared
    // texture.
    const int sx1 = std::min(tw, static_cast<int>(std::ceil(src.origin.x + w))) - 1;
    const int sy1 = std::min(th, static_cast<int>(std::ceil(src.origin.y + h))) - 1;
    if (sx1 < sx0 || sy1 < sy0) return;
    const bool bilinear = scalesPixels(nodeToWorld);
    // White tint at full opacity leaves shade's result unchanged, so the loop can skip those
    // multiplications.
    const bool plain = tint == Color3B::WHITE && opacity == 255;
    std::vector<uint32_t>& out = m_impl->target();

    for (int y = area.y0; y < area.y1; ++y) {
        // World y 0 is the bottom line, stored as the last row: with a height of 320 it is row
        // 319.
        uint32_t* row = out.data() + static_cast<size_t>(m_height - 1 - y) * static_cast<size_t>(m_width);
        const float py = static_cast<float>(y) + 0.5f;
        // Node space is y up, the image y down: texel = (src.x + u, src.y + h - v).
        const float fx0 = src.origin.x + inv.c * py + inv.tx, fdx = inv.a;
        // The v coordinate is subtracted because image rows run downwards, hence the negated step.
        // For an unrotated 32-high image at y 0, the bottom pixel row has v = 0.5 and fy = 31.5,
        // so it reads image row 31.
        const float fy0 = src.origin.y + h - (inv.d * py + inv.ty), fdy = -inv.b;
        int from, to;
        rowSpan(inv.c * py + inv.tx, inv.a, w, inv.d * py + inv.ty, inv.b, h, area.x0, area.x1, from, to);
        for (int x = from; x < to; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float fx = fx0 + fdx * px, fy = fy0 + fdy * px;
            uint32_t a, r, g, b;
            if (!bilinear) {
                const int ix = std::clamp(static_cast<int>(fx), sx0, sx1);
                const int iy = std::clamp(static_cast<int>(fy), sy0, sy1);
                const uint32_t t = texels[iy * tw + ix];
                if (plain) {
                    a = t >> 24;
                    r = div255(((t >> 16) & 0xff) * a);
                    g = div255(((t >> 8) & 0xff) * a);
                    b = div255((t & 0xff) * a);
                } else {
                    shade(t, tint, opacity, a, r, g, b);
                }
            } else {
                // Premultiplied taps in 8-bit fixed point; tint and fade once on the result.
                const float gx = fx - 0.5f, gy = fy - 0.5f;
                const int x0 = static_cast<int>(std::floor(gx)), y0 = static_cast<int>(std::floor(gy));
                const uint32_t wx = static_cast<uint32_t>((gx - static_cast<float>(x0)) * 256.f);
                const uint32_t wy = static_cast<uint32_t>((gy - static_cast<float>(y0)) * 256.f);
                const int xa = std::clamp(x0, sx0, sx1), xb = std::clamp(x0 + 1, sx0, sx1);
                const int ya = std::clamp(y0, sy0, sy1), yb = std::clamp(y0 + 1, sy0, sy1);
                const uint32_t taps[4] = {texels[ya * tw + xa], texels[ya * tw + xb], texels[yb * tw + xa],
                                          texels[yb * tw + xb]};
                // The four weights add up to 65536, so the sums stay within 32 bits and a shift by
                // 16 with 32768 added gives the rounded average.
                const uint32_t k[4] = {(256 - wx) * (256 - wy), wx * (256 - wy), (256 - wx) * wy, wx * wy};
                uint32_t sa = 0, sr = 0, sg = 0, sb = 0;
                for (int i = 0; i < 4; ++i) {
                    // Colours are weighted after multiplying by alpha, so the hidden colour of
                    // transparent texels does not bleed into the edges.
                    const uint32_t ta = taps[i] >> 24;
                    sa += ta * k[i];
                    sr += div255(((taps[i] >> 16) & 0xff) * ta) * k[i];
                    sg += div255(((taps[i] >> 8) & 0xff) * ta) * k[i];
                    sb += div255((taps[i] & 0xff) * ta) * k[i];
                }
                a = div255(((sa + 32768) >> 16) * opacity);
                r = div255(div255(((sr + 32768) >> 16) * tint.r) * opacity);
                g = div255(div255(((sg + 32768) >> 16) * tint.g) * opacity);
                b = div255(div255(((sb + 32768) >> 16) * tint.b) * opacity);
                // Alpha and colours are rounded separately and a colour can come out above alpha;
                // the cap restores the rule blend depends on.
                r = std::min(r, a);
                g = std::min(g, a);
                b = std::min(b, a);
            }
            blend(row[x], a, r, g, b);
        }
    }
}

void Renderer::fillRect(const Affine& nodeToWorld, const Size& size, const Color3B& color, uint8_t opacity) {
    if (opacity == 0 || size.width <= 0.f || size.height <= 0.f) return;
    if (nodeToWorld.a * nodeToWorld.d - nodeToWorld.b * nodeToWorld.c == 0.f) return;
    PixelRect area = coveredPixels(nodeToWorld.applyRect(Rect(0, 0, size.width, size.height))).intersect(m_impl->clip());
    if (area.empty()) return;
    const Affine inv = nodeToWorld.inverse();
    // Colour is premultiplied once for the whole rect: white at opacity 128 becomes 128 in all
    // four channels.
    const uint32_t a = opacity, r = div255(uint32_t(color.r) * a), g = div255(uint32_t(color.g) * a),
                   b = div255(uint32_t(color.b) * a);
    std::vector<uint32_t>& out = m_impl->target();
    for (int y = area.y0; y < area.y1; ++y) {
        uint32_t* row = out.data() + static_cast<size_t>(m_height - 1 - y) * static_cast<size_t>(m_width);
        const float py = static_cast<float>(y) + 0.5f;
        for (int x = area.x0; x < area.x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float u = inv.a * px + inv.c * py + inv.tx;
            const float v = inv.b * px + inv.d * py + inv.ty;
            // The area is only a bounding box, so under rotation its corners hold pixels outside
            // the rect. The upper edges are excluded, as in coveredPixels.
            if (u < 0.f || u >= size.width || v < 0.f || v >= size.height) continue;
            blend(row[x], a, r, g, b);
        }
    }
}

// Draws a line with round ends by measuring each pixel centre's distance to the segment. The
// endpoints are transformed to world space first, so distances are in pixels.
void Renderer::drawSegment(const Affine& nodeToWorld, const Vec2& from, const Vec2& to, float radius,
                           const Color4F& color, uint8_t opacity) {
    const float alpha = std::clamp(color.a, 0.f, 1.f) * static_cast<float>(opacity);
    if (alpha <= 0.f || radius <= 0.f) return;
    const Vec2 p0 = nodeToWorld.apply(from), p1 = nodeToWorld.apply(to);
    // The square root of the area scale gives one radius for both axes: scale 2 by 2 doubles it,
    // and so does 4 by 1.
    const float r = radius * std::sqrt(std::fabs(nodeToWorld.a * nodeToWorld.d - nodeToWorld.b * nodeToWorld.c));
    // The extra pixel on each side leaves room for the soft edge, which reaches half a pixel
    // beyond r.
    const Rect box(std::min(p0.x, p1.x) - r - 1.f, std::min(p0.y, p1.y) - r - 1.f, std::fabs(p1.x - p0.x) + 2 * r + 2.f,
                   std::fabs(p1.y - p0.y) + 2 * r + 2.f);
    PixelRect area = coveredPixels(box).intersect(m_impl->clip());
    if (area.empty()) return;
    const Vec2 d = p1 - p0;
    const float len2 = d.x * d.x + d.y * d.y;
    const float cr = std::clamp(color.r, 0.f, 1.f), cg = std::clamp(color.g, 0.f, 1.f),
                cb = std::clamp(color.b, 0.f, 1.f);
    std::vector<uint32_t>& out = m_impl->target();
    for (int y = area.y0; y < area.y1; ++y) {
        uint32_t* row = out.data() + static_cast<size_t>(m_height - 1 - y) * static_cast<size_t>(m_width);
        for (int x = area.x0; x < area.x1; ++x) {
            const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Projects the pixel centre onto the line, with 0 at p0 and 1 at p1. Clamping gives
            // the round ends, and a zero-length segment avoids the division and draws a dot.
            float t = len2 > 0.f ? ((p.x - p0.x) * d.x + (p.y - p0.y) * d.y) / len2 : 0.f;
            t = std::clamp(t, 0.f, 1.f);
            // The distance from the nearest point sets the coverage: with r = 2 it is 1 up to
            // distance 1.5, 0.5 at distance 2 and 0 from 2.5 on.
            const float ex = p.x - (p0.x + d.x * t), ey = p.y - (p0.y + d.y * t);
            // One pixel of soft edge keeps thin HP bars from flickering as they move.
            const float cover = std::clamp(r + 0.5f - std::sqrt(ex * ex + ey * ey), 0.f, 1.f);
            if (cover <= 0.f) continue;
            const float a = alpha * cover;
            blend(row[x], static_cast<uint32_t>(a + 0.5f), static_cast<uint32_t>(cr * a + 0.5f),
                  static_cast<uint32_t>(cg * a + 0.5f), static_cast<uint32_t>(cb * a + 0.5f));
        }
    }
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
    if (im.groups.size() <= im.groupDepth) im.groups.emplace_back();
    // Layers are reused, so old pixels must be wiped to fully transparent. Adding a layer may move
    // the others in memory, so a target reference must not be kept across this call.
    im.groups[im.groupDepth].assign(im.frame.size(), 0u);
    ++im.groupDepth;
}

void Renderer::endGroup(uint8_t alpha) {
    Impl& im = *m_impl;
    ENGINE_CHECK(im.groupDepth > 0, "endGroup without beginGroup");
    // The depth drops before target() is called, so the output is the layer below, or the frame.
    // The alpha test comes afterwards because even an invisible group has to be closed.
    const std::vector<uint32_t>& layer = im.groups[--im.groupDepth];
    std::vector<uint32_t>& out = im.target();
    if (alpha == 0) return;
    for (size_t i = 0; i < out.size(); ++i) {
        const uint32_t s = layer[i];
        if (s == 0) continue;
        // Premultiplied pixels fade by scaling all four channels alike. Overlapping shapes in a
        // group were already merged, so they do not show through each other.
        blend(out[i], div255((s >> 24) * alpha), div255(((s >> 16) & 0xff) * alpha), div255(((s >> 8) & 0xff) * alpha),
              div255((s & 0xff) * alpha));
    }
}

// Takes y upwards from the bottom and reads the frame only; drawing in a group that is still open
// does not appear yet.
uint32_t Renderer::pixelAt(int x, int y) const {
    ENGINE_CHECK(x >= 0 && x < m_width && y >= 0 && y < m_height, "pixelAt outside the frame");
    return m_impl->frame[static_cast<size_t>(m_height - 1 - y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
}

const std::vector<uint32_t>& Renderer::pixels() const { return m_impl->frame; }

bool Renderer::savePng(const std::string& path) const {
    std::string error;
    if (!backend::savePng(path, m_width, m_height, m_impl->frame, error)) {
        diag("RENDER", "cannot write '%s': %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
