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
    state = GameUnitPlayerState::appear;
    if (!createcharcter()) return false;
    if (!showAtHome()) return false;
    getAction();
    return true;
}

bool GameUnitPlayer::createcharcter() { return addWalkAnimations({{0, "FF"}, {2, "RR"}}); }

void GameUnitPlayer::getAction() {
    state = GameUnitPlayerState::appear;
    stopAllActions();
    loopAnimation("FF");
    setOpacity(0);
    runAction(Sequence::create(FadeIn::create(kFadeInSeconds), CallFunc::create([this] { getActionMoving(); })));
}

void GameUnitPlayer::getActionMoving() {
    state = GameUnitPlayerState::moving;
    stopAllActions();
    walkToRightEdge();
}

void GameUnitPlayer::getActionDamage(int damage) {
    state = GameUnitPlayerState::damage;
    stopAllActions();
    hp -= damage;
    if (hp < 1) {
        getActionDead();
        return;
    }
    knockBack([this] { getActionMoving(); });
}

void GameUnitPlayer::getActionDead() {
    // HP keeps its value (it may be below 0) until the respawn fills it again.
    state = GameUnitPlayerState::dead;
    stopAllActions();
    fall([this] { getActionWait(); });
}

void GameUnitPlayer::getActionWait() {
    state = GameUnitPlayerState::wait;
    stopAllActions();
    loopAnimation("RR");
}

void GameUnitPlayer::getActionRemove() {
    state = GameUnitPlayerState::remove;
    stopAllActions();
    setOpacity(0);
    goHome();
    hp = maxhp;
    runAction(Sequence::create(DelayTime::create(wait), CallFunc::create([this] { getAction(); })));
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
        hp += 30 * level;
    } else if (hp >= maxhp) {
        // Only the extra HP above the maximum ends with the power-up.
        hp = maxhp;
    }
}

void GameUnitPlayer::setCollectionATK(int on) {
    const int level = collectionLevel(2);
    atk += (on == 1 ? 30 : -30) * level;
}

void GameUnitPlayer::setCollectionDEF(int on) {
    const int level = collectionLevel(3);
    def += (on == 1 ? 30 : -30) * level;
}

void GameUnitPlayer::setCollectionSPD(int on) {
    const int level = collectionLevel(4);
    // The bracket is computed in double and rounded to float before the subtraction.
    const float cut = static_cast<float>(0.002 + 0.0002 * level);
    moveFactor = on == 1 ? spd - cut : spd;
}
