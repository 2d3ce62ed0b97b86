// A rect of a texture, in points from the image's top-left, y down. Holds its texture.
#pragma once

#include "Ref.h"
#include "Types.h"

#include <string>

namespace engine {

class Texture;

class SpriteFrame : public Ref {
public:
    // Null when the file cannot be loaded; a rect outside the image is clipped (diagnostic).
    static SpriteFrame* create(const std::string& assetPath, const Rect& rect);
    ~SpriteFrame() override;
    Texture* getTexture() const { return m_texture; }
    const Rect& getRect() const { return m_rect; }

private:
    SpriteFrame() = default;
    Texture* m_texture = nullptr;
    Rect m_rect;
};

// The sprite-frame cache stays empty (frames are made directly); the game only purges it.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    void removeSpriteFrames() {}
    void removeUnusedSpriteFrames() {}
};

}  // namespace engine
