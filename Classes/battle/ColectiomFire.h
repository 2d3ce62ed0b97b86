// The tap meteor: waits invisible off the left edge, flies across the field on a tap and damages
// the first monster it reaches with its full attack.
#pragma once

#include "Sprite.h"

#include <string>

// States of the meteor (getState).
namespace ColectiomFireState {
enum : int { ready = 0, flying = 1, spent = 2 };
}

// Owned by its battle screen as a child (on the main battle at scale 0.7, z 2).
class ColectiomFire : public engine::Sprite {
public:
    // Null (and a log line) when power-up 5 or the meteor images cannot be read.
    static ColectiomFire* create();
    ~ColectiomFire() override;

    // Attack from power-up 5's level (10 per level, 3 below level 1), fixed for this meteor.
    bool init() override;
    virtual int getState() { return state; }
    virtual float getRadius() { return radius; }
    virtual void setRadius(float value) { radius = value; }
    virtual int getSt_atk() { return atk; }
    virtual void setSt_atk(int value) { atk = value; }
    virtual int getatk() { return atk; }

    // Launch: a 2.1 s flight to (450, 590); the screens call it on a tap while ready.
    void getActionMove();
    // End of flight: 0.4 s fading where it is, then ready again.
    void getActionDead();
    // Back to ready: invisible at the park position (-80, 570).
    void getAction();
    // Right edge used by the hit test: trunc(trunc(x) + radius).
    int getPos_X();
    int getPos_Y();
    // Builds the four-frame flight animation; false when the sheet cannot be cut.
    bool createcharcter();

protected:
    ColectiomFire() = default;

private:
    int state = ColectiomFireState::ready;
    float radius = 0.f;
    int atk = 0;
    std::string animationName = "util_meteor_anim";
};
