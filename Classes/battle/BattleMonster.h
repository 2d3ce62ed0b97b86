// A monster of either battle: a still image at its place from the top of the window, its gold,
// the shake with a red tint on a hit, and the fall when its HP is gone.
#pragma once

#include "BattleSprite.h"
#include "Types.h"

#include <string>

// A base only: GameUnitEnamy and ExtraModeMonster derive from it.
class BattleMonster : public BattleSprite {
public:
    virtual int getmaxhp() { return m_maxhp; }
    virtual int getSt_money() { return m_money; }
    virtual void setSt_money(int money) { m_money = money; }
    virtual int getmoney() { return m_money; }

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

    int m_money = 0;

private:
    engine::Vec2 homePosition() const;

    int m_homeX = 0;
    int m_homeYFromTop = 0;
    int m_shaking = 0;
};
