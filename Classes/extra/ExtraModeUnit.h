// One party unit of the extra battle (also the portrait of its status panel): stands at home,
// walks right, is knocked back when hit and fades away when its HP is gone.
#pragma once

#include "BattleUnit.h"

#include <string>

// States of an extra-battle unit (getState); 4 is not used.
namespace ExtraModeUnitState {
enum : int { idle = 0, moving = 1, damage = 2, dead = 3, remove = 5 };
}

// Owned by the extra battle as its child, one of the three party slots; every state change
// of its own movement ends in an action callback. Its state, stats and their accessors, and its
// right edge, come from BattleUnit.
class ExtraModeUnit : public BattleUnit {
public:
    // Null (and a log line) when the unit row, its numbers or its images cannot be read.
    static ExtraModeUnit* create(int unitId, int x, int y);
    ~ExtraModeUnit() override;

    // Effective stats from the unit row and the unlocked achievements; (x, y) is home.
    using engine::Sprite::init;
    virtual bool init(int unitId, int x, int y);
    virtual int getlv() { return lv; }
    virtual std::string getSt_name() { return name; }
    virtual void setSt_name(const std::string& value) { name = value; }
    virtual std::string getname() { return name; }

    // At home, facing the viewer, fading in.
    void getAction();
    // Walks to 32 points before the window's right edge and keeps stepping there.
    void getActionMoving();
    // Back home for a new round, fading in; HP is not restored.
    void getActionReset();
    // HP -= damage: knocked back 60 points and walking on, or (below 1 HP) HP 0 and falling.
    void getActionDamage(int damage);
    // Knocked back while fading out over 0.4 s, then removed.
    void getActionDead();
    // Invisible at home for the rest of the battle.
    void getActionRemove();
    // Registers the "FF", "LL" and "RR" walk animations; false when the sheet cannot be cut.
    bool createcharcter();

protected:
    ExtraModeUnit() = default;

private:
    std::string name;
};
