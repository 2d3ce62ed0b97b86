// A monster of either battle: a still image at its place from the top of the window, its gold,
// the shake with a red tint on a hit, and the fall when its HP is gone.
#pragma once

#include "BattleSprite.h"
#include "Types.h"

#include <string>

// A base only: GameUnitEnamy and ExtraModeMonster derive from it.
class BattleMonster : public BattleSprite {
public:
    virtual int getmaxhp() { return maxhp; }
    virtual int getSt_money() { return money; }
    virtual void setSt_money(int value) { money = value; }
    virtual int getmoney() { return money; }

    // HP -= damage; below 1 it falls (HP 0, getActionDead), else it shakes unless a shake
    // already runs: a hit during a shake only lowers the HP.
    void getActionDamage(int damage);
    // End of a shake: back at its place, untinted.
    void fnc_stopAnime();
    virtual void getActionDead() = 0;
    // Left edge used by the contact and meteor tests: trunc(trunc(x) - radius).
    int getPos_X();

protected:
    BattleMonster() = default;

    // Shows "res/monster/" + image at (x, window height - yFromTop), its radius half the image's
    // width; false when the image cannot be loaded.
    bool showAt(const std::string& image, int x, int yFromTop);

    int money = 0;

private:
    engine::Vec2 homePosition() const;

    int homeX = 0;
    int homeYFromTop = 0;
    int shaking = 0;
};
