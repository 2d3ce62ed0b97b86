// A party unit of either battle: reading its stats and sheet, and the moves both battles share.
#include "BattleUnit.h"

#include "EffectiveStats.h"
#include "SelectDB.h"
#include "StoredNumber.h"

#include "Action.h"
#include "Animation.h"
#include "Director.h"
#include "Log.h"
#include "SpriteFrame.h"

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The two moves add up to (-60, 0) in 0.4 s: up and back, then down and back to the starting
// height.
Action* hops() {
    return Sequence::create(MoveBy::create(0.2f, Vec2(-30.f, 30.f)), MoveBy::create(0.2f, Vec2(-30.f, -30.f)));
}

// The 12 frames of a party unit's walk sheet at `path`, 32 by 32 each, row by row (three to a
// row). Empty when a frame cannot be made (the image is missing).
std::vector<SpriteFrame*> walkFrames(const std::string& path) {
    std::vector<SpriteFrame*> frames;
    // Frame k sits in column k % 3 and row k / 3, so k = 7 is cut at (32, 64).
    for (int k = 0; k < 12; ++k) {
        SpriteFrame* frame = SpriteFrame::create(path, Rect(32.f * (k % 3), 32.f * (k / 3), 32.f, 32.f));
        if (frame == nullptr) return {};
        frames.push_back(frame);
    }
    return frames;
}

}  // namespace

// Must run before the other set-up steps: addWalkAnimations needs sheetName, and showAtHome needs
// the home position stored here.
bool BattleUnit::readUnit(const char* who, int unitId, int x, int y, unit_row& unit, achivment_bonus_row& bonus) {
    // The "0" marks a missing unit: if the query fills nothing in, the id stays 0 and the test
    // below refuses the unit.
    unit[unit_col::id] = std::string("0");
    SelectDB::fnc_unit001(unit, unitId);
    if (stored::integer(unit[unit_col::id], "unit.id", stored::kId) == 0) {
        log("%s: no unit %d", who, unitId);
        return false;
    }
    SelectDB::fnc_achivment004(bonus);
    sheetName = unit[unit_col::actionA];

    const EffectiveStats stats = unit_effective_stats(unit, bonus);
    id = unitId;
    // The level cap is read first because it is the upper bound given for the level on the next
    // line.
    const int cap = stored::integer(unit[unit_col::lv_max], "unit.lv_max", stored::kLevelCap);
    lv = stored::integer(unit[unit_col::lv], "unit.lv", {1, cap, 1});
    maxhp = stats.hp;
    hp = maxhp;
    atk = stats.atk;
    def = stats.def;
    wait = static_cast<float>(stored::real(unit[unit_col::wait], "unit.wait", stored::kWait));
    spd = static_cast<float>(stored::real(unit[unit_col::spd], "unit.spd", stored::kPace));
    // The factor is seconds per point, so a larger value makes a slower walk.
    moveFactor = spd;
    radius = 22.4f;
    homeX = x;
    homeY = y;
    return true;
}

// Sheet row r uses frames 3r to 3r + 2, so row 2 takes 6, 7 and 8. With 12 frames, rows must lie
// between 0 and 3. The cache key starts with the sheet name, so units with the same sheet share
// their animations.
bool BattleUnit::addWalkAnimations(std::initializer_list<std::pair<int, const char*>> rows) {
    const std::vector<SpriteFrame*> frames = walkFrames("res/actor/" + sheetName);
    if (frames.empty()) return false;
    AnimationCache* cache = AnimationCache::getInstance();
    for (const auto& [row, suffix] : rows) {
        cache->addAnimation(
            Animation::createWithSpriteFrames({frames[3 * row], frames[3 * row + 1], frames[3 * row + 2]}, 0.2f),
            sheetName + suffix);
    }
    Director::getInstance()->purgeCachedData();
    return true;
}

bool BattleUnit::showAtHome() {
    if (!initWithFile("res/actor/def.png")) return false;
    goHome();
    return true;
}

void BattleUnit::goHome() { setPosition(static_cast<float>(homeX), static_cast<float>(homeY)); }

// Starts the loop beside whatever already runs and does not stop an earlier one. If no animation
// is registered under the name, nothing happens and the sprite keeps its current image.
void BattleUnit::loopAnimation(const std::string& suffix) {
    Animation* animation = AnimationCache::getInstance()->getAnimation(sheetName + suffix);
    if (animation) runAction(RepeatForever::create(Animate::create(animation)));
}

void BattleUnit::walkToRightEdge() {
    loopAnimation("RR");
    const float width = Director::getInstance()->getWinSize().width;
    // In a window 640 wide, a unit at x = 100.6 gets dx = 640 - 100 - 32 = 508. At x = 650 it gets
    // -42, which is why the duration below uses the absolute value while the move keeps the sign.
    const int dx = static_cast<int>(width - static_cast<float>(static_cast<int>(getPositionX())) - 32.f);
    runAction(MoveBy::create(static_cast<float>(std::abs(dx)) * moveFactor, Vec2(static_cast<float>(dx), 0.f)));
}

void BattleUnit::knockBack(const std::function<void()>& then) {
    loopAnimation("RR");
    runAction(Sequence::create(hops(), CallFunc::create(then)));
}

// The fade lasts as long as the two hops together, 0.4 s, so `then` runs when both have ended.
void BattleUnit::fall(const std::function<void()>& then) {
    loopAnimation("RR");
    runAction(Sequence::create(Spawn::create(hops(), FadeOut::create(0.4f)), CallFunc::create(then)));
}

// With radius 22.4, x = 100.6 gives 100 + 22.4 = 122.4, so 122. GameLayer counts a contact once a
// monster's left edge is at or below this value.
int BattleUnit::getPos_X() {
    return static_cast<int>(static_cast<float>(static_cast<int>(getPositionX())) + radius);
}

int BattleUnit::getPos_Y() { return static_cast<int>(getPositionY()); }
