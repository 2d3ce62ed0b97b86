// The status page and the level-up purchase.
#include "StatusLayer.h"

#include "CurrentScreenLayer.h"
#include "DBRows.h"
#include "DBTransaction.h"
#include "Device.h"
#include "EffectiveStats.h"
#include "KeikokuLayer.h"
#include "LayerCreate.h"
#include "ScreenTeardown.h"
#include "SelectDB.h"
#include "StatusScene.h"
#include "StoredNumber.h"
#include "UpdateDB.h"
#include "UtilClass.h"

#include "Action.h"
#include "Director.h"
#include "Label.h"
#include "Log.h"
#include "Menu.h"
#include "MenuItem.h"
#include "Sprite.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Shows one unit's portrait, stats and next level price, and sells levels for gold. The menu is
// built once by fnc_SetLayout, while fnc_ReSetStatus removes and redraws the rest from the
// database for the unit named in the page preference. A press goes through fnc_PushBtn to
// fnc_buyLevels, which checks, pays and stores, and its result decides whether the rise animation,
// the money bar and the page refresh follow. The stats shown include bonuses; those written back
// are the plain stored values plus the level gains.
constexpr int kTagPortrait = 1;
constexpr int kTagMenu = 3;
constexpr int kTagName = 7;
constexpr int kTagHp = 8;
constexpr int kTagAtk = 9;
constexpr int kTagDef = 10;
constexpr int kTagLevel = 11;
constexpr int kTagStar = 12;
constexpr int kTagCaptionTensei = 14;
constexpr int kTagCaptionLvup = 15;
constexpr int kTagPrice = 16;
constexpr int kTagRebirth = 19;
constexpr int kTagHpSoul = 20;
constexpr int kTagAtkSoul = 21;
constexpr int kTagDefSoul = 22;

// StatusLayer buttons
constexpr int kTagBtnTensei = 4;
// The button tags belong to children of the menu, the others to children of the layer. Neither the
// buttons nor kTagMenu stand in kRefreshedTags, so a refresh leaves the pressed button in place
// during its callback.
constexpr int kTagBtnLvup = 13;

// Everything a refresh rebuilds.
constexpr int kRefreshedTags[] = {kTagPortrait, kTagName,          kTagHp,          kTagAtk,    kTagDef,
                              kTagLevel,    kTagStar,          kTagCaptionTensei, kTagCaptionLvup, kTagPrice,
                              kTagRebirth,  kTagHpSoul,        kTagAtkSoul,     kTagDefSoul};

const char* kTextFont = "fonts/HiraginoKakuGoStdNW3.otf";
const char* kLatinFont = "fonts/Times New Roman.ttf";
const float kFloatSeconds = 3.5f;

using namespace stored;

// The stored stats and the gains of a level range, checked.
int statOf(const unit_row& unit, int col, const char* name) { return integer(unit[col], name, kStat); }
int gainOf(const lvup_sum_row& gain, int col, const char* name) { return integer(gain[col], name, kStat); }

}  // namespace

StatusLayer* StatusLayer::create() { return createLayer(new (std::nothrow) StatusLayer(), &StatusLayer::init); }

bool StatusLayer::init() {
    if (!Layer::init()) return false;
    visibleSize = Director::getInstance()->getVisibleSize();
    fnc_SetLayout();
    return true;
}

StatusLayer::~StatusLayer() {
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::allAfterChildren);
}

void StatusLayer::fnc_SetLayout() {
    const float h = visibleSize.height;
    // Both buttons share this handler and are told apart by tag, so each needs its tag set. The
    // sender is the pressed menu item, which is a Node, so the cast holds.
    auto press = [this](Ref* sender) { fnc_PushBtn(sender, static_cast<Node*>(sender)->getTag()); };
    std::vector<MenuItem*> items;
    if (auto* tensei = MenuItemImage::create("res/Status/btn_tensei_off.png", "res/Status/btn_tensei_on.png", press)) {
        tensei->setTag(kTagBtnTensei);
        tensei->setPosition(378, h - 165);
        items.push_back(tensei);
    }
    if (auto* lvup = MenuItemImage::create("res/Status/btn_lvup_off.png", "res/Status/btn_lvup_on.png", press)) {
        lvup->setTag(kTagBtnLvup);
        lvup->setPosition(378, h - 232);
        items.push_back(lvup);
    }
    Menu* menu = Menu::createWithArray(items);
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagMenu);
    fnc_ReSetStatus();
}

void StatusLayer::fnc_ReSetStatus() {
    const float h = visibleSize.height;
    // The shown code sets unitId only here, so a press buys for the unit last drawn. After a
    // change of the page preference, this method has to run before the buttons apply to the new
    // unit.
    unitId = static_cast<int>(pref("pref_status_page", kId));
    // Removal comes before drawing because the new children reuse the same tags; otherwise old and
    // new labels would lie on top of each other.
    for (int tag : kRefreshedTags) removeChildByTag(tag, true);

    unit_row unit;
    SelectDB::fnc_unit001(unit, unitId);
    achivment_bonus_row bonus;
    SelectDB::fnc_achivment004(bonus);
    // For display only: souls, reincarnations and achievements are added on each reading and are
    // not written back.
    const EffectiveStats stats = unit_effective_stats(unit, bonus);
    // Yields both numbers together; the star, the price and the level text below all rest on this
    // one pair.
    const auto [lv, cap] = unitLevels(unit[unit_col::lv], unit[unit_col::lv_max]);

    const bool japanese = Device::isJapaneseDevice();
    const std::string name = japanese ? unit[unit_col::name] : unit[unit_col::name_eng];
    const std::string tenseiCaption = japanese ? "転生" : "Reincarnation";
    const char* captionFont = Device::fnc_languageFont();
    const float captionSize = japanese ? 26 : 22;

    if (Sprite* portrait = Sprite::create("res/actor_MV/" + unit[unit_col::actor])) {
        portrait->setScale(0.85f);
        portrait->setPosition(145, h - 297);
        addChild(portrait, 0, kTagPortrait);
    }

    // Common maker for the page's text: black, vertically centred, added under a tag that must
    // also stand in kRefreshedTags to be cleared next time.
    auto label = [this](int tag, int z, const char* font, float size, const Size& box, TextHAlignment align,
                        const Vec2& at, const std::string& text) {
        Label* l = Label::createWithTTF("", font, size, box, align, TextVAlignment::CENTER);
        l->setColor(Color3B::BLACK);
        l->setPosition(at);
        l->setString(text);
        addChild(l, z, tag);
    };
    const Size statBox(135, 40);
    label(kTagName, 1, kTextFont, 22, Size(260, 40), TextHAlignment::LEFT, Vec2(232, h - 467), name);
    label(kTagLevel, 1, kTextFont, 26, statBox, TextHAlignment::LEFT, Vec2(163, h - 527), std::to_string(lv) + " / " + std::to_string(cap));
    label(kTagHp, 1, kTextFont, 26, statBox, TextHAlignment::LEFT, Vec2(390, h - 527), std::to_string(stats.hp));
    label(kTagAtk, 1, kTextFont, 26, statBox, TextHAlignment::LEFT, Vec2(163, h - 595), std::to_string(stats.atk));
    label(kTagDef, 1, kTextFont, 26, statBox, TextHAlignment::LEFT, Vec2(390, h - 595), std::to_string(stats.def));

    // The star and the "-G" price go together: at the cap no next level is looked up.
    if (lv == cap) {
        if (Sprite* star = Sprite::create("res/Status/max_star.png")) {
            star->setPosition(60, h - 165);
            addChild(star, 2, kTagStar);
        }
    }

    const Size bonusBox(70, 50);
    // Derived from the level cap, unlike the three soul counts beside it, which are printed as
    // stored.
    label(kTagRebirth, 2, kLatinFont, 22, bonusBox, TextHAlignment::RIGHT, Vec2(325, h - 355),
          "Lv " + std::to_string(stats.rebirth));
    label(kTagHpSoul, 2, kLatinFont, 22, bonusBox, TextHAlignment::RIGHT, Vec2(423, h - 355), "Lv " + unit[unit_col::hp_soul]);
    label(kTagAtkSoul, 2, kLatinFont, 22, bonusBox, TextHAlignment::RIGHT, Vec2(324, h - 415), "Lv " + unit[unit_col::atk_soul]);
    label(kTagDefSoul, 2, kLatinFont, 22, bonusBox, TextHAlignment::RIGHT, Vec2(422, h - 415), "Lv " + unit[unit_col::def_soul]);

    const Size captionBox(120, 50);
    label(kTagCaptionTensei, 2, captionFont, captionSize, captionBox, TextHAlignment::CENTER, Vec2(390, h - 170),
          tenseiCaption);
    label(kTagCaptionLvup, 2, captionFont, captionSize, captionBox, TextHAlignment::CENTER, Vec2(390, h - 225), "Lv Up");

    std::string price = "-G";
    if (lv < cap) {
        lvup_sum_row next;
        // Both ends of the range are the next level, so a unit at level 7 asks for 8 to 8.
        // fnc_buyLevels makes the same query when buying one level, so the price shown is the one
        // charged.
        SelectDB::fnc_lvup001(next, lv + 1, lv + 1, integer(unit[unit_col::lvpt], "unit.lvpt", kGrowthSet),
                              integer(unit[unit_col::unlock], "unit.unlock", kStageId));
        price = next[lvup_sum_col::keikenti] + "G";
    }
    label(kTagPrice, 2, captionFont, 20, captionBox, TextHAlignment::LEFT, Vec2(425, h - 250), price);
}

void StatusLayer::fnc_PushBtn(Ref*, int tag) {
    Device::fnc_playEffect("res/SE/Select.mp3");
    // While the page exists the status screen is the one showing.
    auto* screen = dynamic_cast<StatusScene*>(CurrentScreenLayer("StatusScene"));
    // Nothing can be warned about or refreshed without the status screen, so the press ends here
    // before any purchase.
    if (screen == nullptr) return;

    if (tag == kTagBtnTensei) {
        screen->fnc_setbonus();
        fnc_ReSetStatus();
        return;
    }
    if (tag != kTagBtnLvup) return;

    // The warnings go to the status screen's toast through the callback, which is used only during
    // this call, so the captured pointer need not outlive it.
    const LvUpResult result =
        fnc_buyLevels(unitId, 1, [screen](const std::string& message) { screen->fnc_SetKeikoku(message); });
    // fnc_buyLevels plays the cancel sound itself when gold is short but none at the cap, so that
    // case gets its sound here.
    if (result == LvUpResult::overCap) Device::fnc_playEffect("res/SE/Select.mp3");
    if (result != LvUpResult::bought) return;
    // The rising sprites carry no tag, so the refresh two lines down does not remove them and they
    // play to their end over the new numbers.
    for (int position = 0; position < 4; ++position) fnc_lvup(position);
    screen->fnc_ResetlabrlMoney();
    fnc_ReSetStatus();
}

// Positions 0 to 3 are level, attack, HP and defence, each 40 points left of the centre of its
// label in fnc_ReSetStatus. Moving a label means moving its case here too.
void StatusLayer::fnc_lvup(int position) {
    const float h = visibleSize.height;
    Vec2 at(0, 0);
    switch (position) {
        case 0: at = Vec2(123, static_cast<float>(static_cast<int>(h - 527))); break;
        case 1: at = Vec2(123, static_cast<float>(static_cast<int>(h - 595))); break;
        case 2: at = Vec2(350, static_cast<float>(static_cast<int>(h - 527))); break;
        case 3: at = Vec2(350, static_cast<float>(static_cast<int>(h - 595))); break;
        default: break;
    }
    Sprite* rise = Sprite::create("res/UnitCellLayer/lvup.png");
    if (rise == nullptr) return;
    rise->setPosition(at);
    addChild(rise, 3);
    // Rises 40 points while fading over 3.5 seconds, then removes itself. That last step is what
    // keeps sprites from gathering on the page with every purchase.
    rise->runAction(Sequence::create(
        Spawn::create(MoveBy::create(kFloatSeconds, Vec2(0, 40)), FadeOut::create(kFloatSeconds)), RemoveSelf::create()));
}

// Works from its arguments alone: unitId is the parameter, not the page's field, and messages
// leave through warn. Refreshing the display is left to the caller. The cap is checked before the
// price and the gold.
LvUpResult StatusLayer::fnc_buyLevels(int unitId, int n, const std::function<void(const std::string&)>& warn) {
    const bool japanese = Device::isJapaneseDevice();
    unit_row unit;
    SelectDB::fnc_unit001(unit, unitId);
    const auto [lv, cap] = unitLevels(unit[unit_col::lv], unit[unit_col::lv_max]);
    // Reaching the cap exactly is allowed: with cap 10, level 8 may buy 2 levels but not 3, since
    // 8 + 3 = 11.
    if (lv + n > cap) {
        warn(japanese ? "Lv上限を超えています" : "Lv is max");
        return LvUpResult::overCap;
    }

    lvup_sum_row gain;
    // The present level is already paid for, so the range starts one above it: level 5 with n = 3
    // sums levels 6, 7 and 8.
    SelectDB::fnc_lvup001(gain, lv + 1, lv + n, integer(unit[unit_col::lvpt], "unit.lvpt", kGrowthSet),
                          integer(unit[unit_col::unlock], "unit.unlock", kStageId));
    // A range without a readable price is not given away for nothing.
    if (gain[lvup_sum_col::keikenti].empty()) {
        log("level-up of unit %d: no price for levels %d to %d", unitId, lv + 1, lv + n);
        return LvUpResult::notWritten;
    }
    // Prices pass 32 bits long before the gold's sixteen digits do.
    const int64_t price = number(gain[lvup_sum_col::keikenti], "lvup.keikenti", kPrice);
    // The gold and the levels are stored together or not at all.
    DBTransaction purchase;
    // Runs inside the transaction opened above, so the payment is undone if a later step fails. A
    // refusal means too little gold; any other result than written is treated below as a failed
    // save.
    const UtilClass::GoldChange paid = UtilClass::fnc_goldChange(price, 0);
    if (paid == UtilClass::GoldChange::refused) {
        Device::fnc_playEffect("res/SE/Cancel.mp3");
        warn(japanese ? "Goldが足りません" : "Gold is not enough");
        return LvUpResult::goldShort;
    }
    // Speed and wait are fractional, so they are read as reals, added and only then narrowed to
    // float.
    const float spd = static_cast<float>(real(unit[unit_col::spd], "unit.spd", kPace) +
                                         real(gain[lvup_sum_col::spd], "lvup.spd", kPaceGain));
    const float wait = static_cast<float>(real(unit[unit_col::wait], "unit.wait", kWait) +
                                          real(gain[lvup_sum_col::wait], "lvup.wait", kWaitGain));
    // Steps stop at the first failure, so the unit is not updated unpaid and commit comes last.
    // The sums start from the stored stats, not from unit_effective_stats: stored HP 120 with a
    // gain of 8 becomes 128. Writing effective values would count the bonuses again at every
    // reading.
    if (paid != UtilClass::GoldChange::written ||
        !UpdateDB::fnc_upd_unit001(unitId, lv + n,
                                   statOf(unit, unit_col::hp, "unit.hp") + gainOf(gain, lvup_sum_col::hp, "lvup.hp"),
                                   statOf(unit, unit_col::atk, "unit.atk") + gainOf(gain, lvup_sum_col::atk, "lvup.atk"),
                                   statOf(unit, unit_col::def, "unit.def") + gainOf(gain, lvup_sum_col::def, "lvup.def"),
                                   spd, wait) ||
        !purchase.commit()) {
        log("level-up of unit %d not written; no gold taken", unitId);
        warn(KeikokuLayer::fnc_saveFailedText());
        return LvUpResult::notWritten;
    }
    // Played only after the commit, so the sound stands for a purchase that is really stored.
    Device::fnc_playEffect("res/SE/lvup.mp3");
    return LvUpResult::bought;
}
