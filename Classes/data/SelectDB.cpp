// The reads of "GameDate.db": each builds its SELECT, copies the column texts and closes again.
#include "SelectDB.h"

#include <sqlite3.h>

#include <cstddef>
#include <string>

#include "CreateDB.h"
#include "DBStatement.h"
#include "DBTransaction.h"
#include "Log.h"

namespace {

// Order matters in all these column lists: copyRow fills fields by position, so column n must
// match index n of the row's enum in DBRows.h. These 16 columns are a whole unit_list_row and also
// the start of a unit_row, so a column added or moved here changes both.
const char* const kUnitListPieces =
    " unit.id "
    " ,unit.name "
    " ,unit.name_eng "
    " ,unit.actionA "
    " ,unit.actionB "
    " ,unit.actor "
    " ,unit.lv "
    " ,unit.lv_max "
    " ,unit.keiken "
    " ,unit.hp "
    " ,unit.atk "
    " ,unit.def "
    " ,unit.soul "
    " ,unit.lock_flg "
    " ,unit.sns_flg "
    " ,unit.syutugeki_flg ";

// Each piece starts with a comma because it is appended straight after kUnitListPieces: 16 + 7
// columns fill the 23 fields of unit_row, with wait at index 16 and unlock at 22.
const char* const kUnitRestPieces =
    " ,unit.wait "
    " ,unit.lvpt "
    " ,unit.spd "
    " ,unit.hp_soul "
    " ,unit.atk_soul "
    " ,unit.def_soul "
    " ,unit.unlock ";

const char* const kMonsterPieces =
    " monster.id "
    " ,monster.filemame "
    " ,monster.stage_id "
    " ,monster.hp "
    " ,monster.atk "
    " ,monster.def "
    " ,monster.money "
    " ,monster.pos_x "
    " ,monster.pos_y ";

const char* const kCollectionPieces =
    " collection.id "
    " ,collection.lv "
    " ,collection.cost "
    " ,collection.filemame "
    " ,collection.name "
    " ,collection.name_eng ";

const char* const kAchivmentPieces =
    " achivment.id "
    " ,achivment.name "
    " ,achivment.name_eng "
    " ,achivment.hp "
    " ,achivment.atk "
    " ,achivment.def "
    " ,achivment.lockflg "
    " ,achivment.unlockstage "
    " ,achivment.type ";

const char* const kExtramodePieces =
    " id "
    " ,name "
    " ,name_eng "
    " ,setumei "
    " ,setumei_eng "
    " ,stagefile "
    " ,score ";

const char* const kExtramonsterPieces =
    " id "
    " ,mode "
    " ,filename "
    " ,stageid "
    " ,hp "
    " ,atk "
    " ,def "
    " ,mony "
    " ,soul "
    " ,pos_x "
    " ,pos_y "
    " ,endflg ";

// Only integers are spliced into the SQL text, so the queries need no quoting or bound parameters.
std::string num(int value) { return std::to_string(value); }

// Copies the columns of the current row into fields [0, count): a NULL keeps the caller's text.
void copyRow(sqlite3_stmt* stmt, std::string* fields, int count, const char* query) {
    int columns = sqlite3_column_count(stmt);
    // Bounded on both sides: a query with fewer columns than the row has fields leaves the
    // remaining fields untouched.
    for (int c = 0; c < count && c < columns; ++c) {
        const unsigned char* text = sqlite3_column_text(stmt, c);
        if (sqlite3_column_type(stmt, c) == SQLITE_NULL || !text) {
            engine::log("SelectDB::%s: column %d is NULL, field left as it was", query, c);
            continue;
        }
        // The byte count is asked for after sqlite3_column_text, so it is the length of the UTF-8
        // text that call produced, and assign copies it before the next step invalidates the
        // pointer.
        fields[c].assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt, c)));
    }
}

// The common executor. `rows` points to `capacity` rows of `fields` strings each, `stride` apart
// (a single-row read passes capacity 0: every row lands in the same strings, the last one stays).
void run(const std::string& sql, std::string* rows, int stride, int fields, int capacity, const char* query) {
    // Inside an action's transaction a read sees that action's writes so far.
    sqlite3* shared = DBTransaction::connection();
    sqlite3* handle = nullptr;
    // connection() is also null when the open scope has failed, so a read then goes through its
    // own connection and doesn't see that scope's writes.
    if (shared == nullptr) CreateDB::fnc_sqliteOpen(&handle);
    // Holds only a handle opened here; the shared one stays out of it, because its transaction
    // closes it. Declared before stmt so that the statement is finalized first: sqlite3_close
    // refuses a connection that still has statements.
    DBConnection own(handle);
    sqlite3* db = shared != nullptr ? shared : own.get();
    if (db == nullptr) return;
    DBStatement stmt(db, sql);
    if (!stmt.ok()) return;
    int r = 0;
    int rc;
    // With no matching row the loop body never runs and the caller's strings keep their old text,
    // so a caller can preset defaults but can't tell "not found" from the result alone.
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        if (capacity == 0) {
            copyRow(stmt.get(), rows, fields, query);
            continue;
        }
        // Tested only once a further row has arrived, so exactly `capacity` rows pass without a
        // log line. With capacity 3, the fourth row logs and stops.
        if (r == capacity) {
            engine::log("SelectDB::%s: more than %d rows, the rest not copied", query, capacity);
            break;
        }
        // The rows are one contiguous block of strings: with stride 2, row 3 starts at string 6.
        copyRow(stmt.get(), rows + static_cast<ptrdiff_t>(r) * stride, fields, query);
        ++r;
    }
    // SQLITE_ROW here means the loop stopped at a full array, which is not an error. After a real
    // error, the rows copied so far stay in the caller's array.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) dbLogError(db, query);
    sqlite3_reset(stmt.get());
}

// N comes from the row typedef, so the field count always fits the caller's array. Capacity 0
// selects the single-row mode of run.
template <size_t N>
void one(const std::string& sql, std::string (&out)[N], const char* query) {
    run(sql, out, static_cast<int>(N), static_cast<int>(N), 0, query);
}

template <size_t N>
void list(const std::string& sql, std::string (*rows)[N], int capacity, const char* query) {
    ENGINE_CHECK(rows != nullptr || capacity <= 0, "SelectDB: null row array");
    // Must return before run: a capacity of 0 would switch it to single-row mode and write into
    // rows[0], and a negative one would never equal r, so nothing would stop the copying.
    if (capacity <= 0) return;
    run(sql, rows[0], static_cast<int>(N), static_cast<int>(N), capacity, query);
}

}  // namespace

int SelectDB::fnc_sqliteOpen(sqlite3** db) { return CreateDB::fnc_sqliteOpen(db); }

// An aggregate without GROUP BY yields one row even when nothing matches. MAX is then NULL, so
// `out` keeps its text.
void SelectDB::fnc_dbver001(number_row& out) {
    one("select Max(dbver) from dbver where id = 1 ", out, __func__);
}

// The join gives no row when the user's stage_id has no entry in stage, and `out` is then
// unchanged.
void SelectDB::fnc_stage001(stage_map_row& out) {
    one("select stage.id,stage.map_file from stage inner join user on stage.id = user.stage_id ", out, __func__);
}

void SelectDB::fnc_stage002(number_row& out) { one("select MAX(stage.id) from stage ", out, __func__); }

void SelectDB::fnc_stage003(stage_soul_row& out, int stageId) {
    one("select stage.id , stage.soul from stage where stage.id=" + num(stageId), out, __func__);
}

void SelectDB::fnc_user001(user_row& out) {
    // Only the first six fields: moneyD is not part of this read.
    run("select user.id,user.stage_id,user.moneyA,user.moneyB,user.moneyC,user.soulA from user ", out, 7, 6, 0,
        __func__);
}

void SelectDB::fnc_user002(user_row& out) {
    one("select user.id,user.stage_id,user.moneyA,user.moneyB,user.moneyC,user.soulA,user.moneyD from user ", out,
        __func__);
}

void SelectDB::fnc_unit001(unit_row& out, int unitId) {
    one(std::string("select ") + kUnitListPieces + kUnitRestPieces + " from unit " + " where unit.id = " + num(unitId),
        out, __func__);
}

// No ORDER BY, so callers must identify a unit by its id field and not by its array index.
void SelectDB::fnc_unit002(unit_list_row* rows, int capacity) {
    list(std::string("select ") + kUnitListPieces + " from unit ", rows, capacity, __func__);
}

void SelectDB::fnc_unit003(unit_list_row* rows, int capacity, int flag) {
    list(std::string("select ") + kUnitListPieces + " from unit " + " where unit.syutugeki_flg = " + num(flag) +
             "       and unit.lock_flg = 0 ",
         rows, capacity, __func__);
}

// Counts units still locked although `stage` already reaches their unlock value. COUNT gives "0"
// and not NULL when there are none, so `out` is always written if the query succeeds.
void SelectDB::fnc_unit004(number_row& out, int stage) {
    one(std::string("select ") + " count(*) " + " from unit " + " where unit.unlock <= " + num(stage) +
            "       and unit.lock_flg = 1 ",
        out, __func__);
}

void SelectDB::fnc_unit005(unit_level_row* rows, int capacity) {
    list(std::string("select ") + " unit.id " + " ,unit.lv " + " from unit " + " where unit.lock_flg = 0 ", rows,
         capacity, __func__);
}

void SelectDB::fnc_monster001(monster_row* rows, int capacity, int stageId) {
    list(std::string("select ") + kMonsterPieces + " from monster " + " where monster.stage_id = " + num(stageId),
         rows, capacity, __func__);
}

void SelectDB::fnc_monster002(monster_row& out, int monsterId) {
    one(std::string("select ") + kMonsterPieces + " from monster " + " where monster.id = " + num(monsterId), out,
        __func__);
}

void SelectDB::fnc_lvup001(lvup_sum_row& out, int fromLv, int toLv, int set, int extra) {
    // Limits the range to levels 1 to 999: a call with 0 and 1500 sums 1 to 999. A toLv below
    // fromLv matches no level, so every aggregate is NULL and `out` stays as it was.
    if (fromLv < 1) fromLv = 1;
    if (fromLv > 999) fromLv = 999;
    if (toLv > 999) toLv = 999;
    // The extra part is added once, outside the SUM: levels costing 10 and 20 with extra 4 give 30
    // + 20 = 50.
    std::string sql = std::string("select ") + " MAX(lvup.id) " + " ,MAX(lvup.lv) " + " ,MAX(lvup.soul) " +
                      " ,SUM(lvup.keikenti) + (" + num(extra) + "* 5)";
    if (set >= 1 && set <= 5) {
        // The set number becomes part of the column names: set 3 sums hp3, atk3 and def3.
        std::string n = num(set);
        sql += " ,SUM(lvup.hp" + n + ") " + " ,SUM(lvup.atk" + n + ") " + " ,SUM(lvup.def" + n + ") ";
    }
    sql += std::string(" ,SUM(lvup.wait) ") + " ,SUM(lvup.spd) " + " from lvup " + " where " + num(fromLv) +
           " <= lvup.lv " + "   and lvup.lv <= " + num(toLv);
    one(sql, out, __func__);
}

void SelectDB::fnc_collection001(collection_row& out, int id) {
    one(std::string("select ") + kCollectionPieces + " from collection " + " where collection.id = " + num(id), out,
        __func__);
}

void SelectDB::fnc_temp_collection001(temp_collection_row& out, int id) {
    one(std::string("select ") + " temp_collection.id " + " ,temp_collection.active_time " + " FROM temp_collection " +
            " where temp_collection.id = " + num(id),
        out, __func__);
}

// ifnull covers NULLs inside a stored row only; when no row matches both id and stage, `out` is
// untouched.
void SelectDB::fnc_temp_enemy001(temp_enemy_row& out, int stageId, int id) {
    one(std::string("select ") + " ifnull(temp_enemy.id,0) " + " ,ifnull(temp_enemy.hp,0) " +
            " ,temp_enemy.stage_id " + " FROM temp_enemy " + " where temp_enemy.id = " + num(id) +
            " and temp_enemy.stage_id = " + num(stageId),
        out, __func__);
}

// Works as a marker: "12" when stage 12 has at least one temp_enemy row, "0" when it has none,
// since MAX over no rows is NULL.
void SelectDB::fnc_temp_enemy002(number_row& out, int stageId) {
    one(std::string("select ") + " ifnull(MAX(temp_enemy.stage_id),0) " + " FROM temp_enemy " +
            " where temp_enemy.stage_id = " + num(stageId),
        out, __func__);
}

void SelectDB::fnc_achivment001(achivment_row& out, int id) {
    one(std::string("select ") + kAchivmentPieces + " FROM achivment " + " WHERE achivment.id = " + num(id), out,
        __func__);
}

void SelectDB::fnc_achivment002(number_row& out) {
    one(std::string("select ") + " COUNT(achivment.id) " + " FROM achivment ", out, __func__);
}

void SelectDB::fnc_achivment003(number_row& out, int stage) {
    one(std::string("select ") + " count(*) " + " from achivment " + " where achivment.unlockstage <= " + num(stage) +
            "       and achivment.lockflg = 1 ",
        out, __func__);
}

// Sums rows with lockflg 0, the unlocked ones. With none unlocked, ifnull turns the NULL sums into
// "0", so the bonuses can be added without a check.
void SelectDB::fnc_achivment004(achivment_bonus_row& out) {
    one(std::string("select ") + " ifnull(SUM(achivment.hp),0) " + " ,ifnull(SUM(achivment.atk),0) " +
            " ,ifnull(SUM(achivment.def),0) " + " FROM achivment " + " where achivment.lockflg = 0 ",
        out, __func__);
}

void SelectDB::fnc_extramode001(extramode_row& out, int id) {
    std::string sql = std::string("select ") + kExtramodePieces + " FROM extramode ";
    // Id 0 drops the filter: every row is then copied over the same strings and the last one
    // returned stays, with a NULL column keeping the text of the row before it.
    if (id != 0) sql += " where id = " + num(id);
    one(sql, out, __func__);
}

void SelectDB::fnc_extramonster001(extramonster_row& out, int mode, int stageid) {
    one(std::string("select ") + kExtramonsterPieces + " FROM extramonster " + " where mode = " + num(mode) +
            "  and stageid = " + num(stageid),
        out, __func__);
}
