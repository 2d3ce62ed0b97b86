// A unit list row: its two forms, its buttons and the level purchase around the shared rule.
#include "UnitCellLayer.h"

#include "CurrentScreenLayer.h"
#include "DBRows.h"
#include "Device.h"
#include "LayerCreate.h"
#include "ScreenTeardown.h"
#include "SelectDB.h"
#include "StatusLayer.h"
#include "StatusScene.h"
#include "StoredNumber.h"
#include "UnitIcon.h"
#include "UnitScene.h"
#include "UtilClass.h"

#include "Action.h"
#include "Director.h"
#include "Label.h"
#include "Menu.h"
#include "MenuItem.h"
#include "SimpleAudioEngine.h"
#include "Sprite.h"
#include "Transition.h"

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Tags are how the row finds its children again: fnc_status_reset removes by them and fnc_enable
// finds the menu by one. A child that a reset must replace needs its tag in kRebuiltTags as well.
constexpr int kTagBg = 1;
constexpr int kTagMenu = 2;
constexpr int kTagName = 6;
constexpr int kTagLevel = 7;
constexpr int kTagPrice1 = 8;
constexpr int kTagPrice10 = 9;
constexpr int kTagFigure = 10;
constexpr int kTagLock = 11;
constexpr int kTagFloat = 12;
constexpr int kTagStar = 13;
constexpr int kTagUnlockText = 15;

// UnitCellLayer buttons
constexpr int kTagBtnStatus = 3;
// The tag alone decides the amount in fnc_PushBtn: this one buys 1 level, the next buys 10.
constexpr int kTagBtnAdd1 = 4;
constexpr int kTagBtnAdd10 = 5;

// Rebuilt by every reset; the lock cover and the star stay (a rebuild follows only a purchase,
// which never happens on a locked row nor at the cap).
constexpr int kRebuiltTags[] = {kTagName, kTagLevel, kTagFigure, kTagPrice1, kTagPrice10, kTagMenu, kTagUnlockText};

const char* kFont = "fonts/HiraginoKakuGoStdNW3.otf";
const float kFloatSeconds = 3.5f;
const float kStatusFadeSeconds = 0.7f;

using namespace stored;

}  // namespace

UnitCellLayer* UnitCellLayer::create(int id, int rowIndex, int lock) {
    return createLayer(new (std::nothrow) UnitCellLayer(), &UnitCellLayer::initWithUnit, id, rowIndex, lock);
}

// The unit id is the row's id; the lock is known before the layout reads it.
bool UnitCellLayer::initWithUnit(int unitId, int rowIndex, int lock) {
    lockFlag = lock;
    return initRow(unitId, rowIndex);
}

UnitCellLayer::~UnitCellLayer() {
    // Rows are destroyed at every page turn while the screen around them stays, hence the purge
    // limited to unused textures.
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::unusedOnly);
}

// A larger c is lower on the row, and each row sits 114 below the one before. With a height of
// 800, row 2 and c = 70 this gives 800 - (70 + 228) = 502.
float UnitCellLayer::rowY(int c) const { return visibleSize.height - static_cast<float>(c + pitch * index); }

void UnitCellLayer::fnc_SetLayout() {
    if (Sprite* bg = Sprite::create("res/UnitCellLayer/bg.png")) {
        bg->setPosition(240, rowY(offset));
        addChild(bg, 0, kTagBg);
    }
    // The background is added here and not in the reset, which also runs after each purchase and
    // would stack another copy.
    fnc_status_reset();
}

void UnitCellLayer::fnc_status_reset() {
    offset = 70;
    unit_row u;
    // Read again on every reset, so a level just bought shows up in the level, the star and both
    // prices.
    SelectDB::fnc_unit001(u, id);
    const auto [lv, cap] = unitLevels(u[unit_col::lv], u[unit_col::lv_max]);
    const bool japanese = Device::isJapaneseDevice();
    const std::string name = japanese ? u[unit_col::name] : u[unit_col::name_eng];
    // Clears the old children before new ones get the same tags; otherwise the new text would be
    // drawn over the old. On the first run there is nothing to remove.
    for (int tag : kRebuiltTags) removeChildByTag(tag, true);

    auto label = [this](int tag, float size, const Size& box, TextHAlignment align, const Vec2& at,
                        const std::string& text) {
        // Starts as centred-height black text at z 2, above the background (0) and the lock cover
        // (1). The label is returned so the caller can restyle it, as the unlock text does.
        Label* l = Label::createWithTTF("", kFont, size, box, align, TextVAlignment::CENTER);
        l->setColor(Color3B::BLACK);
        l->setPosition(at);
        l->setString(text);
        addChild(l, 2, tag);
        return l;
    };

    // A locked row ends in this branch: cover and unlock text, but no prices and no menu, so
    // nothing on it can be pressed.
    if (integer(u[unit_col::lock_flg], "unit.lock_flg", kFlag) == 1) {
        if (Sprite* cover = Sprite::create("res/UnitCellLayer/bg_lock.png")) {
            cover->setPosition(240, rowY(offset));
            addChild(cover, 1, kTagLock);
        }
        const std::string text =
            japanese ? "Stage " + u[unit_col::unlock] + " クリアでロック解除"
                     : "Unlock the stage " + u[unit_col::unlock] + " clear";
        Label* unlock = label(kTagUnlockText, 16, Size(480, 40), TextHAlignment::CENTER, Vec2(240, rowY(55)), text);
        unlock->setColor(Color3B::WHITE);
        unlock->enableOutline(Color3B::BLACK, 1);
        return;
    }

    label(kTagName, 16, Size(100, 40), TextHAlignment::LEFT, Vec2(120, rowY(40)), name);
    // Both values come from unitLevels, and the star marks a unit that has reached its cap.
    if (lv == cap) {
        if (Sprite* star = Sprite::create("res/Status/max_star.png")) {
            star->setScale(0.5f);
            star->setPosition(85, rowY(63));
            addChild(star, 2, kTagStar);
        }
    }
    label(kTagLevel, 20, Size(80, 40), TextHAlignment::LEFT, Vec2(105, rowY(95)), std::to_string(lv));

    UnitIcon* figure = UnitIcon::create(u[unit_col::id], 45, static_cast<int>(rowY(45)));
    figure->setScale(1.3f);
    addChild(figure, 2, kTagFigure);

    // The bindings by name: clang before 16 cannot capture a structured binding.
    auto price = [&, lv = lv, cap = cap](int n) -> std::string {
        // The purchase is all or nothing, so a step past the cap has no price. At level 95 with
        // cap 99, +1 is priced (96) but +10 would reach 105 and shows "- G".
        if (lv + n > cap) return "- G";
        lvup_sum_row sum;
        // Sums the levels to be gained, not the current one: from level 12, +10 asks for 13 to 22.
        // The unit's growth set and unlock stage go into the query too.
        SelectDB::fnc_lvup001(sum, lv + 1, lv + n, integer(u[unit_col::lvpt], "unit.lvpt", kGrowthSet),
                              integer(u[unit_col::unlock], "unit.unlock", kStageId));
        return sum[lvup_sum_col::keikenti] + "G";
    };
    label(kTagPrice1, 18, Size(80, 40), TextHAlignment::LEFT, Vec2(325, rowY(70)), price(1));
    label(kTagPrice10, 18, Size(80, 40), TextHAlignment::LEFT, Vec2(325, rowY(107)), price(10));

    // One handler serves the three buttons and tells them apart by the tag set in the loop below.
    auto press = [this](Ref* sender) { fnc_PushBtn(sender, static_cast<Node*>(sender)->getTag()); };
    struct Button {
        int tag;
        const char* normal;
        const char* pressed;
        float x;
        int c;
    };
    const Button buttons[] = {
        {kTagBtnStatus, "res/UnitCellLayer/btn_status_off.png", "res/UnitCellLayer/btn_status_on.png", 424, 70},
        {kTagBtnAdd1, "res/UnitCellLayer/btn_Add1_off.png", "res/UnitCellLayer/btn_Add1_on.png", 215, 67},
        {kTagBtnAdd10, "res/UnitCellLayer/btn_Add10_off.png", "res/UnitCellLayer/btn_Add10_on.png", 215, 102},
    };
    std::vector<MenuItem*> items;
    for (const Button& b : buttons) {
        auto* item = MenuItemImage::create(b.normal, b.pressed, press);
        // A button whose images fail to load is left out; the others still work.
        if (item == nullptr) continue;
        item->setTag(b.tag);
        item->setPosition(b.x, rowY(b.c));
        items.push_back(item);
    }
    Menu* menu = Menu::createWithArray(items);
    // With the menu at the row's origin, the item positions from rowY need no correction.
    menu->setPosition(0, 0);
    addChild(menu, 2, kTagMenu);
}

void UnitCellLayer::fnc_PushBtn(Ref*, int tag) {
    // Blocks further presses on this row until the current one has been handled; the last line of
    // the method lifts it.
    fnc_enable(1);

    if (tag == kTagBtnStatus) {
        Device::fnc_playEffect("res/SE/Select.mp3");
        // The status screen reads the unit from here while it is built.
        UtilClass::fnc_set_pref(0, "pref_status_page", std::to_string(id));
        // Stopped before createScene runs, because the status screen asks for its own music in its
        // init; a stop after that would silence the new screen.
        SimpleAudioEngine::getInstance()->stopBackgroundMusic();
        Director::getInstance()->replaceScene(
            TransitionCrossFade::create(kStatusFadeSeconds, StatusScene::createScene()));
    } else if (tag == kTagBtnAdd1 || tag == kTagBtnAdd10) {
        // Null when the unit list is not the screen showing. The purchase still goes ahead, only
        // without toasts and without the money refresh.
        auto* screen = dynamic_cast<UnitScene*>(CurrentScreenLayer("UnitScene"));
        const int n = tag == kTagBtnAdd1 ? 1 : 10;
        const LvUpResult result = StatusLayer::fnc_buyLevels(id, n, [screen](const std::string& message) {
            if (screen) screen->fnc_SetKeikoku(message);
        });
        // On any other result the row is left as it was; fnc_buyLevels has already given whatever
        // warning applies.
        if (result == LvUpResult::bought) {
            fnc_status_reset();
            if (screen) screen->fnc_ResetMoney();
            fnc_lvup();
        }
    }
    // After a purchase the reset has replaced the menu, so this acts on the new one. That works
    // because fnc_enable looks the menu up by tag instead of keeping a pointer.
    fnc_enable(0);
}

void UnitCellLayer::fnc_enable(int flag) {
    if (auto* menu = dynamic_cast<Menu*>(getChildByTag(kTagMenu))) menu->setEnabled(flag == 0);
}

void UnitCellLayer::fnc_lvup() {
    Sprite* rise = Sprite::create("res/UnitCellLayer/lvup.png");
    if (rise == nullptr) return;
    rise->setPosition(47, rowY(75));
    // The float's tag is not among kRebuiltTags, so a reset from the next purchase does not cut it
    // short. Several can be on the row at once, each removing itself after its 3.5 seconds.
    addChild(rise, 3, kTagFloat);
    rise->runAction(Sequence::create(
        Spawn::create(MoveBy::create(kFloatSeconds, Vec2(0, 40)), FadeOut::create(kFloatSeconds)), RemoveSelf::create()));
}
