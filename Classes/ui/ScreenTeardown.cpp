// The teardown purge, in the order every screen and layer runs it.
#include "ScreenTeardown.h"

#include "Director.h"
#include "Node.h"
#include "SpriteFrame.h"
#include "TextureCache.h"

using namespace engine;

void ScreenTeardown::fnc_purgeCaches(Node* childrenOf, PurgeTextures textures) {
    // Frames go first, because a cached frame can hold its texture and make it count as used in
    // the next step.
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache* cache = Director::getInstance()->getTextureCache();
    // The children are still attached here, so textures their sprites hold survive this step.
    cache->removeUnusedTextures();
    if (textures == PurgeTextures::allBeforeChildren) cache->removeAllTextures();
    if (childrenOf != nullptr) childrenOf->removeAllChildren(true);
    if (textures == PurgeTextures::allAfterChildren) cache->removeAllTextures();
    Director::getInstance()->purgeCachedData();
}
