// The help screen and its two pages.
#include "HelpScene.h"

#include "Ad_Banner.h"
#include "Device.h"
#include "ScreenLayout.h"
#include "ScreenSetUp.h"
#include "ScreenTeardown.h"
#include "TopScene.h"

#include "Director.h"
#include "Label.h"
#include "Menu.h"
#include "MenuItem.h"
#include "Scene.h"
#include "SimpleAudioEngine.h"
#include "Sprite.h"
#include "SpriteFrame.h"
#include "TextureCache.h"
#include "Transition.h"

#include <new>

using namespace engine;

namespace {

// Shows one of two help images under a fixed row of buttons and captions. init prepares the
// screen, builds the layout, starts the music and adds the banner, in that order. Every button
// goes through fnc_PushBtn, which picks the action by the button's tag: the page buttons swap the
// image through showPage, while the close button and the back key both end in leave, which returns
// to the top screen.
constexpr int kTagPage = 1;
constexpr int kTagMenu = 2;
constexpr int kTagCaption1 = 3;
constexpr int kTagCaption2 = 4;

// HelpSceneButtonTag
constexpr int kTagBtnPage1 = 10;
constexpr int kTagBtnPage2 = 11;
constexpr int kTagBtnClose = 12;

const char* kPage1 = "res/help/help1.png";
const char* kPage2 = "res/help/help2.png";
const char* kCaptionFont = "fonts/HiraginoKakuGoStdNW8.otf";
const char* kTitleMusic = "res/BGM/bgm_RPG_tail2_01_Mugen.mp3";

}  // namespace

HelpScene* HelpScene::create() { return ScreenSetUp::create(new (std::nothrow) HelpScene()); }

Scene* HelpScene::createScene() { return ScreenSetUp::scene<HelpScene>(); }

bool HelpScene::init() {
    // Has to come first: it receives visibleSize, from which the layout works out its positions.
    if (!ScreenSetUp::begin(this, "HelpScene", visibleSize)) return false;
    // Needed for onKeyReleased to be called.
    setKeyboardEnabled(true);
    fnc_SetLayout();
    ScreenSetUp::playMusic(kTitleMusic);
    fnc_SetAd();
    return true;
}

HelpScene::~HelpScene() {
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::allAfterChildren);
}

void HelpScene::fnc_SetLayout() {
    const bool japanese = Device::isJapaneseDevice();
    const float h = visibleSize.height;
    showPage(kPage1);

    // One callback serves all the buttons, so a new button needs its own tag and a case in
    // fnc_PushBtn.
    auto press = [this](Ref* sender) { fnc_PushBtn(sender, static_cast<Node*>(sender)->getTag()); };
    struct Button {
        int tag;
        const char* normal;
        const char* selected;
        Vec2 position;
    };
    // Heights are measured down from the top edge: with h = 960, h - 655 puts a page button at y =
    // 305.
    const Button buttons[] = {
        {kTagBtnPage1, "res/top/top_util_btn.png", "res/top/top_util_btn_on.png", Vec2(120, h - 655)},
        {kTagBtnPage2, "res/top/top_util_btn.png", "res/top/top_util_btn_on.png", Vec2(355, h - 655)},
        {kTagBtnClose, "res/help/help_close.png", "res/help/help_close.png", Vec2(440, h - 35)},
    };
    std::vector<MenuItem*> items;
    for (const Button& button : buttons) {
        MenuItemImage* item = MenuItemImage::create(button.normal, button.selected, press);
        // A button whose image cannot be loaded is left out; the others still work.
        if (item == nullptr) continue;
        item->setTag(button.tag);
        item->setPosition(button.position);
        items.push_back(item);
    }
    Menu* menu = Menu::createWithArray(items);
    // With the menu at the origin, the item positions above are layer coordinates.
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagMenu);

    const float size = japanese ? 26 : 22;
    struct Caption {
        int tag;
        const char* text;
        Vec2 position;
    };
    const Caption captions[] = {
        {kTagCaption1, japanese ? "基本" : "Basic", Vec2(120, h - 662)},
        {kTagCaption2, japanese ? "転生" : "Reincarnation", Vec2(350, h - 662)},
    };
    for (const Caption& caption : captions) {
        Label* label = Label::createWithTTF("", kCaptionFont, size, Size(215, 65), TextHAlignment::CENTER,
                                            TextVAlignment::CENTER);
        label->setColor(Color3B(0, 0, 0));
        label->setString(caption.text);
        label->setPosition(caption.position);
        // Level 2 draws the caption over its button, since the menu is at level 1.
        addChild(label, 2, caption.tag);
    }
}

void HelpScene::showPage(const char* image) {
    // The old page goes first, so one child at most carries kTagPage. If the new image cannot be
    // loaded, no page is shown.
    removeChildByTag(kTagPage, true);
    if (Sprite* page = Sprite::create(image)) {
        page->setPosition(visibleSize.width / 2, visibleSize.height / 2);
        // Level 0 keeps a page added later beneath the menu and captions.
        addChild(page, 0, kTagPage);
    }
}

void HelpScene::fnc_PushBtn(Ref*, int tag) {
    Device::fnc_playEffect("res/SE/Select.mp3");
    switch (tag) {
        case kTagBtnPage1: showPage(kPage1); return;
        case kTagBtnPage2: showPage(kPage2); return;
        case kTagBtnClose: leave(); return;
        default: return;
    }
}

void HelpScene::fnc_SetAd() {
    if (Ad_Banner* banner = Ad_Banner::create()) {
        ScreenLayout::fnc_addCentred(this, banner, 3);
    }
}

void HelpScene::onKeyReleased(int keyCode) {
    if (keyCode == KEY_BACK) leave();
}

void HelpScene::leave() {
    // Stopped before the top screen is created, so music started during its creation is not cut
    // off.
    SimpleAudioEngine::getInstance()->stopBackgroundMusic();
    Director* director = Director::getInstance();
    director->replaceScene(TransitionCrossFade::create(0.1f, TopScene::createScene()));
    // Cached frames hold on to their textures, so they are dropped before the unused textures are
    // removed.
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    director->getTextureCache()->removeUnusedTextures();
    // Released after this callback: nothing of the layer is touched below.
    removeFromParent(true);
    director->purgeCachedData();
}
