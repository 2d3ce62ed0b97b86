// The main screen's automatic battle: set-up, the per-frame step, the stage clear with its
// rebuild in place, and the save to / resume from "temp_enemy" and "temp_collection".
#include "GameLayer.h"

#include "Action.h"
#include "CheckedCreate.h"
#include "ColectiomFire.h"
#include "CurrentScreenLayer.h"
#include "DBTransaction.h"
#include "Device.h"
#include "Director.h"
#include "DrawNode.h"
#include "EventDispatcher.h"
#include "EventListener.h"
#include "GameUnitEnamy.h"
#include "GameUnitPlayer.h"
#include "Label.h"
#include "Log.h"
#include "MainScene.h"
#include "ScreenTeardown.h"
#include "SelectDB.h"
#include "Souls.h"
#include "SpriteFrame.h"
#include "StoredNumber.h"
#include "TMXTiledMap.h"
#include "TextureCache.h"
#include "UpdateDB.h"

#include <exception>

using namespace engine;

namespace {

// Children; those that tests look up are declared in the class.
constexpr int kTagStageLabel = 2;
constexpr int kTagUnit = 3;
constexpr int kTagHit = 5;
constexpr int kTagUnitDamage = 6;
constexpr int kTagMonsterDamage = 7;
constexpr int kTagHpBar = 8;
constexpr int kTagMeteor = 9;

const float kCollectionSeconds = 30.f;
// Lanes cycle top, middle, bottom (distance from the top edge); the upper lanes draw in front.
const int kLaneYOff[3] = {275, 245, 225};
const int kLaneZ[3] = {5, 4, 3};

MainScene* mainScreen() { return static_cast<MainScene*>(CurrentScreenLayer("MainScene")); }

// The last stage's id; 1 when it cannot be read.
int lastStage() {
    number_row last;
    last[number_col::value] = std::string("1");
    SelectDB::fnc_stage002(last);
    return stored::integer(last[number_col::value], "stage.id", {1, stored::kInt32Max, 1});
}

// The id of the user's stage, 1 to the last.
int currentStage(const stage_map_row& stage) {
    return stored::integer(stage[stage_map_col::id], "user.stage_id", {1, lastStage(), 1});
}

void applyCollection(GameUnitPlayer* unit, int kind, int on) {
    switch (kind) {
        case 1: unit->setCollectionHP(on); break;
        case 2: unit->setCollectionATK(on); break;
        case 3: unit->setCollectionDEF(on); break;
        case 4: unit->setCollectionSPD(on); break;
        default: break;
    }
}

// A damage number that floats up and away over 1.5 s, then removes itself.
void addDamageLabel(Node* parent, int value, const Color3B& color, float dx, int x, int y, int tag) {
    Label* label = Label::createWithTTF("", "fonts/Times New Roman.ttf", 20, Size(100, 40), TextHAlignment::CENTER,
                                        TextVAlignment::CENTER);
    if (!label) return;
    label->setColor(color);
    label->setString(std::to_string(value));
    label->setPosition(static_cast<float>(x), static_cast<float>(y));
    parent->addChild(label, 10, tag);
    label->runAction(Sequence::create(
        Spawn::create(MoveBy::create(1.5f, Vec2(dx, 50.f)), FadeOut::create(1.5f), ScaleBy::create(1.5f, 1.5f)),
        RemoveSelf::create()));
}

}  // namespace

GameLayer* GameLayer::create() { return createChecked(new GameLayer(), "GameLayer: the stage"); }

GameLayer::~GameLayer() {
    removeChildByTag(kTagStageMap);
    ScreenTeardown::fnc_purgeCaches(nullptr, ScreenTeardown::PurgeTextures::allAfterChildren);
}

bool GameLayer::init() {
    if (!Layer::init()) return false;
    visibleSize = Director::getInstance()->getVisibleSize();
    fnc_SetLayout();
    scheduleUpdate();

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch) { return onTouchBegan(touch); };
    EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

bool GameLayer::onTouchBegan(Touch*) {
    auto* meteor = static_cast<ColectiomFire*>(getChildByTag(kTagMeteor));
    if (meteor && meteor->getState() == ColectiomFireState::ready) meteor->getActionMove();
    return true;
}

std::vector<Node*> GameLayer::childrenWithTag(int tag) const {
    std::vector<Node*> found;
    for (Node* child : getChildren()) {
        if (child->getTag() == tag) found.push_back(child);
    }
    return found;
}

void GameLayer::addStageMap(const std::string& mapFile) {
    // A missing map leaves the field without a background; the engine logs the file.
    stageMap = TMXTiledMap::create("res/main_stage/" + mapFile);
    if (!stageMap) return;
    stageMap->setPosition(0.f, visibleSize.height - 350.f);
    addChild(stageMap, 0, kTagStageMap);
}

void GameLayer::loadCollections() {
    collectionList.clear();
    for (int kind = 1; kind <= 4; ++kind) {
        temp_collection_row row;
        row[temp_collection_col::active_time] = std::string("0");
        SelectDB::fnc_temp_collection001(row, kind);
        // A bad time ends that power-up; the rest of the battle comes back.
        const int seconds = stored::integer(row[temp_collection_col::active_time], "temp_collection.active_time",
                                            {0, static_cast<int64_t>(kCollectionSeconds), 0});
        if (seconds > 0) collectionList.push_back({kind, static_cast<float>(seconds)});
    }
}

void GameLayer::fnc_SetLayout() {
    stage_map_row stage;
    SelectDB::fnc_stage001(stage);
    stageId = currentStage(stage);
    addStageMap(stage[stage_map_col::map_file]);

    // The same font and text in every language.
    Label* label = Label::createWithTTF("", "fonts/HiraginoKakuGoStdNW8.otf", 24, Size(220, 40), TextHAlignment::LEFT,
                                        TextVAlignment::TOP);
    if (label) {
        label->setColor(Color3B(255, 255, 255));
        label->enableOutline(Color3B(0, 0, 0), 3);
        label->setString("Stage：" + std::to_string(stageId));
        label->setPosition(135.f, visibleSize.height - 55.f);
        addChild(label, 1, kTagStageLabel);
    }

    loadCollections();
    fnc_SetEnamy();
    fnc_SetUnit();

    if (ColectiomFire* meteor = ColectiomFire::create()) {
        meteor->setScale(0.7f);
        addChild(meteor, 2, kTagMeteor);
    }
}

void GameLayer::fnc_SetEnamy() {
    using namespace stored;
    monster_row rows[5];
    for (auto& row : rows) row[monster_col::id] = std::string("0");
    SelectDB::fnc_monster001(rows, 5, stageId);

    number_row saved;
    saved[number_col::value] = std::string("0");
    SelectDB::fnc_temp_enemy002(saved, stageId);
    const bool resumed = integer(saved[number_col::value], "temp_enemy.stage_id", kId) == stageId;

    for (auto& row : rows) {
        const int id = integer(row[monster_col::id], "monster.id", kId);
        if (id == 0) break;
        int hp = 0;
        if (resumed) {
            temp_enemy_row savedMonster;
            savedMonster[temp_enemy_col::id] = std::string("0");
            SelectDB::fnc_temp_enemy001(savedMonster, stageId, id);
            // Only monsters still alive at the save come back: one saved while fading out has
            // already paid its gold.
            if (integer(savedMonster[temp_enemy_col::id], "temp_enemy.id", kId) == 0) continue;
            hp = integer(savedMonster[temp_enemy_col::hp], "temp_enemy.hp", kStat);
            if (hp <= 0) continue;
        }
        GameUnitEnamy* monster = GameUnitEnamy::create(std::to_string(id));
        if (!monster) continue;
        addChild(monster, 5, kTagMonster);
        if (resumed) monster->fnc_set_hp(hp);
    }
}

void GameLayer::fnc_SetUnit() {
    unit_list_row rows[32];
    for (auto& row : rows) row[unit_list_col::id] = std::string("0");
    SelectDB::fnc_unit003(rows, 32, 1);

    unitQueue.clear();
    laneCount = 0;
    for (int j = 0; j < 32; ++j) {
        const int id = stored::integer(rows[j][unit_list_col::id], "unit.id", stored::kId);
        if (id == 0) continue;
        unitQueue.push_back({id, 1.0f + 0.5f * static_cast<float>(j), 0, kLaneYOff[laneCount], kLaneZ[laneCount]});
        laneCount = (laneCount + 1) % 3;
    }
}

void GameLayer::update(float dt) {
    if (!running) return;
    fnc_SetUnitChk(dt);
    fnc_BattleChk();
    fnc_SetCollectionChk(dt);
}

void GameLayer::fnc_SetUnitChk(float dt) {
    for (size_t i = 0; i < unitQueue.size();) {
        unit_player& record = unitQueue[i];
        if (record.wait > 0.f) {
            record.wait -= dt;
            ++i;
            continue;
        }
        const unit_player due = record;
        unitQueue.erase(unitQueue.begin() + static_cast<std::ptrdiff_t>(i));
        const int y = static_cast<int>(visibleSize.height - static_cast<float>(due.yOff));
        GameUnitPlayer* unit = GameUnitPlayer::create(due.id, due.x, y);
        if (!unit) continue;
        unit->setScale(1.3f);
        addChild(unit, due.z, kTagUnit);
        for (const collection_set& entry : collectionList) applyCollection(unit, entry.kind, 1);
    }
}

void GameLayer::fnc_BattleChk() {
    // The lists hold the children present now; nodes removed meanwhile go at the next action
    // step, so the pointers stay valid through this check.
    const std::vector<Node*> monsters = childrenWithTag(kTagMonster);
    const std::vector<Node*> bars = childrenWithTag(kTagHpBar);
    const std::vector<Node*> units = childrenWithTag(kTagUnit);
    auto* meteor = static_cast<ColectiomFire*>(getChildByTag(kTagMeteor));

    for (Node* node : monsters) {
        auto* monster = static_cast<GameUnitEnamy*>(node);
        for (Node* bar : bars) bar->runAction(RemoveSelf::create());

        // HP bar: blue for the HP left, red from the right for the HP lost; an impossible
        // maximum of 0 or less draws it empty.
        DrawNode* bar = DrawNode::create();
        bar->setPosition(monster->getPosition());
        addChild(bar, 2, kTagHpBar);
        const Size size = monster->getContentSize();
        const float y = static_cast<float>(static_cast<int>(size.height / 2 + 20));
        const int left = -static_cast<int>(size.width / 4);
        const int right = static_cast<int>(size.width / 4);
        const int maxhp = monster->getmaxhp();
        const float filled = maxhp > 0 ? static_cast<float>(monster->gethp()) / static_cast<float>(maxhp) : 0.f;
        const int lostFrom = static_cast<int>(static_cast<float>(right - left) * filled) - right;
        bar->drawSegment(Vec2(static_cast<float>(left), y), Vec2(static_cast<float>(right), y), 2,
                         Color4F(0, 0, 1, 1));
        bar->drawSegment(Vec2(static_cast<float>(lostFrom), y), Vec2(static_cast<float>(right), y), 2,
                         Color4F(1, 0, 0, 1));

        if (meteor && meteor->getState() == ColectiomFireState::flying &&
            monster->getState() != GameUnitEnamyState::dead && monster->getPos_X() <= meteor->getPos_X()) {
            const int attack = meteor->getatk();
            monster->getActionDamage(attack);
            fnc_SetDamege(0, attack, meteor->getPos_X(), meteor->getPos_Y());
            meteor->getActionDead();
        }

        for (Node* unitNode : units) {
            auto* unit = static_cast<GameUnitPlayer*>(unitNode);
            if (unit->getState() == GameUnitPlayerState::wait) {
                unit->getActionRemove();
            } else if (unit->getState() == GameUnitPlayerState::moving &&
                       monster->getState() != GameUnitEnamyState::dead && monster->getPos_X() <= unit->getPos_X()) {
                int toUnit = monster->getatk() - unit->getdef();
                int toMonster = unit->getatk() - monster->getdef();
                if (toUnit < 0) toUnit = 0;
                if (toMonster < 0) toMonster = 0;
                const int x = unit->getPos_X();
                const int unitY = unit->getPos_Y();
                unit->getActionDamage(toUnit);
                monster->getActionDamage(toMonster);
                fnc_SetDamege(toUnit, toMonster, x, unitY);
            }
        }
    }

    // A dying monster is still a child, so the clear comes after the last one removed itself.
    if (monsters.empty()) fnc_StageClear();
}

void GameLayer::fnc_SetDamege(int toUnit, int toMonster, int x, int y) {
    if (Sprite* hit = Sprite::create("res/Util/damege.png")) {
        hit->setPosition(static_cast<float>(x), static_cast<float>(y));
        addChild(hit, 6, kTagHit);
        hit->runAction(Sequence::create(
            Spawn::create(MoveBy::create(0.6f, Vec2(5.f, 10.f)), FadeOut::create(0.6f), ScaleBy::create(0.6f, 1.5f)),
            RemoveSelf::create()));
    }
    if (toUnit != 0) addDamageLabel(this, toUnit, Color3B(255, 0, 0), -40.f, x, y, kTagUnitDamage);
    addDamageLabel(this, toMonster, Color3B(0, 0, 0), 40.f, x, y, kTagMonsterDamage);
    Device::fnc_playEffect("res/SE/atk.mp3");
}

void GameLayer::applyCollectionToUnits(int kind, int on) {
    for (Node* unit : childrenWithTag(kTagUnit)) applyCollection(static_cast<GameUnitPlayer*>(unit), kind, on);
}

void GameLayer::fnc_setCollection(int kind) {
    collectionList.push_back({kind, kCollectionSeconds});
    applyCollectionToUnits(kind, 1);
}

void GameLayer::fnc_SetCollectionChk(float dt) {
    MainScene* screen = mainScreen();
    if (!screen) return;
    try {
        // By index: the screen's label code may not keep the list as it found it.
        for (size_t i = 0; i < collectionList.size();) {
            collection_set& entry = collectionList[i];
            if (entry.remaining > 0.f) {
                entry.remaining -= dt;
                screen->fnc_SetCollectionLbl(entry.kind, entry.remaining, 1);
                ++i;
                continue;
            }
            const collection_set ended = entry;
            collectionList.erase(collectionList.begin() + static_cast<std::ptrdiff_t>(i));
            applyCollectionToUnits(ended.kind, 0);
            screen->fnc_SetCollectionLbl(ended.kind, ended.remaining, 0);
        }
    } catch (const std::exception&) {
        log("コレクションエラー");
    }
}

void GameLayer::fnc_StageClear() {
    fnc_unset_update();

    const bool japanese = Device::isJapaneseDevice();
    MainScene* screen = mainScreen();
    const int nextStage = stageId + 1 <= lastStage() ? stageId + 1 : stageId;

    // The souls, the unlocks, the achievements and the next stage are stored together: a kill
    // between them would pay a stage's bonus twice, or move on without it.
    DBTransaction clear;
    number_row lockedUnits;
    lockedUnits[number_col::value] = std::string("0");
    SelectDB::fnc_unit004(lockedUnits, stageId);
    const bool unlocked = stored::number(lockedUnits[number_col::value], "count of unit", stored::kCount) > 0;
    if (unlocked) UpdateDB::fnc_upd_unit007(stageId);

    stage_soul_row stageSoul;
    stageSoul[stage_soul_col::soul] = std::string("0");
    SelectDB::fnc_stage003(stageSoul, stageId);
    const int soul = stored::integer(stageSoul[stage_soul_col::soul], "stage.soul", stored::kSoulCount);
    const bool bonus = soul > 0;
    if (bonus) Souls::fnc_addSoul(soul);

    number_row lockedAchievements;
    lockedAchievements[number_col::value] = std::string("0");
    SelectDB::fnc_achivment003(lockedAchievements, stageId);
    const bool achieved =
        stored::number(lockedAchievements[number_col::value], "count of achivment", stored::kCount) > 0;
    if (achieved) UpdateDB::fnc_upd_achivment001(stageId);

    UpdateDB::fnc_upd_user001(nextStage);
    fnc_SaveCollection();
    UpdateDB::fnc_del_temp_enemy001();
    UpdateDB::fnc_del_temp_unit001();

    if (!clear.commit()) {
        // Nothing of the clear is stored: the stage is played again, and nothing is announced.
        log("stage %d clear not stored; the stage starts again", stageId);
    } else if (screen) {
        if (unlocked) screen->fnc_ResetUnit();
        if (unlocked || bonus) {
            std::string unlockText;
            std::string bonusText;
            if (unlocked) unlockText = japanese ? "ユニットのロックが解除されました!" : "New unit unlock !";
            if (bonus) {
                bonusText = japanese ? "ステージクリアボーナス : " + std::to_string(soul) + "魂Get!"
                                     : "Stage clear bonus : " + std::to_string(soul) + "Soul Get!";
            }
            screen->fnc_kakunin(unlockText, bonusText, "", "");
        }
        if (achieved) screen->fnc_SetKeikoku(japanese ? "実績が解除されました" : "Achievement Unlock");
    }

    // Away from the main screen the layer stays stopped; the next main screen reads the database.
    if (!screen) return;
    try {
        fnc_reset_stage();
    } catch (const std::exception& e) {
        // The rebuild stopped part-way: the layer stays stopped, and the next main screen is
        // built from the database, which already holds the next stage.
        fnc_unset_update();
        log("fnc_reset_stage:%s", e.what());
    }
}

void GameLayer::fnc_reset_stage() {
    fnc_unset_update();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    Director::getInstance()->purgeCachedData();

    stage_map_row stage;
    SelectDB::fnc_stage001(stage);
    if (stage[stage_map_col::id].empty()) {
        // The layer stays stopped; the next main screen is built from the database.
        log("fnc_reset_stage:the user's stage has no row");
        return;
    }
    stageId = currentStage(stage);

    removeChildByTag(kTagStageMap);
    addStageMap(stage[stage_map_col::map_file]);
    if (auto* label = static_cast<Label*>(getChildByTag(kTagStageLabel))) {
        label->setString("Stage：" + std::to_string(stageId));
    }

    // A power-up that does not come back (less than a whole second was left) still gets its
    // end notice, so its button does not stay on "time 0".
    const std::vector<collection_set> before = collectionList;
    loadCollections();
    if (MainScene* screen = mainScreen()) {
        for (const collection_set& old : before) {
            bool stillRuns = false;
            for (const collection_set& now : collectionList) stillRuns = stillRuns || now.kind == old.kind;
            if (!stillRuns) screen->fnc_SetCollectionLbl(old.kind, 0.f, 0);
        }
    }

    auto* meteor = static_cast<ColectiomFire*>(getChildByTag(kTagMeteor));
    if (meteor && meteor->getState() == ColectiomFireState::ready) meteor->getActionDead();

    fnc_SetEnamy();
    for (Node* unit : childrenWithTag(kTagUnit)) unit->removeFromParent();
    fnc_SetUnit();
    fnc_set_update();
}

void GameLayer::fnc_SaveGame() {
    running = false;
    const std::vector<Node*> monsters = childrenWithTag(kTagMonster);
    // The field is saved whole or the last save stays.
    DBTransaction save;
    UpdateDB::fnc_del_temp_enemy001();
    // A monster fading out is saved too (HP 0); the resume leaves it out.
    for (Node* node : monsters) {
        auto* monster = static_cast<GameUnitEnamy*>(node);
        UpdateDB::fnc_ins_temp_enemy001(monster->getid(), monster->gethp(), stageId);
    }
    // The party is never saved: a resumed battle starts it afresh.
    UpdateDB::fnc_del_temp_unit001();
    fnc_SaveCollection();
    if (!save.commit()) log("battle not saved; the last save stays");
}

void GameLayer::fnc_SaveCollection() {
    try {
        for (int kind = 1; kind <= 4; ++kind) {
            int seconds = 0;
            for (const collection_set& entry : collectionList) {
                if (entry.kind == kind) {
                    seconds = static_cast<int>(entry.remaining);
                    break;
                }
            }
            UpdateDB::fnc_upd_temp_collection001(kind, seconds);
        }
    } catch (const std::exception&) {
        log("コレクションエラー");
    }
}

void GameLayer::fnc_unset_update() {
    running = false;
    pause();
}

void GameLayer::fnc_set_update() {
    resume();
    running = true;
}
