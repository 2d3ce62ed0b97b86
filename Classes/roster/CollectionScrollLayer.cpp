// The power-up shop's list of rows.
#include "CollectionScrollLayer.h"

#include "CollectionCellLayer.h"
#include "ScreenTeardown.h"

#include "Director.h"

#include <new>

using namespace engine;

CollectionScrollLayer* CollectionScrollLayer::create() {
    auto* layer = new (std::nothrow) CollectionScrollLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool CollectionScrollLayer::init() {
    if (!Layer::init()) return false;
    visibleSize = Director::getInstance()->getVisibleSize();
    for (int id = 1; id <= 5; ++id) {
        if (CollectionCellLayer* row = CollectionCellLayer::create(id, id - 1)) addChild(row, 1);
    }
    return true;
}

CollectionScrollLayer::~CollectionScrollLayer() {
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::allAfterChildren);
}
