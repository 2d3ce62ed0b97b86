// The banner layer.
#include "Ad_Banner.h"

#include "AppSettings.h"
#include "Device.h"
#include "LayerCreate.h"
#include "ScreenTeardown.h"
#include "UtilClass.h"

#include "Director.h"
#include "ImobileModule.h"

#include <new>

using namespace engine;

// Runs the whole banner set-up once, from creation: create calls init, init calls fnc_SetLayout,
// and that talks to the ad module.
Ad_Banner* Ad_Banner::create() { return createLayer(new (std::nothrow) Ad_Banner(), &Ad_Banner::init); }

bool Ad_Banner::init() {
    if (!Layer::init()) return false;
    visibleSize = Director::getInstance()->getVisibleSize();
    fnc_SetLayout();
    return true;
}

Ad_Banner::~Ad_Banner() {
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::allBeforeChildren);
}

void Ad_Banner::fnc_SetLayout() {
    // Leaving here still lets init return true, so a host gets a layer on other devices too.
    if (!Device::isJapaneseDevice()) return;
    // The banner sends no callbacks the game listens to; it just stays on screen.
    ImobileModule::registerSpotInline(AppSettings::kImobilePublisherId, AppSettings::kImobileMediaId,
                                      AppSettings::kImobileBannerSpotId);
    // Must follow the registration, since it refers to the spot by the id registered there.
    ImobileModule::show(AppSettings::kImobileBannerSpotId, AdType::Banner, AdAlignPosition::Center,
                        AdValignPosition::Bottom);
}
