// Reference-counted RGBA pixels loaded from a file or built in memory.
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

private:
    Texture() = default;
    int m_width = 0;
    int m_height = 0;
    std::string m_path;
    std::vector<uint32_t> m_pixels;
};

}  // namespace engine
