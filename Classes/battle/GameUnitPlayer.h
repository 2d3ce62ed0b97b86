// One party unit on the main battle field: fades in at the left, walks right, bounces back when
// hit, falls when its HP runs out and comes back after its own waiting time.
#pragma once

#include "BattleUnit.h"

// States of a party unit (getState).
namespace GameUnitPlayerState {
enum : int { appear = 0, moving = 1, damage = 2, dead = 3, wait = 4, remove = 5 };
}

// Owned by the battle layer as its child; every state change ends in an action callback.
// Its state, stats and their accessors, and its front edge, come from BattleUnit.
class GameUnitPlayer : public BattleUnit {
public:
    // Null (and a log line) when the unit row, its numbers or its images cannot be read.
    static GameUnitPlayer* create(int unitId, int x, int y);
    ~GameUnitPlayer() override;

    using engine::Sprite::init;
    virtual bool init(int unitId, int x, int y);

    // Hit for `damage` (0 still bounces it back); below 1 HP it falls instead.
    void getActionDamage(int damage);
    // Respawn: hidden at home with full HP, back after the respawn wait.
    void getActionRemove();
    // Power-ups: 1 starts, 0 ends; the strength is read from the power-up's level at every call.
    void setCollectionHP(int on);
    void setCollectionATK(int on);
    void setCollectionDEF(int on);
    void setCollectionSPD(int on);

    void getAction();
    void getActionMoving();
    void getActionDead();
    void getActionWait();
    // Builds the "FF" (facing the viewer) and "RR" (facing right) walk animations; false when
    // the sheet cannot be cut.
    bool createcharcter();

    // Seconds per point walked now (lowered while the SPD power-up runs).
    float getMoveFactor() const { return moveFactor; }

protected:
    GameUnitPlayer() = default;

private:
    static int collectionLevel(int kind);
};
