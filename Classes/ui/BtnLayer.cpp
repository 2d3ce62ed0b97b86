// The bottom bar and its five buttons.
#include "BtnLayer.h"

#include "BrowserLauncher.h"
#include "CurrentScreenLayer.h"
#include "DBRows.h"
#include "Device.h"
#include "LayerCreate.h"
#include "MainScene.h"
#include "ScreenSwitch.h"
#include "ScreenTeardown.h"
#include "SelectDB.h"
#include "StoredNumber.h"
#include "UtilClass.h"

#include "Director.h"
#include "Menu.h"
#include "MenuItem.h"
#include "Sprite.h"

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Builds the bar from the table below and routes each press by tag. An item's callback passes its
// tag to fnc_PushBtn, which asks for the screen now showing, compares its name with the target's
// and then switches, opens the leaderboard or stops there. The bar keeps no record of the current
// screen, so those name comparisons are what keeps a button from reopening its own screen.
constexpr int kTagBtnMain = 8;
constexpr int kTagBtnUnit = 9;
constexpr int kTagBtnCollection = 10;
constexpr int kTagBtnRanking = 11;
constexpr int kTagBtnAchivment = 12;
constexpr int kTagBg = 13;
constexpr int kTagMenu = 14;

struct BarButton {
    int tag;
    const char* normal;
    const char* selected;
    // Neighbours lie 93 or 94 apart; the y is shared and worked out in fnc_SetLayout.
    float x;
};

const BarButton kButtons[] = {
    {kTagBtnMain, "res/BtnLayer/main_btn_party_off.png", "res/BtnLayer/main_btn_party_on.png", 52},
    {kTagBtnUnit, "res/BtnLayer/main_btn_lvup_off.png", "res/BtnLayer/main_btn_lvup_on.png", 146},
    {kTagBtnCollection, "res/BtnLayer/main_btn_collection_off.png", "res/BtnLayer/main_btn_collection_on.png", 239},
    {kTagBtnRanking, "res/BtnLayer/main_btn_ranking_off.png", "res/BtnLayer/main_btn_ranking_on.png", 333},
    {kTagBtnAchivment, "res/BtnLayer/main_btn_arc_off.png", "res/BtnLayer/main_btn_arc_on.png", 427},
};

struct ListScreen {
    ScreenTarget target;
    const char* name;
};

// Any tag without a case gets the achievements screen, so callers pass just the three list tags.
// The name has to equal the one the screen layer carries, because fnc_PushBtn compares the two.
ListScreen listScreenFor(int tag) {
    switch (tag) {
        case kTagBtnUnit: return {ScreenTarget::unitScene, "UnitScene"};
        case kTagBtnCollection: return {ScreenTarget::collectionScene, "CollectionScene"};
        default: return {ScreenTarget::achivmentScene, "AchivmentScene"};
    }
}

void openRanking() {
    UtilClass::fnc_set_pref(0, "pref_show_ranking", "1");
    user_row user;
    SelectDB::fnc_user001(user);
    const int stage = stored::integer(user[user_col::stage_id], "user.stage_id", stored::kStageId);
    // The stage is submitted before the board is opened, so the request to show it follows the
    // newest score.
    BrowserLauncher::playscoresubmit(0, stage);
    BrowserLauncher::playshowranking(0);
}

}  // namespace

BtnLayer* BtnLayer::create() { return createLayer(new (std::nothrow) BtnLayer(), &BtnLayer::init); }

bool BtnLayer::init() {
    if (!Layer::init()) return false;
    visibleSize = Director::getInstance()->getVisibleSize();
    fnc_SetLayout();
    return true;
}

BtnLayer::~BtnLayer() {
    ScreenTeardown::fnc_purgeCaches(nullptr, ScreenTeardown::PurgeTextures::allAfterChildren);
}

void BtnLayer::fnc_SetLayout() {
    // Measured from the top edge: a visible height of 800 gives 130.
    const float y = visibleSize.height - 670;

    // A button whose image is missing is left out (the item logs it); the others still work.
    std::vector<MenuItem*> items;
    for (const BarButton& button : kButtons) {
        // The tag is read from the sender at press time, so setting it after creation is early
        // enough.
        auto* item = MenuItemImage::create(button.normal, button.selected,
                                           [this](Ref* sender) { fnc_PushBtn(sender, static_cast<Node*>(sender)->getTag()); });
        if (item == nullptr) continue;
        item->setTag(button.tag);
        item->setPosition(button.x, y);
        items.push_back(item);
    }
    Menu* menu = Menu::createWithArray(items);
    menu->setPosition(0, 0);
    addChild(menu, 2, kTagMenu);

    if (Sprite* bg = Sprite::create("res/BtnLayer/main_btn_area_bg.png")) {
        bg->setPosition(visibleSize.width / 2, y);
        addChild(bg, 1, kTagBg);
    }
}

void BtnLayer::fnc_PushBtn(Ref*, int tag) {
    Node* current = CurrentScreenLayer();
    // With no screen showing the name is empty and matches none of the names below.
    const std::string name = current ? current->getName() : "";
    Device::fnc_playEffect("res/SE/Select.mp3");

    // Every switch tears this bar down with its screen: nothing of it is touched afterwards.
    switch (tag) {
        case kTagBtnMain:
            if (name != "MainScene") ScreenSwitch(current, ScreenTarget::mainScene, true);
            return;
        case kTagBtnUnit:
        case kTagBtnCollection:
        case kTagBtnAchivment: {
            const ListScreen list = listScreenFor(tag);
            if (name == list.name) return;
            // Leaving the main screen saves its battle first (the save also stops it).
            if (auto* main = dynamic_cast<MainScene*>(CurrentScreenLayer("MainScene"))) main->fnc_SaveGame();
            ScreenSwitch(current, list.target, true);
            return;
        }
        // No screen change here, so this case does not save the battle.
        case kTagBtnRanking:
            openRanking();
            return;
        default:
            return;
    }
}

void BtnLayer::fnc_enable(int flag) {
    // Acts on the menu as a whole; the items' own states are left alone.
    if (auto* menu = dynamic_cast<Menu*>(getChildByTag(kTagMenu))) menu->setEnabled(flag == 0);
}
