// One party unit of the extra battle: its name, walk animations and the state chain.
#include "ExtraModeUnit.h"

#include "CheckedCreate.h"
#include "Device.h"
#include "ScreenTeardown.h"

#include "Action.h"

#include <string>

using namespace engine;

// Moves one party unit through idle, moving, damage, dead and remove. init reads the row and
// bonuses, registers the walk animations, puts the unit at home and fades it in. A hit goes to
// getActionDamage, which either knocks the unit back and lets it walk on or starts getActionDead,
// whose fall ends in getActionRemove. Each change stops the running actions first, so an old
// movement or its callback cannot cut into the new state.
ExtraModeUnit* ExtraModeUnit::create(int unitId, int x, int y) {
    return createChecked(new ExtraModeUnit(), "ExtraModeUnit: unit " + std::to_string(unitId), unitId, x, y);
}

ExtraModeUnit::~ExtraModeUnit() {
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::unusedOnly);
}

bool ExtraModeUnit::init(int unitId, int x, int y) {
    unit_row unit;
    // Sums that cannot be read give no bonus.
    achivment_bonus_row bonus;
    for (auto& field : bonus) field = std::string("0");
    if (!readUnit("ExtraModeUnit", unitId, x, y, unit, bonus)) return false;
    name = Device::isJapaneseDevice() ? unit[unit_col::name] : unit[unit_col::name_eng];
    state = ExtraModeUnitState::idle;

    // Must come before getAction, which loops the "FF" animation registered here.
    if (!createcharcter()) return false;
    if (!showAtHome()) return false;
    getAction();
    return true;
}

// Row 3 of the sheet is not played.
bool ExtraModeUnit::createcharcter() { return addWalkAnimations({{0, "FF"}, {1, "LL"}, {2, "RR"}}); }

void ExtraModeUnit::getAction() {
    state = ExtraModeUnitState::idle;
    stopAllActions();
    loopAnimation("FF");
    setOpacity(0);
    runAction(FadeIn::create(kFadeInSeconds));
}

void ExtraModeUnit::getActionMoving() {
    state = ExtraModeUnitState::moving;
    stopAllActions();
    walkToRightEdge();
}

void ExtraModeUnit::getActionReset() {
    stopAllActions();
    // getAction does not move the sprite, so the way home has to be done first.
    goHome();
    getAction();
}

void ExtraModeUnit::getActionDamage(int damage) {
    state = ExtraModeUnitState::damage;
    stopAllActions();
    hp -= damage;
    // With 30 HP, a hit of 29 leaves 1 and knocks the unit back; a hit of 30 or 45 stores 0, never
    // a negative value, and the unit falls.
    if (hp < 1) {
        hp = 0;
        getActionDead();
        return;
    }
    // The state stays damage until the knock-back ends and the callback sets moving.
    knockBack([this] { getActionMoving(); });
}

void ExtraModeUnit::getActionDead() {
    state = ExtraModeUnitState::dead;
    stopAllActions();
    fall([this] { getActionRemove(); });
}

void ExtraModeUnit::getActionRemove() {
    state = ExtraModeUnitState::remove;
    stopAllActions();
    // The stop above may cut a fade short, so the unit is hidden before it jumps home and cannot
    // flash there.
    setOpacity(0);
    goHome();
}
