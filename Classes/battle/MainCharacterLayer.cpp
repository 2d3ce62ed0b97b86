// The unit strip's background.
#include "MainCharacterLayer.h"

#include "Director.h"
#include "LayerCreate.h"
#include "ScreenTeardown.h"
#include "Sprite.h"

#include <new>

using namespace engine;

// The layer is allocated without throwing, and createLayer receives it together with init, which
// does the rest of the set-up.
MainCharacterLayer* MainCharacterLayer::create() {
    return createLayer(new (std::nothrow) MainCharacterLayer(), &MainCharacterLayer::init);
}

bool MainCharacterLayer::init() {
    if (!Layer::init()) return false;
    // Must come before fnc_SetLayout, which places the image from this size.
    visibleSize = Director::getInstance()->getVisibleSize();
    fnc_SetLayout();
    return true;
}

MainCharacterLayer::~MainCharacterLayer() {
    // The image is released before the purge of the texture caches.
    removeAllChildren(true);
    ScreenTeardown::fnc_purgeCaches(nullptr, ScreenTeardown::PurgeTextures::allAfterChildren);
}

void MainCharacterLayer::fnc_SetLayout() {
    if (Sprite* bg = Sprite::create("res/main/main_unit_bg.png")) {
        bg->setPosition(visibleSize.width / 2, visibleSize.height - 410);
        addChild(bg, 0, 1);
    }
}
