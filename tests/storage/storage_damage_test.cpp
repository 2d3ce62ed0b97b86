// Damaged files at start: a broken "GameDate.db" (or something else in its place), a broken
// preference file, broken CSV master data. For each: no crash, a log line naming the file, a
// playable game, and the player's own file kept aside under a new name, never deleted.
#include "Campaign.h"

#include "Log.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

namespace fs = std::filesystem;
using namespace campaign;

namespace {

// Gives "" for a path that cannot be opened, so here a missing file and an empty one look alike.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces what the path held. The temporary stream closes at the end of the statement, so the
// bytes are written out before the game starts on the file.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The same seed gives the same bytes in every run, so a failing case can be repeated. The calls
// below use different seeds, and each byte is the low 8 bits of one generator step.
std::string randomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(rng());
    return out;
}

// Searches the game's own lines and the diagnostic ones, so it does not matter which of the two
// the message went to.
bool logged(const std::string& piece) {
    for (const auto* lines : {&engine::LogCapture::gameLines(), &engine::LogCapture::diagLines()})
        for (const std::string& line : *lines)
            if (line.find(piece) != std::string::npos) return true;
    return false;
}

// A file of the folder, other than `except`, holding exactly `bytes`: where the start kept it.
std::string keptAs(const std::string& dir, const std::string& bytes, const std::string& except) {
    // Looks at the folder's top level only and compares whole contents, so a copy with even one
    // byte changed does not count as kept. Folders are skipped before anything is read.
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name != except && entry.is_regular_file() && readFile(entry.path().string()) == bytes) return name;
    }
    // No file name is empty, so "" can stand for "not found".
    return "";
}

// A played save: a first start with some progress stored.
std::string playedSave() {
    // The first call plays a whole session to build the save; later calls in the same process
    // return the stored bytes. They are returned by value, so a case may damage its copy without
    // spoiling the next one's.
    static std::string bytes;
    if (bytes.empty()) {
        const testsupport::TempDir tmp("save");
        const std::string dir = tmp.path() + "/";
        EXPECT_EQ(checkPlayable(dir), "");
        sqlite3* db = nullptr;
        sqlite3_open((dir + "GameDate.db").c_str(), &db);
        // Stage 3 is the mark the master data test looks for at its end, to tell this save from a
        // newly created one.
        sqlite3_exec(db, "UPDATE user SET soulA = 77, stage_id = 3", nullptr, nullptr, nullptr);
        // Closed before the file is read, so the bytes are taken with no connection of this
        // function still open on it.
        sqlite3_close(db);
        bytes = readFile(dir + "GameDate.db");
    }
    return bytes;
}

// One kind of damage. `make` gets the full path in a new folder and creates the damaged thing
// there itself. `keptAside` is false where a folder or a link stands in the file's place, as there
// are no file bytes to compare.
struct Case {
    const char* id;
    const char* file;                                  // the damaged file, in the data folder
    std::function<void(const std::string& path)> make;
    bool keptAside;                                    // its bytes must be found under a new name
    const char* logPiece;                              // a log line holds this
};

}  // namespace

TEST(StorageDamage, DamagedDataFilesAreKeptAsideAndTheGamePlays) {
    const std::string db = "GameDate.db";
    const std::string prefs = "UserDefault.xml";
    const Case cases[] = {
        {"db zero bytes", "GameDate.db", [](const std::string& p) { writeFile(p, ""); }, true, "GameDate.db"},
        {"db truncated", "GameDate.db",
         [](const std::string& p) { writeFile(p, playedSave().substr(0, playedSave().size() / 3)); }, true, "GameDate.db"},
        {"db random", "GameDate.db", [](const std::string& p) { writeFile(p, randomBytes(8192, 1)); }, true, "GameDate.db"},
        {"db wrong schema", "GameDate.db",
         [](const std::string& p) {
             // A valid SQLite file without the game's tables: opening it succeeds, and only a look
             // at the schema shows that it is not a save.
             sqlite3* h = nullptr;
             sqlite3_open(p.c_str(), &h);
             sqlite3_exec(h, "CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES('mine')", nullptr, nullptr, nullptr);
             sqlite3_close(h);
         },
         true, "GameDate.db"},
        {"db damaged page", "GameDate.db",
         [](const std::string& p) {
             std::string bytes = playedSave();
             // A page in the middle of the file, past the schema: only a page check finds it.
             size_t page = 4096, at = (bytes.size() / page / 2) * page;
             // The offset is rounded down to a whole page: a save of 163840 bytes has 40 pages, 40
             // / 2 = 20, so bytes 81920 to 86015 are replaced. The length stays the same, so the
             // file's size does not betray the damage.
             bytes.replace(at, page, randomBytes(page, 2));
             writeFile(p, bytes);
         },
         true, "GameDate.db"},
        {"db folder", "GameDate.db",
         [](const std::string& p) {
             // The file inside makes the folder non-empty, so a plain remove of the path would
             // fail on it.
             fs::create_directory(p);
             writeFile(p + "/inside.txt", "mine");
         },
         false, "GameDate.db"},
        {"db dangling link", "GameDate.db",
         [](const std::string& p) { fs::create_symlink(p + ".gone/none.db", p); }, false, "GameDate.db"},
        {"prefs empty", "UserDefault.xml", [](const std::string& p) { writeFile(p, ""); }, true, "UserDefault.xml"},
        {"prefs truncated", "UserDefault.xml",
         [](const std::string& p) { writeFile(p, "<?xml version=\"1.0\"?>\n<preferences>\n<int key=\"pref_sound\" va"); },
         true, "UserDefault.xml"},
        {"prefs not xml", "UserDefault.xml", [](const std::string& p) { writeFile(p, randomBytes(300, 3)); }, true,
         "UserDefault.xml"},
        {"prefs out of 32 bits", "UserDefault.xml",
         [](const std::string& p) {
             // 99999999999 is above the 32-bit limit of 2147483647 but fits in 64 bits. The XML is
             // well formed and the second entry is good, so only the number's range is wrong.
             writeFile(p, "<preferences><int key=\"pref_sound\" value=\"99999999999\"/>"
                          "<int key=\"pref_status_page\" value=\"2\"/></preferences>");
         },
         true, "UserDefault.xml"},
        {"prefs out of 64 bits", "UserDefault.xml",
         [](const std::string& p) {
             // Twenty digits, above even the unsigned 64-bit limit of 18446744073709551615, so
             // reading it into a 64-bit number overflows too.
             writeFile(p, "<preferences><int key=\"pref_prev_time\" value=\"99999999999999999999\"/>"
                          "<int key=\"pref_sound\" value=\"1\"/></preferences>");
         },
         true, "UserDefault.xml"},
    };
    size_t tried = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ++tried;
        const testsupport::TempDir tmp("damage");
        const std::string dir = tmp.path() + "/";
        const std::string path = dir + c.file;
        c.make(path);
        // Read before the start, which may move or replace the file. symlink_status does not
        // follow links, so the dangling link and the folder give "" here instead of being read.
        std::string original = fs::is_regular_file(fs::symlink_status(path)) ? readFile(path) : "";
        Allow allow;
        allow.emptyDbKeptAside = true;
        allow.prefsKeptAside = true;
        EXPECT_EQ(checkPlayable(dir, allow), "");
        if (c.keptAside) {
            EXPECT_TRUE(logged(c.logPiece)) << "no log line names " << c.logPiece;
            // The damaged file's own name is left out of the search: the bytes have to turn up
            // under another name, and a file merely left in place fails the case.
            EXPECT_NE(keptAs(dir, original, c.file), "") << "the damaged file was not kept";
        } else {
            EXPECT_TRUE(logged(c.logPiece)) << "no log line names " << c.logPiece;
            // Whatever stood in the file's place is still there, under its name or another.
            bool kept = false;
            // Matches the name as a prefix, so both "GameDate.db" and a longer name beginning with
            // it count. A regular file does not count, since a new database created under the old
            // name would otherwise pass for the folder or link.
            for (const auto& entry : fs::directory_iterator(dir))
                kept |= entry.path().filename().string().rfind(c.file, 0) == 0 &&
                        !fs::is_regular_file(fs::symlink_status(entry.path()));
            EXPECT_TRUE(kept) << "the folder or link in the file's place is gone";
        }
    }
    std::cout << "damaged data files: " << tried << " tried\n";
}

// A new build whose master data is damaged, started over a played save: the import is refused
// and rolled back with a line naming the file, the save stays as it was and plays on the master
// data it holds.
TEST(StorageDamage, DamagedMasterDataKeepsTheSave) {
    // `imports` tells whether the new build's data should be taken in despite the change. An empty
    // result from `damage` means the file is removed, and an empty `logPiece` means no line naming
    // the file is looked for.
    const struct {
        const char* id;
        const char* file;
        std::function<std::string(const std::string&)> damage;  // shipped bytes -> damaged bytes
        bool imports;
        const char* logPiece;
    } cases[] = {
        {"junk", "unit.csv", [](const std::string&) { return randomBytes(2000, 4); }, false, "CSV/unit.csv"},
        {"byte-order mark", "stage.csv", [](const std::string& s) { return "\xEF\xBB\xBF" + s; }, false,
         "CSV/stage.csv: starts with a byte-order mark"},
        {"crlf", "monster.csv",
         [](const std::string& s) {
             // Turns each "\n" into "\r\n" and leaves the other characters alone; the import
             // should accept such line ends.
             std::string out;
             for (char c : s) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return out;
         },
         true, ""},
        {"over-long line", "lvup.csv",
         [](const std::string& s) {
             // Adds 100000 extra fields, 200000 characters, to the end of the first line, before
             // its line break. The shipped file must contain a line break, or the second substr
             // throws.
             std::string extra;
             for (int i = 0; i < 100000; ++i) extra += ",0";
             return s.substr(0, s.find('\n')) + extra + s.substr(s.find('\n'));
         },
         true, ""},
        {"32-bit overflow", "user.csv", [](const std::string&) { return std::string("1,1,2147483648,0,0,0,0\n"); },
         false, "CSV/user.csv:1: field 3"},
        {"missing", "achivment.csv", [](const std::string&) { return std::string(); }, false,
         "CSV/achivment.csv: missing or empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const testsupport::TempDir tmp("csv");
        const std::string root = tmp.path() + "/";
        fs::create_directories(root + "assets/CSV");
        // The resources are only linked because nothing here changes them. The CSV files are
        // copied, as some are overwritten or removed below and the shipped ones must stay as they
        // are.
        fs::create_directory_symlink(fs::path(MORVEL_ASSET_DIR) / "res", root + "assets/res");
        for (const auto& entry : fs::directory_iterator(std::string(MORVEL_ASSET_DIR) + "CSV"))
            fs::copy_file(entry.path(), root + "assets/CSV/" + entry.path().filename().string());
        // Raises the shipped version to 2 while the save holds version 1, so the start has a
        // reason to import.
        writeFile(root + "assets/CSV/dbver.csv", "1,2\n");
        std::string shipped = readFile(root + "assets/CSV/" + c.file);
        std::string damaged = c.damage(shipped);
        if (damaged.empty()) {
            fs::remove(root + "assets/CSV/" + c.file);
        } else {
            writeFile(root + "assets/CSV/" + c.file, damaged);
        }
        fs::create_directories(root + "data");
        // The save must be in place before the start, or the game would create a new one and there
        // would be no older version to import over.
        writeFile(root + "data/GameDate.db", playedSave());

        Allow allow;
        allow.importRefused = !c.imports;
        EXPECT_EQ(checkPlayable(root + "data/", allow, root + "assets/"), "");
        // Checked both ways: the line must appear when the import is refused and must be absent
        // when it goes through.
        EXPECT_EQ(logged("the shipped master data was not imported; playing on version 1"), !c.imports);
        if (*c.logPiece) {
            EXPECT_TRUE(logged(c.logPiece)) << "no log line names the file";
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((root + "data/GameDate.db").c_str(), &db), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        // Joins the stored version and the player's stage into one text. An accepted import gives
        // "2,3" and a refused one "1,3"; the 3 shows that the player's row survived either way.
        sqlite3_prepare_v2(db, "SELECT (SELECT dbver FROM dbver) || ',' || stage_id FROM user", -1, &stmt, nullptr);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))), c.imports ? "2,3" : "1,3")
            << "version and the player's stage";
        // The statement is finalized first, because sqlite3_close refuses to close a connection
        // that still has one. Its text was copied into a string before this.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
}
