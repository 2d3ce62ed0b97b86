// The power-up shop's list of rows.
#include "CollectionScrollLayer.h"

#include "CollectionCellLayer.h"
#include "LayerCreate.h"
#include "ScreenTeardown.h"
#include "UtilClass.h"

#include "Director.h"

#include <new>

using namespace engine;

// Stacks the shop's five rows in one layer, which CollectionScene places in its scroll view.
CollectionScrollLayer* CollectionScrollLayer::create() {
    return createLayer(new (std::nothrow) CollectionScrollLayer(), &CollectionScrollLayer::init);
}

bool CollectionScrollLayer::init() {
    if (!Layer::init()) return false;
    visibleSize = Director::getInstance()->getVisibleSize();
    // The index comes from the id, not from a count of rows added, so a row that fails to build
    // leaves a gap and the others keep their places.
    for (int id = 1; id <= 5; ++id) {
        if (CollectionCellLayer* row = CollectionCellLayer::create(id, id - 1)) addChild(row, 1);
    }
    return true;
}

CollectionScrollLayer::~CollectionScrollLayer() {
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::allAfterChildren);
}
