// The monster of one round of the extra battle: fades in at its place, shakes with a red tint
// when hit and fades out when its HP is gone; its row says whether it ends the course.
#pragma once

#include "BattleMonster.h"

#include <string>

// States of an extra-battle monster (getState).
namespace ExtraModeMonsterState {
enum : int { alive = 0, dead = 1 };
}

// Owned by the extra battle as its child; the battle removes it, it never removes itself.
// Its state, stats and their accessors, the hit shake and its left edge come from BattleMonster.
class ExtraModeMonster : public BattleMonster {
public:
    // Null (and a log line) when the course has no monster for that round or its image cannot
    // be read.
    static ExtraModeMonster* create(int mode, int round);
    ~ExtraModeMonster() override;

    using engine::Sprite::init;
    virtual bool init(int mode, int round);
    virtual int getSt_soul() { return soul; }
    virtual void setSt_soul(int value) { soul = value; }
    virtual int getsoul() { return soul; }
    virtual int getSt_endflg() { return endflg; }
    virtual void setSt_endflg(int value) { endflg = value; }
    virtual int getendflg() { return endflg; }

    // Appears: fades in over 0.7 s.
    void getAction();
    // Fades out over 0.4 s and stays, invisible, until the battle removes it.
    void getActionDead() override;

protected:
    ExtraModeMonster() = default;

private:
    int soul = 0;
    int endflg = 0;
};
