// The state and the stats that the party units and the monsters of both battles share, with the
// accessors the battle screens read them through.
#pragma once

#include "Sprite.h"

// A base only: BattleUnit and BattleMonster derive from it, the battles' sprites from those.
class BattleSprite : public engine::Sprite {
public:
    virtual int getState() { return m_state; }
    virtual float getRadius() { return m_radius; }
    virtual void setRadius(float radius) { m_radius = radius; }
    virtual int getSt_id() { return m_id; }
    virtual void setSt_id(int id) { m_id = id; }
    virtual int getid() { return m_id; }
    virtual int getSt_hp() { return m_hp; }
    virtual void setSt_hp(int hp) { m_hp = hp; }
    virtual int gethp() { return m_hp; }
    virtual int getSt_maxhp() { return m_maxhp; }
    virtual void setSt_maxhp(int maxhp) { m_maxhp = maxhp; }
    virtual int getSt_atk() { return m_atk; }
    virtual void setSt_atk(int atk) { m_atk = atk; }
    virtual int getatk() { return m_atk; }
    virtual int getSt_def() { return m_def; }
    virtual void setSt_def(int def) { m_def = def; }
    virtual int getdef() { return m_def; }

protected:
    BattleSprite() = default;

    // Each class numbers its own states; all of them start in state 0.
    int m_state = 0;
    float m_radius = 0.f;
    int m_id = 0;
    int m_hp = 0;
    int m_maxhp = 0;
    int m_atk = 0;
    int m_def = 0;
};
