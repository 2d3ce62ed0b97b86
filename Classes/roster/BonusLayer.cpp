// The reincarnation bonus panel: its rows, their locks and the five purchases.
#include "BonusLayer.h"

#include "CurrentScreenLayer.h"
#include "DBRows.h"
#include "DBTransaction.h"
#include "Device.h"
#include "KeikokuLayer.h"
#include "LayerCreate.h"
#include "ScreenLayout.h"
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

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Shows five bonuses for the unit on the status page and sells them for ten of its levels.
// readUnit turns the stored row into numbers, rowTexts derives each row's lock, price and
// description from them, and fnc_ReSetStatus draws the result. A press goes through fnc_PushBtn to
// buy, which reads the unit again, checks level and payment and stores the changes in one
// transaction. After each handled press the status screen and this panel are redrawn from the
// stored values.
constexpr int kTagBg = 1;
constexpr int kTagMenu = 2;
// Tags 4 to 15 are header, prices, descriptions and soul picture, an unbroken run that
// fnc_ReSetStatus clears in one loop. Anything given a tag in that run is removed at each refresh.
constexpr int kTagHeader = 4;
constexpr int kTagPriceBase = 5;        // rows 1-5: 5-9
constexpr int kTagDescriptionBase = 10;  // rows 1-5: 10-14
constexpr int kTagSoulIcon = 15;
// The captions lie outside that run and have a clearing loop of their own.
constexpr int kTagCaptionBase = 22;     // rows 1-5: 22-26

// The close button; the row buttons are declared in the class.
constexpr int kTagBtnClose = 3;

const int kSoulCap = 9999;
// The row's text "1000G" is written out separately in rowTexts, so a new price has to be changed
// in both places.
const int kSoulPriceGold = 1000;
// A cap above this is not raised again.
const int kLastRaisableCap = 998;

// Where each row's parts sit: y below the visible height, description x.
struct RowPlace {
    // The button's tag, which comes back to fnc_PushBtn and decides the purchase in buy.
    int tag;
    float buttonY;
    float captionY;
    float priceY;
    float descriptionX;
    float descriptionY;
};
// The order must match the row numbers in rowTexts: 0 the level cap, 1 to 3 HP, ATK and DEF, 4 the
// souls.
const RowPlace kRows[] = {
    {BonusLayer::kTagBtnCap, 225, 228, 210, 235, 242}, {BonusLayer::kTagBtnHp, 310, 313, 295, 235, 327},
    {BonusLayer::kTagBtnAtk, 400, 403, 375, 235, 412}, {BonusLayer::kTagBtnDef, 485, 488, 462, 235, 497},
    {BonusLayer::kTagBtnSoul, 580, 583, 560, 250, 592},
};

using namespace stored;

// The unit's values the rows and purchases depend on.
struct BonusUnit {
    int lv;
    int cap;
    int soul[3];  // hp_soul, atk_soul, def_soul
    int hp, atk, def, lvpt, unlock;
    // Souls granted by the gold row.
    int grant() const { return std::min(lv / 10, 10); }
};

// Each stored text is read with a range of its own, so the code after this works with plain
// numbers only. It is used both for drawing and for buying.
BonusUnit readUnit(int unitId) {
    unit_row u;
    SelectDB::fnc_unit001(u, unitId);
    const auto [lv, cap] = unitLevels(u[unit_col::lv], u[unit_col::lv_max]);
    return {lv,
            cap,
            {integer(u[unit_col::hp_soul], "unit.hp_soul", kSoulCount),
             integer(u[unit_col::atk_soul], "unit.atk_soul", kSoulCount),
             integer(u[unit_col::def_soul], "unit.def_soul", kSoulCount)},
            integer(u[unit_col::hp], "unit.hp", kStat),
            integer(u[unit_col::atk], "unit.atk", kStat),
            integer(u[unit_col::def], "unit.def", kStat),
            integer(u[unit_col::lvpt], "unit.lvpt", kGrowthSet),
            integer(u[unit_col::unlock], "unit.unlock", kStageId)};
}

// Row texts in the device language: price when unlocked, lock text otherwise, description.
struct RowTexts {
    bool unlocked;
    std::string price;
    std::string description;
};

// Only describes the rows. Its level conditions are tested again in buy, so a change to one has to
// be made in the other, or a row would look open and be refused.
RowTexts rowTexts(int row, const BonusUnit& u, bool japanese) {
    const std::string soulUnit = japanese ? "魂" : "Soul";
    auto lockText = [japanese](int level) {
        return "Lv" + std::to_string(level) + (japanese ? "でロック解除" : " unlock .");
    };
    switch (row) {
        case 0:
            // The unit must have reached its cap: with a cap of 50 the row opens at Lv 50 and
            // costs 5 souls.
            return {u.lv >= u.cap, u.lv >= u.cap ? std::to_string(u.cap / 10) + soulUnit : lockText(u.cap),
                    japanese ? "レベルの上限を増やす" : "Increase the upper limit of the Lv ."};
        case 1:
        case 2:
        case 3: {
            // The price and the level both rise with each purchase: with 3 souls already in HP,
            // the next is the 4th, needs Lv 40 and costs 4 souls.
            const int next = u.soul[row - 1] + 1;
            const bool open = u.lv >= 10 * next;
            static const char* const kJapanese[] = {"HPを増加する", "ATKを増加する", "DEFを増加する"};
            static const char* const kEnglish[] = {"To increase the HP .", "To increase the ATK .",
                                                   "To increase the DEF ."};
            return {open, open ? std::to_string(next) + soulUnit : lockText(10 * next),
                    japanese ? kJapanese[row - 1] : kEnglish[row - 1]};
        }
        default:
            // Opens at Lv 10, where the grant is 1 soul; Lv 47 gives 4, and from Lv 100 on it
            // stays at 10.
            return {u.lv >= 10, u.lv >= 10 ? "1000G" : lockText(10),
                    std::to_string(u.grant()) + (japanese ? "魂を獲得する" : "Soul Get .")};
    }
}

}  // namespace

BonusLayer* BonusLayer::create() { return createLayer(new (std::nothrow) BonusLayer(), &BonusLayer::init); }

bool BonusLayer::init() {
    if (!Layer::init()) return false;
    visibleSize = Director::getInstance()->getVisibleSize();
    fnc_SetLayout();

    // Modal: every touch ends here unless the panel's own buttons, drawn above it, take it.
    ScreenLayout::fnc_swallowTouches(this);
    return true;
}

BonusLayer::~BonusLayer() {
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::allAfterChildren);
}

// The background is added once here; the refresh leaves its tag alone and replaces only what lies
// over it.
void BonusLayer::fnc_SetLayout() {
    if (Sprite* bg = Sprite::create("res/Status/Status_bonus_bg.png")) {
        bg->setPosition(visibleSize.width / 2, visibleSize.height / 2);
        addChild(bg, 0, kTagBg);
    }
    fnc_ReSetStatus();
}

// Rebuilds everything that depends on the unit, from the first draw on. The old parts go first,
// since the new ones take the same tags.
void BonusLayer::fnc_ReSetStatus() {
    const float h = visibleSize.height;
    // Read at each refresh, so the panel follows the unit the status page has stored; buy uses
    // this same member.
    unitId = static_cast<int>(pref("pref_status_page", kId));
    removeChildByTag(kTagMenu, true);
    for (int tag = kTagHeader; tag <= kTagSoulIcon; ++tag) removeChildByTag(tag, true);
    for (int tag = kTagCaptionBase; tag < kTagCaptionBase + 5; ++tag) removeChildByTag(tag, true);

    const BonusUnit unit = readUnit(unitId);
    const bool japanese = Device::isJapaneseDevice();
    const char* font = Device::fnc_languageFont();
    // The Latin texts are longer, so they are set two points smaller.
    const float s = japanese ? 20 : 18;

    auto label = [this](int tag, int z, const char* labelFont, float size, const Size& box, TextHAlignment align,
                        const Vec2& at, const std::string& text) {
        Label* l = Label::createWithTTF("", labelFont, size, box, align, TextVAlignment::CENTER);
        l->setColor(Color3B::BLACK);
        l->setPosition(at);
        l->setString(text);
        addChild(l, z, tag);
    };
    auto press = [this](Ref* sender) { fnc_PushBtn(sender, static_cast<Node*>(sender)->getTag()); };

    std::vector<MenuItem*> items;
    if (auto* close = MenuItemImage::create("res/Status/Status_bonus_btn_close_off.png",
                                            "res/Status/Status_bonus_btn_close_on.png", press)) {
        close->setTag(kTagBtnClose);
        close->setPosition(240, h - 645);
        items.push_back(close);
    }
    label(kTagHeader, 1, font, s, Size(420, 40), TextHAlignment::LEFT, Vec2(240, h - 160),
          japanese ? "ボーナスを獲得し、Lvを10下げます" : "It won the bonus , and Level 10 down.");

    for (int row = 0; row < 5; ++row) {
        const RowPlace& place = kRows[row];
        const RowTexts texts = rowTexts(row, unit, japanese);
        // A locked row's button stays pressable: its press is refused with the level text.
        const char* normal = texts.unlocked ? "res/Status/Status_bonus_btn_util_off.png"
                                            : "res/Status/Status_bonus_btn_util_lock.png";
        const char* pressed = texts.unlocked ? "res/Status/Status_bonus_btn_util_on.png"
                                             : "res/Status/Status_bonus_btn_util_lock.png";
        // A locked row gets no caption, because its price line already shows the level that opens
        // it.
        if (texts.unlocked) {
            label(kTagCaptionBase + row, 4, font, s, Size(100, 40), TextHAlignment::CENTER, Vec2(375, h - place.captionY),
                  japanese ? "転生" : "Reincarnation");
        }
        label(kTagPriceBase + row, 2, font, 16, Size(160, 30), TextHAlignment::LEFT, Vec2(250, h - place.priceY),
              texts.price);
        if (auto* button = MenuItemImage::create(normal, pressed, press)) {
            button->setTag(place.tag);
            button->setPosition(378, h - place.buttonY);
            items.push_back(button);
        }
    }
    for (int row = 0; row < 5; ++row) {
        const RowPlace& place = kRows[row];
        // The cap row's description stays at 18 in both languages.
        const float size = row == 0 ? 18 : s;
        // Centred at x 250, a box of 160 covers 170 to 330, while the others, 190 wide at 235,
        // cover 140 to 330. The soul row thus starts 30 points further right, beside the picture
        // at 158.
        const Size box(row == 4 ? 160 : 190, 30);
        label(kTagDescriptionBase + row, 2, font, size, box, TextHAlignment::LEFT,
              Vec2(place.descriptionX, h - place.descriptionY), rowTexts(row, unit, japanese).description);
    }
    if (Sprite* soul = Sprite::create("res/Status/Status_bonus_soul.png")) {
        soul->setPosition(158, h - 589);
        addChild(soul, 2, kTagSoulIcon);
    }

    Menu* menu = Menu::createWithArray(items);
    menu->setPosition(0, 0);
    // Level 3 puts the buttons over the prices and descriptions at 2 and under the captions at 4.
    addChild(menu, 3, kTagMenu);
}

// The refresh at the end runs after refusals too, so what is shown always comes from the stored
// state and not from what the press was expected to do.
void BonusLayer::fnc_PushBtn(Ref*, int tag) {
    Device::fnc_playEffect("res/SE/Select.mp3");
    // While the panel exists the status screen is the one showing.
    auto* screen = dynamic_cast<StatusScene*>(CurrentScreenLayer("StatusScene"));
    // The cast gives null when another screen is showing; then nothing is bought or closed and
    // only the sound has been played.
    if (screen == nullptr) return;

    if (tag == kTagBtnClose) {
        // Runs at the next action step, after the refresh below.
        runAction(RemoveSelf::create());
    } else {
        buy(screen, tag);
    }
    // buy has returned by now and its transaction is over, so these three read the final gold,
    // level and souls.
    screen->fnc_ResetlabrlMoney();
    screen->fnc_Resetstatus();
    fnc_ReSetStatus();
}

// Level is checked first, then the payment, and the first failing test decides the message. The
// routes that end without a successful commit store nothing, which is why a refusal can simply
// return.
void BonusLayer::buy(StatusScene* screen, int tag) {
    const bool japanese = Device::isJapaneseDevice();
    auto refuse = [screen](const char* message) {
        Device::fnc_playEffect("res/SE/Cancel.mp3");
        screen->fnc_SetKeikoku(message);
    };
    const char* levelShort = japanese ? "Lvが足りません" : "Lv is not enough";
    const char* goldShort = japanese ? "Goldが足りません" : "Gold is not enough";
    const char* soulShort = japanese ? "魂が足りません" : "Soul is not enough";

    // The souls, the gold and the unit of one purchase are stored together or not at all.
    DBTransaction purchase;
    // Read again rather than taken from the drawn rows, and inside the transaction, so the checks
    // and the writes rest on the same values.
    const BonusUnit u = readUnit(unitId);
    user_row user;
    SelectDB::fnc_user001(user);
    const int souls = integer(user[user_col::soulA], "user.soulA", kSouls);

    // A purchase whose save failed paid nothing, and the player is told so without a refusal's sound.
    auto notStored = [&] {
        log("bonus purchase of unit %d not written; nothing paid", unitId);
        screen->fnc_SetKeikoku(KeikokuLayer::fnc_saveFailedText());
    };
    // Every purchase costs ten levels and what they gave; speed and wait go back to base.
    auto commit = [&](int newSouls, int cap, int hpSoul, int atkSoul, int defSoul) {
        lvup_sum_row loss;
        // Sums the gains of the ten levels being lost: from Lv 40 that is levels 31 to 40, and the
        // unit goes back to Lv 30. At Lv 10 it is levels 1 to 10, and the new level is held at 1,
        // not 0.
        SelectDB::fnc_lvup001(loss, u.lv - 9, u.lv, u.lvpt, u.unlock);
        // The first step to fail skips those after it, the commit included, so a half-done
        // purchase is not kept.
        if (!UpdateDB::fnc_upd_user003(newSouls) ||
            !UpdateDB::fnc_upd_unit006(unitId, cap, hpSoul, atkSoul, defSoul, std::max(u.lv - 10, 1),
                                       u.hp - integer(loss[lvup_sum_col::hp], "lvup.hp", kStat),
                                       u.atk - integer(loss[lvup_sum_col::atk], "lvup.atk", kStat),
                                       u.def - integer(loss[lvup_sum_col::def], "lvup.def", kStat)) ||
            !purchase.commit()) {
            notStored();
            return;
        }
        // Played only once the commit has succeeded, so this sound means that the bonus is stored.
        Device::fnc_playEffect("res/SE/lvup.mp3");
    };

    switch (tag) {
        case kTagBtnCap: {
            const int price = u.cap / 10;
            // A cap of 990 can still become 1000, but 1000 is not raised further; that case gets
            // the level message as well.
            if (u.lv < u.cap || u.cap > kLastRaisableCap) {
                refuse(levelShort);
            } else if (souls < price) {
                refuse(soulShort);
            } else {
                // With a cap of 50 at Lv 50, this takes 5 souls, makes the cap 60 and leaves the
                // unit at Lv 40.
                commit(souls - price, u.cap + 10, u.soul[0], u.soul[1], u.soul[2]);
            }
            return;
        }
        case kTagBtnHp:
        case kTagBtnAtk:
        case kTagBtnDef: {
            // Gives 0, 1 or 2 as index into the soul counts, so the three tags have to be
            // consecutive and in the order HP, ATK, DEF.
            const int stat = tag - kTagBtnHp;
            const int next = u.soul[stat] + 1;
            if (u.lv < 10 * next) {
                refuse(levelShort);
            } else if (souls < next) {
                refuse(soulShort);
            } else {
                // Starts from all three present counts, because commit writes all of them; only
                // the bought one goes up.
                int bonus[3] = {u.soul[0], u.soul[1], u.soul[2]};
                bonus[stat] = next;
                commit(souls - next, u.cap, bonus[0], bonus[1], bonus[2]);
            }
            return;
        }
        case kTagBtnSoul:
            // Tested before any gold is touched, so a unit below Lv 10 costs the player nothing.
            if (u.lv < 10) {
                refuse(levelShort);
                return;
            }
            // The gold is taken while the purchase is still open, so it is only really paid if the
            // commit below succeeds. Too little gold and a failed write are told apart, since the
            // player gets a different message for each.
            switch (UtilClass::fnc_goldChange(kSoulPriceGold, 0)) {
                case UtilClass::GoldChange::refused: refuse(goldShort); return;
                case UtilClass::GoldChange::notStored: notStored(); return;
                case UtilClass::GoldChange::written: break;
            }
            // The total stops at the cap: 9996 souls and a grant of 5 make 9999, and the rest is
            // lost. The grant uses the level before the ten are taken off.
            commit(std::min(souls + u.grant(), kSoulCap), u.cap, u.soul[0], u.soul[1], u.soul[2]);
            return;
        default:
            return;
    }
}
