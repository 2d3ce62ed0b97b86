// One monster of the current stage on the main battle field: stands still, shakes with a red
// tint when hit, pays its gold and fades away when its HP runs out.
#pragma once

#include "BattleMonster.h"

#include <string>

// States of a monster (getState).
namespace GameUnitEnamyState {
enum : int { alive = 0, dead = 1 };
}

// Owned by the battle layer as its child; it removes itself 0.4 s after its defeat. Its
// state, stats and their accessors, the hit shake and its left edge come from BattleMonster.
class GameUnitEnamy : public BattleMonster {
public:
    // `monsterId` is the id in decimal. Null (and a log line) when its row or image cannot be read.
    static GameUnitEnamy* create(const std::string& monsterId);
    ~GameUnitEnamy() override;

    using engine::Sprite::init;
    virtual bool init(const std::string& decimalId);

    // Restores a saved monster's HP.
    void fnc_set_hp(int value) { hp = value; }

    void getAction();
    // Pays the gold once, then fades out and removes itself.
    void getActionDead() override;

protected:
    GameUnitEnamy() = default;

private:
    int monsterId = 0;
    std::string imageName;
};
