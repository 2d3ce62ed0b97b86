// Creation, data-version check, CSV import, reset and the recovery from bad files and bad data.
#include <filesystem>
#include <functional>

#include "CreateDB.h"
#include "SelectDB.h"
#include "UpdateDB.h"
#include "db_fixture.h"

#include <sqlite3.h>

namespace {

// Drives CreateDB's start check and reset against the shipped CSV files or small hand-written
// ones, then checks the outcome with direct SQL reads and the captured log. UpdateDB calls stand
// for play, while raw SQL and rewritten bytes stand for damage. Most tests follow one path:
// prepare files, clear the log, make one call, then compare the return value, the log and the
// stored rows. Where a call has to fail, the test also checks what it left behind, since a later
// start depends on it.
const std::vector<std::string> kTableOrder = {"dbver",          "stage",     "user",       "unit",      "monster",
                                              "lvup",           "collection", "temp_collection", "temp_unit",
                                              "temp_enemy",     "achivment", "extramode",  "extramonster"};

// Counts an empty line and a last line without a line feed too, so expected row counts follow the
// shipped files. The name is joined straight to MORVEL_ASSET_DIR, which therefore has to end with
// a slash.
int csvLines(const std::string& name) {
    std::ifstream in(std::string(MORVEL_ASSET_DIR) + "CSV/" + name);
    int n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
}

// Some play on the shipped data: every kind of player state moves away from its CSV value.
void play() {
    EXPECT_TRUE(UpdateDB::fnc_upd_unit001(1, 12, 90, 40, 20, 0.005f, 2.5f));
    EXPECT_TRUE(UpdateDB::fnc_upd_unit007(3));
    // After these three user calls the row reads 1|2|1234|5|0|0|42: stage 2, then the four values
    // of fnc_upd_user002, then 42. DbImportUserRowRepaired compares against exactly this, so
    // change both together.
    EXPECT_TRUE(UpdateDB::fnc_upd_user001(2));
    EXPECT_TRUE(UpdateDB::fnc_upd_user002(1234, 5, 0, 0));
    EXPECT_TRUE(UpdateDB::fnc_upd_user003(42));
    EXPECT_TRUE(UpdateDB::fnc_upd_collection001(1, 3, 2));
    EXPECT_TRUE(UpdateDB::fnc_upd_temp_collection001(2, 17));
    EXPECT_TRUE(UpdateDB::fnc_ins_temp_enemy001(2, 33, 2));
    EXPECT_TRUE(UpdateDB::fnc_upd_achivment001(2));
    EXPECT_TRUE(UpdateDB::fnc_upd_extramode001(1, 777));
}

}  // namespace

TEST_F(DbTest, DbImportFirstStartCreatesImportsAndLogs) {
    ASSERT_TRUE(CreateDB::fnc_dbverChk());
    // The full list is compared, so an extra line or another order fails as well: shipped version,
    // import, then the version now stored.
    EXPECT_EQ(gameLog(), (std::vector<std::string>{"csv_db_ver:1", "fnc_dbMntV1:", "dbver:101", "db_vartion:1"}));
    // Rows of sqlite_master in rowid order give the tables in the order they were created.
    EXPECT_EQ(rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"), kTableOrder);
    EXPECT_EQ(one("SELECT id, dbver FROM dbver"), "1|1");
    // Table and file names do not match throughout: extramode is filled from extraStage.csv. The
    // tables left out are dbver, checked above, and temp_unit and temp_enemy, which start empty.
    const std::pair<const char*, const char*> files[] = {
        {"user", "user.csv"},         {"stage", "stage.csv"},           {"unit", "unit.csv"},
        {"monster", "monster.csv"},   {"lvup", "lvup.csv"},             {"collection", "collection.csv"},
        {"temp_collection", "temp_collection.csv"}, {"achivment", "achivment.csv"},
        {"extramonster", "extraMonster.csv"},       {"extramode", "extraStage.csv"}};
    for (const auto& [table, file] : files)
        EXPECT_EQ(one(std::string("SELECT count(*) FROM ") + table), std::to_string(csvLines(file))) << table;
    // The two counts are joined as text, so "00" means both tables are empty.
    EXPECT_EQ(one("SELECT count(*) FROM temp_unit") + one("SELECT count(*) FROM temp_enemy"), "00");
    expectIntact();

    // A later start with the same shipped version only reads and logs.
    std::vector<std::string> before = dump();
    engine::LogCapture::clear();
    ASSERT_TRUE(CreateDB::fnc_dbverChk());
    // No fnc_dbMntV1 line this time: stored version 1 equals shipped version 1, so the import is
    // skipped.
    EXPECT_EQ(gameLog(), (std::vector<std::string>{"csv_db_ver:1", "db_vartion:1"}));
    EXPECT_EQ(dump(), before);
}

TEST_F(DbTest, DbImportStoredVersionHigherImportsNothing) {
    ASSERT_TRUE(CreateDB::fnc_dbverChk());
    // Stored 5 against shipped 1: a lower shipped version must neither import nor pull the stored
    // number down.
    exec("UPDATE dbver SET dbver = 5");
    std::vector<std::string> before = dump();
    engine::LogCapture::clear();
    EXPECT_TRUE(CreateDB::fnc_dbverChk());
    EXPECT_EQ(gameLog(), (std::vector<std::string>{"csv_db_ver:1", "db_vartion:5"}));
    EXPECT_EQ(dump(), before);
}

// One fixture set per row, with one file replaced; the check query's rows joined by ';'.
TEST_F(DbTest, DbImportFormatCases) {
    struct Case {
        const char* id;
        const char* file;
        std::string content;
        bool ok;
        const char* check;
        std::string expected;
        // Text the log has to contain. It is read without a null check below, so a case without
        // such text still needs a string here.
        const char* logPiece;
    };
    // Kept apart from the digits that follow it in the file: a hex escape takes in all hex digits
    // after it, so "\xBF1" in one literal would be a single value too large for a char.
    const std::string bom = "\xEF\xBB\xBF";
    const Case cases[] = {
        {"short_line", "collection.csv", "1,0,1,i1,名前,Name1\n2,0,2,i2\n", true,
         "SELECT id, cost, filemame, name, name_eng FROM collection", "1|1|i1|名前|Name1;2|2|i2|名前|Name1", ""},
        {"short_first_line", "collection.csv", "1,0,1\n", true, "SELECT id, filemame, name_eng FROM collection",
         "1|NULL|NULL", ""},
        {"trailing_comma", "collection.csv", "1,0,1,a,b,c\n2,0,2,d,e,\n", true,
         "SELECT id, name, name_eng FROM collection", "1|b|c;2|e|c", ""},
        {"empty_middle_line", "collection.csv", "1,0,1,a,b,c\n\n2,0,2,d,e,f\n", true,
         "SELECT id, name_eng FROM collection", "1|c;1|c;2|f", ""},
        {"empty_first_line", "collection.csv", "\n1,0,1,a,b,c\n", true, "SELECT id, name_eng FROM collection",
         "NULL|NULL;1|c", ""},
        {"no_final_lf", "collection.csv", "1,0,1,a,b,c\n2,0,2,d,e,f", true, "SELECT count(*) FROM collection", "2",
         ""},
        {"empty_text_field", "collection.csv", "1,0,1,,b,c\n", true,
         "SELECT typeof(filemame), length(filemame) FROM collection", "text|0", ""},
        {"extra_fields", "collection.csv", "1,0,1,a,b,c,x,y\n", true, "SELECT * FROM collection", "1|0|1|a|b|c", ""},
        {"crlf_text_last", "collection.csv", "1,0,1,a,b,c\r\n", true, "SELECT name_eng = 'c' || char(13) FROM collection",
         "1", ""},
        {"crlf_int_last", "temp_collection.csv", "1,5\r\n2,0\r\n", true,
         "SELECT typeof(active_time), active_time FROM temp_collection", "integer|5;integer|0", ""},
        {"lenient_numbers", "temp_collection.csv", " +7abc,-3\n", true, "SELECT id, active_time FROM temp_collection",
         "7|-3", ""},
        {"int_limits", "temp_collection.csv", "2147483647,-2147483648\n", true,
         "SELECT id, active_time FROM temp_collection", "2147483647|-2147483648", ""},
        {"two_version_lines", "dbver.csv", "1,2\n1,3\n", true, "SELECT dbver FROM dbver", "3", ""},
        {"bad_number", "collection.csv", "1,0,1,a,b,c\n2,x,1,a,b,c\n", false, "SELECT count(*) FROM collection", "0",
         "CSV/collection.csv:2: field 2 is not a number"},
        {"int_too_big", "temp_collection.csv", "1,2147483648\n", false, "SELECT count(*) FROM temp_collection", "0",
         "CSV/temp_collection.csv:1: field 2 is not a number"},
        {"bad_real", "lvup.csv", "1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,inf,0\n", false, "SELECT count(*) FROM lvup",
         "0", "CSV/lvup.csv:1: field 20 is not a number"},
        {"lone_cr_line", "temp_collection.csv", "1,0\n\r\n", false, "SELECT count(*) FROM temp_collection", "0",
         "CSV/temp_collection.csv:2: field 1 is not a number"},
        {"bom", "user.csv", bom + "1,1,100,0,0,0,5\n", false, "SELECT count(*) FROM user", "0",
         "CSV/user.csv: starts with a byte-order mark"},
        {"missing_file", "extraStage.csv", "", false, "SELECT count(*) FROM extramonster", "0",
         "CSV/extraStage.csv: missing or empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::error_code ec;
        // A case that passed leaves its version stored; without this removal the next case would
        // find the same version and import nothing. The error_code form does not throw if the
        // removal fails.
        std::filesystem::remove(dbFile(), ec);
        std::map<std::string, std::string> files = smallCsv();
        files[c.file] = c.content;
        useCsv(files);
        engine::LogCapture::clear();
        EXPECT_EQ(CreateDB::fnc_dbverChk(), c.ok);
        std::string got;
        for (const std::string& row : rows(c.check)) got += (got.empty() ? "" : ";") + row;
        EXPECT_EQ(got, c.expected);
        // Three outcomes: 3 for two_version_lines, where the last line wins over 2; 1 for the
        // other good cases; 0 after a refused import. The file name is turned into a std::string
        // because comparing two char pointers would compare addresses.
        EXPECT_EQ(one("SELECT dbver FROM dbver"), c.ok ? (std::string(c.file) == "dbver.csv" ? "3" : "1") : "0");
        if (*c.logPiece) {
            EXPECT_TRUE(logged(c.logPiece)) << "log lacks: " << c.logPiece;
        }
        expectIntact();
    }
}

TEST_F(DbTest, DbImportVersionLinesLogged) {
    std::map<std::string, std::string> files = smallCsv();
    files["dbver.csv"] = "1,2\n1,3\n";
    useCsv(files);
    ASSERT_TRUE(CreateDB::fnc_dbverChk());
    // With two lines in dbver.csv, csv_db_ver and dbver:101 are each logged twice, while the
    // import itself runs once. The version stored at the end is that of the last line, 3.
    EXPECT_EQ(gameLog(), (std::vector<std::string>{"csv_db_ver:2", "csv_db_ver:3", "fnc_dbMntV1:", "dbver:101",
                                                   "dbver:101", "db_vartion:3"}));
}

TEST_F(DbTest, DbImportFailedImportIsRetriedNextStart) {
    std::map<std::string, std::string> files = smallCsv();
    files["monster.csv"] = "1,monster01.png,1,forty,8,2,100,300,235\n";
    useCsv(files);
    EXPECT_FALSE(CreateDB::fnc_dbverChk());
    // Version 0 is below the shipped 1, and that is what makes the next start import again.
    EXPECT_EQ(one("SELECT dbver FROM dbver"), "0");
    EXPECT_TRUE(logged("fnc_dbMntV1 failed, rolled back"));

    // Just the asset folder changes here; the database from the failed attempt stays and is the
    // one being retried.
    useCsv(smallCsv());
    EXPECT_TRUE(CreateDB::fnc_dbverChk());
    EXPECT_EQ(one("SELECT dbver FROM dbver"), "1");
    // Exact counts: a row left over from the failed attempt would show up as a surplus.
    EXPECT_EQ(one("SELECT count(*) FROM monster"), "3");
    EXPECT_EQ(one("SELECT count(*) FROM user"), "1");
    expectIntact();
}

// A newer shipped version replaces the master data and keeps the game in progress.
TEST_F(DbTest, DbImportHigherVersionKeepsPlayerState) {
    useCsv(smallCsv(1));
    ASSERT_TRUE(CreateDB::fnc_dbverChk());
    // The ids in these calls have to exist in smallCsv, for example units 1 to 3 and collections 1
    // and 2. An update that matches no row would leave the comparison below with nothing but
    // imported values.
    EXPECT_TRUE(UpdateDB::fnc_upd_unit001(1, 12, 90, 40, 20, 0.05f, 1.5f));
    EXPECT_TRUE(UpdateDB::fnc_upd_unit006(2, 40, 1, 2, 3, 5, 50, 20, 8));
    EXPECT_TRUE(UpdateDB::fnc_upd_unit007(2));
    EXPECT_TRUE(UpdateDB::fnc_upd_user001(2));
    EXPECT_TRUE(UpdateDB::fnc_upd_user002(1234, 5, 6, 7));
    EXPECT_TRUE(UpdateDB::fnc_upd_user003(42));
    EXPECT_TRUE(UpdateDB::fnc_upd_collection001(2, 3, 2));
    EXPECT_TRUE(UpdateDB::fnc_upd_temp_collection001(3, 17));
    EXPECT_TRUE(UpdateDB::fnc_ins_temp_enemy001(2, 33, 2));
    EXPECT_TRUE(UpdateDB::fnc_upd_achivment001(1));
    EXPECT_TRUE(UpdateDB::fnc_upd_extramode001(2, 777));
    // Where a table mixes master data and progress, the query names just the columns that must
    // survive. The limits id <= 3 and id <= 2 keep out unit 4 and achievement 3, which version 2
    // adds.
    const char* const playerState[] = {
        "SELECT id, lv, lv_max, hp, atk, def, spd, wait, hp_soul, atk_soul, def_soul, lock_flg FROM unit WHERE id <= 3",
        "SELECT * FROM user", "SELECT id, lv, cost FROM collection", "SELECT * FROM temp_collection",
        "SELECT * FROM temp_enemy", "SELECT id, lockflg FROM achivment WHERE id <= 2", "SELECT id, score FROM extramode"};
    std::vector<std::vector<std::string>> before;
    for (const char* sql : playerState) before.push_back(rows(sql));

    // Version 2 renames a unit, strengthens a monster, adds a stage, a unit and an achievement.
    std::map<std::string, std::string> files = smallCsv(2);
    files["stage.csv"] += "3,stage02.tmx,1,5\n";
    // Replaced as a whole: monster 1 goes from 40 hp and 100 money to 45 and 110, and monster 4 is
    // new.
    files["monster.csv"] = "1,monster01.png,1,45,8,2,110,300,235\n2,monster02.png,2,60,12,4,120,300,235\n"
                           "3,monster02.png,2,60,12,4,120,335,255\n4,monster03.png,3,90,15,6,150,300,235\n";
    // A reference, so the edits below change the map entry that useCsv() writes out.
    std::string& units = files["unit.csv"];
    // The 9 is the length of "Swordsman". If that name left smallCsv, find would return npos and
    // replace would throw.
    units.replace(units.find("Swordsman"), 9, "Blade Master");
    units += "4,魔法使い,Mage,actor04.png,actor04.png,actor04.png,1,30,0,30,12,2,0,1,0,1,3.5,2,0.0075,0,0,0,30,12,2,"
             "0.0075,3.5,3\n";
    files["achivment.csv"] += "3,森の探索者,Forest Explorer,30,6,3,1,3,1\n";
    useCsv(files);
    engine::LogCapture::clear();
    ASSERT_TRUE(CreateDB::fnc_dbverChk());
    EXPECT_EQ(gameLog(), (std::vector<std::string>{"csv_db_ver:2", "fnc_dbMntV1:", "dbver:101", "db_vartion:2"}));

    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(rows(playerState[i]), before[i]) << playerState[i];
    EXPECT_EQ(one("SELECT count(*) FROM user"), "1");
    // Equal counts show that known units were updated in place and not inserted a second time
    // beside the played rows.
    EXPECT_EQ(one("SELECT count(*) || ',' || count(DISTINCT id) FROM unit"), "4,4");
    EXPECT_EQ(one("SELECT count(*) FROM stage"), "3");
    EXPECT_EQ(one("SELECT count(*) FROM monster"), "4");
    // lvup and extramonster have the same lines in both versions, so their counts must not grow
    // when they are imported again.
    EXPECT_EQ(one("SELECT count(*) FROM lvup"), "3");
    EXPECT_EQ(one("SELECT count(*) FROM extramonster"), "2");
    EXPECT_EQ(one("SELECT name_eng FROM unit WHERE id = 1"), "Blade Master");
    EXPECT_EQ(one("SELECT hp, money FROM monster WHERE id = 1"), "45|110");
    // A unit without a played row takes its level and lock flag from the CSV line.
    EXPECT_EQ(one("SELECT lv, lock_flg FROM unit WHERE id = 4"), "1|1");
    EXPECT_EQ(one("SELECT lockflg FROM achivment WHERE id = 3"), "1");
    expectIntact();
}

TEST_F(DbTest, DbImportResetAfterPlayEqualsNewInstall) {
    ASSERT_TRUE(CreateDB::fnc_dbverChk());
    std::vector<std::string> fresh = dump();
    play();
    // Guards the test itself: if play() changed nothing, the equality after the reset would prove
    // nothing.
    EXPECT_NE(dump(), fresh);
    engine::LogCapture::clear();
    EXPECT_TRUE(CreateDB::fnc_dbReset());
    EXPECT_EQ(dump(), fresh);
    // Unlike a first start, the import lines come before csv_db_ver: the reset imports without
    // comparing versions first, and the versions are logged after it.
    EXPECT_EQ(gameLog(), (std::vector<std::string>{"fnc_dbMntV1:", "dbver:101", "csv_db_ver:1", "db_vartion:1"}));
    expectIntact();
}

TEST_F(DbTest, DbImportFailedResetKeepsTheGame) {
    useCsv(smallCsv());
    ASSERT_TRUE(CreateDB::fnc_dbverChk());
    EXPECT_TRUE(UpdateDB::fnc_upd_user003(42));
    std::vector<std::string> played = dump();
    std::map<std::string, std::string> files = smallCsv();
    files["achivment.csv"] += "3,x,y,1,1,1,1,three,1\n";
    useCsv(files);
    EXPECT_FALSE(CreateDB::fnc_dbReset());
    EXPECT_TRUE(logged("CSV/achivment.csv:3: field 8 is not a number"));
    EXPECT_TRUE(logged("fnc_dbReset failed, rolled back"));
    // The dump still holds the 42 from before the reset, so the failed import took its deletions
    // back too.
    EXPECT_EQ(dump(), played);

    files["dbver.csv"] = "";
    // The good file goes back in, so that dbver.csv alone can make this second reset fail.
    files["achivment.csv"] = smallCsv()["achivment.csv"];
    useCsv(files);
    EXPECT_FALSE(CreateDB::fnc_dbReset());
    EXPECT_EQ(dump(), played);
    expectIntact();
}

// A file that is no game database is kept aside under a new name and a new one is created.
TEST_F(DbTest, DbImportUnreadableFileKeptAside) {
    struct Case {
        const char* id;
        std::function<void(const std::string&)> make;
    };
    // The last two cases are valid SQLite files, so opening them succeeds and the schema has to be
    // looked at. In missing_column even the table name dbver is right and just its version column
    // is absent.
    const Case cases[] = {
        {"zero_bytes", [](const std::string& path) { writeFile(path, ""); }},
        {"garbage", [](const std::string& path) { writeFile(path, std::string(3000, 'x') + "not a database"); }},
        {"wrong_schema",
         [](const std::string& path) {
             sqlite3* db = nullptr;
             // sqlite3_open creates the file if there is none, so the SQL below produces a real
             // database. It is closed again before its bytes are read for the comparison.
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('keep me')", nullptr, nullptr,
                          nullptr);
             sqlite3_close(db);
         }},
        {"missing_column",
         [](const std::string& path) {
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE dbver(id INTEGER)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Also removes the copy the previous case set aside, so the number starts at 1 again.
        // Setting the writable path afterwards makes the folder anew, which the raw file writes
        // need.
        std::filesystem::remove_all(engine::FileUtils::getInstance()->getWritablePath());
        engine::FileUtils::getInstance()->setWritablePath(m_root + "/data");
        c.make(dbFile());
        // Read before the check, because the check moves this file away and puts a new database
        // under its name.
        std::string original = readFile(dbFile());
        engine::LogCapture::clear();
        EXPECT_TRUE(CreateDB::fnc_dbverChk());
        std::string aside = dbFile() + ".unreadable-1";
        EXPECT_TRUE(std::filesystem::exists(aside));
        EXPECT_EQ(readFile(aside), original);
        EXPECT_TRUE(logged("kept as " + aside));
        EXPECT_EQ(one("SELECT dbver FROM dbver"), "1");
        expectIntact();
    }
    // A second bad file does not overwrite the first one kept aside.
    writeFile(dbFile(), "junk");
    EXPECT_TRUE(CreateDB::fnc_dbverChk());
    // The .unreadable-1 of the last case is still in the folder, so this file gets the next free
    // number.
    EXPECT_TRUE(std::filesystem::exists(dbFile() + ".unreadable-2"));
    EXPECT_EQ(readFile(dbFile() + ".unreadable-2"), "junk");
}

// Header and schema intact, a table's data page damaged: the quick check finds it, the file is
// kept aside as it was and a new game is made, so the player is not stuck with a save no read works on.
TEST_F(DbTest, DbImportDamagedDataPagesKeptAside) {
    for (const char* table : {"unit", "user", "lvup"}) {
        SCOPED_TRACE(table);
        std::filesystem::remove_all(engine::FileUtils::getInstance()->getWritablePath());
        engine::FileUtils::getInstance()->setWritablePath(m_root + "/data");
        ASSERT_TRUE(CreateDB::fnc_dbverChk());
        // Marks the old game: a soulA of 0 at the end shows that the player got a new one.
        exec("UPDATE user SET soulA = 77");
        const int pageSize = std::stoi(one("PRAGMA page_size"));
        // rootpage is the page where the table's tree begins, so overwriting it makes the table
        // unreadable while the header and sqlite_master stay whole.
        const int root = std::stoi(one(std::string("SELECT rootpage FROM sqlite_master WHERE name = '") + table + "'"));
        std::string bytes = readFile(dbFile());
        // SQLite numbers pages from 1, so page n starts at (n - 1) * pageSize; with 4096-byte
        // pages, root page 3 starts at byte 8192. Exactly one page is replaced by one of equal
        // length, so the other pages keep their offsets.
        bytes.replace(static_cast<size_t>(root - 1) * pageSize, static_cast<size_t>(pageSize),
                      std::string(static_cast<size_t>(pageSize), '\x5a'));
        writeFile(dbFile(), bytes);
        engine::LogCapture::clear();
        // True although the save was damaged: the result tells whether a usable database exists
        // now.
        EXPECT_TRUE(CreateDB::fnc_dbverChk());
        EXPECT_TRUE(logged("GameDate.db: quick_check:"));
        EXPECT_EQ(readFile(dbFile() + ".unreadable-1"), bytes);
        EXPECT_EQ(one("SELECT count(*) FROM unit"), std::to_string(csvLines("unit.csv")));
        EXPECT_EQ(one("SELECT soulA FROM user"), "0");
        expectIntact();
    }
}

// A save that lost its user row, or whose stage is no stage, is played again from the first
// stage with a log line; the units, power-ups and achievements stay as they were.
TEST_F(DbTest, DbImportUserRowRepaired) {
    struct Case {
        const char* id;
        const char* damage;
        const char* user;
        // Null means that no repair is expected, and then the log must hold no "GameDate.db:"
        // line.
        const char* logLine;
    };
    // The second column is the stage. A bad stage costs just that value, back to 1, while 1234, 5
    // and 42 stay; a lost row comes back at stage 1 with zeros, as its old values are gone.
    const Case cases[] = {
        {"no_user_row", "DELETE FROM user", "1|1|0|0|0|0|0", "no user row"},
        {"stage_past_the_last", "UPDATE user SET stage_id = 9999", "1|1|1234|5|0|0|42", "is no stage"},
        {"stage_zero", "UPDATE user SET stage_id = 0", "1|1|1234|5|0|0|42", "is no stage"},
        {"stage_null", "UPDATE user SET stage_id = NULL", "1|1|1234|5|0|0|42", "is no stage"},
        {"fine", "", "1|2|1234|5|0|0|42", nullptr},
    };
    ASSERT_TRUE(CreateDB::fnc_dbverChk());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // All cases share one database, so each starts from a reset followed by the same play().
        ASSERT_TRUE(CreateDB::fnc_dbReset());
        play();
        if (*c.damage) exec(c.damage);
        // group_concat folds all units into one string, so one(), which returns a single row, can
        // compare the whole table.
        const std::string units = one("SELECT group_concat(lv || ':' || lock_flg) FROM unit");
        engine::LogCapture::clear();
        EXPECT_TRUE(CreateDB::fnc_dbverChk());
        EXPECT_EQ(one("SELECT * FROM user"), c.user);
        EXPECT_EQ(one("SELECT count(*) FROM user"), "1");
        EXPECT_EQ(one("SELECT group_concat(lv || ':' || lock_flg) FROM unit"), units);
        // Level 3 was set by play() through fnc_upd_collection001, so it shows that the repair
        // left the power-ups alone.
        EXPECT_EQ(one("SELECT lv FROM collection WHERE id = 1"), "3");
        if (c.logLine) EXPECT_TRUE(logged(c.logLine));
        else EXPECT_FALSE(logged("GameDate.db:"));
        expectIntact();
    }
}

// A file that cannot take a write (here a trigger stands for a read-only folder or a full disk)
// is reported by the check, and left as it was.
TEST_F(DbTest, DbImportUnwritableFileReported) {
    ASSERT_TRUE(CreateDB::fnc_dbverChk());
    // The update has to come before the trigger, which would refuse it. The trigger fires on
    // updates of user alone, so this test depends on the check trying such a write.
    exec("UPDATE user SET soulA = 77; CREATE TRIGGER ro BEFORE UPDATE ON user BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    engine::LogCapture::clear();
    EXPECT_FALSE(CreateDB::fnc_dbverChk());
    EXPECT_TRUE(logged("GameDate.db cannot be written now"));
    EXPECT_FALSE(std::filesystem::exists(dbFile() + ".unreadable-1"));
    // With the trigger gone the same file passes the check, and the 77 shows that it is still the
    // old game.
    exec("DROP TRIGGER ro");
    EXPECT_TRUE(CreateDB::fnc_dbverChk());
    EXPECT_EQ(one("SELECT soulA FROM user"), "77");
}

// A good game that another connection holds locked is left alone: never moved aside.
TEST_F(DbTest, DbImportLockedFileIsLeftAlone) {
    ASSERT_TRUE(CreateDB::fnc_dbverChk());
    exec("UPDATE user SET soulA = 77");
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(dbFile().c_str(), &holder), SQLITE_OK);
    // An exclusive transaction shuts out other connections. Until it ends the test looks just at
    // the log and at file names, because a query through rows() would meet the same lock.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::LogCapture::clear();
    EXPECT_FALSE(CreateDB::fnc_dbverChk());
    EXPECT_TRUE(logged("cannot be read now"));
    EXPECT_FALSE(std::filesystem::exists(dbFile() + ".unreadable-1"));
    // The lock has to be released here, or the second check would fail like the first.
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_TRUE(CreateDB::fnc_dbverChk());
    EXPECT_EQ(one("SELECT soulA FROM user"), "77");
    expectIntact();
}

// The file service the import reads through: bytes unchanged, "" for a missing file, and a
// writable folder that exists and ends with '/'.
TEST_F(DbTest, DbImportFileService) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(m_root + "/new/folder");
    EXPECT_EQ(files->getWritablePath(), m_root + "/new/folder/");
    EXPECT_TRUE(std::filesystem::is_directory(m_root + "/new/folder"));

    // The first part is exactly 8 bytes. The zero byte is added as its own string because a
    // constructor taking a plain char pointer would stop there; the "z" after it shows that
    // reading goes on past a zero.
    const std::string bytes = std::string("a,b\r\n\xEF\xBB\xBF", 8) + std::string(1, '\0') + "z";
    useCsv({{"x.csv", bytes}});
    EXPECT_EQ(files->getStringFromFile("CSV/x.csv"), bytes);
    // A full path works as well as a name relative to the asset root.
    EXPECT_EQ(files->getStringFromFile(files->fullPathForFilename("CSV/x.csv")), bytes);
    EXPECT_EQ(files->getStringFromFile("CSV/none.csv"), "");
    // A folder is not a file and gets the same answer as a missing one.
    EXPECT_EQ(files->getStringFromFile("CSV"), "");
    EXPECT_EQ(files->fullPathForFilename("/abs/file.png"), "/abs/file.png");
    EXPECT_TRUE(files->isFileExist(files->fullPathForFilename("CSV/x.csv")));
    // No start has run in this new folder, so the path is well formed but nothing is there.
    EXPECT_FALSE(files->isFileExist(files->getWritablePath() + "GameDate.db"));
}
