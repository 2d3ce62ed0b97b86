// The tap meteor: its attack, its flight animation and the ready / flying / spent chain.
#include "ColectiomFire.h"

#include "Action.h"
#include "Animation.h"
#include "CheckedCreate.h"
#include "Director.h"
#include "ScreenTeardown.h"
#include "SelectDB.h"
#include "SpriteFrame.h"
#include "StoredNumber.h"

#include <vector>

using namespace engine;

namespace {
// The flight moves are relative to this point: -80 + 250 + 280 = 450 and 570 + 40 - 20 = 590.
// Moving it shifts the whole path.
const Vec2 kParkPosition(-80.f, 570.f);
}

ColectiomFire* ColectiomFire::create() {
    return createChecked(new ColectiomFire(), "ColectiomFire: power-up 5");
}

ColectiomFire::~ColectiomFire() {
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::allAfterChildren);
}

bool ColectiomFire::init() {
    collection_row row;
    // Without a stored row the level stays 0, which gives the minimum attack of 3; level 4 gives
    // 40.
    row[collection_col::lv] = std::string("0");
    SelectDB::fnc_collection001(row, 5);
    const int level = stored::integer(row[collection_col::lv], "collection.lv", stored::kPowerUpLevel);
    atk = level < 1 ? 3 : 10 * level;
    state = ColectiomFireState::ready;

    if (!initWithFile("res/Util/util_meteor.png")) return false;
    if (!createcharcter()) return false;
    radius = 0.5f * getContentSize().width;
    setPosition(kParkPosition);
    getAction();
    return true;
}

// Cuts four frames side by side, at x = 0, 100, 200 and 300, and registers them under the name
// that getActionMove looks up.
bool ColectiomFire::createcharcter() {
    std::vector<SpriteFrame*> frames;
    for (int i = 0; i < 4; ++i) {
        SpriteFrame* frame = SpriteFrame::create("res/Util/util_meteor_anim.png", Rect(100.f * i, 0.f, 100.f, 65.f));
        if (!frame) return false;
        frames.push_back(frame);
    }
    AnimationCache::getInstance()->addAnimation(Animation::createWithSpriteFrames(frames, 0.1f), animationName + "RR");
    Director::getInstance()->purgeCachedData();
    return true;
}

// Actions are stopped first, otherwise a running flight would carry the meteor away from its park
// position again.
void ColectiomFire::getAction() {
    stopAllActions();
    state = ColectiomFireState::ready;
    setOpacity(0);
    setPosition(kParkPosition);
}

void ColectiomFire::getActionMove() {
    stopAllActions();
    // Leaving the ready state at once makes GameLayer ignore further taps until the meteor is
    // parked again.
    state = ColectiomFireState::flying;
    setOpacity(0);
    setPosition(kParkPosition);
    runAction(Sequence::create(FadeIn::create(0.3f), MoveBy::create(0.9f, Vec2(250.f, 40.f)),
                               MoveBy::create(0.9f, Vec2(280.f, -20.f)), CallFunc::create([this] { getActionDead(); })));
    // The endless frame loop runs as its own action beside the flight; inside the sequence it
    // would never let the next step start.
    if (Animation* animation = AnimationCache::getInstance()->getAnimation(animationName + "RR")) {
        runAction(RepeatForever::create(Animate::create(animation)));
    }
}

// Reached at the end of the flight or from GameLayer on a hit. The state changes immediately, so
// the same flight cannot hit a second monster.
void ColectiomFire::getActionDead() {
    state = ColectiomFireState::spent;
    // The animation stops on its current frame.
    stopAllActions();
    // The callback is the way back to ready; without it, taps would launch nothing more.
    runAction(Sequence::create(FadeOut::create(0.4f), CallFunc::create([this] { getAction(); })));
}

int ColectiomFire::getPos_X() {
    return static_cast<int>(static_cast<float>(static_cast<int>(getPositionX())) + radius);
}

int ColectiomFire::getPos_Y() { return static_cast<int>(getPositionY()); }
