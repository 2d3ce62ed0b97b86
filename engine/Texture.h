// Reference-counted RGBA pixels loaded from a file or built in memory, with the premultiplied
// copy the renderer composites from.
#pragma once

#include "Ref.h"
#include "Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture : public Ref {
public:
    // Autoreleased. Null (and a diagnostic) when the file is missing or not an image, unless
    // the placeholder switch is on: then a 32x32 magenta texture stands in (still with the diagnostic).
    static Texture* createWithFile(const std::string& assetPath);
    // Autoreleased. Pixels 0xAARRGGBB (straight alpha), rows top first; a size that does not
    // match width*height is a hard check.
    static Texture* createWithPixels(int width, int height, std::vector<uint32_t> pixels);
    // Development switch, off by default and in tests: stand in for missing images (see above).
    static void setMissingImagePlaceholder(bool on);
    static bool isMissingImagePlaceholder();
    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    // Size in points: pixels / the director's content scale factor.
    Size getContentSize() const;
    const std::string& getPath() const { return m_path; }
    const std::vector<uint32_t>& getPixels() const { return m_pixels; }
    // The same texels premultiplied, made once at creation.
    const std::vector<uint32_t>& getPremultiplied() const { return m_premultiplied; }
    // Every texel is opaque.
    bool isOpaque() const { return m_opaque; }
    // A rect of opaque texels (x, y, w, h, from the top-left; empty when there are few), made once
    // at creation: a large image with soft edges (a dialog, a panel) is copied there, not blended.
    const Rect& getOpaqueCore() const { return m_opaqueCore; }
    // The premultiplied texels of the cell (x, y, w, h) of the image, texel colour times `tint`
    // then alpha, in rows of w; the cell must lie inside the image. The last few asked for are
    // kept here, so a label pays once for its colour and the copies go with the texture; the
    // reference holds until the next call.
    const std::vector<uint32_t>& tintedCell(const Color3B& tint, int x, int y, int w, int h) const;

    // A cell resampled to a size: the cell `src` and its tint, the copy's size, and where its
    // pixels sample the cell, as the renderer's 16.16 fixed-point texel step per pixel and texel
    // under the first pixel (so two draws with one key give the same pixels wherever they are).
    struct ScaledKey {
        Rect src;
        Color3B tint;
        int width = 0, height = 0;
        int32_t stepX = 0, stepY = 0, startX = 0, startY = 0;
        bool operator==(const ScaledKey& o) const {
            return src.origin == o.src.origin && src.size == o.src.size && tint == o.tint && width == o.width &&
                   height == o.height && stepX == o.stepX && stepY == o.stepY && startX == o.startX &&
                   startY == o.startY;
        }
    };
    struct ScaledCopy {
        ScaledKey key;
        std::vector<uint32_t> texels;  // premultiplied, rows of key.width, top first; empty until made
        // The renderer's handle on the texels, made at their first draw and freed with them.
        mutable std::shared_ptr<void> view;
    };
    // The copy for `key` (not empty), its texels written by `fill` when first asked for; null
    // while the copies of all textures would pass their budget. The last few keys are kept here
    // and go with the texture; the pointer holds until the next call.
    const ScaledCopy* scaledCopy(const ScaledKey& key, const std::function<void(uint32_t* texels)>& fill) const;
    ~Texture() override;

private:
    Texture() = default;
    struct Tinted {
        Color3B tint;
        int x, y, w, h;
        std::vector<uint32_t> texels;
    };
    int m_width = 0;
    int m_height = 0;
    std::string m_path;
    std::vector<uint32_t> m_pixels;
    std::vector<uint32_t> m_premultiplied;
    bool m_opaque = true;
    Rect m_opaqueCore;
    mutable std::vector<Tinted> m_tinted;  // oldest first
    mutable std::vector<ScaledCopy> m_scaled;  // least recently used first
};

}  // namespace engine
