// The power-up shop's row and its level purchase.
#include "CollectionCellLayer.h"

#include "CollectionScene.h"
#include "CurrentScreenLayer.h"
#include "DBRows.h"
#include "DBTransaction.h"
#include "Device.h"
#include "KeikokuLayer.h"
#include "LayerCreate.h"
#include "ScreenTeardown.h"
#include "SelectDB.h"
#include "StoredNumber.h"
#include "UpdateDB.h"

#include "Label.h"
#include "Log.h"
#include "Menu.h"
#include "MenuItem.h"
#include "Sprite.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

using namespace engine;

namespace {

// Builds one row of the power-up shop and carries out the purchase made on it. A press of the
// button runs in a fixed order: levelUp checks and stores the purchase, fnc_status_reset tears the
// row down and redraws it from the database, and last the shop's money bar is refreshed. The row
// keeps no copy of the level or price, so a refused purchase simply redraws what is stored. The
// price formula stands in both fnc_status_reset and levelUp and has to stay the same in both, or
// the row would show one price and charge another.
constexpr int kTagBg = 1;
constexpr int kTagMenu = 2;
constexpr int kTagIcon = 3;
constexpr int kTagName = 4;
constexpr int kTagLevel = 5;
constexpr int kTagCost = 6;
constexpr int kTagPrice = 7;
constexpr int kTagText = 8;
constexpr int kTagCaption = 9;

// A child of the menu, not of the layer, so it does not clash with kTagIcon, which is also 3.
constexpr int kTagBtnLvUp = 3;

// Taken from the upper end of the range used to read the level, so the purchase limit and the
// readable range cannot drift apart.
const int kMaxLevel = static_cast<int>(stored::kPowerUpLevel.hi);
const int kSoulsPerLevel = 3;

const char* const kLatinFont = "fonts/Times New Roman.ttf";

std::string description(int id, bool japanese) {
    switch (id) {
        case 1: return japanese ? "30秒間HPを増加する" : "Increase for 30 seconds HP";
        case 2: return japanese ? "30秒間ATKを増加する" : "Increase for 30 seconds ATK";
        case 3: return japanese ? "30秒間DEFを増加する" : "Increase for 30 seconds DEF";
        case 4: return japanese ? "30秒間移動速度を増加する" : "Increase for 30 seconds SPD";
        case 5: return japanese ? "タップ操作で固定ダメージを与えます" : "It gives a fixed damage in tap operation";
        default: return "";
    }
}

// Null when the shop is not the screen found or is of another type, so callers test the result
// before using it.
CollectionScene* shopScreen() { return dynamic_cast<CollectionScene*>(CurrentScreenLayer("CollectionScene")); }

}  // namespace

CollectionCellLayer* CollectionCellLayer::create(int id, int index) {
    return createLayer(new (std::nothrow) CollectionCellLayer(), &CollectionCellLayer::initWithId, id, index);
}

bool CollectionCellLayer::initWithId(int rowId, int rowIndex) { return initRow(rowId, rowIndex); }

CollectionCellLayer::~CollectionCellLayer() {
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::allAfterChildren);
}

// Centre line of the row, cut to whole points. Row 0 sits 75 below the top edge and each further
// row 150 lower: with a height of 800, index 2 gives 800 - 75 - 300 = 425.
int CollectionCellLayer::lineY() const { return static_cast<int>(visibleSize.height - top - pitch * index); }

// The background is added here alone; its tag 1 lies outside the range that fnc_status_reset
// clears, so it survives each redraw.
void CollectionCellLayer::fnc_SetLayout() {
    if (Sprite* bg = Sprite::create("res/Collection/collection_cell_bg.png")) {
        bg->setPosition(240, visibleSize.height - top - pitch * index);
        addChild(bg, 0, kTagBg);
    }
    fnc_status_reset();
}

void CollectionCellLayer::fnc_status_reset() {
    // Relies on the tags from kTagMenu to kTagCaption being consecutive. A rebuilt child with a
    // tag outside this range would stay and pile up with every refresh.
    for (int tag = kTagMenu; tag <= kTagCaption; ++tag) removeChildByTag(tag, true);

    collection_row c;
    // Preset so that a read which leaves the field alone draws level 0 and the price of level 1, 3
    // souls. levelUp refuses to buy in that case.
    c[collection_col::lv] = "0";
    SelectDB::fnc_collection001(c, id);
    const int lv = stored::integer(c[collection_col::lv], "collection.lv", stored::kPowerUpLevel);
    const float y0 = static_cast<float>(lineY());

    const bool japanese = Device::isJapaneseDevice();
    const char* font = Device::fnc_languageFont();
    // Price of the next level, not of the current one: at level 4 it is (4 + 1) * 3 = 15 souls.
    const std::string price = std::to_string((lv + 1) * kSoulsPerLevel) + (japanese ? "魂" : "Soul");

    if (Sprite* icon = Sprite::create(c[collection_col::filemame])) {
        icon->setPosition(60, y0);
        addChild(icon, 1, kTagIcon);
    }
    // One table entry per label; the loop below gives them their common colour and alignment. The
    // button caption has z 2 because the menu is added at z 1 and would otherwise compete with it
    // for the front.
    const struct {
        int tag;
        int z;
        const char* font;
        float size;
        Size box;
        Vec2 position;
        std::string text;
    } labels[] = {
        {kTagName, 1, font, 22, Size(150, 30), Vec2(185, y0 + 35), japanese ? c[collection_col::name] : c[collection_col::name_eng]},
        {kTagLevel, 1, kLatinFont, 22, Size(95, 30), Vec2(280, y0 + 35), "Lv" + std::to_string(lv)},
        {kTagCost, 1, kLatinFont, 22, Size(95, 30), Vec2(380, y0 + 35), "cost" + c[collection_col::cost]},
        {kTagPrice, 1, font, 22, Size(170, 35), Vec2(230, y0 - 8), price},
        {kTagText, 1, font, 14, Size(240, 245), Vec2(220, y0 - 45), description(id, japanese)},
        {kTagCaption, 2, font, 24, Size(90, 50), Vec2(420, y0 - 20), "Lv Up"},
    };
    for (const auto& item : labels) {
        Label* label = Label::createWithTTF("", item.font, item.size, item.box, TextHAlignment::LEFT, TextVAlignment::CENTER);
        label->setColor(Color3B::BLACK);
        label->setString(item.text);
        label->setPosition(item.position);
        addChild(label, item.z, item.tag);
    }

    std::vector<MenuItem*> items;
    // The tag is passed as a constant, so the handler does not depend on the sender. If the button
    // images fail to load, the row still gets a menu, just without a button.
    if (auto* button = MenuItemImage::create("res/Status/Status_bonus_btn_util_off.png", "res/Status/Status_bonus_btn_util_on.png",
                                             [this](Ref* sender) { fnc_PushBtn(sender, kTagBtnLvUp); })) {
        button->setTag(kTagBtnLvUp);
        button->setPosition(405, y0 - 20);
        items.push_back(button);
    }
    Menu* menu = Menu::createWithArray(items);
    // At the origin, so that the button's position counts in the row's own coordinates, like those
    // of the labels.
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagMenu);
}

void CollectionCellLayer::fnc_PushBtn(Ref*, int tag) {
    if (tag == kTagBtnLvUp) {
        // The press sounds the same whatever follows: refusals play no sound of their own.
        Device::fnc_playEffect("res/SE/Select.mp3");
        levelUp();
    }
    // Removes the menu of the button being pressed; the engine frees it after this callback.
    fnc_status_reset();
    if (CollectionScene* shop = shopScreen()) shop->fnc_ResetlabrlMoney();
}

// Reads souls and level afresh instead of using what the row shows, so the price is based on the
// stored state at the moment of the press.
void CollectionCellLayer::levelUp() {
    const bool japanese = Device::isJapaneseDevice();
    user_row user;
    user[user_col::soulA] = "";
    SelectDB::fnc_user001(user);
    collection_row c;
    c[collection_col::lv] = "";
    SelectDB::fnc_collection001(c, id);
    // Without both rows the price and the new level are unknown: nothing is bought.
    if (user[user_col::soulA].empty() || c[collection_col::lv].empty()) {
        diag("SHOP", "power-up %d: the user or collection row could not be read; nothing bought", id);
        return;
    }
    const int souls = stored::integer(user[user_col::soulA], "user.soulA", stored::kSouls);
    const int lv = stored::integer(c[collection_col::lv], "collection.lv", stored::kPowerUpLevel);
    const int price = (lv + 1) * kSoulsPerLevel;

    // Tested before the price, so a row at the top level reports the cap even when the souls would
    // not suffice either.
    if (lv >= kMaxLevel) {
        if (CollectionScene* shop = shopScreen()) shop->fnc_SetKeikoku(japanese ? "Lv上限を超えています" : "Lv is max");
        return;
    }
    if (price > souls) {
        if (CollectionScene* shop = shopScreen()) shop->fnc_SetKeikoku(japanese ? "魂が足りません" : "Soul is not enough");
        return;
    }
    // The souls and the level are stored together: a failed write neither costs nor grants anything.
    DBTransaction purchase;
    // The stored boost price is half the new level, rounded down but at least 1: level 1 gives 1,
    // level 5 gives 2, level 6 gives 3.
    const int next = lv + 1;
    // The order matters: each step runs only if the one before succeeded, so commit is not reached
    // after a failed write.
    if (!UpdateDB::fnc_upd_user003(souls - price) ||
        !UpdateDB::fnc_upd_collection001(id, next, std::max(next / 2, 1)) || !purchase.commit()) {
        diag("SHOP", "power-up %d: level %d not stored; no souls taken", id, next);
        if (CollectionScene* shop = shopScreen()) shop->fnc_SetKeikoku(KeikokuLayer::fnc_saveFailedText());
    }
}
