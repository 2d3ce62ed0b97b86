// The writes of "GameDate.db": each one statement in its own transaction on its own connection.
#include "UpdateDB.h"

#include <sqlite3.h>

#include <initializer_list>
#include <string>

#include "Application.h"
#include "CreateDB.h"
#include "DBStatement.h"
#include "DBTransaction.h"
#include "Log.h"

namespace {

// One positional parameter: an int, a double (floats widen to it), or text copied at bind time.
struct Bind {
    Bind(int v) : kind(Kind::integer), i(v) {}
    Bind(double v) : kind(Kind::real), d(v) {}
    Bind(const std::string& v) : kind(Kind::text), s(&v) {}
    enum class Kind { integer, real, text } kind;
    int i = 0;
    double d = 0;
    const std::string* s = nullptr;
};

// Whether a write must change the row it addresses: a user, unit or power-up write that finds
// no row has stored nothing the caller asked for. The other writes address whatever rows meet
// their condition, none included.
enum class Target { oneRow, anyRows };

// Prepare, bind, step; true when the statement ran and, for `oneRow`, changed its row.
bool runOn(sqlite3* db, const char* sql, std::initializer_list<Bind> binds, Target target) {
    DBStatement stmt(db, sql);
    if (!stmt.ok()) return false;
    int k = 1;
    for (const Bind& b : binds) {
        if (b.kind == Bind::Kind::integer) sqlite3_bind_int(stmt.get(), k, b.i);
        else if (b.kind == Bind::Kind::real) sqlite3_bind_double(stmt.get(), k, b.d);
        else sqlite3_bind_text(stmt.get(), k, b.s->data(), static_cast<int>(b.s->size()), SQLITE_TRANSIENT);
        ++k;
    }
    if (sqlite3_step(stmt.get()) != SQLITE_DONE) {
        dbLogError(db, sql);
        return false;
    }
    if (target == Target::oneRow && sqlite3_changes(db) == 0) {
        engine::log("%s changed no row", sql);
        return false;
    }
    return true;
}

// The common executor. Inside an open DBTransaction the write joins it (a failure fails the
// whole action); alone it runs in its own BEGIN / COMMIT and any failure rolls back.
bool write(const char* sql, std::initializer_list<Bind> binds, const char* what, Target target = Target::oneRow) {
    if (DBTransaction::isOpen()) {
        sqlite3* shared = DBTransaction::connection();
        if (shared != nullptr && runOn(shared, sql, binds, target)) return true;
        DBTransaction::fail();
        engine::log("UpdateDB::%s failed: not written", what);
        return false;
    }
    sqlite3* handle = nullptr;
    CreateDB::fnc_sqliteOpen(&handle);
    DBConnection db(handle);
    if (!db.ok() || !dbExec(db.get(), "BEGIN")) {
        engine::log("UpdateDB::%s failed: not written", what);
        return false;
    }
    if (runOn(db.get(), sql, binds, target) && dbCommit(db.get(), what)) return true;
    if (!sqlite3_get_autocommit(db.get())) dbExec(db.get(), "ROLLBACK");
    engine::log("UpdateDB::%s failed: not written", what);
    return false;
}

}  // namespace

int UpdateDB::fnc_sqliteOpen(sqlite3** db) { return CreateDB::fnc_sqliteOpen(db); }

bool UpdateDB::fnc_upd_unit001(int id, int lv, int hp, int atk, int def, float spd, float wait) {
    return write("UPDATE unit SET lv = ?,hp = ?, atk = ? , def = ? , spd = ? , wait = ? WHERE id = ? ",
                 {lv, hp, atk, def, static_cast<double>(spd), static_cast<double>(wait), id}, __func__);
}

bool UpdateDB::fnc_upd_unit002(int id, const std::string& name) {
    // The engine answers for the language: the database sits below the game's screen helpers.
    const bool japanese = engine::Application::runningLanguage() == engine::LanguageType::JAPANESE;
    const char* sql = japanese ? "UPDATE unit SET name = ? WHERE id = ? "
                               : "UPDATE unit SET name_eng = ? WHERE id = ? ";
    return write(sql, {name, id}, __func__);
}

bool UpdateDB::fnc_upd_unit003(int id, int flag) {
    return write("UPDATE unit SET syutugeki_flg = ? WHERE id = ? ", {flag, id}, __func__);
}

bool UpdateDB::fnc_upd_unit004(int id, int flag) {
    return write("UPDATE unit SET lock_flg = ? WHERE id = ? ", {flag, id}, __func__);
}

bool UpdateDB::fnc_upd_unit005(int id, int flag) {
    return write("UPDATE unit SET sns_flg = ? WHERE id = ? ", {flag, id}, __func__);
}

bool UpdateDB::fnc_upd_unit006(int id, int lv_max, int hp_soul, int atk_soul, int def_soul, int lv, int hp, int atk,
                               int def) {
    return write("UPDATE unit SET lv_max = ? , hp_soul = ? , atk_soul = ? , def_soul = ? , lv = ? ,hp = ? ,atk = ? "
                 ",def = ? ,spd = spd_s ,wait = wait_s  WHERE id = ? ",
                 {lv_max, hp_soul, atk_soul, def_soul, lv, hp, atk, def, id}, __func__);
}

bool UpdateDB::fnc_upd_unit007(int stage) {
    return write("UPDATE unit SET lock_flg = 0  WHERE unlock <= ? ", {stage}, __func__, Target::anyRows);
}

bool UpdateDB::fnc_upd_user001(int stageId) {
    return write("UPDATE user SET stage_id = ? WHERE id = 1 ", {stageId}, __func__);
}

bool UpdateDB::fnc_upd_user002(int a, int b, int c, int d) {
    return write("UPDATE user SET moneyA = ? , moneyB = ? , moneyC = ? , moneyD = ? WHERE id = 1 ", {a, b, c, d},
                 __func__);
}

bool UpdateDB::fnc_upd_user003(int soul) {
    return write("UPDATE user SET soulA = ? WHERE id = 1 ", {soul}, __func__);
}

bool UpdateDB::fnc_upd_collection001(int id, int lv, int cost) {
    return write("UPDATE collection SET lv = ? ,cost = ? WHERE id = ? ", {lv, cost, id}, __func__);
}

bool UpdateDB::fnc_del_temp_unit001() { return write("DELETE FROM temp_unit ", {}, __func__, Target::anyRows); }

bool UpdateDB::fnc_del_temp_enemy001() { return write("DELETE FROM temp_enemy ", {}, __func__, Target::anyRows); }

bool UpdateDB::fnc_ins_temp_enemy001(int id, int hp, int stageId) {
    return write("INSERT INTO temp_enemy VALUES(?,?,?)", {id, hp, stageId}, __func__, Target::anyRows);
}

bool UpdateDB::fnc_del_temp_collection001() { return write("DELETE FROM temp_collection ", {}, __func__, Target::anyRows); }

bool UpdateDB::fnc_upd_temp_collection001(int id, int activeTime) {
    return write("UPDATE temp_collection SET active_time = ?  WHERE id = ? ", {activeTime, id}, __func__, Target::anyRows);
}

bool UpdateDB::fnc_upd_achivment001(int stage) {
    return write("UPDATE achivment SET lockflg = 0  WHERE unlockstage <= ? ", {stage}, __func__, Target::anyRows);
}

bool UpdateDB::fnc_upd_extramode001(int id, int score) {
    return write("UPDATE extramode SET score = ?  WHERE id = ? ", {score, id}, __func__, Target::anyRows);
}
