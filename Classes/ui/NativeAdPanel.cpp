// The native-ad panel shared by the confirmation dialog and the extra result.
#include "NativeAdPanel.h"

#include "Label.h"
#include "Log.h"
#include "Menu.h"
#include "MenuItem.h"
#include "Node.h"
#include "Sprite.h"
#include "Texture.h"

using namespace engine;

// Draws a native ad with nodes placed in a host, and holds one reference to the result on show.
// build adds the empty labels, image and click menu to the host; fill later puts an ad into those
// same nodes, so it does nothing until build has run. The held result changes through setAds,
// which the destructor calls with null to give up the last reference.
NativeAdPanel::~NativeAdPanel() { setAds(nullptr); }

void NativeAdPanel::unregister(int viewId) {
    // Only a request hands out a view id, and its ids start at 1.
    if (viewId != 0) ImobileModule::removeNativeAdCallback(viewId);
}

void NativeAdPanel::build(Node* host, const Size& visible, int labelZ, int imageZ) {
    const float w = visible.width;
    const float h = visible.height;

    auto adLabel = [](TextHAlignment align) {
        Label* label = Label::createWithTTF("", "fonts/HiraginoKakuGoStdNW3.otf", 16, Size(390, 60), align,
                                            TextVAlignment::CENTER);
        // Anchored at the top centre, so the positions given to both labels mean the middle of
        // their upper edge.
        label->setAnchorPoint(Vec2(0.5f, 1.f));
        label->setColor(Color3B::WHITE);
        label->enableOutline(Color3B::BLACK, 1);
        return label;
    };
    Title = adLabel(TextHAlignment::LEFT);
    Title->setPosition(w / 2, h - 2);
    host->addChild(Title, labelZ);

    Sponsored = adLabel(TextHAlignment::RIGHT);
    Sponsored->setPosition(w, h - 2);
    host->addChild(Sponsored, labelZ);

    ImageSprite = Sprite::create();
    ImageSprite->setAnchorPoint(Vec2(0.f, 1.f));
    ImageSprite->setPosition(2, h - 15);
    ImageSprite->setContentSize(Size(w - 4, 100));
    host->addChild(ImageSprite, imageZ);

    // Starts without items, so nothing can be tapped until fill adds the click button.
    ClickMask = Menu::create();
    host->addChild(ClickMask);
}

void NativeAdPanel::fill(ImobileNativeAds* ads, const Size& visible, float imageTop) {
    if (ads == nullptr || Title == nullptr) return;
    ImobileNativeAdObject* ad = ads->getNativeAdObject();
    Texture* texture = ad != nullptr ? ad->getAdTexture2d() : nullptr;
    // A missing ad or texture ends up as an empty size, so the one check below covers both, and it
    // also keeps zero out of the divisions for the scale.
    const Size textureSize = texture != nullptr ? texture->getContentSize() : Size();
    if (textureSize.width <= 0 || textureSize.height <= 0) {
        diag("NATIVEAD", "native ad without %s; the panel stays empty", ad == nullptr ? "an ad" : "an image");
        // Leaves before anything is changed, so an ad shown earlier stays in place together with
        // its held result.
        return;
    }
    const float w = visible.width;

    Title->setString("[PR]" + ad->getAdTitle());
    Sponsored->setString("sponsored by  " + ad->getAdSponsored());

    ImageSprite->setTexture(texture);
    ImageSprite->setTextureRect(Rect(0, 0, textureSize.width, textureSize.height));
    // Each axis is stretched on its own to 400 x 216: an 800 x 432 image is scaled by 0.5 both
    // ways, a 200 x 216 one by 2 and 1, which changes its proportions.
    ImageSprite->setScale(400 / textureSize.width, 216 / textureSize.height);
    ImageSprite->setContentSize(Size(400, 216));
    // The image is anchored at its left edge, so going back half of the 400 centres it.
    ImageSprite->setPosition(w / 2 - 200, imageTop);

    Title->setPosition(w / 2, imageTop + 130);
    Sponsored->setPosition(w / 2, imageTop - 120);

    // An invisible button a little larger than the image takes the tap on the ad.
    Sprite* area = Sprite::create();
    area->setTextureRect(Rect(0, 0, 405, 221));
    area->setOpacityModifyRGB(true);
    area->setOpacity(0);
    MenuItemSprite* click = MenuItemSprite::create(area, area, [ad](Ref*) { ad->onClickNativeAd(); });
    // A second fill would otherwise stack buttons. The old one refers to the earlier ad, so it
    // goes before setAds gives up that ad's result.
    ClickMask->removeAllChildren(true);
    ClickMask->addChild(click);
    ClickMask->setPosition(w / 2, imageTop - 20);

    // Keeps the ad object, which the click button refers to, alive with the panel.
    setAds(ads);
}

void NativeAdPanel::setAds(ImobileNativeAds* ads) {
    // Setting the same result again changes no count, so refilling from it still leaves exactly
    // one reference held.
    if (ads == heldAds) return;
    // Retained before the old result is released, so the new one cannot vanish along with it.
    if (ads != nullptr) ads->retain();
    if (heldAds != nullptr) heldAds->release();
    heldAds = ads;
}
