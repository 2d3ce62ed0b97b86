// A monster of either battle: its place, the hit shake and the left edge.
#include "BattleMonster.h"

#include "Action.h"
#include "Director.h"

using namespace engine;

bool BattleMonster::showAt(const std::string& image, int x, int yFromTop) {
    m_homeX = x;
    m_homeYFromTop = yFromTop;
    if (!initWithFile("res/monster/" + image)) return false;
    m_radius = 0.5f * getContentSize().width;
    setPosition(homePosition());
    return true;
}

Vec2 BattleMonster::homePosition() const {
    const float height = Director::getInstance()->getWinSize().height;
    return Vec2(static_cast<float>(m_homeX), height - static_cast<float>(m_homeYFromTop));
}

void BattleMonster::getActionDamage(int damage) {
    m_hp -= damage;
    if (m_hp < 1) {
        m_hp = 0;
        getActionDead();
        return;
    }
    if (m_shaking != 0) return;
    m_shaking = 1;
    const Vec2 home = homePosition();
    runAction(Sequence::create(MoveTo::create(0.1f, Vec2(home.x, home.y + 10.f)), MoveTo::create(0.1f, home),
                               MoveTo::create(0.1f, Vec2(home.x, home.y + 20.f)), MoveTo::create(0.1f, home),
                               CallFunc::create([this] { fnc_stopAnime(); })));
    runAction(TintTo::create(0.1f, 200, 0, 50));
}

void BattleMonster::fnc_stopAnime() {
    stopAllActions();
    m_shaking = 0;
    setPosition(homePosition());
    setColor(Color3B(255, 255, 255));
}

int BattleMonster::getPos_X() {
    return static_cast<int>(static_cast<float>(static_cast<int>(getPositionX())) - m_radius);
}
