// One party unit of the extra battle: its name, walk animations and the state chain.
#include "ExtraModeUnit.h"

#include "CheckedCreate.h"
#include "Device.h"
#include "ScreenTeardown.h"

#include "Action.h"

#include <string>

using namespace engine;

ExtraModeUnit* ExtraModeUnit::create(int unitId, int x, int y) {
    return createChecked(new ExtraModeUnit(), "ExtraModeUnit: unit " + std::to_string(unitId), unitId, x, y);
}

ExtraModeUnit::~ExtraModeUnit() {
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::unusedOnly);
}

bool ExtraModeUnit::init(int id, int x, int y) {
    unit_row unit;
    // Sums that cannot be read give no bonus.
    achivment_bonus_row bonus;
    for (auto& field : bonus) field = std::string("0");
    if (!readUnit("ExtraModeUnit", id, x, y, unit, bonus)) return false;
    m_name = Device::isJapaneseDevice() ? unit[unit_col::name] : unit[unit_col::name_eng];
    m_state = ExtraModeUnitState::idle;

    if (!createcharcter()) return false;
    if (!showAtHome()) return false;
    getAction();
    return true;
}

// Row 3 of the sheet is not played.
bool ExtraModeUnit::createcharcter() { return addWalkAnimations({{0, "FF"}, {1, "LL"}, {2, "RR"}}); }

void ExtraModeUnit::getAction() {
    m_state = ExtraModeUnitState::idle;
    stopAllActions();
    loopAnimation("FF");
    setOpacity(0);
    runAction(FadeIn::create(kFadeInSeconds));
}

void ExtraModeUnit::getActionMoving() {
    m_state = ExtraModeUnitState::moving;
    stopAllActions();
    walkToRightEdge();
}

void ExtraModeUnit::getActionReset() {
    stopAllActions();
    goHome();
    getAction();
}

void ExtraModeUnit::getActionDamage(int damage) {
    m_state = ExtraModeUnitState::damage;
    stopAllActions();
    m_hp -= damage;
    if (m_hp < 1) {
        m_hp = 0;
        getActionDead();
        return;
    }
    knockBack([this] { getActionMoving(); });
}

void ExtraModeUnit::getActionDead() {
    m_state = ExtraModeUnitState::dead;
    stopAllActions();
    fall([this] { getActionRemove(); });
}

void ExtraModeUnit::getActionRemove() {
    m_state = ExtraModeUnitState::remove;
    stopAllActions();
    setOpacity(0);
    goHome();
}
