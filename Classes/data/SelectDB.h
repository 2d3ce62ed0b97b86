// Every read of "GameDate.db": one SELECT per function, each opening and closing its own
// connection, copying column texts into the caller's row array.
#pragma once

#include "DBRows.h"

struct sqlite3;

class SelectDB {
public:
    SelectDB() = delete;

    // Opens the database file read-write (created when missing); SQLite's result code, 0 = success.
    static int fnc_sqliteOpen(sqlite3** db);

    // Single-row reads. A read that finds no row, fails to open or fails to prepare leaves the
    // array as the caller set it; a NULL column leaves that field as set and logs a line.
    static void fnc_dbver001(number_row& out);
    static void fnc_stage001(stage_map_row& out);
    static void fnc_stage002(number_row& out);
    static void fnc_stage003(stage_soul_row& out, int stageId);
    // user001 fills fields [0]..[5]; user002 all 7 (moneyD last).
    static void fnc_user001(user_row& out);
    static void fnc_user002(user_row& out);
    static void fnc_unit001(unit_row& out, int unitId);
    static void fnc_unit004(number_row& out, int stage);
    static void fnc_monster002(monster_row& out, int monsterId);
    // Price and gains of levels fromLv..toLv for growth set 1..5, plus extra x 5 in the price.
    static void fnc_lvup001(lvup_sum_row& out, int fromLv, int toLv, int set, int extra);
    static void fnc_collection001(collection_row& out, int id);
    static void fnc_temp_collection001(temp_collection_row& out, int id);
    static void fnc_temp_enemy001(temp_enemy_row& out, int stageId, int id);
    static void fnc_temp_enemy002(number_row& out, int stageId);
    static void fnc_achivment001(achivment_row& out, int id);
    static void fnc_achivment002(number_row& out);
    static void fnc_achivment003(number_row& out, int stage);
    static void fnc_achivment004(achivment_bonus_row& out);
    // id 0 reads every course; the last one stays in the array.
    static void fnc_extramode001(extramode_row& out, int id);
    static void fnc_extramonster001(extramonster_row& out, int mode, int stageid);

    // Row lists: row r of the result goes to rows[r]; copying stops after `capacity` rows
    // (one log line when more were found). Rows not reached keep what the caller put there.
    static void fnc_unit002(unit_list_row* rows, int capacity);
    static void fnc_unit003(unit_list_row* rows, int capacity, int flag);
    static void fnc_unit005(unit_level_row* rows, int capacity);
    static void fnc_monster001(monster_row* rows, int capacity, int stageId);
};
