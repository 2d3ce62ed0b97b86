// A monster of either battle: its place, the hit shake and the left edge.
#include "BattleMonster.h"

#include "Action.h"
#include "Director.h"

using namespace engine;

bool BattleMonster::showAt(const std::string& image, int x, int yFromTop) {
    homeX = x;
    homeYFromTop = yFromTop;
    if (!initWithFile("res/monster/" + image)) return false;
    // The size is known only once the image has loaded, so the radius has to follow initWithFile.
    radius = 0.5f * getContentSize().width;
    setPosition(homePosition());
    return true;
}

// Turns the distance from the top into the engine's upward y: in a window 960 high, 300 from the
// top is y = 660.
Vec2 BattleMonster::homePosition() const {
    const float height = Director::getInstance()->getWinSize().height;
    return Vec2(static_cast<float>(homeX), height - static_cast<float>(homeYFromTop));
}

// A damage of 0 still starts a shake. A fallen monster is not filtered out here, so callers must
// test its state first or getActionDead runs again.
void BattleMonster::getActionDamage(int damage) {
    hp -= damage;
    if (hp < 1) {
        hp = 0;
        getActionDead();
        return;
    }
    if (shaking != 0) return;
    shaking = 1;
    const Vec2 home = homePosition();
    // The targets are absolute points built from home, so the shake cannot drift.
    runAction(Sequence::create(MoveTo::create(0.1f, Vec2(home.x, home.y + 10.f)), MoveTo::create(0.1f, home),
                               MoveTo::create(0.1f, Vec2(home.x, home.y + 20.f)), MoveTo::create(0.1f, home),
                               CallFunc::create([this] { fnc_stopAnime(); })));
    runAction(TintTo::create(0.1f, 200, 0, 50));
}

// Stops every action on the monster, not just the shake, then clears the flag so that the next hit
// can shake it again.
void BattleMonster::fnc_stopAnime() {
    stopAllActions();
    shaking = 0;
    setPosition(homePosition());
    setColor(Color3B(255, 255, 255));
}

int BattleMonster::getPos_X() {
    return static_cast<int>(static_cast<float>(static_cast<int>(getPositionX())) - radius);
}
