// Sprite frames (clipped to their image) and the always-empty frame cache.
#include "SpriteFrame.h"

#include "Log.h"
#include "Texture.h"
#include "TextureCache.h"

#include <algorithm>

namespace engine {

// Cuts a rect out of a cached texture and wraps both in an autoreleased frame that keeps its own
// texture reference until it is destroyed.
SpriteFrame* SpriteFrame::create(const std::string& assetPath, const Rect& rect) {
    Texture* texture = TextureCache::getInstance()->addImage(assetPath);
    if (!texture) return nullptr;
    const Size size = texture->getContentSize();
    // The far edges are clamped from x0 and y0, not from 0, so the size cannot turn negative. In a
    // 100 point wide image, x 90 with width 20 becomes width 10, and x 120 becomes an empty rect
    // at 100.
    const float x0 = std::clamp(rect.getMinX(), 0.f, size.width), y0 = std::clamp(rect.getMinY(), 0.f, size.height);
    const float x1 = std::clamp(rect.getMaxX(), x0, size.width), y1 = std::clamp(rect.getMaxY(), y0, size.height);
    const Rect clipped(x0, y0, x1 - x0, y1 - y0);
    if (!(clipped.origin == rect.origin) || !(clipped.size == rect.size)) {
        diag("SPRITE", "frame (%g,%g,%g,%g) lies outside '%s' (%gx%g); clipped", rect.origin.x, rect.origin.y,
             rect.size.width, rect.size.height, assetPath.c_str(), size.width, size.height);
    }
    SpriteFrame* frame = new SpriteFrame();
    texture->retain();
    frame->m_texture = texture;
    frame->m_rect = clipped;
    frame->autorelease();
    return frame;
}

SpriteFrame::~SpriteFrame() {
    if (m_texture) m_texture->release();
}

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return &cache;
}

}  // namespace engine
