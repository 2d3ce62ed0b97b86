// libFuzzer harness of the CSV master-data import. The input is "<file name>\n<bytes>": the bytes
// replace that one of the eleven shipped files (an unknown name picks one by its length), the
// others stay as shipped. Each run imports into a fresh install, or over a saved game.
#include "CreateDB.h"
#include "DbCheck.h"
#include "FileUtils.h"
#include "Log.h"
#include "TempDir.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs the import on a private copy of the shipped files with one of them replaced, then checks
// the resulting database through SQL. LLVMFuzzerInitialize has to come first: it fills g_root, the
// asset copies and g_savedGame, which the runs share. A run swaps in the input's bytes, sets the
// starting database, imports, checks, and puts the shipped file back for the next run. A broken
// rule aborts the process, which libFuzzer reports with the input.
const char* const kFiles[] = {"dbver.csv",      "user.csv",          "stage.csv",          "unit.csv",
                              "monster.csv",    "lvup.csv",          "collection.csv",     "temp_collection.csv",
                              "achivment.csv",  "extraMonster.csv",  "extraStage.csv"};
// The tables contents() compares; a change in a table not named here would go unnoticed.
const char* const kTables[] = {"dbver",      "stage",     "user",       "unit",      "monster",     "lvup",      "collection",
                               "temp_collection", "temp_unit", "temp_enemy", "achivment", "extramode", "extramonster"};

// Ends in a slash, so paths are made by plain joining.
std::string g_root;
std::string g_savedGame;  // a played game whose stored version is older than the shipped one

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are flushed before the
    // import or SQLite opens the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string dbFile() { return g_root + "data/GameDate.db"; }

// Every row of every table, for telling whether a failed import left the file untouched.
std::string contents() {
    sqlite3* db = nullptr;
    std::string out;
    // Read-only, so that looking at a missing database does not create an empty one.
    if (sqlite3_open_v2(dbFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        for (const char* table : kTables) {
            sqlite3_stmt* stmt = nullptr;
            std::string sql = std::string("SELECT * FROM ") + table;
            out += std::string("[") + table + "]";
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
                while (sqlite3_step(stmt) == SQLITE_ROW) {
                    for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                        const unsigned char* text = sqlite3_column_text(stmt, c);
                        out += text ? reinterpret_cast<const char*>(text) : "NULL";
                        out += '|';
                    }
                    out += '\n';
                }
            }
            sqlite3_finalize(stmt);
        }
    }
    // Also needed after a failed open, which usually still hands out a handle; closing null does
    // nothing.
    sqlite3_close(db);
    return out;
}

std::string one(const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out = "<none>";
    if (sqlite3_open_v2(dbFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW &&
            sqlite3_column_text(stmt, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out;
}

void expect(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "csv_import_fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Static, because the runs use its path long after this function returns.
    static const testsupport::TempDir tmp("csvfuzz", testsupport::TempDir::Where::memory);
    g_root = tmp.path() + "/";
    fs::create_directories(g_root + "assets/CSV");
    for (const char* name : kFiles) fs::copy_file(std::string(MORVEL_ASSET_DIR "CSV/") + name, g_root + "assets/CSV/" + name);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setAssetRoot(g_root + "assets/");
    files->setWritablePath(g_root + "data");

    // The saved game: shipped data, some progress, and a stored version one below the shipped one.
    expect(CreateDB::fnc_dbverChk(), "the shipped data does not import");
    sqlite3* db = nullptr;
    sqlite3_open(dbFile().c_str(), &db);
    // 1234 is the value the runs look for after a successful import over this save.
    sqlite3_exec(db, "UPDATE user SET soulA = 1234; UPDATE unit SET lv = 7 WHERE id = 1; UPDATE dbver SET dbver = 0",
                 nullptr, nullptr, nullptr);
    // Closed before the file is copied as raw bytes, so no connection still has it open.
    sqlite3_close(db);
    g_savedGame = readFile(dbFile());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The log keeps every line for the tests to read: a run of millions of inputs must not.
    engine::LogCapture::clear();
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t newline = input.find('\n');
    std::string name = input.substr(0, newline == std::string::npos ? 0 : newline);
    std::string bytes = newline == std::string::npos ? input : input.substr(newline + 1);
    // The length counts the name and newline too: "x\n1,2" is 5 bytes and names no known file, so
    // 5 % 11 picks lvup.csv. Without a newline the whole input is the file's bytes.
    const char* file = kFiles[size % 11];
    for (const char* known : kFiles)
        if (name == known) file = known;

    std::string csv = g_root + "assets/CSV/" + file;
    std::string shipped = readFile(csv);
    writeFile(csv, bytes);
    // SQLite could take a journal left by an earlier run for this database's own and roll it back
    // into the file put here next.
    fs::remove(dbFile() + "-journal");
    // The last byte's low bit picks the start: '1' (49) imports over the save, a final newline
    // (10) into a fresh install, as do empty bytes.
    bool overSave = !bytes.empty() && (bytes.back() & 1);
    if (overSave) {
        writeFile(dbFile(), g_savedGame);
    } else {
        fs::remove(dbFile());
    }
    // Taken after the save is in place and before the import; rows are compared rather than file
    // bytes, which may differ for equal data.
    std::string before = overSave ? contents() : "";

    bool ok = CreateDB::fnc_dbverChk();

    expect(testsupport::integrityCheck(dbFile()) == "ok", "the database is damaged after the import");
    expect(!fs::exists(dbFile() + ".unreadable-1"), "a good file was moved aside");
    if (overSave && !ok) expect(contents() == before, "a failed import changed the saved game");
    if (overSave && ok) {
        // Checked before the souls, since one() reads just the first row.
        expect(one("SELECT count(*) FROM user") == "1", "the import left more or fewer than one user row");
        expect(one("SELECT soulA FROM user") == "1234", "the import lost the player's souls");
    }
    // Passes when there is not exactly one user row, a missing table included; with one user row
    // the stored version must still be 0.
    if (!overSave && !ok) expect(one("SELECT count(*) FROM user") != "1" || one("SELECT dbver FROM dbver") == "0",
                                 "a failed first import left data behind a version");
    writeFile(csv, shipped);
    return 0;
}
