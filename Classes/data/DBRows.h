// Row shapes of the game database reads: each a fixed array of text fields, in the column
// order of its query, with the names of its columns beside it (`u[unit_col::lv]`). The caller
// owns the arrays; a read only assigns to the strings in them.
#pragma once

#include <string>

typedef std::string unit_row[23];
namespace unit_col {
enum : int {
    id, name, name_eng, actionA, actionB, actor, lv, lv_max, keiken, hp, atk, def, soul, lock_flg, sns_flg,
    syutugeki_flg, wait, lvpt, spd, hp_soul, atk_soul, def_soul, unlock
};
}

// The first 16 columns of `unit_row`, by the same names.
typedef std::string unit_list_row[16];
namespace unit_list_col = unit_col;
static_assert(unit_col::syutugeki_flg == 15, "a unit list row ends with syutugeki_flg");

typedef std::string unit_level_row[2];
namespace unit_level_col {
enum : int { id, lv };
}

typedef std::string monster_row[9];
namespace monster_col {
enum : int { id, filemame, stage_id, hp, atk, def, money, pos_x, pos_y };
}

// Over a level range: the MAX of id, lv and soul, the price (keikenti summed, plus extra × 5),
// and the sums of the growth set's hp, atk and def and of wait and spd.
typedef std::string lvup_sum_row[9];
namespace lvup_sum_col {
enum : int { id, lv, soul, keikenti, hp, atk, def, wait, spd };
}

// moneyD comes last, after soulA.
typedef std::string user_row[7];
namespace user_col {
enum : int { id, stage_id, moneyA, moneyB, moneyC, soulA, moneyD };
}

typedef std::string stage_map_row[2];
namespace stage_map_col {
enum : int { id, map_file };
}

typedef std::string stage_soul_row[2];
namespace stage_soul_col {
enum : int { id, soul };
}

typedef std::string collection_row[6];
namespace collection_col {
enum : int { id, lv, cost, filemame, name, name_eng };
}

typedef std::string temp_collection_row[2];
namespace temp_collection_col {
enum : int { id, active_time };
}

typedef std::string temp_enemy_row[3];
namespace temp_enemy_col {
enum : int { id, hp, stage_id };
}

typedef std::string achivment_row[9];
namespace achivment_col {
enum : int { id, name, name_eng, hp, atk, def, lockflg, unlockstage, type };
}

// The sums over the unlocked achievements.
typedef std::string achivment_bonus_row[3];
namespace achivment_bonus_col {
enum : int { hp, atk, def };
}

typedef std::string extramode_row[7];
namespace extramode_col {
enum : int { id, name, name_eng, setumei, setumei_eng, stagefile, score };
}

typedef std::string extramonster_row[12];
namespace extramonster_col {
enum : int { id, mode, filename, stageid, hp, atk, def, mony, soul, pos_x, pos_y, endflg };
}

// The reads that return one number (data version, last stage, a count, a saved-stage marker).
typedef std::string number_row[1];
namespace number_col {
enum : int { value };
}
