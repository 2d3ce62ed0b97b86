// The touch shield.
#include "DummyLayer.h"

#include "ScreenTeardown.h"

#include "Director.h"
#include "Menu.h"
#include "MenuItem.h"
#include "Sprite.h"

#include <new>

using namespace engine;

// Puts a transparent one-item menu over a rectangle, so that the menu consumes the taps made
// there. create hands the rectangle through initWithRect to fnc_SetLayout, which builds the item;
// a press then ends in the empty fnc_PushBtn.
DummyLayer* DummyLayer::create(int x, int y, int w, int h) {
    auto* layer = new (std::nothrow) DummyLayer();
    if (layer == nullptr) return nullptr;
    layer->initWithRect(x, y, w, h);
    layer->autorelease();
    return layer;
}

bool DummyLayer::initWithRect(int x, int y, int w, int h) {
    if (!Layer::init()) return false;
    visibleSize = Director::getInstance()->getVisibleSize();
    fnc_SetLayout(x, y, w, h);
    return true;
}

DummyLayer::~DummyLayer() {
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::allBeforeChildren);
}

void DummyLayer::fnc_SetLayout(int x, int y, int w, int h) {
    // A fully transparent quad: the menu claims and swallows the touches on its item.
    Sprite* face = Sprite::create();
    // The sprite has no image, so this rectangle alone gives it, and the item built from it, a
    // size to touch.
    face->setTextureRect(Rect(0, 0, static_cast<float>(w), static_cast<float>(h)));
    face->setOpacityModifyRGB(true);
    face->setOpacity(0);
    auto* item = MenuItemSprite::create(face, face, [this](Ref* sender) { fnc_PushBtn(sender, 0); });
    item->setTag(0);
    item->setPosition(static_cast<float>(x), static_cast<float>(y));
    Menu* menu = Menu::create(item);
    // With the menu at the origin, the item's x and y count directly in this layer's coordinates.
    menu->setPosition(0, 0);
    addChild(menu, 1);
}

void DummyLayer::fnc_PushBtn(Ref*, int) {}
