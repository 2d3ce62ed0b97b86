// The extra battle: layout, the per-frame countdown, contacts and rounds, the result with its
// score storage and submission, the buttons, the rewarded video and the result's native ad.
#include "ExtraGameScene.h"

#include "Ad_Banner.h"
#include "AppSettings.h"
#include "BrowserLauncher.h"
#include "ColectiomFire.h"
#include "ConfigLayer.h"
#include "ConfilmLayer.h"
#include "CurrentScreenLayer.h"
#include "DBRows.h"
#include "Device.h"
#include "ExtraModeMonster.h"
#include "ExtraModeUnit.h"
#include "KeikokuLayer.h"
#include "MoneyLayer.h"
#include "ScreenLayout.h"
#include "ScreenSetUp.h"
#include "ScreenTeardown.h"
#include "SelectDB.h"
#include "Souls.h"
#include "StoredNumber.h"
#include "TopScene.h"
#include "UpdateDB.h"
#include "UtilClass.h"

#include "ImobileModule.h"

#include "Action.h"
#include "Director.h"
#include "DrawNode.h"
#include "EventDispatcher.h"
#include "EventListener.h"
#include "Label.h"
#include "Log.h"
#include "Menu.h"
#include "MenuItem.h"
#include "Scene.h"
#include "SimpleAudioEngine.h"
#include "Sprite.h"
#include "TMXTiledMap.h"
#include "Transition.h"

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

using namespace engine;

namespace {

const char* const kBattleMusic = "res/BGM/bgm_RPG_tail2_02_Sentou.mp3";
const char* const kVideoAppId = AppSettings::kVideoAppId;
const char* const kTimesFont = "fonts/Times New Roman.ttf";
// Seconds between a round's set-up and its fight. init loads it for the first round and game_clear
// for every later one; update counts it down.
const float kCountdownSeconds = 1.2f;
const int kVideoSouls = 3;

// Children; those that tests look up are declared in the class.
constexpr int kTagBackground = 1;
constexpr int kTagMoney = 2;
// The three fighters are addressed as kTagUnit1 + s and walked from kTagUnit1 to kTagUnit3, so
// their tags must stay consecutive.
constexpr int kTagUnit2 = 8;
constexpr int kTagUnit3 = 9;
// The stat labels take three tags from each base, one per slot: attack 23 to 25, defence 26 to 28,
// level 29 to 31. The HP bar follows at 32, so a fourth slot would collide with the next group.
constexpr int kTagAtk1 = 23;
constexpr int kTagDef1 = 26;
constexpr int kTagLv1 = 29;
constexpr int kTagHpBar = 32;
constexpr int kTagHit = 33;
constexpr int kTagConfigMenu = 35;
constexpr int kTagResultMenu = 37;
// Buttons, as fnc_PushBtn tells them apart.
constexpr int kTagBtnOffer = 4;
constexpr int kTagBtnConfig = 34;
constexpr int kTagBtnTop = 38;
constexpr int kTagBtnRanking = 39;

// Per slot: the party unit's home and z, and the panel's vertical offset.
struct SlotPlace {
    int x;
    int yFromTop;
    int z;
    int panelOffset;
};
// The lower a unit stands on the screen, the higher its z, so nearer units cover those behind: 275
// from the top has z 5, 245 has 4 and 215 has 3. Panels are 120 apart.
const SlotPlace kSlots[3] = {{80, 245, 4, 0}, {40, 275, 5, 120}, {40, 215, 3, 240}};

// The course and the party the course choice and the party choice handed over.
int storedCourse() { return static_cast<int>(stored::pref("pref_extra_mode", stored::kCourse)); }
// An id of 0 means that no unit was chosen for the slot; the layout skips it both on the field and
// in the panels.
int storedPartyUnit(const char* key) { return static_cast<int>(stored::pref(key, stored::kId)); }

// Labels are made empty, coloured, then given their text.
Label* makeLabel(const std::string& font, float size, const Size& box, TextHAlignment align, const Color3B& color,
                 int outline, const std::string& text) {
    Label* label = Label::createWithTTF("", font, size, box, align, TextVAlignment::CENTER);
    label->setColor(color);
    if (outline > 0) label->enableOutline(Color3B::BLACK, outline);
    label->setString(text);
    return label;
}

// Null when the slot is empty, its unit could not be created or the child has been removed, so
// every caller checks the result.
ExtraModeUnit* unitAt(Node* layer, int tag) { return dynamic_cast<ExtraModeUnit*>(layer->getChildByTag(tag)); }

}  // namespace

// --- creation and teardown ----------------------------------------------------------------

Scene* ExtraGameScene::createScene() { return ScreenSetUp::scene<ExtraGameScene>(); }

ExtraGameScene* ExtraGameScene::create() { return ScreenSetUp::create(new (std::nothrow) ExtraGameScene()); }

bool ExtraGameScene::init() {
    if (!ScreenSetUp::begin(this, "ExtraGameScene", visibleSize)) return false;
    fnc_SetLayout();
    startBattleMusic();
    // With a video already prepared the module calls prepareSuccess from inside this call.
    ADFMovieReward::setDelegate(kVideoAppId, this);

    // The battle also runs without a meteor: each place that looks it up by tag accepts null.
    if (ColectiomFire* meteor = ColectiomFire::create()) {
        meteor->setScale(0.7f);
        addChild(meteor, 2, kTagMeteor);
    }

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch) { return onTouchBegan(touch); };
    listener->onTouchEnded = [this](Touch* touch) { onTouchEnded(touch); };
    EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(listener, this);

    countdown = kCountdownSeconds;
    scheduleUpdate();
    return true;
}

// The video module is detached first, so that it cannot call back into a scene being taken apart.
// The destroying flag then makes a late native ad reply return at once, before the ad is
// unregistered and the children are purged. The ad steps are limited to Japanese devices because
// game_over requests an ad on no other.
ExtraGameScene::~ExtraGameScene() {
    stopped = true;
    ADFMovieReward::detachDelegate(kVideoAppId);
    destroying = 1;
    if (Device::isJapaneseDevice()) {
        fnc_remove_nativeAd();
        setAds(nullptr);
    }
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::allAfterChildren);
}

void ExtraGameScene::startBattleMusic() {
    ScreenSetUp::playMusic(kBattleMusic);
}

// --- layout -------------------------------------------------------------------------------

void ExtraGameScene::fnc_SetLayout() {
    const float h = visibleSize.height;
    if (Sprite* bg = Sprite::create("res/main/main_bg.png")) {
        bg->setPosition(visibleSize.width / 2, h / 2);
        addChild(bg, 0, kTagBackground);
    }
    fnc_ResetMoney();
    fnc_SetAd();
    fnc_set_stage();
    // The order matters. fnc_set_stage has just stored mode and the three unit ids;
    // fnc_set_monster needs mode and round, and fnc_set_status needs the ids.
    round = 1;
    fnc_set_monster();
    fnc_set_status();

    if (MenuItemImage* config =
            MenuItemImage::create("res/main/main_stage_btn_config_off.png", "res/main/main_stage_btn_config_on.png",
                                  [this](Ref* sender) { fnc_PushBtn(sender, kTagBtnConfig); })) {
        config->setTag(kTagBtnConfig);
        config->setPosition(415, h - 65);
        Menu* menu = Menu::create(config);
        menu->setPosition(0, 0);
        addChild(menu, 5, kTagConfigMenu);
    }
    game_round();
}

void ExtraGameScene::fnc_ResetMoney() {
    removeChildByTag(kTagMoney, true);
    ScreenLayout::fnc_addCentred(this, MoneyLayer::create(0), 6, kTagMoney);
}

// Refreshes the layer already on screen, where fnc_ResetMoney replaces it. It runs when a video
// has closed, as the reward may have changed the amounts.
void ExtraGameScene::fnc_ResetlabrlMoney() {
    if (auto* money = dynamic_cast<MoneyLayer*>(getChildByTag(kTagMoney))) money->fnc_SetGold();
}

void ExtraGameScene::fnc_SetAd() {
    if (Ad_Banner* banner = Ad_Banner::create()) ScreenLayout::fnc_addCentred(this, banner, 3, -1);
}

void ExtraGameScene::fnc_set_stage() {
    const float h = visibleSize.height;
    mode = storedCourse();
    extramode_row course;
    // A read that finds no row leaves the array untouched, so each field gets a defined value
    // first.
    for (auto& field : course) field = std::string();
    SelectDB::fnc_extramode001(course, mode);

    // A missing map leaves the field without it; the engine logs the file.
    stageMap = TMXTiledMap::create("res/main_stage/" + course[extramode_col::stagefile]);
    if (stageMap) {
        stageMap->setPosition(0, h - 350);
        addChild(stageMap, 1, kTagStageMap);
    }

    unitId1 = storedPartyUnit("pref_extra_unit1");
    unitId2 = storedPartyUnit("pref_extra_unit2");
    unitId3 = storedPartyUnit("pref_extra_unit3");
    const int ids[3] = {unitId1, unitId2, unitId3};
    // The index s ties together the stored id, the place in kSlots and the tag, so a skipped slot
    // does not shift the ones after it.
    for (int s = 0; s < 3; ++s) {
        if (ids[s] == 0) continue;
        // A unit that cannot be read leaves its slot empty.
        ExtraModeUnit* unit = ExtraModeUnit::create(ids[s], kSlots[s].x, static_cast<int>(h - kSlots[s].yFromTop));
        if (!unit) continue;
        unit->setScale(1.3f);
        addChild(unit, kSlots[s].z, kTagUnit1 + s);
    }
}

void ExtraGameScene::fnc_set_monster() {
    // The old monster and its bar go before the new monster is created. If the round has none, the
    // tag then finds nothing, and stage_chk takes that as the end of the course.
    removeChildByTag(kTagMonster, true);
    removeChildByTag(kTagHpBar, true);
    ExtraModeMonster* monster = ExtraModeMonster::create(mode, round);
    if (!monster) return;
    addChild(monster, 3, kTagMonster);
    fnc_SetHpBar();
}

void ExtraGameScene::fnc_set_status() {
    const float h = visibleSize.height;
    const std::string nameFont = Device::fnc_languageFont();
    const Size box(180, 40);
    const int ids[3] = {unitId1, unitId2, unitId3};
    // Here s counts from 1, so each tag is its base - 1 + s: the level label of slot 2 is 29 - 1 +
    // 2 = 30. kSlots and ids still count from 0 and are read with s - 1.
    for (int s = 1; s <= 3; ++s) {
        if (ids[s - 1] == 0) continue;
        const float d = static_cast<float>(kSlots[s - 1].panelOffset);
        // The panel shows what its portrait read; a unit that cannot be read has no panel.
        ExtraModeUnit* portrait = ExtraModeUnit::create(ids[s - 1], 40, static_cast<int>(h - 400 - d));
        if (!portrait) continue;
        portrait->setScale(1.3f);
        addChild(portrait, 2, kTagPortrait1 - 1 + s);

        Label* name = makeLabel(nameFont, 18, box, TextHAlignment::LEFT, Color3B::WHITE, 1, portrait->getname());
        if (s == 3) {
            // The height is the same as the general formula gives for slot 3, 450 + 240 = 690;
            // just the x differs, by 10.
            name->setPosition(110, h - 690);
        } else {
            name->setPosition(100, h - 450 - d);
        }
        addChild(name, 2, kTagName1 - 1 + s);

        const struct {
            std::string text;
            float x;
            float yFromTop;
            int tag;
        } stats[4] = {
            {"Lv " + std::to_string(portrait->getlv()), 190, 385, kTagLv1 - 1 + s},
            {"HP " + std::to_string(portrait->gethp()), 190, 415, kTagHp1 - 1 + s},
            {"ATK " + std::to_string(portrait->getatk()), 310, 385, kTagAtk1 - 1 + s},
            {"DEF " + std::to_string(portrait->getdef()), 310, 415, kTagDef1 - 1 + s},
        };
        for (const auto& stat : stats) {
            Label* label = makeLabel(kTimesFont, 26, box, TextHAlignment::LEFT, Color3B::WHITE, 1, stat.text);
            label->setPosition(stat.x, h - stat.yFromTop - d);
            addChild(label, 2, stat.tag);
        }

        if (Sprite* panel = Sprite::create("res/Extra/Extra.png")) {
            panel->setPosition(visibleSize.width / 2, h - 420 - d);
            addChild(panel, 1, kTagPanel1 - 1 + s);
        }
    }
}

// --- the battle ---------------------------------------------------------------------------

void ExtraGameScene::update(float dt) {
    if (running && !stopped) {
        // Blows come before the round check, so the check sees the states this frame's hits have
        // left behind.
        fnc_BattleChk();
        stage_chk();
        return;
    }
    countdown -= dt;
    // The fight starts in the frame that takes the countdown below zero; at 60 frames a second,
    // 1.2 seconds is about 72 frames. The first contact check follows on the next frame.
    if (countdown < 0) game_start();
}

void ExtraGameScene::game_start() {
    running = true;
    for (int tag = kTagUnit1; tag <= kTagUnit3; ++tag) {
        ExtraModeUnit* unit = unitAt(this, tag);
        if (unit && unit->getState() != ExtraModeUnitState::remove) unit->getActionMoving();
    }
}

void ExtraGameScene::fnc_BattleChk() {
    const float h = visibleSize.height;
    auto* meteor = dynamic_cast<ColectiomFire*>(getChildByTag(kTagMeteor));
    auto* monster = dynamic_cast<ExtraModeMonster*>(getChildByTag(kTagMonster));
    // The bar is removed and drawn anew every frame, at the end of this method, so that it follows
    // the monster and shows its HP after the hits.
    removeChildByTag(kTagHpBar, true);
    // Without a monster the round check ends the course.
    if (!monster) return;

    // Position, attack and defence are read once, so all three units meet the same values in this
    // frame. The monster's state is read again for each unit: once it is dead, the remaining units
    // neither strike nor get hurt.
    const int mx = monster->getPos_X();
    const int matk = monster->getatk();
    const int mdef = monster->getdef();

    // Contact is judged by x alone: the monster has reached the meteor when it stands at or to the
    // left of it. Height plays no part.
    if (meteor && meteor->getState() == ColectiomFireState::flying &&
        monster->getState() != ExtraModeMonsterState::dead && monster->getPos_X() <= meteor->getPos_X()) {
        // The meteor's hit counts in neither sum.
        const int damage = meteor->getatk();
        monster->getActionDamage(damage);
        fnc_SetDamege(meteor->getPos_X(), meteor->getPos_Y(), damage);
        meteor->getActionDead();
    }

    for (int s = 0; s < 3; ++s) {
        ExtraModeUnit* unit = unitAt(this, kTagUnit1 + s);
        if (!unit) continue;
        const int ux = unit->getPos_X();
        const int uy = unit->getPos_Y();
        const int uatk = unit->getatk();
        const int udef = unit->getdef();
        // A unit trades blows while it is moving and the monster is at or to the left of it. In
        // any other state it is passed over for this frame.
        if (unit->getState() != ExtraModeUnitState::moving || monster->getState() == ExtraModeMonsterState::dead ||
            mx > ux) {
            continue;
        }
        // Each side loses the other's attack minus its own defence, at least 1.
        const int toUnit = matk - udef < 1 ? 1 : matk - udef;
        // With monster attack 50 against unit defence 30 the unit loses 20; with unit attack 10
        // against monster defence 40 the monster still loses 1. The minimum keeps two strong
        // defences from fighting forever.
        const int toMonster = uatk - mdef < 1 ? 1 : uatk - mdef;
        // The sums take the full blow even when less HP was left, and they run on over all rounds.
        // game_over turns them into the score.
        damageDealt += toMonster;
        damageTaken += toUnit;
        unit->getActionDamage(toUnit);

        if (auto* hpLabel = dynamic_cast<Label*>(getChildByTag(kTagHp1 + s))) {
            // Read after getActionDamage, so the label shows what is left. The red figure beside
            // it belongs to the panel too, so a slot without a panel shows neither.
            hpLabel->setString("HP " + std::to_string(unit->gethp()));
            Label* popup = makeLabel(kTimesFont, 32, Size(180, 40), TextHAlignment::LEFT, Color3B(255, 0, 0), 0,
                                     std::to_string(toUnit));
            popup->setPosition(230, h - 415 - static_cast<float>(kSlots[s].panelOffset));
            addChild(popup, 3);
            popup->runAction(Sequence::create(MoveBy::create(0.2f, Vec2(10, 30)), MoveBy::create(0.2f, Vec2(20, -40)),
                                              RemoveSelf::create()));
        }
        monster->getActionDamage(toMonster);
        fnc_SetDamege(ux, uy, toMonster);
    }
    fnc_SetHpBar();
}

// Adds a bar without looking for an old one, so the caller must remove that first, as
// fnc_set_monster and fnc_BattleChk both do.
void ExtraGameScene::fnc_SetHpBar() {
    auto* monster = dynamic_cast<ExtraModeMonster*>(getChildByTag(kTagMonster));
    if (!monster) return;
    DrawNode* bar = DrawNode::create();
    bar->setPosition(monster->getPosition());
    addChild(bar, 3, kTagHpBar);

    // Blue for the HP left, red from the right for the HP lost; a maximum of 0 draws it empty.
    const int maxhp = monster->getmaxhp();
    const float ratio = maxhp > 0 ? static_cast<float>(monster->gethp()) / static_cast<float>(maxhp) : 0.f;
    const Size size = monster->getContentSize();
    const int q = static_cast<int>(size.width / 4);
    const int left = static_cast<int>(-(size.width / 4));
    const int span = q - left;
    const float y = static_cast<float>(static_cast<int>(size.height / 2) + 20);
    // For a sprite 100 wide the bar runs from -25 to 25, a span of 50. At half HP the red starts
    // at 50 x 0.5 - 25 = 0 and covers the right half; at full HP it starts at 25, at no HP at -25.
    // It has to be drawn after the blue, which spans the whole width.
    const int lostFrom = static_cast<int>(static_cast<float>(span) * ratio) - q;
    bar->drawSegment(Vec2(static_cast<float>(left), y), Vec2(static_cast<float>(q), y), 2, Color4F(0, 0, 1, 1));
    bar->drawSegment(Vec2(static_cast<float>(lostFrom), y), Vec2(static_cast<float>(q), y), 2, Color4F(1, 0, 0, 1));
}

// Serves the meteor's hits and the units' alike. Sprite and number remove themselves after 0.6 and
// 1.5 seconds, so nothing piles up in a long battle, and several may be on screen at once.
void ExtraGameScene::fnc_SetDamege(int x, int y, int damage) {
    const Vec2 at(static_cast<float>(x), static_cast<float>(y));
    if (Sprite* hit = Sprite::create("res/Util/damege.png")) {
        hit->setPosition(at);
        addChild(hit, 6, kTagHit);
        hit->runAction(Sequence::create(
            Spawn::create(MoveBy::create(0.6f, Vec2(5, 10)), FadeOut::create(0.6f), ScaleBy::create(0.6f, 1.5f)),
            RemoveSelf::create()));
    }
    Label* number = makeLabel(kTimesFont, 20, Size(100, 40), TextHAlignment::CENTER, Color3B::BLACK, 0,
                              std::to_string(damage));
    number->setPosition(at);
    addChild(number, 10);
    number->runAction(Sequence::create(
        Spawn::create(MoveBy::create(1.5f, Vec2(40, 50)), FadeOut::create(1.5f), ScaleBy::create(1.5f, 1.5f)),
        RemoveSelf::create()));
    Device::fnc_playEffect("res/SE/atk.mp3");
}

void ExtraGameScene::stage_chk() {
    // A unit counts as gone when its slot is empty or its state is remove. One that is dead but
    // still fading keeps the course open until the fade ends. This test comes before the
    // monster's, so if both sides are gone the course ends instead of going on to another round.
    bool wiped = true;
    for (int tag = kTagUnit1; tag <= kTagUnit3; ++tag) {
        ExtraModeUnit* unit = unitAt(this, tag);
        if (unit && unit->getState() != ExtraModeUnitState::remove) wiped = false;
    }
    if (wiped) {
        game_over();
        return;
    }
    auto* monster = dynamic_cast<ExtraModeMonster*>(getChildByTag(kTagMonster));
    // No monster for this round (a gap in the course's data): the course ends here.
    if (!monster || (monster->getState() == ExtraModeMonsterState::dead && monster->getendflg() == 1)) {
        game_over();
        return;
    }
    if (monster->getState() != ExtraModeMonsterState::dead) return;
    // game_clear raises the round number, which game_round then prints on the banner, so the two
    // cannot be swapped.
    game_clear();
    game_round();
}

void ExtraGameScene::game_clear() {
    // With running off, update goes back to counting down, which gives the next round the same
    // pause as the first.
    running = false;
    countdown = kCountdownSeconds;
    for (int tag = kTagUnit1; tag <= kTagUnit3; ++tag) {
        ExtraModeUnit* unit = unitAt(this, tag);
        // A unit still falling finishes its fade and stays gone, rather than coming back with 0 HP.
        if (unit && unit->getState() != ExtraModeUnitState::remove && unit->getState() != ExtraModeUnitState::dead) {
            unit->getActionReset();
        }
    }
    auto* meteor = dynamic_cast<ColectiomFire*>(getChildByTag(kTagMeteor));
    // A meteor still waiting in the ready state is ended with the round; one in any other state is
    // left alone.
    if (meteor && meteor->getState() == ColectiomFireState::ready) meteor->getActionDead();
    // Must come before fnc_set_monster, which looks up the monster by the new round number.
    ++round;
    fnc_set_monster();
}

void ExtraGameScene::game_round() {
    const float h = visibleSize.height;
    removeChildByTag(kTagRoundBanner, true);
    Label* banner = makeLabel(kTimesFont, 32, Size(120, 40), TextHAlignment::CENTER, Color3B::WHITE, 2,
                              "Round  " + std::to_string(round));
    banner->setPosition(240, h - 170);
    banner->setOpacity(0);
    addChild(banner, 6, kTagRoundBanner);
    // The label jumps to 3 times its size, then fades in while shrinking by 0.3, which leaves it
    // at 0.9. It then moves to the top left corner and stays there until the next banner replaces
    // it.
    banner->runAction(Sequence::create(ScaleBy::create(0, 3), Spawn::create(FadeIn::create(0.8f), ScaleBy::create(0.8f, 0.3f)),
                                       MoveTo::create(0.4f, Vec2(60, h - 50))));
}

void ExtraGameScene::game_over() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    running = false;
    // The frame step, the layer's own actions and its touch stop; its children's actions go on.
    pause();
    for (int tag : {kTagUnit1, kTagUnit2, kTagUnit3,
                    kTagMonster, kTagHpBar}) {
        removeChildByTag(tag, true);
    }

    if (Sprite* result = Sprite::create("res/Extra/Extra_result.png")) {
        result->setPosition(w / 2, h / 2);
        addChild(result, 7, kTagResult);
    }

    // The round reached counts even when it was lost, so a defeat in round 1 still earns 100. With
    // 1200 dealt, 350 taken and round 4, the total is 1200 + 400 - 350 = 1250. The total may be
    // negative.
    const int bonus = round * 100;
    const int total = damageDealt + bonus - damageTaken;
    const bool japanese = Device::isJapaneseDevice();
    const std::string font = japanese ? "fonts/HiraginoKakuGoStdNW8.otf" : kTimesFont;
    const struct {
        std::string text;
        float yFromTop;
        TextHAlignment align;
    } lines[4] = {
        {(japanese ? "与ダメージ  " : "Given damage  ") + std::to_string(damageDealt) + "pt", 150, TextHAlignment::LEFT},
        {(japanese ? "被ダメージ  -" : "The damage  -") + std::to_string(damageTaken) + "pt", 195, TextHAlignment::LEFT},
        {(japanese ? "Roundボーナス  " : "Round bonus  ") + std::to_string(bonus) + "pt", 240, TextHAlignment::LEFT},
        {(japanese ? "合計  " : "Total  ") + std::to_string(total) + "pt", 285, TextHAlignment::CENTER},
    };
    for (const auto& line : lines) {
        Label* label = makeLabel(font, 26, Size(440, 40), line.align, Color3B::WHITE, 2, line.text);
        label->setPosition(240, h - line.yFromTop);
        addChild(label, 8);
    }

    // Both result buttons share this callback; the tag set on each item tells fnc_PushBtn which
    // one was pressed. A button whose images fail to load is left out of the menu.
    auto press = [this](Ref* sender) { fnc_PushBtn(sender, static_cast<Node*>(sender)->getTag()); };
    std::vector<MenuItem*> buttons;
    if (MenuItemImage* top = MenuItemImage::create("res/Extra/Extra_top_btn_off.png", "res/Extra/Extra_top_btn_on.png", press)) {
        top->setTag(kTagBtnTop);
        top->setPosition(135, h - 665);
        buttons.push_back(top);
    }
    if (MenuItemImage* ranking =
            MenuItemImage::create("res/Extra/Extra_ranking_btn_off.png", "res/Extra/Extra_ranking_btn_on.png", press)) {
        ranking->setTag(kTagBtnRanking);
        ranking->setPosition(330, h - 665);
        buttons.push_back(ranking);
    }
    Menu* menu = Menu::createWithArray(buttons);
    menu->setPosition(0, 0);
    addChild(menu, 8, kTagResultMenu);

    if (japanese) {
        // The view id is kept because fnc_remove_nativeAd needs it to unregister the request when
        // the scene is left or destroyed.
        setNativeAdViewId(NativeAdPanel::request(this, &ExtraGameScene::onNativeAdReceiveCompleted));
    }
    fnc_nativeAd();

    // Stored only when it beats the course's score; a course without a row stores nothing.
    extramode_row course;
    // The read keeps these zeros when the course has no row, so the score to beat is then 0.
    for (auto& field : course) field = std::string("0");
    SelectDB::fnc_extramode001(course, mode);
    // A score that cannot be read is beaten by any.
    const int64_t best = stored::number(course[extramode_col::score], "extramode.score",
                                        {-stored::kInt32Max - 1, stored::kInt32Max, -stored::kInt32Max - 1});
    // A tie writes nothing: with 900 stored, 900 is skipped and 901 is written. The submission
    // below goes out in either case, with this battle's total and not the best one.
    if (total > best) UpdateDB::fnc_upd_extramode001(mode, total);
    BrowserLauncher::playscoresubmit(mode, total);

    if (auto* config = dynamic_cast<Menu*>(getChildByTag(kTagConfigMenu))) config->setEnabled(false);
    if (auto* offer = dynamic_cast<Menu*>(getChildByTag(kTagOfferMenu))) {
        // prepareSuccess adds the offer hidden and disabled, so during the battle it can be
        // neither seen nor pressed.
        offer->setEnabled(true);
        offer->setVisible(true);
    }
}

void ExtraGameScene::fnc_stop_game() { stopped = true; }

// --- input --------------------------------------------------------------------------------

bool ExtraGameScene::onTouchBegan(Touch*) {
    // One touch launches a ready meteor, also during the countdown, since running is not asked. In
    // any other state the touch has no effect on it.
    auto* meteor = dynamic_cast<ColectiomFire*>(getChildByTag(kTagMeteor));
    if (meteor && meteor->getState() == ColectiomFireState::ready) meteor->getActionMove();
    return true;
}

void ExtraGameScene::onTouchMoved(Touch*) {}

void ExtraGameScene::onTouchEnded(Touch*) {}

void ExtraGameScene::fnc_PushBtn(Ref*, int tag) {
    Device::fnc_playEffect("res/SE/Select.mp3");
    const bool japanese = Device::isJapaneseDevice();
    switch (tag) {
        case kTagBtnOffer:
            ScreenLayout::fnc_addCentred(this, japanese ? ConfilmLayer::create("動画広告を見て魂3を獲得します。", "", "", "", ConfilmMode::VideoOfferExtra)
                                : ConfilmLayer::create("Look at the video ad .", "Get the soul 3 .", "", "",
                                                       ConfilmMode::VideoOfferExtra),
                       10, -1);
            return;
        case kTagBtnConfig:
            // The battle goes on under the dialog.
            ScreenLayout::fnc_addCentred(this, ConfigLayer::create(ConfigMode::Extra), 11, -1);
            return;
        case kTagBtnTop: {
            fnc_remove_nativeAd();
            SimpleAudioEngine::getInstance()->stopBackgroundMusic();
            Director* director = Director::getInstance();
            director->replaceScene(TransitionCrossFade::create(0.2f, TopScene::createScene()));
            // The switch happens at the next frame; this scene is emptied now. The pressed
            // button's menu is released after this callback.
            ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::unusedOnly);
            // The scene has just been emptied while this object lives on until the switch, so
            // these pointers are dropped and nothing can be reached through them in between.
            setTitle(nullptr);
            setSponsored(nullptr);
            setImageSprite(nullptr);
            setClickMask(nullptr);
            return;
        }
        case kTagBtnRanking:
            BrowserLauncher::playshowranking(0);
            return;
        default:
            return;
    }
}

void ExtraGameScene::fnc_SetKeikoku(const std::string& text) {
    // The message goes on whatever screen is current, which need not be this layer; without one it
    // is dropped.
    Node* screen = CurrentScreenLayer();
    if (screen == nullptr) return;
    KeikokuLayer* toast = KeikokuLayer::create(text);
    ScreenLayout::fnc_addCentred(screen, toast, 12);
}

// --- rewarded video -------------------------------------------------------------------------

void ExtraGameScene::prepareSuccess(const char* appID) {
    log("prepareSuccess %s", appID);
    // One offer at most: a second, never shown, would outlive the first.
    if (getChildByTag(kTagOfferMenu) != nullptr) return;
    MenuItemImage* offer = MenuItemImage::create("res/Util/icon_pr_off.png", "res/Util/icon_pr_on.png",
                                                 [this](Ref* sender) { fnc_PushBtn(sender, kTagBtnOffer); });
    if (offer == nullptr) return;
    offer->setTag(kTagBtnOffer);
    offer->setPosition(410, visibleSize.height - 260);
    Menu* menu = Menu::create(offer);
    menu->setPosition(0, 0);
    // Seen and pressed only on the result, which shows it.
    menu->setVisible(false);
    menu->setEnabled(false);
    addChild(menu, 9, kTagOfferMenu);
}

// Music stops once the video has been asked to play, and both ways out of a video start it again.
// When no video is ready, the battle music simply goes on.
void ExtraGameScene::fnc_ad_douga_saisei() {
    if (ADFMovieReward::isPrepared(kVideoAppId)) {
        ADFMovieReward::play(kVideoAppId);
        SimpleAudioEngine::getInstance()->stopBackgroundMusic();
    } else {
        log("広告の取得が未完了です。(もしくは通信が無い)");
    }
}

void ExtraGameScene::startPlaying(const char* appID, const char* adnetworkKey) {
    log("startPlaying %s %s", appID, adnetworkKey);
    // From here the whole director stands still until a matching resume, which comes from adClose,
    // failedPlaying or fnc_endUnreportedVideo. The flag lets the last of these know that a video
    // is still open.
    videoPlaying = true;
    Director::getInstance()->pause();
    Director::getInstance()->stopAnimation();
}

void ExtraGameScene::finishedPlaying(const char* appID) {
    // Pays the souls but leaves the game paused; resuming is left to adClose. The stored "2"
    // carries the news to fnc_ad_douga_finish, which shows the message.
    log("finishedPlaying %s", appID);
    // No reward written, no reward to announce.
    if (!Souls::fnc_addSoul(kVideoSouls)) return;
    UtilClass::fnc_set_pref(0, "pref_shokai_douga_flg", "2");
}

void ExtraGameScene::failedPlaying(const char* appID) {
    log("failedPlaying %s", appID);
    endVideoWithoutReward();
}

void ExtraGameScene::fnc_endUnreportedVideo() {
    // Does nothing once the video has ended by a close or a failure, as both clear the flag, so it
    // can be called without knowing whether a video was playing.
    if (videoPlaying) endVideoWithoutReward();
}

void ExtraGameScene::endVideoWithoutReward() {
    videoPlaying = false;
    Director::getInstance()->resume();
    Director::getInstance()->startAnimation();
    // With the used offer gone, the next prepareSuccess can add a new one; while it stayed, that
    // call would return early.
    removeChildByTag(kTagOfferMenu, true);
    startBattleMusic();
}

void ExtraGameScene::adClose(const char* appID) {
    log("adClose %s", appID);
    fnc_ad_douga_finish();
}

void ExtraGameScene::fnc_ad_douga_finish() {
    videoPlaying = false;
    startBattleMusic();
    Director::getInstance()->resume();
    Director::getInstance()->startAnimation();
    fnc_ResetlabrlMoney();
    // The value is 2 when finishedPlaying stored a reward. It is set back to 0 before the message
    // is shown, so one reward is announced once; a video closed early resumes the game without a
    // message.
    const bool pending = stored::pref("pref_shokai_douga_flg", stored::kVideoReward) == 2;
    if (pending) UtilClass::fnc_set_pref(0, "pref_shokai_douga_flg", "0");
    removeChildByTag(kTagOfferMenu, true);
    if (pending) fnc_SetKeikoku(Device::isJapaneseDevice() ? "魂3を獲得しました" : "Get the soul 3 .");
}

// --- native ad ------------------------------------------------------------------------------

void ExtraGameScene::fnc_remove_nativeAd() { NativeAdPanel::unregister(getNativeAdViewId()); }

void ExtraGameScene::fnc_nativeAd() {
    // Matches the condition in game_over: where no ad is requested, no empty panel is built.
    if (!Device::isJapaneseDevice()) return;
    adPanel.build(this, Director::getInstance()->getVisibleSize(), 7, 7);
}

void ExtraGameScene::onNativeAdReceiveCompleted(ImobileNativeAds* ads) {
    // The reply may arrive at any later time, so it is ignored once the destructor has set the
    // flag.
    if (destroying != 0) return;
    adPanel.fill(ads, visibleSize, visibleSize.height - 450);
}
