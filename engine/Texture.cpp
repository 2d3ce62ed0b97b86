// Texture loading through the image back-end, and the missing-image placeholder.
#include "Texture.h"

#include "Director.h"
#include "FileUtils.h"
#include "Log.h"
#include "Premultiplied.h"
#include "backend/ImageIO.h"

#include <algorithm>
#include <iterator>

namespace engine {
namespace {

bool g_placeholder = false;
constexpr size_t kTintedCells = 4;
// Scaled copies: keys kept per texture, and the bytes the copies of all textures may hold. Few
// keys: what each of a party of 31 units keeps stays small, so the zooms (the damage numbers)
// find room for theirs in the budget.
constexpr size_t kScaledKeys = 16;
constexpr size_t kScaledBudget = 8u << 20;
size_t g_scaledBytes = 0;

size_t bytesOf(const Texture::ScaledCopy& c) { return c.texels.size() * sizeof(uint32_t); }

// A core smaller than this is not worth the extra draws around it.
constexpr float kCoreTexels = 16384.f;

// A large rect of opaque texels around the centre: the run of opaque texels through the centre
// column on the centre row, grown a row at a time towards the side that narrows it least, keeping
// the largest area seen. Empty when the centre is not opaque or the rect stays small.
Rect opaqueCore(int width, int height, const std::vector<uint32_t>& pixels) {
    if (static_cast<float>(width) * static_cast<float>(height) < kCoreTexels) return Rect();
    const int cx = width / 2;
    const auto opaque = [&](int x, int y) { return pixels[static_cast<size_t>(y) * width + x] >> 24 == 255; };
    // The opaque run through the centre column on row y, within [l, r); empty when none.
    const auto run = [&](int y, int l, int r, int& from, int& to) {
        if (!opaque(cx, y)) return false;
        from = cx;
        to = cx + 1;
        while (from > l && opaque(from - 1, y)) --from;
        while (to < r && opaque(to, y)) ++to;
        return true;
    };
    int top = height / 2, bottom = top + 1, l = 0, r = 0;
    if (!run(top, 0, width, l, r)) return Rect();
    Rect best(static_cast<float>(l), static_cast<float>(top), static_cast<float>(r - l), 1.f);
    for (;;) {
        int ul = 0, ur = 0, dl = 0, dr = 0;
        const bool up = top > 0 && run(top - 1, l, r, ul, ur);
        const bool down = bottom < height && run(bottom, l, r, dl, dr);
        if (!up && !down) break;
        if (up && (!down || ur - ul >= dr - dl)) {
            --top;
            l = ul;
            r = ur;
        } else {
            ++bottom;
            l = dl;
            r = dr;
        }
        if (static_cast<float>(r - l) * static_cast<float>(bottom - top) > best.size.width * best.size.height)
            best = Rect(static_cast<float>(l), static_cast<float>(top), static_cast<float>(r - l),
                        static_cast<float>(bottom - top));
    }
    return best.size.width * best.size.height < kCoreTexels ? Rect() : best;
}

}  // namespace

Texture* Texture::createWithFile(const std::string& assetPath) {
    backend::Image image;
    std::string error;
    const std::string full = FileUtils::getInstance()->fullPathForFilename(assetPath);
    // An empty path skips the loader and leaves error empty, hence the separate text in the
    // diagnostic.
    if (assetPath.empty() || !backend::loadImage(full, image, error)) {
        diag("TEXTURE", "cannot load '%s': %s", assetPath.c_str(), assetPath.empty() ? "empty path" : error.c_str());
        if (!g_placeholder) return nullptr;
        image.width = image.height = 32;
        image.pixels.assign(32 * 32, 0xffff00ffu);
    }
    Texture* t = createWithPixels(image.width, image.height, std::move(image.pixels));
    t->m_path = assetPath;
    return t;
}

Texture* Texture::createWithPixels(int width, int height, std::vector<uint32_t> pixels) {
    ENGINE_CHECK(width >= 0 && height >= 0 &&
                     pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height),
                 "texture pixels do not match its size");
    Texture* t = new Texture();
    t->m_width = width;
    t->m_height = height;
    t->m_pixels = std::move(pixels);
    t->m_premultiplied.reserve(t->m_pixels.size());
    for (uint32_t p : t->m_pixels) {
        t->m_premultiplied.push_back(premultiplied::fromStraight(p));
        t->m_opaque = t->m_opaque && p >> 24 == 255;
    }
    if (!t->m_opaque) t->m_opaqueCore = opaqueCore(width, height, t->m_pixels);
    t->autorelease();
    return t;
}

const std::vector<uint32_t>& Texture::tintedCell(const Color3B& tint, int x, int y, int w, int h) const {
    ENGINE_CHECK(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= m_width && y + h <= m_height,
                 "tinted cell outside the texture");
    for (const Tinted& c : m_tinted)
        if (c.tint == tint && c.x == x && c.y == y && c.w == w && c.h == h) return c.texels;
    if (m_tinted.size() == kTintedCells) m_tinted.erase(m_tinted.begin());
    Tinted& c = m_tinted.emplace_back(Tinted{tint, x, y, w, h, {}});
    c.texels.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int row = y; row < y + h; ++row) {
        const uint32_t* straight = m_pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(m_width);
        for (int col = x; col < x + w; ++col)
            c.texels.push_back(premultiplied::fromStraight(straight[col], tint.r, tint.g, tint.b));
    }
    return c.texels;
}

const Texture::ScaledCopy* Texture::scaledCopy(const ScaledKey& key,
                                               const std::function<void(uint32_t* texels)>& fill) const {
    ENGINE_CHECK(key.width > 0 && key.height > 0, "empty scaled copy");
    // From the most recent: a frame asks for the keys of the last one in the same order.
    const auto found =
        std::find_if(m_scaled.rbegin(), m_scaled.rend(), [&](const ScaledCopy& c) { return c.key == key; });
    if (found == m_scaled.rend()) {
        if (m_scaled.size() == kScaledKeys) {
            g_scaledBytes -= bytesOf(m_scaled.front());
            m_scaled.erase(m_scaled.begin());
        }
        m_scaled.push_back(ScaledCopy{key, {}, {}});
    } else {
        const auto it = std::prev(found.base());
        std::rotate(it, it + 1, m_scaled.end());
    }
    ScaledCopy& c = m_scaled.back();
    if (c.texels.empty()) {
        const size_t n = static_cast<size_t>(key.width) * static_cast<size_t>(key.height);
        if (g_scaledBytes + n * sizeof(uint32_t) > kScaledBudget) return nullptr;
        c.texels.assign(n, 0u);
        fill(c.texels.data());
        g_scaledBytes += bytesOf(c);
    }
    return &c;
}

Texture::~Texture() {
    for (const ScaledCopy& c : m_scaled) g_scaledBytes -= bytesOf(c);
}

// Worked out at each call, so it follows the current scale factor: 200 pixels at factor 2 are 100
// points.
Size Texture::getContentSize() const {
    const float f = Director::getInstance()->getContentScaleFactor();
    return Size(static_cast<float>(m_width) / f, static_cast<float>(m_height) / f);
}

void Texture::setMissingImagePlaceholder(bool on) { g_placeholder = on; }

bool Texture::isMissingImagePlaceholder() { return g_placeholder; }

}  // namespace engine
