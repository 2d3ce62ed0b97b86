// One party unit of the extra battle: effective stats, walk animations and the state chain.
#include "ExtraModeUnit.h"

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

ExtraModeUnit* ExtraModeUnit::create(int unitId, int x, int y) {
    auto* unit = new ExtraModeUnit();
    bool ok = false;
    try {
        ok = unit->init(unitId, x, y);
    } catch (const std::exception& e) {
        log("ExtraModeUnit: unit %d cannot be read (%s)", unitId, e.what());
    }
    if (!ok) {
        unit->release();
        return nullptr;
    }
    unit->autorelease();
    return unit;
}

ExtraModeUnit::~ExtraModeUnit() {
    UtilClass::fnc_purgeCaches(this, UtilClass::PurgeTextures::UnusedOnly);
}

bool ExtraModeUnit::init(int id, int x, int y) {
    unitId = id;
    unit_row unit;
    unit[0] = std::string("0");
    SelectDB::fnc_unit001(unit, id);
    if (std::stoi(unit[0]) == 0) {
        log("ExtraModeUnit: no unit %d", id);
        return false;
    }
    achivment_bonus_row bonus;
    for (auto& field : bonus) field = std::string("0");
    SelectDB::fnc_achivment004(bonus);
    sheetName = unit[3];

    const UtilClass::EffectiveStats stats = UtilClass::unit_effective_stats(unit, bonus, &strictInt);
    m_id = id;
    m_lv = std::stoi(unit[6]);
    m_maxhp = stats.hp;
    m_hp = m_maxhp;
    m_atk = stats.atk;
    m_def = stats.def;
    m_wait = std::stof(unit[16]);
    m_spd = std::stof(unit[18]);
    m_name = UtilClass::isJapaneseDevice() ? unit[1] : unit[2];

    m_state = ExtraModeUnitState::idle;
    m_radius = 22.4f;
    moveFactor = m_spd;
    homeX = x;
    homeY = y;

    if (!createcharcter()) return false;
    if (!initWithFile("res/actor/def.png")) return false;
    setPosition(static_cast<float>(x), static_cast<float>(y));
    getAction();
    return true;
}

bool ExtraModeUnit::createcharcter() {
    const std::string file = "res/actor/" + sheetName;
    const std::vector<SpriteFrame*> frames = UtilClass::fnc_walkFrames(file);
    if (frames.empty()) return false;
    // Row 3 of the sheet is not played.
    const char* suffixes[3] = {"FF", "LL", "RR"};
    AnimationCache* cache = AnimationCache::getInstance();
    for (int row = 0; row < 3; ++row) {
        cache->addAnimation(
            Animation::createWithSpriteFrames({frames[3 * row], frames[3 * row + 1], frames[3 * row + 2]}, 0.2f),
            sheetName + suffixes[row]);
    }
    Director::getInstance()->purgeCachedData();
    return true;
}

void ExtraModeUnit::loopAnimation(const std::string& suffix) {
    Animation* animation = AnimationCache::getInstance()->getAnimation(sheetName + suffix);
    if (animation) runAction(RepeatForever::create(Animate::create(animation)));
}

Action* ExtraModeUnit::knockBack() {
    return Sequence::create(MoveBy::create(0.2f, Vec2(-30.f, 30.f)), MoveBy::create(0.2f, Vec2(-30.f, -30.f)));
}

void ExtraModeUnit::getAction() {
    m_state = ExtraModeUnitState::idle;
    stopAllActions();
    loopAnimation("FF");
    setOpacity(0);
    runAction(FadeIn::create(fadeTime));
}

void ExtraModeUnit::getActionMoving() {
    m_state = ExtraModeUnitState::moving;
    stopAllActions();
    loopAnimation("RR");
    // Right of the end point the unit walks back left to it; the time follows the distance.
    const float width = Director::getInstance()->getWinSize().width;
    const int dx = static_cast<int>(width - static_cast<float>(static_cast<int>(getPositionX())) - 32.f);
    runAction(MoveBy::create(static_cast<float>(std::abs(dx)) * moveFactor, Vec2(static_cast<float>(dx), 0.f)));
}

void ExtraModeUnit::getActionReset() {
    m_state = ExtraModeUnitState::idle;
    stopAllActions();
    setPosition(static_cast<float>(homeX), static_cast<float>(homeY));
    loopAnimation("FF");
    setOpacity(0);
    runAction(FadeIn::create(fadeTime));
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
    loopAnimation("RR");
    runAction(Sequence::create(knockBack(), CallFunc::create([this] { getActionMoving(); })));
}

void ExtraModeUnit::getActionDead() {
    m_state = ExtraModeUnitState::dead;
    stopAllActions();
    loopAnimation("RR");
    runAction(Sequence::create(Spawn::create(knockBack(), FadeOut::create(0.4f)),
                               CallFunc::create([this] { getActionRemove(); })));
}

void ExtraModeUnit::getActionRemove() {
    m_state = ExtraModeUnitState::remove;
    stopAllActions();
    setOpacity(0);
    setPosition(static_cast<float>(homeX), static_cast<float>(homeY));
}

int ExtraModeUnit::getPos_X() {
    return static_cast<int>(static_cast<float>(static_cast<int>(getPositionX())) + m_radius);
}

int ExtraModeUnit::getPos_Y() { return static_cast<int>(getPositionY()); }
