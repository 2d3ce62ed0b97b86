// Sprites: a texture rect drawn at its own size (content size never stretches it), or a
// white quad for an empty sprite given a rect.
#include "Sprite.h"

#include "Director.h"
#include "Log.h"
#include "Renderer.h"
#include "SpriteFrame.h"
#include "Texture.h"
#include "TextureCache.h"

namespace engine {

// Draws a rect of a texture, or a plain tinted quad when there is no texture, around a centred
// anchor. The file and frame paths both end in setTexture() followed by setTextureRect(), which
// also sets the content size. Rects are kept in points and turned into pixels only in draw(). The
// sprite holds one reference to its current texture, swapped in setTexture() and released in the
// destructor.
Sprite::Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Sprite::~Sprite() {
    if (m_texture) m_texture->release();
}

Sprite* Sprite::create(const std::string& assetPath) {
    Sprite* s = new Sprite();
    if (!s->initWithFile(assetPath)) {
        // Deleted directly because it has not been handed to autorelease() yet.
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite* Sprite::create() {
    Sprite* s = new Sprite();
    if (!s->init()) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    ENGINE_CHECK(frame, "Sprite::createWithSpriteFrame: null frame");
    Sprite* s = create();
    if (s) s->setSpriteFrame(frame);
    return s;
}

bool Sprite::init() { return Node::init(); }

bool Sprite::initWithFile(const std::string& assetPath) {
    // Calls Node::init() rather than the virtual init(), so a subclass's init() override does not
    // run when a sprite is created from a file.
    if (!Node::init()) return false;
    Texture* texture = TextureCache::getInstance()->addImage(assetPath);
    if (!texture) return false;
    setTexture(texture);
    const Size size = texture->getContentSize();
    setTextureRect(Rect(0, 0, size.width, size.height));
    return true;
}

void Sprite::setTexture(Texture* texture) {
    if (texture == m_texture) return;
    // The new texture is retained before the old one is released, so releasing the old one cannot
    // take away the last reference to something the new one depends on.
    if (texture) texture->retain();
    if (m_texture) m_texture->release();
    m_texture = texture;
}

void Sprite::setTextureRect(const Rect& rect) {
    m_rect = rect;
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    ENGINE_CHECK(frame, "Sprite::setSpriteFrame: null frame");
    // Only the texture and rect are taken over; the sprite keeps no reference to the frame itself.
    setTexture(frame->getTexture());
    setTextureRect(frame->getRect());
}

std::string Sprite::getFileName() const { return m_texture ? m_texture->getPath() : std::string(); }

void Sprite::draw(Renderer& renderer, const Affine& nodeToWorld, uint8_t displayedOpacity) {
    if (m_rect.size.width <= 0.f || m_rect.size.height <= 0.f) return;
    // The quad is filled in points, so it needs no content scale.
    if (!m_texture) {
        renderer.fillRect(nodeToWorld, m_rect.size, getColor(), displayedOpacity);
        return;
    }
    // The rect is in points; the renderer reads texture pixels.
    const float f = Director::getInstance()->getContentScaleFactor();
    // With a scale factor of 2, a 50 x 20 point rect at (10, 10) reads 100 x 40 pixels at (20,
    // 20); the 1/f scaling below brings it back to 50 x 20 points.
    const Rect pixels(m_rect.origin.x * f, m_rect.origin.y * f, m_rect.size.width * f, m_rect.size.height * f);
    renderer.drawTexture(*m_texture, pixels, nodeToWorld * Affine::scaling(1.f / f, 1.f / f), getColor(),
                         displayedOpacity, m_scaleWatch.next(getScaleX(), getScaleY()));
}

}  // namespace engine
