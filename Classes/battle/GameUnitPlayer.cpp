// One party unit on the main battle field: stats, walk animations and the state chain.
#include "GameUnitPlayer.h"

#include "CheckedCreate.h"
#include "ScreenTeardown.h"
#include "SelectDB.h"
#include "StoredNumber.h"

#include "Action.h"

#include <string>

using namespace engine;

GameUnitPlayer* GameUnitPlayer::create(int unitId, int x, int y) {
    return createChecked(new GameUnitPlayer(), "GameUnitPlayer: unit " + std::to_string(unitId), unitId, x, y);
}

GameUnitPlayer::~GameUnitPlayer() {
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::unusedOnly);
}

bool GameUnitPlayer::init(int unitId, int x, int y) {
    unit_row unit;
    // Sums that cannot be read leave their fields empty, which refuses the unit.
    achivment_bonus_row bonus;
    if (!readUnit("GameUnitPlayer", unitId, x, y, unit, bonus)) return false;
    m_state = GameUnitPlayerState::appear;
    if (!createcharcter()) return false;
    if (!showAtHome()) return false;
    getAction();
    return true;
}

bool GameUnitPlayer::createcharcter() { return addWalkAnimations({{0, "FF"}, {2, "RR"}}); }

void GameUnitPlayer::getAction() {
    m_state = GameUnitPlayerState::appear;
    stopAllActions();
    loopAnimation("FF");
    setOpacity(0);
    runAction(Sequence::create(FadeIn::create(kFadeInSeconds), CallFunc::create([this] { getActionMoving(); })));
}

void GameUnitPlayer::getActionMoving() {
    m_state = GameUnitPlayerState::moving;
    stopAllActions();
    walkToRightEdge();
}

void GameUnitPlayer::getActionDamage(int damage) {
    m_state = GameUnitPlayerState::damage;
    stopAllActions();
    m_hp -= damage;
    if (m_hp < 1) {
        getActionDead();
        return;
    }
    knockBack([this] { getActionMoving(); });
}

void GameUnitPlayer::getActionDead() {
    // HP keeps its value (it may be below 0) until the respawn fills it again.
    m_state = GameUnitPlayerState::dead;
    stopAllActions();
    fall([this] { getActionWait(); });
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
    goHome();
    m_hp = m_maxhp;
    runAction(Sequence::create(DelayTime::create(m_wait), CallFunc::create([this] { getAction(); })));
}

int GameUnitPlayer::collectionLevel(int kind) {
    collection_row row;
    row[collection_col::lv] = std::string("0");
    SelectDB::fnc_collection001(row, kind);
    return stored::integer(row[collection_col::lv], "collection.lv", stored::kPowerUpLevel);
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
