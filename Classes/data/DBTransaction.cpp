// The shared transaction of one player action.
#include "DBTransaction.h"

#include <sqlite3.h>

#include "CreateDB.h"
#include "DBStatement.h"
#include "Log.h"

namespace {

// The one open scope of the engine's thread.
struct Open {
    sqlite3* db = nullptr;
    int depth = 0;
    bool failed = false;
};
Open g_open;

void rollBack() {
    // A failed statement (a full disk, an I/O error) may already have ended the transaction.
    if (g_open.db != nullptr && !sqlite3_get_autocommit(g_open.db)) dbExec(g_open.db, "ROLLBACK");
}

// Ends the outermost scope: no scope is open afterwards.
void end() {
    ENGINE_CHECK(g_open.depth == 1, "DBTransaction: the outer scope ended before a joined one");
    sqlite3_close(g_open.db);
    g_open = Open{};
}

}  // namespace

DBTransaction::DBTransaction() {
    if (g_open.depth++ > 0) return;
    outermost = true;
    sqlite3* handle = nullptr;
    CreateDB::fnc_sqliteOpen(&handle);
    g_open.db = handle;
    if (handle == nullptr || !dbExec(handle, "BEGIN")) {
        engine::log("DBTransaction: could not begin; the action's writes are refused");
        sqlite3_close(handle);
        g_open.db = nullptr;
        g_open.failed = true;
    }
}

DBTransaction::~DBTransaction() {
    if (!outermost) {
        // A joined scope left without commit is a failed part of the action.
        if (!done) g_open.failed = true;
        --g_open.depth;
        return;
    }
    if (done) return;
    rollBack();
    end();
}

bool DBTransaction::ok() const { return !g_open.failed; }

bool DBTransaction::commit() {
    ENGINE_CHECK(!done, "DBTransaction::commit called twice");
    done = true;
    if (!outermost) return !g_open.failed;
    bool stored = !g_open.failed && dbCommit(g_open.db, "DBTransaction");
    if (!stored) {
        rollBack();
        engine::log("DBTransaction: rolled back; nothing of the action was stored");
    }
    end();
    return stored;
}

sqlite3* DBTransaction::connection() { return g_open.failed ? nullptr : g_open.db; }

bool DBTransaction::isOpen() { return g_open.depth > 0; }

void DBTransaction::fail() {
    if (g_open.depth > 0) g_open.failed = true;
}
