// The writes: each statement's effect, the failures it reports, and text that stays data.
#include <functional>
#include <string>
#include <vector>

#include "Application.h"
#include "CreateDB.h"
#include "DBTransaction.h"
#include "SelectDB.h"
#include "UpdateDB.h"
#include "db_fixture.h"

#include <sqlite3.h>

namespace {

// The tests need an application only as a place to switch the language, so the launch hook just
// reports success and the two lifecycle hooks do nothing.
class LanguageApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

}  // namespace

// Base for the write tests: a database filled from the small CSV set, with an empty log. Right
// after a reset that data holds three units, unit 1 at lv 1, and one user with moneyA 100 and
// soulA 5. The expected values below count on these numbers.
class DbUpdateTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The CSV set has to be chosen before the version check builds the tables from it.
        // DbUpdateTextStaysData counts its three units without doing a reset of its own.
        useCsv(smallCsv());
        // A fatal failure here makes gtest skip the test body, so no test runs against a
        // half-built database.
        ASSERT_TRUE(CreateDB::fnc_dbverChk());
        // Drops what the setup itself logged, so that a later logged() can match only lines from
        // the test.
        engine::LogCapture::clear();
    }
};

// One row per write: the call, then a read of what it must have changed.
TEST_F(DbUpdateTest, DbUpdateEachWrite) {
    // The write is a std::function returning bool because some rows chain two calls with &&, and
    // both must succeed. The check query may return several rows: columns are parted by "|" and
    // rows by ";".
    struct Case {
        const char* id;
        std::function<bool()> write;
        const char* check;
        std::string expected;
    };
    // Stored floats read back as doubles: 0.0055f comes out as 0.00549999997019768, the nearest
    // float shown with 15 digits, and a whole number in a real column keeps its ".0".
    const Case cases[] = {
        {"unit001", [] { return UpdateDB::fnc_upd_unit001(2, 5, 60, 20, 7, 0.0055f, 2.0f); },
         "SELECT lv, hp, atk, def, spd, wait FROM unit WHERE id = 2", "5|60|20|7|0.00549999997019768|2.0"},
        {"unit003", [] { return UpdateDB::fnc_upd_unit003(3, 0); }, "SELECT syutugeki_flg FROM unit WHERE id = 3", "0"},
        {"unit004", [] { return UpdateDB::fnc_upd_unit004(1, 1); }, "SELECT lock_flg FROM unit WHERE id = 1", "1"},
        {"unit005", [] { return UpdateDB::fnc_upd_unit005(1, 1); }, "SELECT sns_flg FROM unit WHERE id = 1", "1"},
        {"unit006_resets_spd_wait",
         [] {
             // The first write moves spd to 30 and wait to 9.0, away from their start values.
             // Without it, the comparison with spd_s and wait_s could hold even if the second
             // write left both columns alone.
             return UpdateDB::fnc_upd_unit001(1, 20, 100, 50, 30, 0.05f, 9.0f) &&
                    UpdateDB::fnc_upd_unit006(1, 40, 1, 2, 3, 10, 70, 30, 20);
         },
         "SELECT lv_max, hp_soul, atk_soul, def_soul, lv, hp, atk, def, spd = spd_s, wait = wait_s FROM unit WHERE id = 1",
         "40|1|2|3|10|70|30|20|1|1"},
        {"unit007_stage_3", [] { return UpdateDB::fnc_upd_unit007(3); }, "SELECT id, lock_flg FROM unit",
         "1|0;2|0;3|1"},
        {"user001", [] { return UpdateDB::fnc_upd_user001(2); }, "SELECT stage_id FROM user", "2"},
        {"user002", [] { return UpdateDB::fnc_upd_user002(1, 2, 3, 4); },
         "SELECT moneyA, moneyB, moneyC, moneyD FROM user", "1|2|3|4"},
        {"user003", [] { return UpdateDB::fnc_upd_user003(9999); }, "SELECT soulA FROM user", "9999"},
        {"collection001", [] { return UpdateDB::fnc_upd_collection001(2, 4, 2); },
         "SELECT id, lv, cost FROM collection", "1|0|1;2|4|2"},
        {"temp_enemy_twice",
         [] { return UpdateDB::fnc_ins_temp_enemy001(1, 5, 1) && UpdateDB::fnc_ins_temp_enemy001(1, 5, 1); },
         "SELECT * FROM temp_enemy", "1|5|1;1|5|1"},
        {"del_temp_enemy",
         [] { return UpdateDB::fnc_ins_temp_enemy001(1, 5, 1) && UpdateDB::fnc_del_temp_enemy001(); },
         "SELECT count(*) FROM temp_enemy", "0"},
        {"del_temp_unit", [] { return UpdateDB::fnc_del_temp_unit001(); }, "SELECT count(*) FROM temp_unit", "0"},
        {"temp_collection001", [] { return UpdateDB::fnc_upd_temp_collection001(3, 12); },
         "SELECT active_time FROM temp_collection WHERE id = 3", "12"},
        {"del_temp_collection", [] { return UpdateDB::fnc_del_temp_collection001(); },
         "SELECT count(*) FROM temp_collection", "0"},
        {"achivment001", [] { return UpdateDB::fnc_upd_achivment001(1); }, "SELECT id, lockflg FROM achivment",
         "1|0;2|1"},
        {"extramode001", [] { return UpdateDB::fnc_upd_extramode001(2, -15); },
         "SELECT id, score FROM extramode", "1|0;2|-15"},
        {"unknown_course_changes_nothing", [] { return UpdateDB::fnc_upd_extramode001(9, 5); },
         "SELECT id, score FROM extramode", "1|0;2|0"},
        {"no_unit_to_unlock", [] { return UpdateDB::fnc_upd_unit007(0); }, "SELECT id, lock_flg FROM unit",
         "1|0;2|1;3|1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Rows must not see each other's writes. The unit004 row sets lock_flg of unit 1 to 1,
        // while the later unit007 rows expect that unit at 0 again.
        ASSERT_TRUE(CreateDB::fnc_dbReset());
        // Success is expected even where nothing changes: an unknown course in extramode001 and a
        // stage with no unit to unlock both return true. Writes addressed to a missing unit id are
        // held to the opposite rule in DbUpdateMissingRowIsFailure.
        EXPECT_TRUE(c.write());
        std::string got;
        // The separator goes in only once there is text before it, so "1|0|1" and "2|4|2" become
        // "1|0|1;2|4|2" with no ";" at either end.
        for (const std::string& row : rows(c.check)) got += (got.empty() ? "" : ";") + row;
        EXPECT_EQ(got, c.expected);
        expectIntact();
    }
}

// The language set at the moment of the call picks the column: Japanese writes name, English
// writes name_eng. Reading both at the end also shows that the second write left the first one's
// column alone.
TEST_F(DbUpdateTest, DbUpdateNameByDeviceLanguage) {
    LanguageApp app;
    engine::Application::setLanguage(engine::LanguageType::JAPANESE);
    EXPECT_TRUE(UpdateDB::fnc_upd_unit002(1, "勇者"));
    engine::Application::setLanguage(engine::LanguageType::ENGLISH);
    EXPECT_TRUE(UpdateDB::fnc_upd_unit002(1, "Hero"));
    // The language was set through a static call and does not end with the app object, so it is
    // handed back to the locale before other tests run.
    engine::Application::useLocaleLanguage();
    EXPECT_EQ(one("SELECT name, name_eng FROM unit WHERE id = 1"), "勇者|Hero");
}

// Text is bound, never spliced into the SQL.
TEST_F(DbUpdateTest, DbUpdateTextStaysData) {
    // Spliced into a statement, the quote would close the literal, WHERE 1 would hit every row,
    // the DROP would follow and "--" would swallow the rest. Bound as a parameter, it has to read
    // back character for character.
    const std::string name = "x' WHERE 1; DROP TABLE unit; --";
    EXPECT_TRUE(UpdateDB::fnc_upd_unit002(2, name));
    EXPECT_EQ(one("SELECT name_eng FROM unit WHERE id = 2"), name);
    EXPECT_EQ(one("SELECT count(*) FROM unit"), "3");
    expectIntact();
}

// A write that cannot commit says so, leaves the row as it was and logs one line.
TEST_F(DbUpdateTest, DbUpdateFailureIsReported) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dbFile().c_str(), &other), SQLITE_OK);
    // While this second connection holds the exclusive lock, no other connection can get the lock
    // a write needs, so both updates below must come back false.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(UpdateDB::fnc_upd_user002(5, 0, 0, 0));
    EXPECT_FALSE(UpdateDB::fnc_upd_user003(7));
    // The lock is released before the row is read, because with a rollback journal an exclusive
    // transaction keeps readers out as well.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(logged("UpdateDB::fnc_upd_user002 failed: not written"));
    EXPECT_EQ(one("SELECT moneyA, soulA FROM user"), "100|5");

    // The other way to fail: the statement cannot even be prepared. Two lines are expected then,
    // the database's own reason and the name of the write that was not stored.
    exec("DROP TABLE extramode");
    engine::LogCapture::clear();
    EXPECT_FALSE(UpdateDB::fnc_upd_extramode001(1, 50));
    EXPECT_TRUE(logged("no such table: extramode"));
    EXPECT_TRUE(logged("UpdateDB::fnc_upd_extramode001 failed: not written"));
    // A failed write must leave nothing open or locked behind, so the next one, on a table that
    // still exists, goes through.
    EXPECT_TRUE(UpdateDB::fnc_upd_user003(7));
    EXPECT_EQ(one("SELECT soulA FROM user"), "7");
    expectIntact();
}

// A write that addresses a row no one has (no user row, a unit or power-up id that is missing)
// has stored nothing and says so.
TEST_F(DbUpdateTest, DbUpdateMissingRowIsFailure) {
    // damage is SQL run before the write, or "" for none. The user writes take no id, so the only
    // way to make them miss is to empty the table; the others are given an id that does not exist.
    struct Case {
        const char* id;
        const char* damage;
        std::function<bool()> write;
    };
    const Case cases[] = {
        {"user001_no_user", "DELETE FROM user", [] { return UpdateDB::fnc_upd_user001(2); }},
        {"user002_no_user", "DELETE FROM user", [] { return UpdateDB::fnc_upd_user002(1, 2, 3, 4); }},
        {"user003_no_user", "DELETE FROM user", [] { return UpdateDB::fnc_upd_user003(9); }},
        {"unit001_unknown", "", [] { return UpdateDB::fnc_upd_unit001(99, 5, 60, 20, 7, 1.0f, 2.0f); }},
        {"unit002_unknown", "", [] { return UpdateDB::fnc_upd_unit002(99, "x"); }},
        {"unit003_unknown", "", [] { return UpdateDB::fnc_upd_unit003(99, 1); }},
        {"unit004_unknown", "", [] { return UpdateDB::fnc_upd_unit004(99, 1); }},
        {"unit005_unknown", "", [] { return UpdateDB::fnc_upd_unit005(99, 1); }},
        {"unit006_unknown", "", [] { return UpdateDB::fnc_upd_unit006(99, 40, 1, 1, 1, 1, 1, 1, 1); }},
        {"collection001_unknown", "", [] { return UpdateDB::fnc_upd_collection001(9, 1, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(CreateDB::fnc_dbReset());
        if (*c.damage) exec(c.damage);
        // Taken after the damage and before the write, so the comparison at the end covers the
        // whole dump and not only the table addressed.
        const std::vector<std::string> before = dump();
        engine::LogCapture::clear();
        EXPECT_FALSE(c.write());
        // To SQLite an UPDATE that matches no row is a success. The failure therefore has to come
        // from looking at the number of changed rows, and this log line shows that it did.
        EXPECT_TRUE(logged("changed no row"));
        EXPECT_EQ(dump(), before);
    }
}

// The scope of one action: its writes are stored together at commit, seen by its own reads
// before that, and a failure anywhere in it stores none of them.
class DbTransactionTest : public DbUpdateTest {
protected:
    // Packs the three values the scopes touch into "moneyA|soulA/lv", which is "100|5/1" after a
    // reset. It reads through a connection of its own, so it shows only what has been committed.
    std::string state() const { return one("SELECT moneyA, soulA FROM user") + "/" + one("SELECT lv FROM unit WHERE id = 1"); }
};

TEST_F(DbTransactionTest, DbTransactionCommitsTogether) {
    {
        DBTransaction action;
        EXPECT_TRUE(UpdateDB::fnc_upd_user003(40));
        EXPECT_TRUE(UpdateDB::fnc_upd_unit001(1, 7, 40, 9, 3, 0.1f, 2.0f));
        // Another connection still sees the game as it was: nothing is stored yet.
        EXPECT_EQ(state(), "100|5/1");
        // The game's own read goes through the open scope and must already find 40 at index 5,
        // soulA, while state() just above still reports 5.
        user_row user;
        SelectDB::fnc_user001(user);
        EXPECT_EQ(user[5], "40") << "the action's own reads see its writes";
        EXPECT_TRUE(action.ok());
        EXPECT_TRUE(action.commit());
    }
    EXPECT_EQ(state(), "100|40/7");
    // Single writes work alone again.
    EXPECT_TRUE(UpdateDB::fnc_upd_user003(41));
    EXPECT_EQ(one("SELECT soulA FROM user"), "41");
    expectIntact();
}

TEST_F(DbTransactionTest, DbTransactionFailureStoresNothing) {
    // Each action opens its own scope inside the lambda, so the scope has ended by the time the
    // loop checks the result. The void return also lets the ASSERT macros be used inside, where
    // they leave only the lambda.
    struct Case {
        const char* id;
        std::function<void()> action;
    };
    const Case cases[] = {
        // The second statement fails: the first is taken back, the third is refused.
        {"second_fails",
         [this] {
             // The trigger lets the user update pass and aborts the unit update. It is created
             // before the scope begins, so the rollback does not take it away and the loop has to
             // drop it.
             exec("CREATE TRIGGER boom BEFORE UPDATE ON unit BEGIN SELECT RAISE(ABORT, 'boom'); END");
             DBTransaction action;
             EXPECT_TRUE(UpdateDB::fnc_upd_user003(40));
             EXPECT_FALSE(UpdateDB::fnc_upd_unit001(1, 7, 40, 9, 3, 0.1f, 2.0f));
             // A valid write if made alone. It is refused because the scope has already failed,
             // since storing it would leave half an action.
             EXPECT_FALSE(UpdateDB::fnc_upd_user002(1, 0, 0, 0));
             EXPECT_FALSE(action.ok());
             EXPECT_FALSE(action.commit());
         }},
        {"missing_row_fails",
         [] {
             DBTransaction action;
             EXPECT_TRUE(UpdateDB::fnc_upd_user003(40));
             EXPECT_FALSE(UpdateDB::fnc_upd_unit001(99, 7, 40, 9, 3, 0.1f, 2.0f));
             EXPECT_FALSE(action.commit());
         }},
        {"left_without_commit",
         [] {
             // Both writes succeed and no commit follows, so ending the scope has to undo them.
             DBTransaction action;
             EXPECT_TRUE(UpdateDB::fnc_upd_user003(40));
             EXPECT_TRUE(UpdateDB::fnc_upd_unit001(1, 7, 40, 9, 3, 0.1f, 2.0f));
         }},
        {"joined_scope_left_without_commit",
         [] {
             DBTransaction action;
             {
                 // The inner scope joins the outer one. Leaving it without a commit fails the
                 // whole action although its write succeeded, so the outer scope then refuses
                 // further writes and its own commit.
                 DBTransaction part;
                 EXPECT_TRUE(UpdateDB::fnc_upd_user003(40));
             }
             EXPECT_FALSE(action.ok());
             EXPECT_FALSE(UpdateDB::fnc_upd_unit001(1, 7, 40, 9, 3, 0.1f, 2.0f));
             EXPECT_FALSE(action.commit());
         }},
        // The commit itself cannot take its lock: everything stays as it was.
        {"commit_fails",
         [this] {
             DBTransaction action;
             EXPECT_TRUE(UpdateDB::fnc_upd_user003(40));
             sqlite3* other = nullptr;
             ASSERT_EQ(sqlite3_open(dbFile().c_str(), &other), SQLITE_OK);
             sqlite3_stmt* reading = nullptr;
             ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT * FROM user", -1, &reading, nullptr), SQLITE_OK);
             // A statement that has delivered a row and is not finished keeps a shared lock. The
             // earlier update could run beside readers, but the commit needs the file to itself
             // and is refused.
             ASSERT_EQ(sqlite3_step(reading), SQLITE_ROW);
             EXPECT_FALSE(action.commit());
             // The statement must be finalized first, as sqlite3_close refuses to close a
             // connection that still has one open.
             sqlite3_finalize(reading);
             sqlite3_close(other);
         }},
        {"cannot_begin",
         [this] {
             engine::FileUtils* files = engine::FileUtils::getInstance();
             const std::string writable = files->getWritablePath();
             // A folder under a plain file cannot exist: the open fails.
             writeFile(m_root + "/plain", "x");
             files->setWritablePath(m_root + "/plain/data");
             {
                 DBTransaction action;
                 // The path is put right as soon as the scope has failed to open. The write below
                 // could reach the database again, so its refusal comes from the failed scope and
                 // not from the path.
                 files->setWritablePath(writable);
                 EXPECT_FALSE(action.ok());
                 EXPECT_FALSE(UpdateDB::fnc_upd_user003(40));
                 EXPECT_FALSE(action.commit());
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(CreateDB::fnc_dbReset());
        c.action();
        // Left in place, the trigger would break the unit updates that later rows expect to
        // succeed. IF EXISTS covers the rows that never create it.
        exec("DROP TRIGGER IF EXISTS boom");
        EXPECT_EQ(state(), "100|5/1");
        EXPECT_FALSE(DBTransaction::isOpen());
        EXPECT_TRUE(UpdateDB::fnc_upd_user003(6)) << "single writes work again";
        expectIntact();
    }
}

TEST_F(DbTransactionTest, DbTransactionJoinedScopeCommitsWithTheOuter) {
    DBTransaction action;
    {
        DBTransaction part;
        EXPECT_TRUE(UpdateDB::fnc_upd_user003(40));
        // The inner commit reports success but only agrees to the outer one: the other connection
        // still reads "100|5/1" until action.commit() stores both writes.
        EXPECT_TRUE(part.commit());
    }
    EXPECT_EQ(state(), "100|5/1") << "a joined scope stores nothing on its own";
    EXPECT_TRUE(UpdateDB::fnc_upd_unit001(1, 7, 40, 9, 3, 0.1f, 2.0f));
    EXPECT_TRUE(action.commit());
    EXPECT_EQ(state(), "100|40/7");
}
