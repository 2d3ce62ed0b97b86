// One party unit on the main battle field: stats, walk animations and the state chain.
#include "GameUnitPlayer.h"

#include "Action.h"
#include "Animation.h"
#include "Director.h"
#include "Log.h"
#include "SelectDB.h"
#include "SpriteFrame.h"
#include "UtilClass.h"

#include <cmath>
#include <exception>
#include <vector>

using namespace engine;

namespace {

// A field with no number in it throws, so that create() refuses the unit.
int strictInt(const std::string& text) { return std::stoi(text); }

}  // namespace

GameUnitPlayer* GameUnitPlayer::create(int unitId, int x, int y) {
    auto* unit = new GameUnitPlayer();
    bool ok = false;
    try {
        ok = unit->init(unitId, x, y);
    } catch (const std::exception& e) {
        log("GameUnitPlayer: unit %d cannot be read (%s)", unitId, e.what());
    }
    if (!ok) {
        unit->release();
        return nullptr;
    }
    unit->autorelease();
    return unit;
}

GameUnitPlayer::~GameUnitPlayer() {
    UtilClass::fnc_purgeCaches(this, UtilClass::PurgeTextures::UnusedOnly);
}

bool GameUnitPlayer::init(int unitId, int x, int y) {
    unit_row unit;
    unit[0] = std::string("0");
    SelectDB::fnc_unit001(unit, unitId);
    if (std::stoi(unit[0]) == 0) {
        log("GameUnitPlayer: no unit %d", unitId);
        return false;
    }
    achivment_bonus_row bonus;
    SelectDB::fnc_achivment004(bonus);

    const UtilClass::EffectiveStats stats = UtilClass::unit_effective_stats(unit, bonus, &strictInt);

    m_unitId = unitId;
    m_id = unitId;
    m_lv = std::stoi(unit[6]);
    m_maxhp = stats.hp;
    m_hp = m_maxhp;
    m_atk = stats.atk;
    m_def = stats.def;
    m_wait = std::stof(unit[16]);
    m_spd = std::stof(unit[18]);
    m_moveFactor = m_spd;
    m_sheetName = unit[3];
    m_state = GameUnitPlayerState::appear;
    m_radius = 22.4f;
    m_homeX = x;
    m_homeY = y;

    if (!createcharcter()) return false;
    if (!initWithFile("res/actor/def.png")) return false;
    setPosition(static_cast<float>(x), static_cast<float>(y));
    getAction();
    return true;
}

bool GameUnitPlayer::createcharcter() {
    const std::string file = "res/actor/" + m_sheetName;
    const std::vector<SpriteFrame*> frames = UtilClass::fnc_walkFrames(file);
    if (frames.empty()) return false;
    AnimationCache* cache = AnimationCache::getInstance();
    cache->addAnimation(Animation::createWithSpriteFrames({frames[0], frames[1], frames[2]}, 0.2f), m_sheetName + "FF");
    cache->addAnimation(Animation::createWithSpriteFrames({frames[6], frames[7], frames[8]}, 0.2f), m_sheetName + "RR");
    Director::getInstance()->purgeCachedData();
    return true;
}

void GameUnitPlayer::loopAnimation(const std::string& suffix) {
    Animation* animation = AnimationCache::getInstance()->getAnimation(m_sheetName + suffix);
    if (animation) runAction(RepeatForever::create(Animate::create(animation)));
}

void GameUnitPlayer::getAction() {
    m_state = GameUnitPlayerState::appear;
    stopAllActions();
    loopAnimation("FF");
    setOpacity(0);
    runAction(Sequence::create(FadeIn::create(m_fadeInTime), CallFunc::create([this] { getActionMoving(); })));
}

void GameUnitPlayer::getActionMoving() {
    m_state = GameUnitPlayerState::moving;
    stopAllActions();
    loopAnimation("RR");
    // Walk to 32 points before the right edge and keep stepping on the spot there.
    const float width = Director::getInstance()->getWinSize().width;
    const int dx = static_cast<int>(width - static_cast<float>(static_cast<int>(getPositionX())) - 32.f);
    runAction(MoveBy::create(static_cast<float>(std::abs(dx)) * m_moveFactor, Vec2(static_cast<float>(dx), 0.f)));
}

void GameUnitPlayer::getActionDamage(int damage) {
    m_state = GameUnitPlayerState::damage;
    stopAllActions();
    m_hp -= damage;
    if (m_hp < 1) {
        getActionDead();
        return;
    }
    loopAnimation("RR");
    runAction(Sequence::create(MoveBy::create(0.2f, Vec2(-30.f, 30.f)), MoveBy::create(0.2f, Vec2(-30.f, -30.f)),
                               CallFunc::create([this] { getActionMoving(); })));
}

void GameUnitPlayer::getActionDead() {
    // HP keeps its value (it may be below 0) until the respawn fills it again.
    m_state = GameUnitPlayerState::dead;
    stopAllActions();
    loopAnimation("RR");
    Action* fall = Sequence::create(MoveBy::create(0.2f, Vec2(-30.f, 30.f)), MoveBy::create(0.2f, Vec2(-30.f, -30.f)));
    runAction(Sequence::create(Spawn::create(fall, FadeOut::create(0.4f)), CallFunc::create([this] { getActionWait(); })));
}

void GameUnitPlayer::getActionWait() {
    m_state = GameUnitPlayerState::wait;
    stopAllActions();
    loopAnimation("RR");
}

void GameUnitPlayer::getActionRemove() {
    m_state = GameUnitPlayerState::remove;
    stopAllActions();
    setOpacity(0);
    setPosition(static_cast<float>(m_homeX), static_cast<float>(m_homeY));
    m_hp = m_maxhp;
    runAction(Sequence::create(DelayTime::create(m_wait), CallFunc::create([this] { getAction(); })));
}

int GameUnitPlayer::collectionLevel(int kind) {
    collection_row row;
    row[1] = std::string("0");
    SelectDB::fnc_collection001(row, kind);
    return std::stoi(row[1]);
}

void GameUnitPlayer::setCollectionHP(int on) {
    const int level = collectionLevel(1);
    if (on == 1) {
        m_hp += 30 * level;
    } else if (m_hp >= m_maxhp) {
        // Only the extra HP above the maximum ends with the power-up.
        m_hp = m_maxhp;
    }
}

void GameUnitPlayer::setCollectionATK(int on) {
    const int level = collectionLevel(2);
    m_atk += (on == 1 ? 30 : -30) * level;
}

void GameUnitPlayer::setCollectionDEF(int on) {
    const int level = collectionLevel(3);
    m_def += (on == 1 ? 30 : -30) * level;
}

void GameUnitPlayer::setCollectionSPD(int on) {
    const int level = collectionLevel(4);
    // The bracket is computed in double and rounded to float before the subtraction.
    const float cut = static_cast<float>(0.002 + 0.0002 * level);
    m_moveFactor = on == 1 ? m_spd - cut : m_spd;
}

int GameUnitPlayer::getPos_X() {
    return static_cast<int>(static_cast<float>(static_cast<int>(getPositionX())) + m_radius);
}

int GameUnitPlayer::getPos_Y() { return static_cast<int>(getPositionY()); }
