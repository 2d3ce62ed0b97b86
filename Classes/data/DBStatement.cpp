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

DBConnection::DBConnection(const std::string& path, bool create) : m_db(dbOpen(path, create)) {}

DBConnection::~DBConnection() { sqlite3_close(m_db); }

bool dbExec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    dbLogError(db, sql);
    return false;
}

DBStatement::DBStatement(sqlite3* db, const std::string& sql) {
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &m_stmt, nullptr) != SQLITE_OK) {
        dbLogError(db, sql.c_str());
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

DBStatement::~DBStatement() { sqlite3_finalize(m_stmt); }

void dbLogError(sqlite3* db, const char* what) {
    engine::log("%s failed: %s", what, db ? sqlite3_errmsg(db) : "out of memory");
}
