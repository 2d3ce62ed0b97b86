// The monster of one extra-battle round: its row, its appearance and its fade-out.
#include "ExtraModeMonster.h"

#include "CheckedCreate.h"
#include "ScreenTeardown.h"
#include "SelectDB.h"
#include "StoredNumber.h"

#include "Action.h"
#include "Log.h"

using namespace engine;

// Builds one round's monster from its database row and drives its fade-in and fade-out. create
// hands course and round through createChecked to init, which reads the row, takes its stats,
// shows the image and starts the fade-in. getActionDead later ends that life: it marks the state
// dead and fades the sprite, which stays a child until its owner removes it.
ExtraModeMonster* ExtraModeMonster::create(int mode, int round) {
    return createChecked(new ExtraModeMonster(),
                         "ExtraModeMonster: course " + std::to_string(mode) + " round " + std::to_string(round), mode,
                         round);
}

ExtraModeMonster::~ExtraModeMonster() {
    removeAllChildren(true);
    ScreenTeardown::fnc_purgeCaches(nullptr, ScreenTeardown::PurgeTextures::allAfterChildren);
}

bool ExtraModeMonster::init(int mode, int round) {
    using namespace stored;
    extramonster_row row;
    // Preset to "0" so that a query that fills nothing still reads as id 0, which ends init before
    // a stat is set.
    row[extramonster_col::id] = std::string("0");
    SelectDB::fnc_extramonster001(row, mode, round);
    if (integer(row[extramonster_col::id], "extramonster.id", kId) == 0) {
        log("ExtraModeMonster: no monster for course %d round %d", mode, round);
        return false;
    }
    const std::string fileName = row[extramonster_col::filename];
    id = integer(row[extramonster_col::id], "extramonster.id", kId);
    maxhp = integer(row[extramonster_col::hp], "extramonster.hp", kStat);
    hp = maxhp;
    atk = integer(row[extramonster_col::atk], "extramonster.atk", kStat);
    def = integer(row[extramonster_col::def], "extramonster.def", kStat);
    money = integer(row[extramonster_col::mony], "extramonster.mony", kGold32);
    soul = integer(row[extramonster_col::soul], "extramonster.soul", kSoulCount);
    const int x = integer(row[extramonster_col::pos_x], "extramonster.pos_x", kFieldX);
    const int yFromTop = integer(row[extramonster_col::pos_y], "extramonster.pos_y", kFieldYFromTop);
    // A bad flag ends the course here rather than asking for a round that is not there.
    endflg = integer(row[extramonster_col::endflg], "extramonster.endflg", {0, 1, 1});
    state = ExtraModeMonsterState::alive;

    // The fade-in starts only once the image is up; a failure here makes init fail as a missing
    // row does.
    if (!showAt(fileName, x, yFromTop)) return false;
    getAction();
    return true;
}

void ExtraModeMonster::getAction() {
    // FadeIn raises the opacity from its present value, so without this a sprite already opaque
    // would simply pop in.
    setOpacity(0);
    runAction(FadeIn::create(0.7f));
    state = ExtraModeMonsterState::alive;
}

void ExtraModeMonster::getActionDead() {
    // Set before the fade, so getState reports dead during the whole 0.4 s.
    state = ExtraModeMonsterState::dead;
    // A shake in progress stops where it is, tint included.
    stopAllActions();
    runAction(FadeOut::create(0.4f));
}
