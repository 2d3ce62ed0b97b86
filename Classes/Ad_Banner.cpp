// The banner layer.
#include "Ad_Banner.h"

#include "Application.h"
#include "Director.h"
#include "ImobileModule.h"
#include "SpriteFrame.h"
#include "TextureCache.h"

#include <new>

using namespace engine;

namespace {

// The i-mobile identifiers of this build (publisher, media, banner spot).
const char* const kImobilePublisherId = "12345";
const char* const kImobileMediaId = "123456";
const char* const kImobileBannerSpotId = "1234568";

}  // namespace

// The layer joins the autorelease pool only once init has succeeded, so the failure path can
// delete it directly without leaving a stale pool entry. A failed allocation gives null here
// instead of throwing.
Ad_Banner* Ad_Banner::create() {
    auto* layer = new (std::nothrow) Ad_Banner();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool Ad_Banner::init() {
    if (!Layer::init()) return false;
    visibleSize = Director::getInstance()->getVisibleSize();
    fnc_SetLayout();
    return true;
}

// The sprite frame and texture caches emptied here are shared by the whole program, so images
// needed afterwards have to be loaded again.
Ad_Banner::~Ad_Banner() {
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache* textures = Director::getInstance()->getTextureCache();
    textures->removeUnusedTextures();
    textures->removeAllTextures();
    removeAllChildren(true);
    Director::getInstance()->purgeCachedData();
}

void Ad_Banner::fnc_SetLayout() {
    Application* app = Application::getInstance();
    // Leaving here is not a failure: init still returns true, and the layer simply stays empty.
    if (app == nullptr || app->getCurrentLanguage() != LanguageType::JAPANESE) return;
    // The banner sends no callbacks the game listens to; it just stays on screen.
    ImobileModule::registerSpotInline(kImobilePublisherId, kImobileMediaId,
                                      kImobileBannerSpotId);
    // The spot id must be the one registered just above.
    ImobileModule::show(kImobileBannerSpotId, AdType::Banner, AdAlignPosition::Center,
                        AdValignPosition::Bottom);
}
