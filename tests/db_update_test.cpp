// The writes: each statement's effect, the failures it reports, and text that stays data.
#include <functional>

#include "Application.h"
#include "CreateDB.h"
#include "SelectDB.h"
#include "UpdateDB.h"
#include "db_fixture.h"

#include <sqlite3.h>

namespace {

// Gives the language test an Application object; the hooks do nothing because the run loop is not
// started.
class LanguageApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

}  // namespace

// Uses the small fixture set instead of the shipped data, so expected values such as 100 for
// moneyA can be written out in the tests.
class DbUpdateTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        useCsv(smallCsv());
        ASSERT_TRUE(CreateDB::fnc_dbverChk());
        engine::LogCapture::clear();
    }
};

// One row per write: the call, then a read of what it must have changed.
TEST_F(DbUpdateTest, DbUpdateEachWrite) {
    struct Case {
        const char* id;
        std::function<bool()> write;
        const char* check;
        std::string expected;
    };
    // Expected values are the column texts, so 0.0055f reads back as 0.00549999997019768. In
    // unit006 the first write moves spd and wait away from spd_s and wait_s, and the final "1|1"
    // says that both comparisons hold again after the second. Saving the same enemy twice gives
    // two rows, since nothing makes them unique. An unknown id returns true: the result tells that
    // the statement ran, not that a row matched.
    const Case cases[] = {
        {"unit001", [] { return UpdateDB::fnc_upd_unit001(2, 5, 60, 20, 7, 0.0055f, 2.0f); },
         "SELECT lv, hp, atk, def, spd, wait FROM unit WHERE id = 2", "5|60|20|7|0.00549999997019768|2.0"},
        {"unit003", [] { return UpdateDB::fnc_upd_unit003(3, 0); }, "SELECT syutugeki_flg FROM unit WHERE id = 3", "0"},
        {"unit004", [] { return UpdateDB::fnc_upd_unit004(1, 1); }, "SELECT lock_flg FROM unit WHERE id = 1", "1"},
        {"unit005", [] { return UpdateDB::fnc_upd_unit005(1, 1); }, "SELECT sns_flg FROM unit WHERE id = 1", "1"},
        {"unit006_resets_spd_wait",
         [] {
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
        {"unknown_id_changes_nothing", [] { return UpdateDB::fnc_upd_extramode001(9, 5); },
         "SELECT id, score FROM extramode", "1|0;2|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Restores the fixture rows before each case. Some cases empty a table or change the same
        // unit as another, so without this the result would depend on their order.
        ASSERT_TRUE(CreateDB::fnc_dbReset());
        EXPECT_TRUE(c.write());
        std::string got;
        for (const std::string& row : rows(c.check)) got += (got.empty() ? "" : ";") + row;
        EXPECT_EQ(got, c.expected);
        expectIntact();
    }
}

TEST_F(DbUpdateTest, DbUpdateNameByDeviceLanguage) {
    // Has to stay alive until the language has been set back.
    LanguageApp app;
    // The same call writes name under Japanese and name_eng under English. The final read shows
    // both, so neither write touched the other column.
    engine::Application::setLanguage(engine::LanguageType::JAPANESE);
    EXPECT_TRUE(UpdateDB::fnc_upd_unit002(1, "勇者"));
    engine::Application::setLanguage(engine::LanguageType::ENGLISH);
    EXPECT_TRUE(UpdateDB::fnc_upd_unit002(1, "Hero"));
    // The chosen language outlasts this test, so it is set back to the locale for the ones that
    // follow.
    engine::Application::useLocaleLanguage();
    EXPECT_EQ(one("SELECT name, name_eng FROM unit WHERE id = 1"), "勇者|Hero");
}

// Text is bound, never spliced into the SQL.
TEST_F(DbUpdateTest, DbUpdateTextStaysData) {
    // The quote would end a text literal if the name were pasted into the statement, and the rest
    // would run as SQL. Bound as a parameter it is stored character for character. The read of
    // name_eng relies on the language not being Japanese here.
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
    // The lock is held by a second connection and lasts until the ROLLBACK, so both writes below
    // have to give up and return false instead of waiting for it to end.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(UpdateDB::fnc_upd_user002(5, 0, 0, 0));
    EXPECT_FALSE(UpdateDB::fnc_upd_user003(7));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(logged("UpdateDB::fnc_upd_user002 failed: not written"));
    // These are the fixture values, 100 and 5. Neither 5 nor 7 from the refused writes has reached
    // the row.
    EXPECT_EQ(one("SELECT moneyA, soulA FROM user"), "100|5");

    // The second kind of failure: the statement cannot even be prepared. SQLite's own message is
    // logged along with the line that names the function.
    exec("DROP TABLE extramode");
    engine::LogCapture::clear();
    EXPECT_FALSE(UpdateDB::fnc_upd_extramode001(1, 50));
    EXPECT_TRUE(logged("no such table: extramode"));
    EXPECT_TRUE(logged("UpdateDB::fnc_upd_extramode001 failed: not written"));
    // A failed write must not block the next one, for example by leaving a transaction open.
    EXPECT_TRUE(UpdateDB::fnc_upd_user003(7));
    EXPECT_EQ(one("SELECT soulA FROM user"), "7");
    expectIntact();
}
