// Owning wrappers for one SQLite connection and one prepared statement of the game database,
// plus the one-line error log every database failure writes.
#pragma once

#include <sqlite3.h>

#include <string>

// Opens `path` read-write, creating it when `create` is set, with the game's settings; null (and
// a log line) when that failed.
sqlite3* dbOpen(const std::string& path, bool create);

// The open database file; closes it when it goes out of scope. Every call opens its own.
class DBConnection {
public:
    // Opens with dbOpen; ok() tells whether it worked.
    DBConnection(const std::string& path, bool create);
    // Takes over a handle opened elsewhere (null when the open failed).
    explicit DBConnection(sqlite3* handle) : db(handle) {}
    ~DBConnection();
    DBConnection(const DBConnection&) = delete;
    DBConnection& operator=(const DBConnection&) = delete;

    bool ok() const { return db != nullptr; }
    sqlite3* get() const { return db; }

private:
    sqlite3* db = nullptr;
};

// One prepared statement, finalized when it goes out of scope.
class DBStatement {
public:
    // Prepares the whole text; ok() is false (and a log line was written) when that failed.
    DBStatement(sqlite3* db, const std::string& sql);
    ~DBStatement();
    DBStatement(const DBStatement&) = delete;
    DBStatement& operator=(const DBStatement&) = delete;

    bool ok() const { return stmt != nullptr; }
    sqlite3_stmt* get() const { return stmt; }

private:
    sqlite3_stmt* stmt = nullptr;
};

// Runs statements without results; false (and a log line naming `sql`) on failure.
bool dbExec(sqlite3* db, const char* sql);

// Runs "COMMIT" and tells whether the transaction is stored. The one error after which it is: the
// transaction is closed, its journal deleted, and only the folder's sync that followed failed;
// then true, with one log line naming `what`. Any other error stored nothing.
bool dbCommit(sqlite3* db, const char* what);

// "<what> failed: <SQLite's message>" on the game log.
void dbLogError(sqlite3* db, const char* what);
