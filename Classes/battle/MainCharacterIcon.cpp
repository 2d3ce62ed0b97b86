// A unit-strip slot: lock icon, or button, figure and level label.
#include "MainCharacterIcon.h"

#include "CurrentScreenLayer.h"
#include "DBRows.h"
#include "Device.h"
#include "LayerCreate.h"
#include "MainScene.h"
#include "ScreenTeardown.h"
#include "SelectDB.h"
#include "StatusScene.h"
#include "StoredNumber.h"
#include "UnitIcon.h"
#include "UtilClass.h"

#include "Director.h"
#include "Label.h"
#include "Menu.h"
#include "MenuItem.h"
#include "Scene.h"
#include "SimpleAudioEngine.h"
#include "Sprite.h"
#include "Transition.h"

#include <new>
#include <string>

using namespace engine;

namespace {

// Child tags of the slot. A locked slot holds just the kTagLock child; an open one holds the menu,
// the figure and the level label. The button sits inside the menu, and its tag is the one
// fnc_PushBtn compares with.
constexpr int kTagLock = 1;
constexpr int kTagBtn = 2;
constexpr int kTagLevel = 200;
constexpr int kTagFigure = 300;
constexpr int kTagMenu = 500;

// The slot positions are fixed on the 480 x 800 design area.
const float kSlotY = 378;

}  // namespace

// Allocation does not throw; the new object and its init method go to createLayer together, and
// initWithUnit passes the two numbers on to initRow as id and index.
MainCharacterIcon* MainCharacterIcon::create(int id, int slotIndex) {
    return createLayer(new (std::nothrow) MainCharacterIcon(), &MainCharacterIcon::initWithUnit, id, slotIndex);
}

// The unit id is the row's id, the slot its place.
bool MainCharacterIcon::initWithUnit(int unitId, int slotIndex) { return initRow(unitId, slotIndex); }

// The children go first, so that their images are no longer held by this slot when the texture
// caches are purged.
MainCharacterIcon::~MainCharacterIcon() {
    removeAllChildren(true);
    ScreenTeardown::fnc_purgeCaches(nullptr, ScreenTeardown::PurgeTextures::allAfterChildren);
}

void MainCharacterIcon::fnc_SetLayout() {
    unit_row unit;
    SelectDB::fnc_unit001(unit, id);
    // Button and lock share this centre: slot 0 gives 80, slot 4 gives 400.
    const float x = static_cast<float>((index + 1) * 80);

    // Exactly 1 means locked, and the early return leaves such a slot without a button, so it
    // cannot be pressed.
    if (stored::integer(unit[unit_col::lock_flg], "unit.lock_flg", stored::kFlag) == 1) {
        if (Sprite* lock = Sprite::create("res/Util/icon_unit_lock.png")) {
            lock->setPosition(x, kSlotY);
            addChild(lock, 0, kTagLock);
        }
        return;
    }

    // The callback keeps a plain pointer to this slot. The menu is the slot's own child and is
    // removed in the destructor.
    if (MenuItemImage* button = MenuItemImage::create("res/Util/icon_unit.png", "res/Util/icon_unit_on.png",
                                                      [this](Ref* sender) { fnc_PushBtn(sender, kTagBtn); })) {
        button->setTag(kTagBtn);
        button->setPosition(x, kSlotY);
        Menu* menu = Menu::create(button);
        menu->setPosition(0, 0);
        addChild(menu, 0, kTagMenu);
    }

    // The figure stands 3 left of the button's centre and 5 above it: slot 2 has its button at
    // (240, 378) and its figure at (237, 383).
    UnitIcon* figure = UnitIcon::create(unit[unit_col::id], 80 * index + 77, 383);
    figure->setScale(1.3f);
    addChild(figure, 1, kTagFigure);

    Label* level = Label::createWithTTF("", "fonts/Times New Roman.ttf", 16, Size(80, 20), TextHAlignment::LEFT,
                                        TextVAlignment::CENTER);
    level->setColor(Color3B::BLACK);
    // The stored level and its maximum are read together, but the label shows the level alone.
    level->setString("Lv " + std::to_string(stored::unitLevels(unit[unit_col::lv], unit[unit_col::lv_max]).lv));
    level->setPosition(static_cast<float>(80 * index + 88), 355);
    addChild(level, 2, kTagLevel);
}

void MainCharacterIcon::fnc_PushBtn(Ref*, int tag) {
    Device::fnc_playEffect("res/SE/Select.mp3");
    if (tag != kTagBtn) return;
    // The lock is read again: the strip may be older than the unit row.
    unit_row unit;
    // An id with no unit row still gets a button in fnc_SetLayout; the empty id column turns its
    // press away here.
    SelectDB::fnc_unit001(unit, id);
    if (unit[unit_col::id].empty() ||
        stored::integer(unit[unit_col::lock_flg], "unit.lock_flg", stored::kFlag) != 0)
        return;

    SimpleAudioEngine::getInstance()->stopBackgroundMusic();
    // Stored before the status scene is created, so the id is in place by the time that scene sets
    // itself up.
    UtilClass::fnc_set_pref(0, "pref_status_page", std::to_string(id));
    Director* director = Director::getInstance();
    Scene* running = director->getRunningScene();
    if (running == nullptr || running->getChildrenCount() <= 1) return;
    // Saved while the main screen is still current, since the scene change replaces it and its
    // battle.
    if (auto* main = dynamic_cast<MainScene*>(CurrentScreenLayer("MainScene"))) main->fnc_SaveGame();
    director->replaceScene(TransitionCrossFade::create(0.7f, StatusScene::createScene()));
}
