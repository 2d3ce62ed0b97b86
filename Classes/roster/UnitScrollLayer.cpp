// The paged unit list: rows of the stored page, page label, arrows and page swipes.
#include "UnitScrollLayer.h"

#include "CurrentScreenLayer.h"
#include "DBRows.h"
#include "Device.h"
#include "EventListenerGesture.h"
#include "LayerCreate.h"
#include "PageCounter.h"
#include "ScreenTeardown.h"
#include "SelectDB.h"
#include "StoredNumber.h"
#include "UnitCellLayer.h"
#include "UnitScene.h"
#include "UtilClass.h"

#include "Director.h"
#include "EventDispatcher.h"
#include "Label.h"
#include "Log.h"
#include "Menu.h"
#include "MenuItem.h"

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kTagPageLabel = 1;
constexpr int kTagArrowMenu = 4;

// These four values belong together: pages 0 to 5 of six rows would cover indexes 0 to 35, but the
// last unit is index 30, so page 5 has a single row. The capacity of 32 must stay above the last
// index.
const int kRowsPerPage = 6;
const int kLastPage = 5;
const int kLastUnitRow = 30;
const int kListCapacity = 32;

const float kLongTapSeconds = 0.7f;
const float kSwipeDistance = 120.f;

// Row i of a page has the base tag plus 0 + 1 + ... + i.
int rowTag(int i) { return int_TAG_UnitLayer + i * (i + 1) / 2; }

// The stored page; a value no page change can store is shown as the first page.
int storedPage() { return static_cast<int>(stored::pref("pref_unit_page", {0, kLastPage, 0})); }

}  // namespace

UnitScrollLayer* UnitScrollLayer::create() {
    return createLayer(new (std::nothrow) UnitScrollLayer(), &UnitScrollLayer::init);
}

bool UnitScrollLayer::init() {
    if (!Layer::init()) return false;
    // Needed before fnc_SetLayout, which places the label and arrows from it.
    visibleSize = Director::getInstance()->getVisibleSize();
    fnc_SetLayout();

    EventListenerGesture* gesture = EventListenerGesture::create();
    // Without the gesture listener the list is still usable through its arrows, so this is no
    // failure.
    if (gesture == nullptr) return true;
    gesture->setLongTapThreshouldSeconds(kLongTapSeconds);
    gesture->setSwipeThreshouldDistance(kSwipeDistance);
    gesture->onTap = [](Vec2) { log("onTap called."); };
    gesture->onLongTapBegan = [](Vec2) { log("onLongTapBegan called."); };
    gesture->onLongTapEnded = [](Vec2) { log("onLongTapEnded called."); };
    // The content follows the finger: a swipe to the right brings back the previous page, one to
    // the left brings the next.
    gesture->onSwipe = [this](SwipeDirection direction) {
        if (direction == SwipeDirection::right) {
            log("Swipe 右 RIGHT.");
            fnc_pageRight();
        } else if (direction == SwipeDirection::left) {
            log("Swipe 左 LEFT.");
            fnc_pageLeft();
        }
    };
    EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(gesture, this);
    return true;
}

UnitScrollLayer::~UnitScrollLayer() {
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::unusedOnly);
}

void UnitScrollLayer::fnc_SetLayout() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    unit_list_row units[kListCapacity];
    SelectDB::fnc_unit002(units, kListCapacity);

    // The page comes from the preference, not from a field or parameter, so a page change has to
    // be stored before this method is called.
    const int page = storedPage();
    const int first = kRowsPerPage * page;
    // Page 2 takes indexes 12 to 17; page 5 starts at 30 and stops after one row.
    for (int i = 0; i < kRowsPerPage && first + i <= kLastUnitRow; ++i) {
        const unit_list_row& unit = units[first + i];
        UnitCellLayer* row =
            UnitCellLayer::create(stored::integer(unit[unit_list_col::id], "unit.id", stored::kId), i,
                                  stored::integer(unit[unit_list_col::lock_flg], "unit.lock_flg", stored::kFlag));
        // A row that could not be created leaves its slot empty; the others keep their places,
        // since each is positioned from its own i.
        if (row != nullptr) addChild(row, 1, rowTag(i));
    }

    // Only the label and arrows are cleared here. The old rows must already be gone through
    // fnc_UnsetUnit, or the new ones would be added on top of them.
    removeChildByTag(kTagPageLabel, true);
    removeChildByTag(kTagArrowMenu, true);

    // The stored page counts from 0 and the label from 1, so page 2 reads "3 / 6". The 6 is fixed
    // text and has to change together with kLastPage.
    if (Label* label = PageCounter::create(std::to_string(page + 1) + " / 6 ", w)) {
        label->setPosition(w / 2, h - 750);
        addChild(label, 1, kTagPageLabel);
    }

    auto press = [this](Ref* sender) { fnc_PushBtn(sender, static_cast<Node*>(sender)->getTag()); };
    std::vector<MenuItem*> arrows;
    if (page != 0) {
        if (auto* left = MenuItemImage::create("res/Util/left_arrow.png", "res/Util/left_arrow.png", press)) {
            left->setTag(int_tag_btn_left);
            left->setPosition(145, h - 750);
            arrows.push_back(left);
        }
    }
    if (page != kLastPage) {
        if (auto* right = MenuItemImage::create("res/Util/right_arrow.png", "res/Util/right_arrow.png", press)) {
            right->setTag(int_tag_btn_right);
            right->setPosition(345, h - 750);
            arrows.push_back(right);
        }
    }
    Menu* menu = Menu::createWithArray(arrows);
    menu->setPosition(0, 0);
    addChild(menu, 2, kTagArrowMenu);
}

void UnitScrollLayer::fnc_UnsetUnit() {
    // Goes through all six tags (100, 101, 103, 106, 110, 115) whatever the page; on the last page
    // just the first one has a row.
    for (int i = 0; i < kRowsPerPage; ++i) removeChildByTag(rowTag(i), true);
}

void UnitScrollLayer::fnc_pageLeft() {
    const int page = storedPage();
    // The last page has no right arrow, but a swipe can still arrive here. Returning now means no
    // sound, no store and no rebuild.
    if (page == kLastPage) return;
    showPage(page + 1);
}

void UnitScrollLayer::fnc_pageRight() {
    const int page = storedPage();
    if (page == 0) return;
    showPage(page - 1);
}

void UnitScrollLayer::showPage(int page) {
    Device::fnc_playEffect("res/SE/Select.mp3");
    // Stored first because fnc_SetLayout reads the page back. The list layer and its gesture
    // listener stay; its children alone are replaced.
    UtilClass::fnc_set_pref(0, "pref_unit_page", std::to_string(page));
    fnc_UnsetUnit();
    fnc_SetLayout();
    if (auto* screen = dynamic_cast<UnitScene*>(CurrentScreenLayer("UnitScene"))) screen->fnc_scroll_reset();
}

void UnitScrollLayer::fnc_PushBtn(Ref*, int tag) {
    // The page methods are named after the swipe, not the arrow: the right arrow asks for the next
    // page, which is what a left swipe does.
    if (tag == int_tag_btn_right) {
        fnc_pageLeft();
    } else if (tag == int_tag_btn_left) {
        fnc_pageRight();
    }
}
