// One monster of the current stage on the main battle field: stands still, shakes with a red
// tint when hit, pays its gold and fades away when its HP runs out.
#pragma once

#include "Sprite.h"

#include <string>

// States of a monster (getState).
namespace GameUnitEnamyState {
enum : int { alive = 0, dead = 1 };
}

// Owned by the battle layer as its child (tag 4); it removes itself 0.4 s after its defeat.
class GameUnitEnamy : public engine::Sprite {
public:
    // `monsterId` is the id in decimal. Null (and a log line) when its row or image cannot be read.
    static GameUnitEnamy* create(const std::string& monsterId);
    ~GameUnitEnamy() override;

    using engine::Sprite::init;
    virtual bool init(const std::string& monsterId);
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

    // HP -= damage; below 1 it falls (HP 0), else it shakes unless a shake already runs.
    void getActionDamage(int damage);
    // Restores a saved monster's HP.
    void fnc_set_hp(int hp) { m_hp = hp; }
    // Left edge used by the contact and meteor tests: trunc(trunc(x) - radius).
    int getPos_X();

    void getAction();
    // Pays the gold once, then fades out and removes itself.
    void getActionDead();
    void fnc_stopAnime();

protected:
    GameUnitEnamy() = default;

private:
    engine::Vec2 homePosition() const;

    int m_monsterId = 0;
    std::string m_imageName;
    int m_homeX = 0;
    int m_homeYFromTop = 0;
    int m_shaking = 0;
    int m_state = GameUnitEnamyState::alive;
    float m_radius = 0.f;
    int m_id = 0;
    int m_maxhp = 0;
    int m_hp = 0;
    int m_atk = 0;
    int m_def = 0;
    int m_money = 0;
};
