// The monster of one extra-battle round: its row, its appearance and its fade-out.
#include "ExtraModeMonster.h"

#include "CheckedCreate.h"
#include "SelectDB.h"
#include "UtilClass.h"

#include "Action.h"
#include "Log.h"

using namespace engine;

ExtraModeMonster* ExtraModeMonster::create(int mode, int round) {
    return createChecked(new ExtraModeMonster(),
                         "ExtraModeMonster: course " + std::to_string(mode) + " round " + std::to_string(round), mode,
                         round);
}

ExtraModeMonster::~ExtraModeMonster() {
    removeAllChildren(true);
    UtilClass::fnc_purgeCaches(nullptr, UtilClass::PurgeTextures::AllAfterChildren);
}

bool ExtraModeMonster::init(int mode, int round) {
    extramonster_row row;
    row[0] = std::string("0");
    SelectDB::fnc_extramonster001(row, mode, round);
    if (std::stoi(row[0]) == 0) {
        log("ExtraModeMonster: no monster for course %d round %d", mode, round);
        return false;
    }
    const std::string fileName = row[2];
    m_id = std::stoi(row[0]);
    m_maxhp = std::stoi(row[4]);
    m_hp = m_maxhp;
    m_atk = std::stoi(row[5]);
    m_def = std::stoi(row[6]);
    m_money = std::stoi(row[7]);
    m_soul = std::stoi(row[8]);
    const int x = std::stoi(row[9]);
    const int yFromTop = std::stoi(row[10]);
    m_endflg = std::stoi(row[11]);
    m_state = ExtraModeMonsterState::alive;

    if (!showAt(fileName, x, yFromTop)) return false;
    getAction();
    return true;
}

void ExtraModeMonster::getAction() {
    setOpacity(0);
    runAction(FadeIn::create(0.7f));
    m_state = ExtraModeMonsterState::alive;
}

void ExtraModeMonster::getActionDead() {
    m_state = ExtraModeMonsterState::dead;
    // A shake in progress stops where it is, tint included.
    stopAllActions();
    runAction(FadeOut::create(0.4f));
}
