// A textured node: an image file, a sprite frame, or an empty sprite drawn as a tinted quad.
#pragma once

#include "Node.h"
#include "Renderer.h"

#include <string>

namespace engine {

class SpriteFrame;
class Texture;

// Holds one reference to its texture.
class Sprite : public Node {
public:
    // Null (and a diagnostic) when the file cannot be loaded.
    static Sprite* create(const std::string& assetPath);
    // No texture, rect (0,0,0,0): draws nothing until given a texture rect.
    static Sprite* create();
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // For subclasses: content size = image size, texture rect = the whole image.
    virtual bool initWithFile(const std::string& assetPath);
    bool init() override;
    ~Sprite() override;

    void setTexture(Texture* texture);
    Texture* getTexture() const { return m_texture; }
    // Points from the image's top-left; also sets the content size. On an empty sprite it
    // makes a white quad of that size (tinted by colour, faded by opacity).
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return m_rect; }
    void setSpriteFrame(SpriteFrame* frame);
    // The file the texture came from ("" for empty or in-memory sprites).
    std::string getFileName() const;

    void draw(Renderer& renderer, const Affine& nodeToWorld, uint8_t displayedOpacity) override;
    std::string getDescription() const override { return "Sprite"; }
    std::string getInspectText() const override { return getFileName(); }

protected:
    Sprite();

private:
    Texture* m_texture = nullptr;
    Renderer::ScaleWatch m_scaleWatch;
    Rect m_rect;
};

}  // namespace engine
