// Owning wrappers for SQLite connections and statements.
#include "DBStatement.h"

#include "Log.h"

sqlite3* dbOpen(const std::string& path, bool create) {
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        dbLogError(db, "open");
        sqlite3_close(db);
        return nullptr;
    }
    // A commit ends with the journal's unlink; syncing the folder after it keeps a power cut
    // right after a player action from taking the action back.
    sqlite3_exec(db, "PRAGMA synchronous = EXTRA", nullptr, nullptr, nullptr);
    return db;
}

DBConnection::DBConnection(const std::string& path, bool create) : db(dbOpen(path, create)) {}

DBConnection::~DBConnection() { sqlite3_close(db); }

bool dbExec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    dbLogError(db, sql);
    return false;
}

namespace {

// Whether the rollback journal of db's main file is on disk, asked of the file's own VFS. An
// unanswered question counts as present: nothing is claimed stored on a guess.
bool journalExists(sqlite3* db) {
    sqlite3_vfs* vfs = nullptr;
    const char* file = sqlite3_db_filename(db, "main");
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_VFS_POINTER, &vfs) != SQLITE_OK || vfs == nullptr ||
        file == nullptr || *file == '\0')
        return true;
    int exists = 1;
    if (vfs->xAccess(vfs, sqlite3_filename_journal(file), SQLITE_ACCESS_EXISTS, &exists) != SQLITE_OK) return true;
    return exists != 0;
}

}  // namespace

bool dbCommit(sqlite3* db, const char* what) {
    if (dbExec(db, "COMMIT")) return true;
    // A failed commit closes the transaction in every case: it rolled back in place, or left its
    // journal for the next read to play back. Only a failed folder sync after the journal's
    // delete comes once the commit is durable.
    if (!sqlite3_get_autocommit(db) || sqlite3_extended_errcode(db) != SQLITE_IOERR_DIR_FSYNC || journalExists(db))
        return false;
    engine::log("%s: stored although the commit reported an error", what);
    return true;
}

DBStatement::DBStatement(sqlite3* db, const std::string& sql) {
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        dbLogError(db, sql.c_str());
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
}

DBStatement::~DBStatement() { sqlite3_finalize(stmt); }

void dbLogError(sqlite3* db, const char* what) {
    engine::log("%s failed: %s", what, db ? sqlite3_errmsg(db) : "out of memory");
}
