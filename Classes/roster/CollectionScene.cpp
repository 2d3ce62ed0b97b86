// The power-up shop screen.
#include "CollectionScene.h"

#include "BtnLayer.h"
#include "CollectionScrollLayer.h"
#include "CurrentScreenLayer.h"
#include "DummyLayer.h"
#include "HeaderLayer.h"
#include "KeikokuLayer.h"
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
constexpr int kTagBtn = 1;
// The z orders, not these tags, decide what lies in front: background 0, list 1, shields 2, bars
// 3, toasts 10.
constexpr int kTagBg = 2;
constexpr int kTagHeader = 3;
constexpr int kTagMoney = 4;
constexpr int kTagScroll = 5;

const int kHeaderType = 2;
const int kMoneyBarType = 1;
// Serves both as the list's content height and as the height of the scroll view's window, so a
// change moves both together.
const float kListHeight = 450;

}  // namespace

CollectionScene* CollectionScene::create() { return ScreenSetUp::create(new (std::nothrow) CollectionScene()); }

Scene* CollectionScene::createScene() { return ScreenSetUp::scene<CollectionScene>(); }

bool CollectionScene::init() {
    // Has to come first: it is handed visibleSize, which fnc_SetLayout uses for every position.
    if (!ScreenSetUp::begin(this, "CollectionScene", visibleSize)) return false;
    fnc_SetLayout();
    ScreenSetUp::playMusic("res/BGM/bgm_RPG_tail2_03_Eiga.mp3");
    // Without this the layer gets no key events and onKeyReleased would not run.
    setKeyboardEnabled(true);
    return true;
}

CollectionScene::~CollectionScene() {
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::allAfterChildren);
}

void CollectionScene::fnc_SetLayout() {
    if (Sprite* bg = Sprite::create("res/Util/util_bg.png")) {
        bg->setPosition(visibleSize.width / 2, visibleSize.height / 2);
        addChild(bg, 0, kTagBg);
    }
    fnc_ResetHeader();
    fnc_ResetMainBtn();
    fnc_ResetMoney();
    fnc_setScroll();
}

// Adds a header without removing an earlier one, as fnc_ResetMainBtn and fnc_ResetMoney do with
// their bars. fnc_SetLayout calls each of them once.
void CollectionScene::fnc_ResetHeader() {
    if (HeaderLayer* header = HeaderLayer::create(kHeaderType)) ScreenLayout::fnc_addCentred(this, header, 3, kTagHeader);
}

void CollectionScene::fnc_ResetMainBtn() {
    if (BtnLayer* bar = BtnLayer::create()) ScreenLayout::fnc_addCentred(this, bar, 3, kTagBtn);
}

void CollectionScene::fnc_ResetMoney() {
    if (MoneyLayer* money = MoneyLayer::create(kMoneyBarType)) ScreenLayout::fnc_addCentred(this, money, 3, kTagMoney);
}

void CollectionScene::fnc_setScroll() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    ScrollView* scroll = ScrollView::create();
    // The window's lower left corner: with its height of 450 it covers y 200 to 650, and rows
    // outside that band come into view by scrolling.
    scroll->setPosition(0, 200);
    scroll->setDirection(ScrollView::Direction::VERTICAL);
    scroll->setBounceEnabled(false);
    addChild(scroll, 1, kTagScroll);
    if (CollectionScrollLayer* list = CollectionScrollLayer::create()) {
        list->setContentSize(Size(w, kListHeight));
        scroll->addChild(list);
    }
    // Both sizes keep the container top-aligned: the window opens on the first row.
    scroll->setInnerContainerSize(Size(w, h));
    scroll->setContentSize(Size(w, kListHeight));

    const int x = static_cast<int>(w / 2);
    const int width = static_cast<int>(w);
    // At z 2 the shields lie in front of the list but behind the bars at z 3, so a row scrolled
    // under a bar does not take the touch while the bar's own buttons still do.
    if (DummyLayer* top = DummyLayer::create(x, static_cast<int>(h - 88), width, 168)) addChild(top, 2);
    if (DummyLayer* bottom = DummyLayer::create(x, static_cast<int>(h - 700), width, 190)) addChild(bottom, 2);
}

// Rows call this after every press, including refused ones. The cast gives null when the bar could
// not be created.
void CollectionScene::fnc_ResetlabrlMoney() {
    if (auto* money = dynamic_cast<MoneyLayer*>(getChildByTag(kTagMoney))) money->fnc_SetGold();
}

void CollectionScene::fnc_SetKeikoku(const std::string& message) {
    // The toast is hung on the screen that is showing, looked up here, and not on this layer. It
    // gets no tag, so nothing here replaces or removes an earlier toast.
    Node* screen = CurrentScreenLayer();
    if (screen == nullptr) return;
    KeikokuLayer* toast = KeikokuLayer::create(message);
    if (toast == nullptr) return;
    ScreenLayout::fnc_addCentred(screen, toast, 10);
}

void CollectionScene::onKeyReleased(int keyCode) {
    // Leaves this layer freed after the key callback; nothing of it is touched below.
    if (keyCode == KEY_BACK) ScreenSwitch(this, ScreenTarget::mainScene, false);
}
