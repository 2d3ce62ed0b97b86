// Texture loading through the image back-end, and the missing-image placeholder.
#include "Texture.h"

#include "Director.h"
#include "FileUtils.h"
#include "Log.h"
#include "backend/ImageIO.h"

namespace engine {
namespace {
// Makes textures from image files or from pixels in memory, both through createWithPixels, which
// checks the size and autoreleases. This switch is read when a load fails and decides between null
// and a magenta square.
bool g_placeholder = false;
}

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
    t->autorelease();
    return t;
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
