// The party choice: layout, paged grid, party slots, sortie and back key.
#include "ModeUnitSelect.h"

#include "Ad_Banner.h"
#include "DBRows.h"
#include "Device.h"
#include "EventListenerGesture.h"
#include "ExtraGameScene.h"
#include "HeaderLayer.h"
#include "KeikokuLayer.h"
#include "ModeUnitLayer.h"
#include "PageCounter.h"
#include "ScreenLayout.h"
#include "ScreenSetUp.h"
#include "ScreenSwitch.h"
#include "ScreenTeardown.h"
#include "SelectDB.h"
#include "StoredNumber.h"
#include "UnitIcon.h"
#include "UtilClass.h"

#include "Director.h"
#include "EventDispatcher.h"
#include "Label.h"
#include "Log.h"
#include "Menu.h"
#include "MenuItem.h"
#include "Scene.h"
#include "Sprite.h"
#include "TMXTiledMap.h"

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

using namespace engine;

// Runs the party choice on two pieces of shared state: the page number, kept only in a preference,
// and three slots, kept in members and mirrored to preferences. Arrows and swipes store a new page
// and then rebuild the grid, which reads that page and marks the units found in the slots. A
// tapped cell comes back through fnc_select, which changes one slot and its preference and then
// redraws the slot icons, that cell and the count. The sortie button needs at least one filled
// slot and puts the battle's scene in place of this one.
const int int_tag_btn_syutugeki = 5;
const int int_tag_UnitLayer = 100;

namespace {

constexpr int kTagBg = 1;
constexpr int kTagHeader = 2;
constexpr int kTagPrompt = 3;
constexpr int kTagMap = 4;
constexpr int kTagSortieMenu = 6;
constexpr int kTagSortieCaption = 7;
constexpr int kTagArrowMenu = 9;
constexpr int kTagPageLabel = 10;
constexpr int kTagSlotIcon1 = 13;
constexpr int kTagCount = 16;

// Like the sortie tag 5, the arrow tags 11 and 12 sit on items inside a menu: they reach
// fnc_PushBtn through the press callback and are not looked up on this layer.
const int int_tag_btn_arrow_left = 11;
const int int_tag_btn_arrow_right = 12;

const int kHeaderTypeParty = 5;
const int kCellsPerPage = 12;
// Pages count from 0, so 2 is the third page; the label adds 1 when it shows the number.
const int kLastPage = 2;
const int kUnitRows = 32;
// Index of the last row shown: page 2 starts at row 24 and ends at row 30, which makes seven
// cells. The array holds 32 rows, so row 31 is read but gets no cell.
const int kLastShownRow = 30;
const int kZToast = 10;

const char* kMusic = "res/BGM/bgm_RPG_tail2_01_Mugen.mp3";
const char* kSlotKeys[3] = {"pref_extra_unit1", "pref_extra_unit2", "pref_extra_unit3"};

// Grid position j (0-11) keeps the tag 100 + j(j+1)/2.
int cellTagAt(int j) { return int_tag_UnitLayer + j * (j + 1) / 2; }

}  // namespace

ModeUnitSelect* ModeUnitSelect::create() { return ScreenSetUp::create(new (std::nothrow) ModeUnitSelect()); }

Scene* ModeUnitSelect::createScene() { return ScreenSetUp::scene<ModeUnitSelect>(); }

// The order matters little to the drawing, but the slots are still 0 when the grid is built, so no
// cell starts as chosen. A missing gesture listener fails the whole screen, even though the layout
// is already in place by then.
bool ModeUnitSelect::init() {
    if (!ScreenSetUp::begin(this, "ModeUnitSelect", visibleSize)) return false;
    fnc_SetLayout();
    ScreenSetUp::playMusic(kMusic);
    fnc_SetAd();
    fnc_ResetHeader();
    fnc_set_select_unit();
    fnc_SetShutugekiUnitLbl(0);
    // The stored party is emptied to match the new layer's empty slots; otherwise a sortie could
    // take along units from an earlier visit that no slot shows.
    for (const char* key : kSlotKeys) UtilClass::fnc_set_pref(0, key, "0");

    EventListenerGesture* gesture = EventListenerGesture::create();
    if (gesture == nullptr) return false;
    // A long tap counts from half a second and a swipe from a distance of 60; of these gestures
    // only the swipe changes anything.
    gesture->setLongTapThreshouldSeconds(0.5f);
    gesture->setSwipeThreshouldDistance(60.f);
    gesture->onTap = [](Vec2) { log("onTap called."); };
    gesture->onLongTapBegan = [](Vec2) { log("onLongTapBegan called."); };
    gesture->onLongTapEnded = [](Vec2) { log("onLongTapEnded called."); };
    // Swiping right goes back a page and swiping left goes on, the same steps as the left and
    // right arrows. At either end the page stays as it is and the grid is merely rebuilt.
    gesture->onSwipe = [this](SwipeDirection direction) {
        const int page = storedPage();
        if (direction == SwipeDirection::right) {
            log("Swipe 右 RIGHT.");
            if (page > 0) storePage(page - 1);
            fnc_set_select_unit();
        } else if (direction == SwipeDirection::left) {
            log("Swipe 左 LEFT.");
            // Pages 0 and 1 may advance, so the highest page stored here is 2, the same limit as
            // kLastPage.
            if (page <= 1) storePage(page + 1);
            fnc_set_select_unit();
        }
    };
    EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(gesture, this);
    setKeyboardEnabled(true);
    return true;
}

ModeUnitSelect::~ModeUnitSelect() {
    // The weak reference gives null when no map was made or when it has already gone with the
    // other children, and then there is nothing to take off.
    if (TMXTiledMap* stage = map.get()) stage->removeFromParent(true);
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::allAfterChildren);
}

// The page is read afresh on each use and has no member of its own. init does not reset it, so a
// new screen opens on the page stored last.
int ModeUnitSelect::storedPage() const {
    return static_cast<int>(stored::pref("pref_extra_unit_page", {0, kLastPage, 0}));
}

// Writes the number unchecked: the callers test the limits first and keep it within 0 to 2.
void ModeUnitSelect::storePage(int page) {
    UtilClass::fnc_set_pref(0, "pref_extra_unit_page", std::to_string(page));
}

void ModeUnitSelect::fnc_SetLayout() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    mode = static_cast<int>(stored::pref("pref_extra_mode", stored::kCourse));
    extramode_row course;
    SelectDB::fnc_extramode001(course, mode);

    const bool japanese = Device::isJapaneseDevice();
    const char* font = Device::fnc_languageFont();

    if (Sprite* bg = Sprite::create("res/Util/util_bg.png")) {
        bg->setPosition(w / 2, h / 2);
        addChild(bg, 0, kTagBg);
    }

    Label* prompt =
        Label::createWithTTF("", font, 26, Size(480, 40), TextHAlignment::CENTER, TextVAlignment::CENTER);
    prompt->setColor(Color3B(255, 255, 255));
    prompt->enableOutline(Color3B(0, 0, 0), 2);
    prompt->setString(japanese ? "出撃ユニットを選択してください" : "Please select a sortie unit .");
    prompt->setPosition(240, h - 335);
    addChild(prompt, 2, kTagPrompt);

    // A course without a row (or a broken map file) leaves the screen without a map.
    if (TMXTiledMap* stage = TMXTiledMap::create("res/main_stage/" + course[extramode_col::stagefile])) {
        stage->setPosition(0, h - 285);
        addChild(stage, 1, kTagMap);
        // The layer's child list is what keeps the map alive; this reference only lets the
        // destructor find out whether it still exists.
        map = WeakRef<TMXTiledMap>(stage);
    }

    // The pressed item's tag is all the handler needs, so the sortie button and the arrows can
    // share fnc_PushBtn.
    auto press = [this](Ref* sender) { fnc_PushBtn(sender, static_cast<Node*>(sender)->getTag()); };
    if (MenuItemImage* sortie = MenuItemImage::create("res/top/top_util_btn.png", "res/top/top_util_btn_on.png", press)) {
        sortie->setTag(int_tag_btn_syutugeki);
        sortie->setPosition(240, h - 245);
        Menu* menu = Menu::create(sortie);
        // With the menu at the origin, the button's position counts from the layer's own corner,
        // like those of the labels.
        menu->setPosition(0, 0);
        addChild(menu, 2, kTagSortieMenu);
    }

    Label* caption =
        Label::createWithTTF("", font, 26, Size(150, 40), TextHAlignment::CENTER, TextVAlignment::CENTER);
    caption->setColor(Color3B(255, 255, 255));
    caption->enableOutline(Color3B(0, 0, 0), 1);
    caption->setString(japanese ? "出撃" : "Battle");
    caption->setPosition(240, h - 250);
    // The caption is a separate label at z 3, above the button's menu at z 2, so it stays readable
    // over both button pictures.
    addChild(caption, 3, kTagSortieCaption);
}

void ModeUnitSelect::fnc_SetAd() {
    if (Ad_Banner* banner = Ad_Banner::create()) {
        ScreenLayout::fnc_addCentred(this, banner, 4);
    }
}

void ModeUnitSelect::fnc_ResetHeader() {
    HeaderLayer* header = HeaderLayer::create(kHeaderTypeParty);
    ScreenLayout::fnc_addCentred(this, header, 3, kTagHeader);
}

// Works from the stored page, so a caller changes the page first and calls this afterwards. It
// reads all the unit rows again, replaces the cells, and then replaces the page label and arrows,
// which depend on the page too.
void ModeUnitSelect::fnc_set_select_unit() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    const int page = storedPage();
    unit_list_row units[kUnitRows];
    SelectDB::fnc_unit002(units, kUnitRows);

    // All twelve tags are cleared, whatever the new page holds: going from page 1 to page 2 brings
    // only seven new cells, and five old ones would otherwise stay on screen.
    for (int j = 0; j < kCellsPerPage; ++j) removeChildByTag(cellTagAt(j), true);
    int column = 0;
    int row = 0;
    // Two limits end the loop: a full page of twelve, or the last shown row. On page 2, j = 6
    // gives row 30 and j = 7 would give 31, so it stops after seven cells.
    for (int j = 0; j < kCellsPerPage && kCellsPerPage * page + j <= kLastShownRow; ++j) {
        const int unitId = stored::integer(units[kCellsPerPage * page + j][unit_list_col::id], "unit.id", stored::kId);
        // The mark comes from the slots and not from the old cells, so a choice survives turning
        // the page away and back.
        const bool chosen = unitId == sortieUnit1 || unitId == sortieUnit2 || unitId == sortieUnit3;
        const int tag = cellTagAt(j);
        ModeUnitLayer* cell = ModeUnitLayer::create(unitId, column, row, chosen ? 1 : 0, tag);
        addChild(cell, 2, tag);
        if (j % 4 == 3) {
            ++row;
            column = 0;
        } else {
            ++column;
        }
    }

    removeChildByTag(kTagPageLabel, true);
    removeChildByTag(kTagArrowMenu, true);

    if (Label* pageLabel = PageCounter::create(std::to_string(page + 1) + " / 3 ", w)) {
        pageLabel->setPosition(w / 2, h - 690);
        addChild(pageLabel, 3, kTagPageLabel);
    }

    auto press = [this](Ref* sender) { fnc_PushBtn(sender, static_cast<Node*>(sender)->getTag()); };
    std::vector<MenuItem*> arrows;
    // Page 0 gets only the right arrow, page 2 only the left one, and page 1 both.
    if (page > 0) {
        if (MenuItemImage* left = MenuItemImage::create("res/Util/left_arrow.png", "res/Util/left_arrow.png", press)) {
            left->setTag(int_tag_btn_arrow_left);
            left->setPosition(145, h - 690);
            arrows.push_back(left);
        }
    }
    if (page < kLastPage) {
        if (MenuItemImage* right =
                MenuItemImage::create("res/Util/right_arrow.png", "res/Util/right_arrow.png", press)) {
            right->setTag(int_tag_btn_arrow_right);
            right->setPosition(345, h - 690);
            arrows.push_back(right);
        }
    }
    Menu* menu = Menu::createWithArray(arrows);
    menu->setPosition(0, 0);
    addChild(menu, 3, kTagArrowMenu);
}

// Replaces the old label with a new one, so it can be called after each change; the first call,
// from init, finds none to remove.
void ModeUnitSelect::fnc_SetShutugekiUnitLbl(int count) {
    removeChildByTag(kTagCount, true);
    const bool japanese = Device::isJapaneseDevice();
    const std::string text = (japanese ? "出撃ユニット " : "Battle Unit ") + std::to_string(count) + " / 3";
    Label* label = Label::createWithTTF("", Device::fnc_languageFont(), 20, Size(180, 40), TextHAlignment::CENTER,
                                        TextVAlignment::CENTER);
    label->setColor(Color3B(255, 255, 255));
    label->enableOutline(Color3B(0, 0, 0), 2);
    label->setString(text);
    label->setPosition(240, visibleSize.height - 120);
    addChild(label, 4, kTagCount);
}

// The sound comes before any decision, so a refused sortie is heard as well. The sender is not
// used; the tag alone selects the action.
void ModeUnitSelect::fnc_PushBtn(Ref*, int tag) {
    const int page = storedPage();
    Device::fnc_playEffect("res/SE/Select.mp3");
    if (tag == int_tag_btn_syutugeki) {
        // One filled slot is enough, whichever it is; 0 stands for an empty slot.
        if (sortieUnit1 == 0 && sortieUnit2 == 0 && sortieUnit3 == 0) {
            showToast("出撃ユニットが未選択です", "Sortie unit is not selected ");
            return;
        }
        // The battle reads the party from the preferences; this layer goes with its popped scene.
        Director* director = Director::getInstance();
        // The pop has to come first: after a push it would take the battle's scene off the stack
        // instead of this one. The stack ends up as deep as before.
        director->popScene();
        director->pushScene(ExtraGameScene::createScene());
        return;
    }
    if (tag == int_tag_btn_arrow_left) {
        if (page > 0) storePage(page - 1);
        fnc_set_select_unit();
    } else if (tag == int_tag_btn_arrow_right) {
        if (page < kLastPage) storePage(page + 1);
        fnc_set_select_unit();
    }
}

// The pointer array lets one loop handle the three members together with their preference keys.
// Slots are not moved up: with 4, 7, 9 chosen, taking out 4 leaves 0, 7, 9, and the next unit
// added goes into the first slot.
void ModeUnitSelect::fnc_select(int unitId, int cellTag, int requested) {
    int* slots[3] = {&sortieUnit1, &sortieUnit2, &sortieUnit3};
    bool changed = false;
    // Stopping at the first change matters when adding: without it one unit would fill every empty
    // slot.
    for (int i = 0; i < 3 && !changed; ++i) {
        if (requested == 0 && *slots[i] == unitId) {
            *slots[i] = 0;
            UtilClass::fnc_set_pref(0, kSlotKeys[i], "0");
            changed = true;
        } else if (requested == 1 && *slots[i] == 0) {
            *slots[i] = unitId;
            UtilClass::fnc_set_pref(0, kSlotKeys[i], std::to_string(unitId));
            changed = true;
        }
    }
    // Reached when no slot matched the request, as when a fourth unit is added to a full party.
    if (!changed) {
        showToast("出撃ユニットは3体までです。", "Battle unit is up to 3 unit .");
        return;
    }

    const float h = visibleSize.height;
    // The first slot sits in the middle, 10 points lower, with the second 50 points to its left
    // and the third 50 to its right.
    const Vec2 slotPositions[3] = {Vec2(240, h - 180), Vec2(190, h - 170), Vec2(290, h - 170)};
    int filled = 0;
    for (int i = 0; i < 3; ++i) {
        // Icons are taken off for all three slots before the empty test, so a slot that was just
        // freed loses its picture.
        removeChildByTag(kTagSlotIcon1 + i, true);
        if (*slots[i] == 0) continue;
        ++filled;
        UnitIcon* icon = UnitIcon::create(std::to_string(*slots[i]), static_cast<int>(slotPositions[i].x),
                                          static_cast<int>(slotPositions[i].y));
        icon->setScale(1.3f);
        addChild(icon, 4, kTagSlotIcon1 + i);
    }
    // Only the tapped cell is redrawn, the grid is not rebuilt. The cast gives null when no cell
    // carries that tag, and the slots and count are still updated.
    if (auto* cell = dynamic_cast<ModeUnitLayer*>(getChildByTag(cellTag))) cell->fnc_SetLayout(requested);
    fnc_SetShutugekiUnitLbl(filled);
}

// This layer is the screen now showing: only its own buttons and cells call here.
void ModeUnitSelect::showToast(const char* japanese, const char* english) {
    KeikokuLayer* toast = KeikokuLayer::create(Device::isJapaneseDevice() ? japanese : english);
    // At z 10 the toast lies above everything this screen adds, which goes no higher than 4.
    ScreenLayout::fnc_addCentred(this, toast, kZToast);
}

// Keys other than back are ignored, and the switch is the last thing done here.
void ModeUnitSelect::onKeyReleased(int keyCode) {
    if (keyCode == KEY_BACK) ScreenSwitch(this, ScreenTarget::modeSelectScene, false);
}
