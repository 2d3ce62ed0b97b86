// One monster of the current stage: its row and the defeat with its gold.
#include "GameUnitEnamy.h"

#include "CheckedCreate.h"
#include "CurrentScreenLayer.h"
#include "MainScene.h"
#include "ScreenTeardown.h"
#include "SelectDB.h"
#include "StoredNumber.h"
#include "UtilClass.h"

#include "Action.h"
#include "Log.h"

using namespace engine;

// Turns a monster id into a sprite on the field and, on defeat, into gold. create runs init
// through createChecked; init reads the row, takes over its numbers and shows the image, and
// returns false when there is no row or no image. getActionDead ends the monster's life: it books
// the gold, then lets the sprite fade and remove itself.
GameUnitEnamy* GameUnitEnamy::create(const std::string& monsterId) {
    return createChecked(new GameUnitEnamy(), "GameUnitEnamy: monster " + monsterId, monsterId);
}

GameUnitEnamy::~GameUnitEnamy() {
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::allAfterChildren);
}

bool GameUnitEnamy::init(const std::string& decimalId) {
    using namespace stored;
    monsterId = integer(decimalId, "monster.id", kId);
    monster_row row;
    // Preset to "0" so that a lookup that fills nothing in is caught by the check below.
    row[monster_col::id] = std::string("0");
    SelectDB::fnc_monster002(row, monsterId);
    if (integer(row[monster_col::id], "monster.id", kId) == 0) {
        log("GameUnitEnamy: no monster %d", monsterId);
        return false;
    }
    imageName = row[monster_col::filemame];
    id = integer(row[monster_col::id], "monster.id", kId);
    maxhp = integer(row[monster_col::hp], "monster.hp", kStat);
    hp = maxhp;
    atk = integer(row[monster_col::atk], "monster.atk", kStat);
    def = integer(row[monster_col::def], "monster.def", kStat);
    money = integer(row[monster_col::money], "monster.money", kGold32);
    const int x = integer(row[monster_col::pos_x], "monster.pos_x", kFieldX);
    const int yFromTop = integer(row[monster_col::pos_y], "monster.pos_y", kFieldYFromTop);
    state = GameUnitEnamyState::alive;

    if (!showAt(imageName, x, yFromTop)) return false;
    getAction();
    return true;
}

void GameUnitEnamy::getAction() { state = GameUnitEnamyState::alive; }

void GameUnitEnamy::getActionDead() {
    state = GameUnitEnamyState::dead;
    // A shake in progress stops where it is, tint included.
    stopAllActions();
    UtilClass::fnc_gold(money, 1);
    // Without a main screen the gold is still booked; just this call is skipped.
    if (auto* screen = static_cast<MainScene*>(CurrentScreenLayer("MainScene"))) {
        screen->fnc_ResetMoney();
    }
    // Has to start after stopAllActions, which would otherwise cancel the fade and the removal
    // with it.
    runAction(Sequence::create(FadeOut::create(0.4f), RemoveSelf::create()));
}
