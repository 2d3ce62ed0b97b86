// One monster of the current stage: its row and the defeat with its gold.
#include "GameUnitEnamy.h"

#include "CheckedCreate.h"
#include "MainScene.h"
#include "SelectDB.h"
#include "UtilClass.h"

#include "Action.h"
#include "Log.h"

using namespace engine;

GameUnitEnamy* GameUnitEnamy::create(const std::string& monsterId) {
    return createChecked(new GameUnitEnamy(), "GameUnitEnamy: monster " + monsterId, monsterId);
}

GameUnitEnamy::~GameUnitEnamy() {
    UtilClass::fnc_purgeCaches(this, UtilClass::PurgeTextures::AllAfterChildren);
}

bool GameUnitEnamy::init(const std::string& monsterId) {
    m_monsterId = std::stoi(monsterId);
    monster_row row;
    row[0] = std::string("0");
    SelectDB::fnc_monster002(row, m_monsterId);
    if (std::stoi(row[0]) == 0) {
        log("GameUnitEnamy: no monster %d", m_monsterId);
        return false;
    }
    m_imageName = row[1];
    m_id = std::stoi(row[0]);
    m_maxhp = std::stoi(row[3]);
    m_hp = m_maxhp;
    m_atk = std::stoi(row[4]);
    m_def = std::stoi(row[5]);
    m_money = std::stoi(row[6]);
    const int x = std::stoi(row[7]);
    const int yFromTop = std::stoi(row[8]);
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
    if (auto* screen = static_cast<MainScene*>(UtilClass::CurrentScreenLayer("MainScene"))) {
        screen->fnc_ResetMoney();
    }
    runAction(Sequence::create(FadeOut::create(0.4f), RemoveSelf::create()));
}
