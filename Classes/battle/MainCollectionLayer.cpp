// The power-up bar: buttons, prices, levels and countdowns.
#include "MainCollectionLayer.h"

#include "CurrentScreenLayer.h"
#include "DBRows.h"
#include "Device.h"
#include "LayerCreate.h"
#include "MainScene.h"
#include "ScreenTeardown.h"
#include "SelectDB.h"
#include "StoredNumber.h"
#include "UpdateDB.h"

#include "Director.h"
#include "Label.h"
#include "Menu.h"
#include "MenuItem.h"
#include "Sprite.h"

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Souls per boost of a power-up row.
int cost(const collection_row& row) {
    // The label and the purchase both take the price from here, so the souls charged are read the
    // same way as the souls shown.
    return stored::integer(row[collection_col::cost], "collection.cost", stored::kSoulCount);
}

// Worked out for kind 2: button 4, icon 8, price 12, level 16. Icons take 7-10, prices 11-14 and
// levels 15-18, so the ranges do not overlap. The buttons, 3-6, are children of the menu and not
// of the layer.
constexpr int kTagBg = 1;
constexpr int kTagMenu = 2;
// Per kind k (1-4), beside the button kTagBtnBase + k: soul icon 6 + k, price label 10 + k, level
// label 14 + k.
constexpr int kTagIconBase = 6;
constexpr int kTagPriceBase = 10;
constexpr int kTagLevelBase = 14;

const char* kFont = "fonts/Times New Roman.ttf";

// One column of the bar. The four columns are 110 apart, and in each the icon is 30 left of the
// button's centre, the price 20 right and the level 5 right.
struct Kind {
    const char* normal;
    const char* selected;
    float buttonX;
    float iconX;
    float priceX;
    float levelX;
};

const Kind kKinds[4] = {
    {"res/Util/icon_hpup.png", "res/Util/icon_hpup_on.png", 75, 45, 95, 80},
    {"res/Util/icon_atkup.png", "res/Util/icon_atkup_on.png", 185, 155, 205, 190},
    {"res/Util/icon_defup.png", "res/Util/icon_defup_on.png", 295, 265, 315, 300},
    {"res/Util/icon_spdup.png", "res/Util/icon_spdup_on.png", 405, 375, 425, 410},
};

Label* barLabel(float size) {
    Label* label = Label::createWithTTF("", kFont, size, Size(80, 20), TextHAlignment::LEFT, TextVAlignment::CENTER);
    label->setColor(Color3B::BLACK);
    return label;
}

// The cast relies on the name: it is the one MainScene::init hands to ScreenSetUp::begin. Callers
// check for null.
MainScene* mainScreen() { return static_cast<MainScene*>(CurrentScreenLayer("MainScene")); }

}  // namespace

MainCollectionLayer* MainCollectionLayer::create() {
    return createLayer(new (std::nothrow) MainCollectionLayer(), &MainCollectionLayer::init);
}

bool MainCollectionLayer::init() {
    if (!Layer::init()) return false;
    visibleSize = Director::getInstance()->getVisibleSize();
    fnc_SetLayout();
    return true;
}

// The bar is also destroyed while the main screen stays up, when fnc_ResetCollection replaces it,
// so only unused textures are purged.
MainCollectionLayer::~MainCollectionLayer() {
    removeAllChildren(true);
    ScreenTeardown::fnc_purgeCaches(nullptr, ScreenTeardown::PurgeTextures::unusedOnly);
}

void MainCollectionLayer::fnc_SetLayout() {
    if (Sprite* bg = Sprite::create("res/main/main_collection_bg.png")) {
        bg->setPosition(visibleSize.width / 2, visibleSize.height - 535);
        addChild(bg, 0, kTagBg);
    }
    fnc_BtnSetLayout();
}

// The running flags survive a rebuild, but every price label starts again as "cost"; a running
// kind shows "time" again at its next fnc_SetCollectionLbl call with active 1.
void MainCollectionLayer::fnc_BtnSetLayout() {
    removeChildByTag(kTagMenu, true);
    // Covers tags 7 to 18, the icons, prices and levels of all four kinds. The background has tag
    // 1 and stays.
    for (int tag = kTagIconBase + 1; tag <= kTagLevelBase + 4; ++tag) removeChildByTag(tag, true);

    const float h = visibleSize.height;
    std::vector<MenuItem*> items;
    for (int kind = 1; kind <= 4; ++kind) {
        const Kind& layout = kKinds[kind - 1];
        collection_row row;
        // Set before the query, so a kind for which no level is delivered counts as not bought.
        row[collection_col::lv] = "0";
        SelectDB::fnc_collection001(row, kind);
        const int lv = stored::integer(row[collection_col::lv], "collection.lv", stored::kPowerUpLevel);
        const bool bought = lv >= 1;

        // A kind not bought still gets a button, with the lock image in both states; pressing it
        // plays the sound and fnc_PushBtn then turns it away.
        const char* normal = bought ? layout.normal : "res/Util/icon_collection_lock.png";
        const char* selected = bought ? layout.selected : "res/Util/icon_collection_lock.png";
        if (MenuItemImage* button = MenuItemImage::create(
                normal, selected, [this](Ref* sender) { fnc_PushBtn(sender, static_cast<Node*>(sender)->getTag()); })) {
            button->setTag(kTagBtnBase + kind);
            button->setPosition(layout.buttonX, h - 535);
            items.push_back(button);
        }
        if (!bought) continue;

        if (Sprite* soul = Sprite::create("res/Status/Status_bonus_soul.png")) {
            soul->setScale(0.7f);
            soul->setPosition(layout.iconX, h - 590);
            addChild(soul, 3, kTagIconBase + kind);
        }
        Label* price = barLabel(18);
        price->setString("cost " + std::to_string(cost(row)));
        price->setPosition(layout.priceX, h - 590);
        addChild(price, 3, kTagPriceBase + kind);

        Label* level = barLabel(20);
        level->setString("Lv " + std::to_string(lv));
        level->setPosition(layout.levelX, h - 560);
        addChild(level, 3, kTagLevelBase + kind);
    }
    Menu* menu = Menu::createWithArray(items);
    menu->setPosition(0, 0);
    addChild(menu, 2, kTagMenu);
}

void MainCollectionLayer::fnc_SetCollectionLbl(int kind, float seconds, int active) {
    // The kind is used as an index into running below, so anything outside 1-4 must stop here.
    if (kind < 1 || kind > 4) return;
    auto* price = static_cast<Label*>(getChildByTag(kTagPriceBase + kind));
    if (active == 1) {
        // The fraction is cut off, not rounded: 12.9 seconds show as "time 12".
        if (price) price->setString("time " + std::to_string(static_cast<int>(seconds)));
        running[kind - 1] = 1;
        return;
    }
    collection_row row;
    row[collection_col::lv] = "0";
    SelectDB::fnc_collection001(row, kind);
    if (stored::integer(row[collection_col::lv], "collection.lv", stored::kPowerUpLevel) == 0) return;
    if (price) price->setString("cost " + std::to_string(cost(row)));
    running[kind - 1] = 0;
}

void MainCollectionLayer::fnc_PushBtn(Ref*, int tag) {
    Device::fnc_playEffect("res/SE/Select.mp3");
    // Tag 5 gives kind 3.
    const int kind = tag - kTagBtnBase;
    if (kind < 1 || kind > 4) return;

    user_row user;
    user[user_col::soulA] = "0";
    SelectDB::fnc_user001(user);
    const int souls = stored::integer(user[user_col::soulA], "user.soulA", stored::kSouls);

    collection_row row;
    row[collection_col::lv] = "0";
    row[collection_col::cost] = "0";
    SelectDB::fnc_collection001(row, kind);
    // A running kind cannot be bought a second time. The flag is not raised here but by the first
    // fnc_SetCollectionLbl call with active 1.
    if (running[kind - 1] == 1 ||
        stored::integer(row[collection_col::lv], "collection.lv", stored::kPowerUpLevel) < 1)
        return;

    MainScene* screen = mainScreen();
    if (screen == nullptr) return;
    const int price = cost(row);
    // Having exactly the price is enough: 10 souls at a price of 10 leave 0. The new balance is
    // written first, and the power-up starts only if that write succeeds.
    if (souls < price) {
        screen->fnc_SetKeikoku(Device::isJapaneseDevice() ? "魂が足りません" : "Soul is not enough");
    } else if (UpdateDB::fnc_upd_user003(souls - price)) {
        screen->fnc_Game_setCollection(kind);
    }
    screen->fnc_ResetlabrlMoney();
    fnc_BtnSetLayout();
}
