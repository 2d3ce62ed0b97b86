// Creation, data-version check, CSV master-data import and reset of "GameDate.db".
#include "CreateDB.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "DBStatement.h"
#include "DBTransaction.h"
#include "FileUtils.h"
#include "Log.h"
#include "SelectDB.h"

namespace {

std::string dbPath() { return engine::FileUtils::getInstance()->getWritablePath() + "GameDate.db"; }

struct Table {
    const char* name;
    const char* create;
    int columns;
};

// The schema, in creation order.
const Table kTables[] = {
    {"dbver", "CREATE TABLE dbver(id INTEGER , dbver INTEGER)", 2},
    {"stage", "CREATE TABLE stage(id INTEGER , map_file text ,bgm INTEGER ,soul INTEGER )", 4},
    {"user",
     "CREATE TABLE user(id INTEGER , stage_id INTEGER,moneyA INTEGER,moneyB INTEGER,moneyC INTEGER,moneyD "
     "INTEGER ,soulA INTEGER)",
     7},
    {"unit",
     "CREATE TABLE unit(id INTEGER ,name TEXT ,name_eng TEXT ,actionA TEXT ,actionB TEXT ,actor TEXT ,lv "
     "INTEGER ,lv_max INTEGER ,keiken INTEGER ,hp INTEGER ,atk INTEGER ,def INTEGER ,soul INTEGER ,lock_flg "
     "INTEGER ,sns_flg INTEGER,syutugeki_flg INTEGER , wait REAL , lvpt INTEGER , spd REAL , hp_soul INTEGER , "
     "atk_soul INTEGER , def_soul INTEGER ,hp_s INTEGER ,atk_s INTEGER ,def_s INTEGER ,spd_s REAL ,wait_s "
     "REAL,unlock INTEGER)",
     28},
    {"monster",
     "CREATE TABLE monster(id INTEGER ,filemame TEXT ,stage_id INTEGER ,hp INTEGER ,atk INTEGER ,def INTEGER "
     ",money INTEGER ,pos_x INTEGER ,pos_y INTEGER )",
     9},
    {"lvup",
     "CREATE TABLE lvup( id INTEGER ,lv INTEGER ,soul INTEGER ,keikenti INTEGER ,hp1 INTEGER ,atk1 INTEGER "
     ",def1 INTEGER ,hp2 INTEGER ,atk2 INTEGER ,def2 INTEGER ,hp3 INTEGER ,atk3 INTEGER ,def3 INTEGER ,hp4 "
     "INTEGER ,atk4 INTEGER ,def4 INTEGER ,hp5 INTEGER ,atk5 INTEGER ,def5 INTEGER ,wait REAL ,spd REAL )",
     21},
    {"collection",
     "CREATE TABLE collection(id INTEGER , lv INTEGER , cost INTEGER ,filemame TEXT ,name TEXT ,name_eng TEXT )",
     6},
    {"temp_collection", "CREATE TABLE temp_collection(id INTEGER , active_time INTEGER )", 2},
    {"temp_unit", "CREATE TABLE temp_unit(id INTEGER , hp INTEGER , pos_x INTEGER, pos_y INTEGER)", 4},
    {"temp_enemy", "CREATE TABLE temp_enemy(id INTEGER , hp INTEGER , stage_id INTEGER)", 3},
    {"achivment",
     "CREATE TABLE achivment(id INTEGER , name Text , name_eng Text, hp INTEGER, atk INTEGER, def INTEGER, "
     "lockflg INTEGER, unlockstage INTEGER, type INTEGER)",
     9},
    {"extramode",
     "CREATE TABLE extramode(id INTEGER , name Text , name_eng Text, setumei Text, setumei_eng Text, stagefile "
     "Text, score INTEGER)",
     7},
    {"extramonster",
     "CREATE TABLE extramonster(id INTEGER , mode INTEGER , filename Text, stageid INTEGER, hp INTEGER, atk "
     "INTEGER, def INTEGER, mony INTEGER, soul INTEGER, pos_x INTEGER,pos_y INTEGER,endflg INTEGER)",
     12},
};

struct CsvFile {
    const char* file;
    const char* table;
    const char* insert;
};

// The ten data files in import order.
const CsvFile kDataFiles[] = {
    {"CSV/user.csv", "user", "INSERT INTO user VALUES(?,?,?,?,?,?,?)"},
    {"CSV/stage.csv", "stage", "INSERT INTO stage VALUES(?,?,?,?)"},
    {"CSV/unit.csv", "unit",
     "INSERT INTO unit VALUES(? ,? ,? ,? ,? ,? ,? ,? ,? ,? ,? ,? ,? ,? ,? ,?,?,?,?,?,?,?,?,?,?,?,?,?)"},
    {"CSV/monster.csv", "monster", "INSERT INTO monster VALUES(? ,? ,? ,? ,? ,? ,? ,? ,? )"},
    {"CSV/lvup.csv", "lvup", "INSERT INTO lvup VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"},
    {"CSV/collection.csv", "collection", "INSERT INTO collection VALUES(?,?,?,?,?,?)"},
    {"CSV/temp_collection.csv", "temp_collection", "INSERT INTO temp_collection VALUES(?,?)"},
    {"CSV/achivment.csv", "achivment", "INSERT INTO achivment VALUES(?,?,?,?,?,?,?,?,?)"},
    {"CSV/extraMonster.csv", "extramonster", "INSERT INTO extramonster VALUES(?,?,?,?,?,?,?,?,?,?,?,?)"},
    {"CSV/extraStage.csv", "extramode", "INSERT INTO extramode VALUES(?,?,?,?,?,?,?)"},
};

const char* const kVersionFile = "CSV/dbver.csv";

// A new import replaces the master data but must not lose a game in progress: the player-state
// columns are copied aside first and written back by id afterwards, in the same transaction.
const char* const kKeepPlayerState[] = {
    "CREATE TEMP TABLE keep_unit AS SELECT id, lv, lv_max, hp, atk, def, spd, wait, hp_soul, atk_soul, "
    "def_soul, lock_flg FROM unit",
    "CREATE TEMP TABLE keep_user AS SELECT * FROM user",
    "CREATE TEMP TABLE keep_collection AS SELECT id, lv, cost FROM collection",
    "CREATE TEMP TABLE keep_temp_collection AS SELECT id, active_time FROM temp_collection",
    "CREATE TEMP TABLE keep_achivment AS SELECT id, lockflg FROM achivment",
    "CREATE TEMP TABLE keep_extramode AS SELECT id, score FROM extramode",
    "DELETE FROM user",
    "DELETE FROM stage",
    "DELETE FROM unit",
    "DELETE FROM monster",
    "DELETE FROM lvup",
    "DELETE FROM collection",
    "DELETE FROM temp_collection",
    "DELETE FROM achivment",
    "DELETE FROM extramonster",
    "DELETE FROM extramode",
};

const char* const kRestorePlayerState[] = {
    "UPDATE unit SET (lv, lv_max, hp, atk, def, spd, wait, hp_soul, atk_soul, def_soul, lock_flg) = "
    "(SELECT lv, lv_max, hp, atk, def, spd, wait, hp_soul, atk_soul, def_soul, lock_flg FROM keep_unit k "
    "WHERE k.id = unit.id) WHERE id IN (SELECT id FROM keep_unit)",
    "DELETE FROM user WHERE EXISTS (SELECT 1 FROM keep_user)",
    "INSERT INTO user SELECT * FROM keep_user",
    "UPDATE collection SET (lv, cost) = (SELECT lv, cost FROM keep_collection k WHERE k.id = collection.id) "
    "WHERE id IN (SELECT id FROM keep_collection)",
    "UPDATE temp_collection SET active_time = (SELECT active_time FROM keep_temp_collection k WHERE k.id = "
    "temp_collection.id) WHERE id IN (SELECT id FROM keep_temp_collection)",
    "UPDATE achivment SET lockflg = (SELECT lockflg FROM keep_achivment k WHERE k.id = achivment.id) "
    "WHERE id IN (SELECT id FROM keep_achivment)",
    "UPDATE extramode SET score = (SELECT score FROM keep_extramode k WHERE k.id = extramode.id) "
    "WHERE id IN (SELECT id FROM keep_extramode)",
    "DROP TABLE temp.keep_unit",
    "DROP TABLE temp.keep_user",
    "DROP TABLE temp.keep_collection",
    "DROP TABLE temp.keep_temp_collection",
    "DROP TABLE temp.keep_achivment",
    "DROP TABLE temp.keep_extramode",
};

// Pieces of the text between delimiters; an empty piece between two delimiters is kept, none
// follows a delimiter that ends the text, and empty text gives none.
std::vector<std::string> fnc_split(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != delimiter) continue;
        pieces.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    if (start < text.size()) pieces.push_back(text.substr(start));
    return pieces;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The decimal integer at the start of the field: leading blanks and a sign allowed, anything
// after the digits ignored. False when there is no digit or the value leaves 32 bits.
bool parseInt(const std::string& field, int& value) {
    const char* p = field.data();
    const char* end = p + field.size();
    while (p < end && isBlank(*p)) ++p;
    if (p < end && *p == '+' && p + 1 < end && *(p + 1) != '-') ++p;
    auto [rest, ec] = std::from_chars(p, end, value);
    return ec == std::errc() && rest != p;
}

// The decimal floating-point number at the start of the field at single precision, with the same
// leniency. Only plain decimal forms count: no hex, inf or nan.
bool parseFloat(const std::string& field, float& value) {
    const char* p = field.data();
    const char* end = p + field.size();
    while (p < end && isBlank(*p)) ++p;
    if (p < end && *p == '+') ++p;
    const char* q = p;
    if (q < end && *q == '-') ++q;
    if (q == end || !((*q >= '0' && *q <= '9') || (*q == '.' && q + 1 < end && q[1] >= '0' && q[1] <= '9')))
        return false;
    auto [rest, ec] = std::from_chars(p, end, value, std::chars_format::fixed | std::chars_format::scientific);
    return ec == std::errc() && rest != p;
}

bool startsWithBom(const std::string& text) { return text.compare(0, 3, "\xEF\xBB\xBF") == 0; }

// The shipped data version: the second field of the last version line that has one. False when
// the file has a byte-order mark or a second field that is not a number.
bool shippedVersion(const std::string& text, int& version) {
    version = 0;
    if (startsWithBom(text)) {
        engine::log("%s: starts with a byte-order mark", kVersionFile);
        return false;
    }
    int lineNo = 0;
    for (const std::string& line : fnc_split(text, '\n')) {
        ++lineNo;
        std::vector<std::string> fields = fnc_split(line, ',');
        if (fields.size() < 2) continue;
        if (!parseInt(fields[1], version)) {
            engine::log("%s:%d: field 2 is not a number", kVersionFile, lineNo);
            version = 0;
            return false;
        }
        engine::log("csv_db_ver:%d", version);
    }
    return true;
}

int storedVersion() {
    number_row row = {"0"};
    SelectDB::fnc_dbver001(row);
    int version = 0;
    return parseInt(row[number_col::value], version) ? version : 0;
}

// The version row takes the version of every line that has one; the row itself is made sure of
// first, so that a file whose row went missing gets its version back.
bool importVersion(sqlite3* db, const std::string& text) {
    if (startsWithBom(text)) {
        engine::log("%s: starts with a byte-order mark", kVersionFile);
        return false;
    }
    DBStatement ensure(db, "INSERT INTO dbver SELECT 1, 0 WHERE NOT EXISTS (SELECT 1 FROM dbver WHERE id = 1)");
    if (!ensure.ok() || sqlite3_step(ensure.get()) != SQLITE_DONE) {
        dbLogError(db, kVersionFile);
        return false;
    }
    DBStatement update(db, "UPDATE dbver SET dbver = ? WHERE id = 1 ");
    if (!update.ok()) return false;
    int lineNo = 0;
    for (const std::string& line : fnc_split(text, '\n')) {
        ++lineNo;
        std::vector<std::string> fields = fnc_split(line, ',');
        if (fields.size() >= 2) {
            int version = 0;
            if (!parseInt(fields[1], version)) {
                engine::log("%s:%d: field 2 is not a number", kVersionFile, lineNo);
                return false;
            }
            sqlite3_bind_int(update.get(), 1, version);
        }
        int rc = sqlite3_step(update.get());
        engine::log("dbver:%d", rc);
        sqlite3_reset(update.get());
        if (rc != SQLITE_DONE) {
            dbLogError(db, kVersionFile);
            return false;
        }
    }
    return true;
}

enum class ColumnKind { integer, real, text };

// Field conversions follow the declared column types of the table, read from the schema itself.
bool columnKinds(sqlite3* db, const char* table, std::vector<ColumnKind>& kinds) {
    DBStatement probe(db, std::string("SELECT * FROM ") + table);
    if (!probe.ok()) return false;
    kinds.clear();
    for (int c = 0; c < sqlite3_column_count(probe.get()); ++c) {
        const char* decl = sqlite3_column_decltype(probe.get(), c);
        std::string type = decl ? decl : "";
        kinds.push_back(type == "INTEGER" ? ColumnKind::integer : type == "REAL" ? ColumnKind::real : ColumnKind::text);
    }
    return true;
}

// One data file, statement prepared once. Bindings stay between lines: a short line (or an empty
// one) reuses the previous line's trailing values, as the data format defines.
bool importFile(sqlite3* db, const CsvFile& csv) {
    std::string text = engine::FileUtils::getInstance()->getStringFromFile(csv.file);
    if (text.empty()) {
        engine::log("%s: missing or empty", csv.file);
        return false;
    }
    if (startsWithBom(text)) {
        engine::log("%s: starts with a byte-order mark", csv.file);
        return false;
    }
    std::vector<ColumnKind> kinds;
    if (!columnKinds(db, csv.table, kinds)) return false;
    DBStatement insert(db, csv.insert);
    if (!insert.ok()) return false;
    sqlite3_stmt* stmt = insert.get();
    int params = sqlite3_bind_parameter_count(stmt);
    int lineNo = 0;
    for (const std::string& line : fnc_split(text, '\n')) {
        ++lineNo;
        std::vector<std::string> fields = fnc_split(line, ',');
        for (int k = 0; k < params && k < static_cast<int>(fields.size()); ++k) {
            const std::string& field = fields[static_cast<size_t>(k)];
            ColumnKind kind = k < static_cast<int>(kinds.size()) ? kinds[static_cast<size_t>(k)] : ColumnKind::text;
            bool parsed = true;
            if (kind == ColumnKind::integer) {
                int value = 0;
                parsed = parseInt(field, value);
                if (parsed) sqlite3_bind_int(stmt, k + 1, value);
            } else if (kind == ColumnKind::real) {
                float value = 0;
                parsed = parseFloat(field, value);
                if (parsed) sqlite3_bind_double(stmt, k + 1, static_cast<double>(value));
            } else {
                sqlite3_bind_text(stmt, k + 1, field.data(), static_cast<int>(field.size()), SQLITE_TRANSIENT);
            }
            if (!parsed) {
                engine::log("%s:%d: field %d is not a number", csv.file, lineNo, k + 1);
                return false;
            }
        }
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE) {
            engine::log("%s:%d: insert failed: %s", csv.file, lineNo, sqlite3_errmsg(db));
            return false;
        }
    }
    return true;
}

// The version the file holds, read on the given connection; 0 when there is none.
int versionOn(sqlite3* db) {
    DBStatement select(db, "select Max(dbver) from dbver where id = 1 ");
    if (!select.ok() || sqlite3_step(select.get()) != SQLITE_ROW) return 0;
    return sqlite3_column_int(select.get(), 0);
}

bool insertVersionRow(sqlite3* db) {
    DBStatement insert(db, "INSERT INTO dbver VALUES(?,?)");
    if (!insert.ok()) return false;
    sqlite3_bind_int(insert.get(), 1, 1);
    sqlite3_bind_int(insert.get(), 2, 0);
    if (sqlite3_step(insert.get()) == SQLITE_DONE) return true;
    dbLogError(db, "INSERT INTO dbver VALUES(?,?)");
    return false;
}

// Everything of an import that runs inside the caller's transaction. An import that leaves no
// version of 1 or more (no readable version file) counts as failed: the tables would stay empty.
bool importMasterData(sqlite3* db) {
    if (!importVersion(db, engine::FileUtils::getInstance()->getStringFromFile(kVersionFile))) return false;
    bool ok = true;
    for (const char* sql : kKeepPlayerState) ok = ok && dbExec(db, sql);
    for (const CsvFile& csv : kDataFiles) ok = ok && importFile(db, csv);
    for (const char* sql : kRestorePlayerState) ok = ok && dbExec(db, sql);
    if (ok && versionOn(db) < 1) {
        engine::log("%s: no data version of 1 or more", kVersionFile);
        ok = false;
    }
    return ok;
}

// Commits when `ok`, otherwise rolls back; true only when the work was committed.
bool finish(sqlite3* db, bool ok, const char* what) {
    if (ok && dbCommit(db, what)) return true;
    if (!sqlite3_get_autocommit(db)) dbExec(db, "ROLLBACK");
    engine::log("%s failed, rolled back", what);
    return false;
}

enum class FileState { gameDatabase, notGameDatabase, unavailable };

// A failure to read that passes (locked by another connection, no permission, an I/O error) is
// `unavailable`; anything else means the file is no readable game database.
FileState stateAfterError(sqlite3* db) {
    switch (sqlite3_errcode(db) & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_NOMEM:
            return FileState::unavailable;
        default:
            return FileState::notGameDatabase;
    }
}

// Whether the file holds every table with its columns and its pages read back whole. A file
// that cannot be read right now is `unavailable`, not foreign: moving it aside would lose a good game.
FileState probeFile(const std::string& path) {
    DBConnection db(path, false);
    if (!db.ok()) return FileState::unavailable;
    for (const Table& table : kTables) {
        DBStatement probe(db.get(), std::string("SELECT * FROM ") + table.name);
        if (!probe.ok()) return stateAfterError(db.get());
        if (sqlite3_column_count(probe.get()) != table.columns) return FileState::notGameDatabase;
    }
    // Damaged data pages pass the schema probe above, and every later read of them would fail.
    DBStatement check(db.get(), "PRAGMA quick_check");
    if (!check.ok()) return stateAfterError(db.get());
    if (sqlite3_step(check.get()) != SQLITE_ROW) {
        dbLogError(db.get(), "PRAGMA quick_check");
        return stateAfterError(db.get());
    }
    const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
    if (verdict != nullptr && std::string(reinterpret_cast<const char*>(verdict)) == "ok") {
        return FileState::gameDatabase;
    }
    engine::log("GameDate.db: quick_check: %s", verdict ? reinterpret_cast<const char*>(verdict) : "no answer");
    return FileState::notGameDatabase;
}

// The first number of the first row of `sql`; -1 when it cannot be read.
int64_t numberOn(sqlite3* db, const char* sql) {
    DBStatement select(db, sql);
    if (!select.ok()) return -1;
    if (sqlite3_step(select.get()) != SQLITE_ROW) {
        dbLogError(db, sql);
        return -1;
    }
    return sqlite3_column_int64(select.get(), 0);
}

// Souls and the gold parts that are no whole number from 0 to 9999 (NULL, text, out of range)
// become 0 and are stored so, or every later change of them would be refused for good. False
// when a read or write of them fails.
bool repairCurrencies(sqlite3* db, bool& repaired) {
    for (const char* column : {"soulA", "moneyA", "moneyB", "moneyC", "moneyD"}) {
        const std::string bad = std::string("WHERE id = 1 AND NOT (typeof(") + column + ") = 'integer' AND " + column +
                                " BETWEEN 0 AND 9999)";
        const int64_t count = numberOn(db, ("SELECT count(*) FROM user " + bad).c_str());
        if (count < 0) return false;
        if (count == 0) continue;
        engine::log("GameDate.db: user.%s is not a number from 0 to 9999; 0 is stored", column);
        if (!dbExec(db, (std::string("UPDATE user SET ") + column + " = 0 " + bad).c_str())) return false;
        repaired = true;
    }
    return true;
}

// A user row whose id is no longer 1 is still the player's: the queries read the last row, so that
// one gets its id back, with its stage, gold and souls. False when a read or write fails.
bool repairUserId(sqlite3* db, bool& repaired) {
    const int64_t rows = numberOn(db, "SELECT count(*) FROM user");
    const int64_t users = numberOn(db, "SELECT count(*) FROM user WHERE id = 1");
    if (rows < 0 || users < 0) return false;
    if (rows == 0 || users > 0) return true;
    engine::log("GameDate.db: user.id is not 1; 1 is stored");
    repaired = true;
    return dbExec(db, "UPDATE user SET id = 1 WHERE rowid = (SELECT max(rowid) FROM user)");
}

// A save without its user row, or whose stage is no stage, is made playable again on the first
// stage, keeping everything else; its id, souls and gold are repaired alike. The same transaction
// finds out whether the file takes writes (a read-only folder or file, a full disk): false when it
// does not, or when it cannot be read.
bool repairUserAndProbeWrites() {
    DBConnection db(dbPath(), false);
    if (!db.ok() || !dbExec(db.get(), "BEGIN")) return false;
    bool repaired = false;
    const bool idRead = repairUserId(db.get(), repaired);
    const int64_t users = numberOn(db.get(), "SELECT count(*) FROM user WHERE id = 1");
    const int64_t onStage =
        numberOn(db.get(), "SELECT count(*) FROM user WHERE id = 1 AND stage_id IN (SELECT id FROM stage)");
    bool ok = idRead && users >= 0 && onStage >= 0;
    if (ok && users == 0) {
        engine::log("GameDate.db: no user row; a new one starts on the first stage");
        ok = dbExec(db.get(), "INSERT INTO user VALUES(1, ifnull((SELECT MIN(id) FROM stage), 1), 0, 0, 0, 0, 0)");
        repaired = true;
    } else if (ok && onStage == 0) {
        engine::log("GameDate.db: the stored stage is no stage; back to the first stage");
        ok = dbExec(db.get(), "UPDATE user SET stage_id = ifnull((SELECT MIN(id) FROM stage), 1) WHERE id = 1");
        repaired = true;
    }
    ok = ok && repairCurrencies(db.get(), repaired);
    // Writes the row's page to the journal: the write probe.
    ok = ok && dbExec(db.get(), "UPDATE user SET stage_id = stage_id WHERE id = 1");
    if (ok && repaired) return finish(db.get(), true, "repair of the user row");
    if (!sqlite3_get_autocommit(db.get())) dbExec(db.get(), "ROLLBACK");
    if (!ok) engine::log("GameDate.db cannot be written now");
    return ok;
}

// Moves an unreadable file (and its journal) aside under the first free name; never deletes it.
bool keepAside(const std::string& path) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string aside;
    for (int n = 1;; ++n) {
        aside = path + ".unreadable-" + std::to_string(n);
        if (!files->isFileExist(aside)) break;
    }
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        engine::log("GameDate.db is not a readable database and could not be moved aside");
        return false;
    }
    std::string journal = path + "-journal";
    if (files->isFileExist(journal)) std::rename(journal.c_str(), (aside + "-journal").c_str());
    engine::log("GameDate.db is not a readable database; kept as %s", aside.c_str());
    return true;
}

}  // namespace

int CreateDB::fnc_sqliteOpen(sqlite3** db) {
    *db = dbOpen(dbPath(), true);
    return *db ? SQLITE_OK : SQLITE_CANTOPEN;
}

bool CreateDB::fnc_dbverChk() {
    // Its own connections would wait on the open transaction's locks.
    ENGINE_CHECK(!DBTransaction::isOpen(), "CreateDB::fnc_dbverChk inside a DBTransaction");
    std::string path = dbPath();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (files->isFileExist(path)) {
        FileState state = probeFile(path);
        if (state == FileState::unavailable) {
            engine::log("GameDate.db cannot be read now; left as it is");
            return false;
        }
        if (state == FileState::notGameDatabase && !keepAside(path)) return false;
    } else if (std::error_code ec; std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found) {
        // A folder or a dangling link where the save belongs: no database can be made there.
        if (!keepAside(path)) return false;
    }
    if (!files->isFileExist(path) && !fnc_dbCreate()) return false;

    std::string text = files->getStringFromFile(kVersionFile);
    int stored = storedVersion();
    int shipped = 0;
    bool ok = shippedVersion(text, shipped);
    if (ok && stored < shipped) {
        engine::log("fnc_dbMntV1:");
        ok = fnc_dbMntV1();
    }
    stored = storedVersion();
    engine::log("db_vartion:%d", stored);
    const bool current = ok && shipped >= 1 && stored >= shipped;
    // A version row of 1 or more was committed with a whole import: the save plays on the master
    // data it holds, and the shipped files are tried again at the next start.
    if (!current && stored >= 1) engine::log("the shipped master data was not imported; playing on version %d", stored);
    return (current || stored >= 1) && repairUserAndProbeWrites();
}

bool CreateDB::fnc_dbCreate() {
    sqlite3* handle = nullptr;
    fnc_sqliteOpen(&handle);
    DBConnection db(handle);
    if (!db.ok() || !dbExec(db.get(), "BEGIN")) return false;
    bool ok = true;
    for (const Table& table : kTables) ok = ok && dbExec(db.get(), table.create);
    ok = ok && insertVersionRow(db.get());
    return finish(db.get(), ok, "fnc_dbCreate");
}

bool CreateDB::fnc_dbMntV1() {
    DBConnection db(dbPath(), true);
    if (!db.ok() || !dbExec(db.get(), "BEGIN")) return false;
    return finish(db.get(), importMasterData(db.get()), "fnc_dbMntV1");
}

// The deletes and the re-import share one transaction, so a failed import leaves the game as it
// was instead of an empty database. The version check that follows then only reads and logs.
bool CreateDB::fnc_dbReset() {
    ENGINE_CHECK(!DBTransaction::isOpen(), "CreateDB::fnc_dbReset inside a DBTransaction");
    bool reset = false;
    {
        sqlite3* handle = nullptr;
        fnc_sqliteOpen(&handle);
        DBConnection db(handle);
        if (db.ok() && dbExec(db.get(), "BEGIN")) {
            bool ok = true;
            for (const Table& table : kTables) {
                std::string sql = std::string("Delete From ") + table.name + " ";
                ok = ok && dbExec(db.get(), sql.c_str());
            }
            ok = ok && insertVersionRow(db.get());
            if (ok) engine::log("fnc_dbMntV1:");
            ok = ok && importMasterData(db.get());
            reset = finish(db.get(), ok, "fnc_dbReset");
        }
    }
    fnc_dbverChk();
    return reset;
}
