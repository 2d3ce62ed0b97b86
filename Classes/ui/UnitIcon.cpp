// The unit icon and its walk animations.
#include "UnitIcon.h"

#include "DBRows.h"
#include "ScreenTeardown.h"
#include "SelectDB.h"
#include "StoredNumber.h"

#include "Action.h"
#include "Animation.h"
#include "Director.h"
#include "SpriteFrame.h"

#include <cstdlib>
#include <new>
#include <vector>

using namespace engine;

namespace {

const float kFrameSize = 32.f;
const float kFrameDelay = 0.2f;
// One walk per sheet row, top to bottom.
const char* const kWalkSuffixes[] = {"FF", "LL", "RR", "BB"};

}  // namespace

UnitIcon* UnitIcon::create(const std::string& unitId, int x, int y) {
    auto* icon = new (std::nothrow) UnitIcon();
    if (icon == nullptr) return nullptr;
    icon->initWithUnit(unitId, x, y);
    icon->autorelease();
    return icon;
}

bool UnitIcon::initWithUnit(const std::string& id, int x, int y) {
    unitId = stored::integer(id, "unit.id", stored::kId);
    unit_row unit;
    SelectDB::fnc_unit001(unit, unitId);
    actionA = unit[unit_col::actionA];

    // An empty actionA skips the sheet, since the path would then name only the folder.
    const bool walks = !actionA.empty() && createcharcter();
    // Without the still image the icon stays an empty sprite.
    if (!initWithFile("res/actor/def.png")) Sprite::init();
    setPosition(static_cast<float>(x), static_cast<float>(y));
    // Needs the initialised sprite. The still image shows until the first action step, when the
    // walk's first frame replaces it.
    if (walks) getAction();
    return true;
}

UnitIcon::~UnitIcon() {
    // This reaches beyond the icon: destroying one empties the shared sprite-frame cache. Cached
    // walks keep their frames, because each Animation retains its own.
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::unusedOnly);
}

bool UnitIcon::createcharcter() {
    const std::string sheet = "res/actor/" + actionA;
    std::vector<std::vector<SpriteFrame*>> rows;
    for (int r = 0; r < 4; ++r) {
        std::vector<SpriteFrame*> frames;
        for (int c = 0; c < 3; ++c) {
            // The column steps through one walk and the row picks which walk: r = 2, c = 1 cuts
            // the 32 x 32 square at (32, 64), the middle frame of "RR".
            SpriteFrame* frame = SpriteFrame::create(sheet, Rect(kFrameSize * c, kFrameSize * r, kFrameSize, kFrameSize));
            // The file either loads for every frame or for none.
            if (frame == nullptr) return false;
            frames.push_back(frame);
        }
        rows.push_back(frames);
    }
    // Caching starts only when all twelve frames exist, so a failed sheet leaves no partial set.
    // Each walk lasts 3 x 0.2 = 0.6 s; another icon with the same actionA replaces the entries
    // under the same names.
    AnimationCache* cache = AnimationCache::getInstance();
    for (int r = 0; r < 4; ++r) {
        cache->addAnimation(Animation::createWithSpriteFrames(rows[r], kFrameDelay), actionA + kWalkSuffixes[r]);
    }
    return true;
}

void UnitIcon::getAction() {
    Animation* walk = AnimationCache::getInstance()->getAnimation(actionA + "FF");
    // Must come before Animate::create, which treats a null animation as a hard check.
    if (walk == nullptr) return;
    runAction(RepeatForever::create(Animate::create(walk)));
}
