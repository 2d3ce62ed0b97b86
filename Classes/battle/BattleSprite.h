// The state and the stats that the party units and the monsters of both battles share, with the
// accessors the battle screens read them through.
#pragma once

#include "Sprite.h"

// A base only: BattleUnit and BattleMonster derive from it, the battles' sprites from those.
class BattleSprite : public engine::Sprite {
public:
    virtual int getState() { return state; }
    virtual float getRadius() { return radius; }
    virtual void setRadius(float value) { radius = value; }
    virtual int getSt_id() { return id; }
    virtual void setSt_id(int value) { id = value; }
    virtual int getid() { return id; }
    virtual int getSt_hp() { return hp; }
    virtual void setSt_hp(int value) { hp = value; }
    virtual int gethp() { return hp; }
    virtual int getSt_maxhp() { return maxhp; }
    virtual void setSt_maxhp(int value) { maxhp = value; }
    virtual int getSt_atk() { return atk; }
    virtual void setSt_atk(int value) { atk = value; }
    virtual int getatk() { return atk; }
    virtual int getSt_def() { return def; }
    virtual void setSt_def(int value) { def = value; }
    virtual int getdef() { return def; }

protected:
    BattleSprite() = default;

    // Each class numbers its own states; all of them start in state 0.
    int state = 0;
    float radius = 0.f;
    int id = 0;
    int hp = 0;
    int maxhp = 0;
    int atk = 0;
    int def = 0;
};
