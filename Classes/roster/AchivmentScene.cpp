// The achievement list screen.
#include "AchivmentScene.h"

#include "AchivmentScroll.h"
#include "Ad_Banner.h"
#include "BtnLayer.h"
#include "DummyLayer.h"
#include "HeaderLayer.h"
#include "MoneyLayer.h"
#include "ScreenLayout.h"
#include "ScreenSetUp.h"
#include "ScreenSwitch.h"
#include "ScreenTeardown.h"

#include "Scene.h"
#include "ScrollView.h"
#include "Sprite.h"

#include <new>

using namespace engine;

namespace {

// SharedBarTags of this screen.
constexpr int kTagBg = 1;
constexpr int kTagHeader = 2;
// fnc_ResetlabrlMoney finds the money bar again by this tag.
constexpr int kTagMoney = 3;
constexpr int kTagBtn = 4;
constexpr int kTagScroll = 5;

const int kHeaderType = 3;
const int kMoneyBarType = 1;
// Height of the visible window; the taller container below slides behind it.
const float kListHeight = 450;
// Twelve rows of 100 points.
const float kContainerHeight = 1200;

}  // namespace

AchivmentScene* AchivmentScene::create() { return ScreenSetUp::create(new (std::nothrow) AchivmentScene()); }

Scene* AchivmentScene::createScene() { return ScreenSetUp::scene<AchivmentScene>(); }

// Only a failed begin makes this false. The background, list, shields, banner and bars are each
// left out when they can't be created, and the screen opens without them.
bool AchivmentScene::init() {
    if (!ScreenSetUp::begin(this, "AchivmentScene", visibleSize)) return false;
    ScreenSetUp::playMusic("res/BGM/bgm_RPG_tail2_03_Eiga.mp3");
    fnc_SetLayout();
    fnc_SetAd();
    fnc_ResetMoney();
    fnc_ResetMainBtn();
    fnc_ResetHeader();
    setKeyboardEnabled(true);
    return true;
}

AchivmentScene::~AchivmentScene() {
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::allAfterChildren);
}

void AchivmentScene::fnc_SetLayout() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    if (Sprite* bg = Sprite::create("res/Util/util_bg.png")) {
        bg->setPosition(w / 2, h / 2);
        addChild(bg, 0, kTagBg);
    }

    ScrollView* scroll = ScrollView::create();
    // The window covers y 200 to 650 of the screen.
    scroll->setPosition(0, 200);
    scroll->setDirection(ScrollView::Direction::VERTICAL);
    scroll->setBounceEnabled(false);
    addChild(scroll, 1, kTagScroll);
    if (AchivmentScroll* list = AchivmentScroll::create()) {
        // The list is only as tall as the window, but its rows are placed by the container's 1200
        // points: row 1 at y 1160, row 12 at y 60.
        list->setContentSize(Size(w, kListHeight));
        scroll->addChild(list);
    }
    // Both sizes keep the container top-aligned: the window opens on achievement 1.
    scroll->setInnerContainerSize(Size(w, kContainerHeight));
    // With the container's top at the window's top, y 750 to 1200 is in view, which holds the
    // centres of rows 1 to 5 (1160 down to 760).
    scroll->setContentSize(Size(w, kListHeight));

    const int x = static_cast<int>(w / 2);
    const int width = static_cast<int>(w);
    // The shields go to z 2, over the scroll view at 1 and under the bars at 3, so the bars' own
    // buttons stay in front of them.
    if (DummyLayer* top = DummyLayer::create(x, static_cast<int>(h - 88), width, 168)) addChild(top, 2);
    if (DummyLayer* bottom = DummyLayer::create(x, static_cast<int>(h - 700), width, 190)) addChild(bottom, 2);
}

void AchivmentScene::fnc_SetAd() {
    if (Ad_Banner* banner = Ad_Banner::create()) {
        ScreenLayout::fnc_addCentred(this, banner, 4);
    }
}

void AchivmentScene::fnc_ResetMoney() {
    // The type picks the bar's form; the tag is what makes a later refresh possible.
    if (MoneyLayer* money = MoneyLayer::create(kMoneyBarType)) ScreenLayout::fnc_addCentred(this, money, 3, kTagMoney);
}

void AchivmentScene::fnc_ResetMainBtn() {
    if (BtnLayer* bar = BtnLayer::create()) ScreenLayout::fnc_addCentred(this, bar, 3, kTagBtn);
}

void AchivmentScene::fnc_ResetHeader() {
    if (HeaderLayer* header = HeaderLayer::create(kHeaderType)) ScreenLayout::fnc_addCentred(this, header, 3, kTagHeader);
}

void AchivmentScene::fnc_ResetlabrlMoney() {
    // The cast gives null both for a missing child and for one of another type, so a screen
    // without its money bar is left alone.
    if (auto* money = dynamic_cast<MoneyLayer*>(getChildByTag(kTagMoney))) money->fnc_SetGold();
}

void AchivmentScene::onKeyReleased(int keyCode) {
    // Leaves this layer freed after the key callback; nothing of it is touched below.
    if (keyCode == KEY_BACK) ScreenSwitch(this, ScreenTarget::mainScene, false);
}
