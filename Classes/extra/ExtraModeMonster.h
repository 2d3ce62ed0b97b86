// The monster of one round of the extra battle: fades in at its place, shakes with a red tint
// when hit and fades out when its HP is gone; its row says whether it ends the course.
#pragma once

#include "Sprite.h"

#include <string>

// States of an extra-battle monster (getState).
namespace ExtraModeMonsterState {
enum : int { alive = 0, dead = 1 };
}

// Owned by the extra battle as its child (tag 10); the battle removes it, it never removes itself.
class ExtraModeMonster : public engine::Sprite {
public:
    // Null (and a log line) when the course has no monster for that round or its image cannot
    // be read.
    static ExtraModeMonster* create(int mode, int round);
    ~ExtraModeMonster() override;

    using engine::Sprite::init;
    virtual bool init(int mode, int round);
    virtual int getState() { return m_state; }
    virtual float getRadius() { return m_radius; }
    virtual void setRadius(float radius) { m_radius = radius; }
    virtual int getSt_id() { return m_id; }
    virtual void setSt_id(int id) { m_id = id; }
    virtual int getid() { return m_id; }
    virtual int getSt_maxhp() { return m_maxhp; }
    virtual void setSt_maxhp(int maxhp) { m_maxhp = maxhp; }
    virtual int getmaxhp() { return m_maxhp; }
    virtual int getSt_hp() { return m_hp; }
    virtual void setSt_hp(int hp) { m_hp = hp; }
    virtual int gethp() { return m_hp; }
    virtual int getSt_atk() { return m_atk; }
    virtual void setSt_atk(int atk) { m_atk = atk; }
    virtual int getatk() { return m_atk; }
    virtual int getSt_def() { return m_def; }
    virtual void setSt_def(int def) { m_def = def; }
    virtual int getdef() { return m_def; }
    virtual int getSt_money() { return m_money; }
    virtual void setSt_money(int money) { m_money = money; }
    virtual int getmoney() { return m_money; }
    virtual int getSt_soul() { return m_soul; }
    virtual void setSt_soul(int soul) { m_soul = soul; }
    virtual int getsoul() { return m_soul; }
    virtual int getSt_endflg() { return m_endflg; }
    virtual void setSt_endflg(int endflg) { m_endflg = endflg; }
    virtual int getendflg() { return m_endflg; }

    // Appears: fades in over 0.7 s.
    void getAction();
    // HP -= damage; below 1 it falls (HP 0), else it shakes unless a shake already runs.
    void getActionDamage(int damage);
    // End of a shake: back at its place, untinted.
    void fnc_stopAnime();
    // Fades out over 0.4 s and stays, invisible, until the battle removes it.
    void getActionDead();
    // Left edge used by the contact and meteor tests: trunc(trunc(x) - radius).
    int getPos_X();

protected:
    ExtraModeMonster() = default;

private:
    engine::Vec2 homePosition() const;

    std::string fileName;
    int posX = 0;
    int posY = 0;
    int shaking = 0;
    int m_state = ExtraModeMonsterState::alive;
    float m_radius = 0.f;
    int m_id = 0;
    int m_maxhp = 0;
    int m_hp = 0;
    int m_atk = 0;
    int m_def = 0;
    int m_money = 0;
    int m_soul = 0;
    int m_endflg = 0;
};
