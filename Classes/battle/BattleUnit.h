// A party unit of either battle: the unit's effective stats, its walk sheet, and the moves the
// units of both battles make (the walk to the right edge, the knock-back, the fall).
#pragma once

#include "BattleSprite.h"
#include "DBRows.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

// A base only: GameUnitPlayer and ExtraModeUnit derive from it.
class BattleUnit : public BattleSprite {
public:
    virtual int getSt_lv() { return lv; }
    virtual void setSt_lv(int value) { lv = value; }
    virtual float getSt_wait() { return wait; }
    virtual void setSt_wait(float value) { wait = value; }
    virtual float getwait() { return wait; }
    virtual float getSt_spd() { return spd; }
    virtual void setSt_spd(float value) { spd = value; }
    virtual float getspd() { return spd; }

    // Front edge used by the contact test: trunc(trunc(x) + radius).
    int getPos_X();
    int getPos_Y();

protected:
    BattleUnit() = default;

    // Reads unit `unitId` with its effective stats (full HP, radius 22.4, move factor = speed
    // value), its sheet and its home (x, y). False, with the line "`who`: no unit N", when there is
    // no such unit; a field with no number in it throws. `unit` keeps the row for the caller;
    // `bonus` comes in holding what each achievement sum stays when the sums cannot be read.
    bool readUnit(const char* who, int unitId, int x, int y, unit_row& unit, achivment_bonus_row& bonus);
    // Registers a three-frame walk animation, 0.2 s a frame, under sheet name + suffix for each
    // (sheet row, suffix). False when the sheet cannot be cut.
    bool addWalkAnimations(std::initializer_list<std::pair<int, const char*>> rows);
    // The sprite's first image, "res/actor/def.png", at home; false when it cannot be loaded.
    bool showAtHome();
    void goHome();
    void loopAnimation(const std::string& suffix);
    // Facing right, to 32 points before the window's right edge (from right of it, back left to
    // it) over |distance| x move factor seconds; there it keeps stepping on the spot.
    void walkToRightEdge();
    // Facing right, two 0.2 s hops that land 60 points back, then `then`.
    void knockBack(const std::function<void()>& then);
    // The same hops while fading out over 0.4 s, then `then`.
    void fall(const std::function<void()>& then);

    static constexpr float kFadeInSeconds = 0.7f;

    std::string sheetName;
    float moveFactor = 0.f;
    int homeX = 0;
    int homeY = 0;
    int lv = 0;
    float wait = 0.f;
    float spd = 0.f;
};
