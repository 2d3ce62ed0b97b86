// Reference-counted RGBA pixels loaded from a file or built in memory, with the premultiplied
// copy the renderer composites from.
#pragma once

#include "Ref.h"
#include "Types.h"

#include <cstdint>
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
    // The premultiplied texels of the cell (x, y, w, h) of the image, texel colour times `tint`
    // then alpha, in rows of w; the cell must lie inside the image. The last few asked for are
    // kept here, so a label pays once for its colour and the copies go with the texture; the
    // reference holds until the next call.
    const std::vector<uint32_t>& tintedCell(const Color3B& tint, int x, int y, int w, int h) const;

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
    mutable std::vector<Tinted> m_tinted;  // oldest first
};

}  // namespace engine
