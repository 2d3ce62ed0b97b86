// The party grid cell: its two looks and its tap.
#include "ModeUnitLayer.h"

#include "CurrentScreenLayer.h"
#include "DBRows.h"
#include "Device.h"
#include "ModeUnitSelect.h"
#include "ScreenTeardown.h"
#include "SelectDB.h"
#include "StoredNumber.h"
#include "UnitIcon.h"

#include "Director.h"
#include "Label.h"
#include "Menu.h"
#include "MenuItem.h"
#include "Sprite.h"

#include <new>
#include <string>

using namespace engine;

namespace {

// Draws one cell of the party grid and reports its taps. fnc_SetLayout removes what the cell shows
// and rebuilds it from the unit's row in one of three looks: locked, free or chosen. A tap changes
// nothing here: fnc_PushBtn asks the current ModeUnitSelect for the opposite state, and the cell
// changes its look when fnc_SetLayout is called with the new one.
constexpr int kTagMenu = 3;
constexpr int kTagIcon = 4;
constexpr int kTagLevel = 5;
constexpr int kTagCaption = 7;
constexpr int kTagLock = 8;

const int int_tag_btn_unit = 2;

}  // namespace

ModeUnitLayer* ModeUnitLayer::create(int unitId, int column, int row, int selected, int cellTag) {
    auto* layer = new (std::nothrow) ModeUnitLayer();
    if (layer == nullptr) return nullptr;
    layer->initWithUnit(unitId, column, row, selected, cellTag);
    // From here the autorelease pool holds the cell, so the caller must add it to a parent or
    // retain it to keep it.
    layer->autorelease();
    return layer;
}

bool ModeUnitLayer::initWithUnit(int id, int col, int rowIndex, int state, int tag) {
    if (!Layer::init()) return false;
    visibleSize = Director::getInstance()->getVisibleSize();
    unitId = id;
    column = col;
    row = rowIndex;
    selected = state;
    cellTag = tag;
    fnc_SetLayout(state);
    return true;
}

ModeUnitLayer::~ModeUnitLayer() {
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::unusedOnly);
}

void ModeUnitLayer::fnc_SetLayout(int state) {
    selected = state;
    // Clears the whole tag range, so a redraw does not pile up on the old look whichever one it
    // was; a tag without a child is passed over. A new part of the cell needs a tag within this
    // range.
    for (int tag = kTagMenu; tag <= kTagLock; ++tag) removeChildByTag(tag, true);

    const float h = visibleSize.height;
    // Column 2, row 1 at a height of 800 gives x 300 and y 295.
    const float x = 90 + 105 * column;
    const float y = h - 405 - 100 * row;
    unit_row unit;
    // Read again at each redraw, so lock and level follow the database.
    SelectDB::fnc_unit001(unit, unitId);

    const bool japanese = Device::isJapaneseDevice();
    std::string caption = japanese ? "出撃" : "Battle";
    const char* captionFont = Device::fnc_languageFont();

    // A locked unit gets the lock image alone: with no menu there is nothing to tap, and icon,
    // level and caption are skipped too.
    if (stored::integer(unit[unit_col::lock_flg], "unit.lock_flg", stored::kFlag) == 1) {
        if (Sprite* lock = Sprite::create("res/Extra/Extra_unit_select_btn_lock.png")) {
            lock->setPosition(x, y);
            addChild(lock, 3, kTagLock);
        }
        return;
    }

    const char* normal = "res/Extra/Extra_unit_select_btn_select.png";
    const char* pressed = "res/Extra/Extra_unit_select_btn_select_on.png";
    // Any state other than 0 counts as chosen. A free cell still gets its caption label, with
    // empty text.
    if (state == 0) {
        normal = "res/Extra/Extra_unit_select_btn.png";
        pressed = "res/Extra/Extra_unit_select_btn_on.png";
        caption.clear();
    }
    auto press = [this](Ref* sender) { fnc_PushBtn(sender, static_cast<Node*>(sender)->getTag()); };
    if (MenuItemImage* item = MenuItemImage::create(normal, pressed, press)) {
        item->setTag(int_tag_btn_unit);
        item->setPosition(x, y);
        Menu* menu = Menu::create(item);
        menu->setPosition(0, 0);
        addChild(menu, 1, kTagMenu);
    }

    // The icon takes whole points, hence the casts, and sits 5 points above the button's centre:
    // 400 down from the top against 405.
    UnitIcon* icon = UnitIcon::create(std::to_string(unitId), static_cast<int>(x), static_cast<int>(h - 400 - 100 * row));
    icon->setScale(1.3f);
    addChild(icon, 2, kTagIcon);

    Label* level = Label::createWithTTF("", "fonts/Times New Roman.ttf", 20, Size(80, 40), TextHAlignment::CENTER,
                                        TextVAlignment::CENTER);
    level->setColor(Color3B(0, 0, 0));
    level->setString("Lv" + std::to_string(stored::unitLevels(unit[unit_col::lv], unit[unit_col::lv_max]).lv));
    // 15 points left of the cell's centre and 28 below it; a change to the column or row step
    // above must be made here as well.
    level->setPosition(75 + 105 * column, h - 433 - 100 * row);
    addChild(level, 3, kTagLevel);

    Label* label =
        Label::createWithTTF("", captionFont, 14, Size(110, 40), TextHAlignment::CENTER, TextVAlignment::CENTER);
    label->setColor(Color3B(255, 255, 255));
    label->enableOutline(Color3B(0, 0, 0), 2);
    label->setString(caption);
    label->setPosition(x, h - 380 - 100 * row);
    addChild(label, 3, kTagCaption);
}

void ModeUnitLayer::fnc_PushBtn(Ref*, int tag) {
    Device::fnc_playEffect("res/SE/Select.mp3");
    if (tag != int_tag_btn_unit) return;
    // The screen is looked up at each tap, as the cell keeps no pointer to it. If another screen
    // is showing, the result is null and the tap does nothing beyond its sound.
    auto* screen = dynamic_cast<ModeUnitSelect*>(CurrentScreenLayer("ModeUnitSelect"));
    if (screen == nullptr) return;
    // The screen decides and redraws this cell when it accepts; the state is not changed here.
    screen->fnc_select(unitId, cellTag, selected == 0 ? 1 : 0);
}
