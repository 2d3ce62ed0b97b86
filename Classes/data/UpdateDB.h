// Every write of "GameDate.db" after the import: one statement per function, each on its own
// connection inside its own "BEGIN" / "COMMIT", or inside the open DBTransaction.
#pragma once

#include <string>

struct sqlite3;

// Every write returns true only when it was stored; on any failure it rolls back, logs one line
// and returns false (nothing written). A user, unit or power-up write that changes no row (no
// such id, no user row) has failed. The unlock writes, the temp_* writes and the course score
// take whatever rows meet their condition, none included. Inside an open DBTransaction a write
// joins it: it is stored only when the transaction commits, and a failure fails the whole of it.
class UpdateDB {
public:
    UpdateDB() = delete;

    // Opens the database file read-write (created when missing); SQLite's result code, 0 = success.
    static int fnc_sqliteOpen(sqlite3** db);

    static bool fnc_upd_unit001(int id, int lv, int hp, int atk, int def, float spd, float wait);
    // Writes name on a Japanese device, name_eng on any other.
    static bool fnc_upd_unit002(int id, const std::string& name);
    static bool fnc_upd_unit003(int id, int flag);
    static bool fnc_upd_unit004(int id, int flag);
    static bool fnc_upd_unit005(int id, int flag);
    // Bonus purchase: sets the eight values and puts spd and wait back to spd_s and wait_s.
    static bool fnc_upd_unit006(int id, int lv_max, int hp_soul, int atk_soul, int def_soul, int lv,
                                int hp, int atk, int def);
    // Unlocks every unit whose unlock stage is at most `stage`.
    static bool fnc_upd_unit007(int stage);
    static bool fnc_upd_user001(int stageId);
    // The four gold parts, moneyA (lowest) .. moneyD (highest).
    static bool fnc_upd_user002(int a, int b, int c, int d);
    static bool fnc_upd_user003(int soul);
    static bool fnc_upd_collection001(int id, int lv, int cost);
    static bool fnc_del_temp_unit001();
    static bool fnc_del_temp_enemy001();
    // Appends a saved enemy; replaces nothing.
    static bool fnc_ins_temp_enemy001(int id, int hp, int stageId);
    static bool fnc_del_temp_collection001();
    static bool fnc_upd_temp_collection001(int id, int activeTime);
    // Unlocks every achievement whose unlockstage is at most `stage`.
    static bool fnc_upd_achivment001(int stage);
    static bool fnc_upd_extramode001(int id, int score);
};
