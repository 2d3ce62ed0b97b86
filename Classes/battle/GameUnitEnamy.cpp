// One monster of the current stage: its row and the defeat with its gold.
#include "GameUnitEnamy.h"

#include "CheckedCreate.h"
#include "CurrentScreenLayer.h"
#include "MainScene.h"
#include "ScreenTeardown.h"
#include "SelectDB.h"
#include "StoredNumber.h"
#include "UtilClass.h"

#include "Action.h"
#include "Log.h"

using namespace engine;

GameUnitEnamy* GameUnitEnamy::create(const std::string& monsterId) {
    return createChecked(new GameUnitEnamy(), "GameUnitEnamy: monster " + monsterId, monsterId);
}

GameUnitEnamy::~GameUnitEnamy() {
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::allAfterChildren);
}

bool GameUnitEnamy::init(const std::string& monsterId) {
    using namespace stored;
    m_monsterId = integer(monsterId, "monster.id", kId);
    monster_row row;
    row[monster_col::id] = std::string("0");
    SelectDB::fnc_monster002(row, m_monsterId);
    if (integer(row[monster_col::id], "monster.id", kId) == 0) {
        log("GameUnitEnamy: no monster %d", m_monsterId);
        return false;
    }
    m_imageName = row[monster_col::filemame];
    m_id = integer(row[monster_col::id], "monster.id", kId);
    m_maxhp = integer(row[monster_col::hp], "monster.hp", kStat);
    m_hp = m_maxhp;
    m_atk = integer(row[monster_col::atk], "monster.atk", kStat);
    m_def = integer(row[monster_col::def], "monster.def", kStat);
    m_money = integer(row[monster_col::money], "monster.money", kGold32);
    const int x = integer(row[monster_col::pos_x], "monster.pos_x", kFieldX);
    const int yFromTop = integer(row[monster_col::pos_y], "monster.pos_y", kFieldYFromTop);
    m_state = GameUnitEnamyState::alive;

    if (!showAt(m_imageName, x, yFromTop)) return false;
    getAction();
    return true;
}

void GameUnitEnamy::getAction() { m_state = GameUnitEnamyState::alive; }

void GameUnitEnamy::getActionDead() {
    m_state = GameUnitEnamyState::dead;
    // A shake in progress stops where it is, tint included.
    stopAllActions();
    UtilClass::fnc_gold(m_money, 1);
    if (auto* screen = static_cast<MainScene*>(CurrentScreenLayer("MainScene"))) {
        screen->fnc_ResetMoney();
    }
    runAction(Sequence::create(FadeOut::create(0.4f), RemoveSelf::create()));
}
