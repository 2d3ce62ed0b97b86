// Menu items: selection swaps the shown image; activation runs the callback inside a
// CallbackScope so it may tear down the menu, its layer or the whole screen.
#include "MenuItem.h"

#include "Log.h"
#include "Sprite.h"

namespace engine {

void MenuItem::activate() {
    CallbackScope scope;
    // A copy: the callback may replace itself (setCallback) while it runs.
    Callback cb = m_callback;
    if (cb) cb(this);
}

void MenuItem::selected() { m_selected = true; }

void MenuItem::unselected() { m_selected = false; }

MenuItemSprite* MenuItemSprite::create(Sprite* normal, Sprite* selected, const Callback& cb) {
    auto* item = new MenuItemSprite();
    if (!item->initWithSprites(normal, selected, cb)) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemSprite::initWithSprites(Sprite* normal, Sprite* selected, const Callback& cb) {
    ENGINE_CHECK(normal != nullptr, "MenuItemSprite: null normal image");
    ENGINE_CHECK(selected != nullptr, "MenuItemSprite: null selected image");
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_callback = cb;
    m_normal = normal;
    m_selectedImage = selected;
    for (Sprite* image : {normal, selected}) {
        if (image->getParent() == this) continue;  // one sprite serving both states
        image->setAnchorPoint(Vec2(0.f, 0.f));
        image->setPosition(0.f, 0.f);
        addChild(image);
    }
    if (selected != normal) selected->setVisible(false);
    // The image's own scale stays out of it: a scaled image draws inside an unscaled touch area.
    setContentSize(normal->getContentSize());
    return true;
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    if (m_selectedImage == m_normal) return;
    m_normal->setVisible(false);
    m_selectedImage->setVisible(true);
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    if (m_selectedImage == m_normal) return;
    m_normal->setVisible(true);
    m_selectedImage->setVisible(false);
}

std::string MenuItemSprite::getInspectText() const { return m_normal->getFileName(); }

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const Callback& cb) {
    // Each load writes its own diagnostic on failure; the sprite that did load goes with the pool.
    Sprite* normal = Sprite::create(normalFile);
    Sprite* selected = Sprite::create(selectedFile);
    if (!normal || !selected) return nullptr;
    auto* item = new MenuItemImage();
    if (!item->initWithSprites(normal, selected, cb)) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

}  // namespace engine
