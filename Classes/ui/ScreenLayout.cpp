// Full-screen layers centred on the visible area, and the touch shield of a modal one.
#include "ScreenLayout.h"

#include "Director.h"
#include "EventDispatcher.h"
#include "EventListener.h"
#include "Log.h"
#include "Node.h"

using namespace engine;

void ScreenLayout::fnc_addCentred(Node* host, Node* layer, int z, int tag) {
    ENGINE_CHECK(layer != nullptr, "ScreenLayout::fnc_addCentred: null layer");
    const Size visible = Director::getInstance()->getVisibleSize();
    // The position then places the anchor point rather than the lower-left corner; the halves
    // below centre the layer only for an anchor in its middle.
    layer->setIgnoreAnchorPointForPosition(false);
    layer->setPosition(visible.width / 2, visible.height / 2);
    host->addChild(layer, z, tag);
}

void ScreenLayout::fnc_swallowTouches(Node* layer) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch. Swallowing acts on claimed touches only, so false here
    // would let it through to the nodes below.
    listener->onTouchBegan = [](Touch*) { return true; };
    listener->onTouchEnded = [](Touch*) {};
    EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(listener, layer);
}
