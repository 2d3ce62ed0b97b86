// The unit status screen: layout, back key, toasts, the bonus panel and the refreshes.
#include "StatusScene.h"

#include "Ad_Banner.h"
#include "BonusLayer.h"
#include "BtnLayer.h"
#include "CurrentScreenLayer.h"
#include "HeaderLayer.h"
#include "KeikokuLayer.h"
#include "MoneyLayer.h"
#include "ScreenLayout.h"
#include "ScreenSetUp.h"
#include "ScreenSwitch.h"
#include "ScreenTeardown.h"
#include "StatusLayer.h"

#include "Scene.h"
#include "Sprite.h"

#include <new>

using namespace engine;

namespace {

// StatusScene children
constexpr int kTagBg = 1;
constexpr int kTagHeader = 2;
constexpr int kTagMoney = 3;
constexpr int kTagBtnLayer = 4;
constexpr int kTagPage = 5;
constexpr int kTagBonus = 6;

// The background is at 0 and the page at 1, so the bars cover the page, the bonus panel covers the
// bars, and toasts and the banner are drawn over all of them.
const int kZBars = 2;
const int kZBonus = 3;
const int kZTop = 4;

const int kHeaderTypeStatus = 1;
const int kMoneyBarTypeList = 1;

const char* kMusic = "res/BGM/bgm_RPG_tail2_03_Eiga.mp3";

}  // namespace

StatusScene* StatusScene::create() { return ScreenSetUp::create(new (std::nothrow) StatusScene()); }

Scene* StatusScene::createScene() { return ScreenSetUp::scene<StatusScene>(); }

bool StatusScene::init() {
    // Receives visibleSize by reference, and fnc_SetLayout below places the background from it, so
    // this must come first. On failure nothing is built.
    if (!ScreenSetUp::begin(this, "StatusScene", visibleSize)) return false;
    ScreenSetUp::playMusic(kMusic);
    fnc_SetLayout();
    fnc_SetAd();
    fnc_ResetMoney();
    fnc_ResetMainBtn();
    fnc_ResetHeader();
    setKeyboardEnabled(true);
    return true;
}

StatusScene::~StatusScene() {
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::allAfterChildren);
}

void StatusScene::onKeyReleased(int keyCode) {
    if (keyCode != KEY_BACK) return;
    // This screen is freed after the callback: nothing of it is touched below.
    ScreenSwitch(this, ScreenTarget::mainScene, false);
}

void StatusScene::fnc_SetLayout() {
    if (Sprite* bg = Sprite::create("res/Status/Status_bg.png")) {
        bg->setPosition(visibleSize.width / 2, visibleSize.height / 2);
        addChild(bg, 0, kTagBg);
    }
    // The page shows the unit stored in "pref_status_page", so the opener has to write that value
    // before it creates this scene.
    if (StatusLayer* page = StatusLayer::create()) ScreenLayout::fnc_addCentred(this, page, 1, kTagPage);
}

void StatusScene::fnc_SetAd() {
    if (Ad_Banner* banner = Ad_Banner::create()) {
        ScreenLayout::fnc_addCentred(this, banner, kZTop);
    }
}

void StatusScene::fnc_ResetMoney() { ScreenLayout::fnc_addCentred(this, MoneyLayer::create(kMoneyBarTypeList), kZBars, kTagMoney); }

void StatusScene::fnc_ResetMainBtn() {
    if (BtnLayer* bar = BtnLayer::create()) ScreenLayout::fnc_addCentred(this, bar, kZBars, kTagBtnLayer);
}

void StatusScene::fnc_ResetHeader() { ScreenLayout::fnc_addCentred(this, HeaderLayer::create(kHeaderTypeStatus), kZBars, kTagHeader); }

void StatusScene::fnc_ResetlabrlMoney() {
    // The bar is looked up by tag on each call, not kept in a field. The cast of a null or of
    // another type gives null, so one test covers both a missing bar and a wrong child.
    if (auto* money = dynamic_cast<MoneyLayer*>(getChildByTag(kTagMoney))) money->fnc_SetGold();
}

void StatusScene::fnc_Resetstatus() {
    if (auto* page = dynamic_cast<StatusLayer*>(getChildByTag(kTagPage))) page->fnc_ReSetStatus();
}

void StatusScene::fnc_SetKeikoku(const std::string& message) {
    // The toast goes on the screen now showing, which need not be this object; with none showing
    // the message is dropped.
    Node* screen = CurrentScreenLayer();
    if (screen == nullptr) return;
    KeikokuLayer* toast = KeikokuLayer::create(message);
    ScreenLayout::fnc_addCentred(screen, toast, kZTop);
}

void StatusScene::fnc_setbonus() {
    Node* screen = CurrentScreenLayer();
    if (screen == nullptr) return;
    BonusLayer* panel = BonusLayer::create();
    if (panel == nullptr) return;
    // Above the bars (2) but below the toasts (4), so a warning raised while the panel is open
    // still shows over it.
    ScreenLayout::fnc_addCentred(screen, panel, kZBonus, kTagBonus);
}
