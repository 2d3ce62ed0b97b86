// The unit list screen: layout, scroll view, shields, back key, toasts and the money refresh.
#include "UnitScene.h"

#include "BtnLayer.h"
#include "CurrentScreenLayer.h"
#include "DummyLayer.h"
#include "HeaderLayer.h"
#include "KeikokuLayer.h"
#include "MoneyLayer.h"
#include "ScreenLayout.h"
#include "ScreenSetUp.h"
#include "ScreenSwitch.h"
#include "ScreenTeardown.h"
#include "UnitScrollLayer.h"

#include "Scene.h"
#include "ScrollView.h"
#include "Sprite.h"

#include <new>

using namespace engine;

namespace {

// UnitScene children
constexpr int kTagBg = 1;
constexpr int kTagBtnLayer = 2;
constexpr int kTagHeader = 3;
constexpr int kTagMoney = 4;
constexpr int kTagScroll = 5;

const int kZScroll = 1;
const int kZShield = 2;
const int kZBars = 3;
const int kZToast = 10;

const int kHeaderTypeUnit = 0;
const int kMoneyBarTypeList = 1;
// The list's window: the strip y 200 to 650 on the design area.
const float kListBottom = 200;
const float kListHeight = 450;

const char* kMusic = "res/BGM/bgm_RPG_tail2_03_Eiga.mp3";

}  // namespace

UnitScene* UnitScene::create() { return ScreenSetUp::create(new (std::nothrow) UnitScene()); }

Scene* UnitScene::createScene() { return ScreenSetUp::scene<UnitScene>(); }

bool UnitScene::init() {
    if (!ScreenSetUp::begin(this, "UnitScene", visibleSize)) return false;
    fnc_SetLayout();
    ScreenSetUp::playMusic(kMusic);
    fnc_SetMoney();
    setKeyboardEnabled(true);
    return true;
}

UnitScene::~UnitScene() {
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::allAfterChildren);
}

void UnitScene::onKeyReleased(int keyCode) {
    if (keyCode != KEY_BACK) return;
    // This screen is freed after the callback: nothing of it is touched below.
    ScreenSwitch(this, ScreenTarget::mainScene, false);
}

void UnitScene::fnc_SetLayout() {
    if (Sprite* bg = Sprite::create("res/Util/util_bg.png")) {
        bg->setPosition(visibleSize.width / 2, visibleSize.height / 2);
        addChild(bg, 0, kTagBg);
    }
    fnc_ResetMainBtn();
    fnc_ResetHeader();
    fnc_ResetUnit();
}

void UnitScene::fnc_ResetMainBtn() {
    if (BtnLayer* bar = BtnLayer::create()) ScreenLayout::fnc_addCentred(this, bar, kZBars, kTagBtnLayer);
}

void UnitScene::fnc_ResetHeader() { ScreenLayout::fnc_addCentred(this, HeaderLayer::create(kHeaderTypeUnit), kZBars, kTagHeader); }

void UnitScene::fnc_SetMoney() { ScreenLayout::fnc_addCentred(this, MoneyLayer::create(kMoneyBarTypeList), kZBars, kTagMoney); }

void UnitScene::fnc_ResetUnit() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    UnitScrollLayer* list = UnitScrollLayer::create();
    if (list == nullptr) return;
    list->setContentSize(Size(w, kListHeight));

    ScrollView* scroll = ScrollView::create();
    scroll->setPosition(0, kListBottom);
    scroll->setDirection(ScrollView::Direction::VERTICAL);
    scroll->setBounceEnabled(false);
    addChild(scroll, kZScroll, kTagScroll);
    scroll->addChild(list);
    // The container is the whole visible height; sizing the view afterwards puts the top of the
    // list at the top of the window.
    scroll->setInnerContainerSize(Size(w, h));
    scroll->setContentSize(Size(w, kListHeight));

    // Rows scrolled under the header and bottom bar bands would still take presses there.
    const int iw = static_cast<int>(w);
    const int ih = static_cast<int>(h);
    addChild(DummyLayer::create(iw / 2, ih - 88, iw, 168), kZShield);
    addChild(DummyLayer::create(iw / 2, ih - 700, iw, 190), kZShield);
}

void UnitScene::fnc_ResetMoney() {
    if (auto* money = dynamic_cast<MoneyLayer*>(getChildByTag(kTagMoney))) money->fnc_SetGold();
}

void UnitScene::fnc_SetKeikoku(const std::string& message) {
    Node* screen = CurrentScreenLayer();
    if (screen == nullptr) return;
    KeikokuLayer* toast = KeikokuLayer::create(message);
    ScreenLayout::fnc_addCentred(screen, toast, kZToast);
}

void UnitScene::fnc_scroll_reset() {
    if (auto* scroll = dynamic_cast<ScrollView*>(getChildByTag(kTagScroll))) scroll->scrollToTop(0, true);
}
