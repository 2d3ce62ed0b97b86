// One party unit on the main battle field: fades in at the left, walks right, bounces back when
// hit, falls when its HP runs out and comes back after its own waiting time.
#pragma once

#include "Sprite.h"

#include <string>

// States of a party unit (getState).
namespace GameUnitPlayerState {
enum : int { appear = 0, moving = 1, damage = 2, dead = 3, wait = 4, remove = 5 };
}

// Owned by the battle layer as its child (tag 3); every state change ends in an action callback.
class GameUnitPlayer : public engine::Sprite {
public:
    // Null (and a log line) when the unit row, its numbers or its images cannot be read.
    static GameUnitPlayer* create(int unitId, int x, int y);
    ~GameUnitPlayer() override;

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

    // Hit for `damage` (0 still bounces it back); below 1 HP it falls instead.
    void getActionDamage(int damage);
    // Respawn: hidden at home with full HP, back after the respawn wait.
    void getActionRemove();
    // Power-ups: 1 starts, 0 ends; the strength is read from the power-up's level at every call.
    void setCollectionHP(int on);
    void setCollectionATK(int on);
    void setCollectionDEF(int on);
    void setCollectionSPD(int on);
    // Front edge used by the contact test: trunc(trunc(x) + radius).
    int getPos_X();
    int getPos_Y();

    void getAction();
    void getActionMoving();
    void getActionDead();
    void getActionWait();
    // Builds the "FF" (facing the viewer) and "RR" (facing right) walk animations; false when
    // the sheet cannot be cut.
    bool createcharcter();

    // Seconds per point walked now (lowered while the SPD power-up runs).
    float getMoveFactor() const { return m_moveFactor; }

protected:
    GameUnitPlayer() = default;

private:
    void loopAnimation(const std::string& suffix);
    static int collectionLevel(int kind);

    int m_unitId = 0;
    std::string m_sheetName;
    float m_fadeInTime = 0.7f;
    float m_moveFactor = 0.007f;
    int m_homeX = 0;
    int m_homeY = 0;
    int m_state = GameUnitPlayerState::appear;
    float m_radius = 22.4f;
    int m_id = 0;
    int m_lv = 0;
    int m_hp = 0;
    int m_maxhp = 0;
    int m_atk = 0;
    int m_def = 0;
    float m_wait = 0.f;
    float m_spd = 0.f;
};
