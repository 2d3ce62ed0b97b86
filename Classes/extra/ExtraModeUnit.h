// One party unit of the extra battle (also the portrait of its status panel): stands at home,
// walks right, is knocked back when hit and fades away when its HP is gone.
#pragma once

#include "Sprite.h"

#include <string>

// States of an extra-battle unit (getState); 4 is not used.
namespace ExtraModeUnitState {
enum : int { idle = 0, moving = 1, damage = 2, dead = 3, remove = 5 };
}

// Owned by the extra battle as its child (party tags 7-9, portraits 14-16); every state change
// of its own movement ends in an action callback.
class ExtraModeUnit : public engine::Sprite {
public:
    // Null (and a log line) when the unit row, its numbers or its images cannot be read.
    static ExtraModeUnit* create(int unitId, int x, int y);
    ~ExtraModeUnit() override;

    // Effective stats from the unit row and the unlocked achievements; (x, y) is home.
    using engine::Sprite::init;
    virtual bool init(int unitId, int x, int y);
    virtual int getState() { return m_state; }
    virtual float getRadius() { return m_radius; }
    virtual void setRadius(float radius) { m_radius = radius; }
    virtual int getSt_id() { return m_id; }
    virtual void setSt_id(int id) { m_id = id; }
    virtual int getid() { return m_id; }
    virtual int getSt_lv() { return m_lv; }
    virtual void setSt_lv(int lv) { m_lv = lv; }
    virtual int getlv() { return m_lv; }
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
    virtual float getSt_wait() { return m_wait; }
    virtual void setSt_wait(float wait) { m_wait = wait; }
    virtual float getwait() { return m_wait; }
    virtual float getSt_spd() { return m_spd; }
    virtual void setSt_spd(float spd) { m_spd = spd; }
    virtual float getspd() { return m_spd; }
    virtual std::string getSt_name() { return m_name; }
    virtual void setSt_name(const std::string& name) { m_name = name; }
    virtual std::string getname() { return m_name; }

    // At home, facing the viewer, fading in.
    void getAction();
    // Walks to 32 points before the window's right edge and keeps stepping there.
    void getActionMoving();
    // Back home for a new round, fading in; HP is not restored.
    void getActionReset();
    // HP -= damage: knocked back 60 points and walking on, or (below 1 HP) HP 0 and falling.
    void getActionDamage(int damage);
    // Knocked back while fading out over 0.4 s, then removed.
    void getActionDead();
    // Invisible at home for the rest of the battle.
    void getActionRemove();
    // Right edge used by the contact test: trunc(trunc(x) + radius).
    int getPos_X();
    int getPos_Y();
    // Registers the "FF", "LL" and "RR" walk animations; false when the sheet cannot be cut.
    bool createcharcter();

protected:
    ExtraModeUnit() = default;

private:
    void loopAnimation(const std::string& suffix);
    engine::Action* knockBack();

    int unitId = 0;
    std::string sheetName;
    float fadeTime = 0.7f;
    float moveFactor = 0.005f;
    int homeX = 0;
    int homeY = 0;
    int m_state = ExtraModeUnitState::idle;
    float m_radius = 0.f;
    int m_id = 0;
    int m_lv = 0;
    int m_hp = 0;
    int m_maxhp = 0;
    int m_atk = 0;
    int m_def = 0;
    float m_wait = 0.f;
    float m_spd = 0.f;
    std::string m_name;
};
