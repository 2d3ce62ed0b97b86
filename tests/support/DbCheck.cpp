// The check that a database file is sound.
#include "DbCheck.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace testsupport {

std::string integrityCheck(const std::string& dbFile) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(dbFile.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        out = "<cannot open: " + std::string(sqlite3_errmsg(db)) + ">";
        // A failed open can still leave a handle; it supplies the message first, then must be
        // closed.
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK) {
        out = "<" + std::string(sqlite3_errmsg(db)) + ">";
    } else {
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            out += (out.empty() ? "" : "\n") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
        }
        // A walk that stops early gets the error appended, so it cannot read as "ok".
        if (rc != SQLITE_DONE) out += "<" + std::string(sqlite3_errmsg(db)) + ">";
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

void expectIntact(const std::string& dbFile) { EXPECT_EQ(integrityCheck(dbFile), "ok") << dbFile; }

}  // namespace testsupport
