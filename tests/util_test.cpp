// The shared helpers' rules: gold in four base-10000 parts, the sound switch, the next
// login-bonus moment in local time, and the checked read of a stored number.
#include "db_fixture.h"

#include "Clock.h"
#include "CreateDB.h"
#include "Device.h"
#include "Log.h"
#include "StoredNumber.h"
#include "UserDefault.h"
#include "UtilClass.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <limits>

namespace {

// Runs the helpers against a real database and preference file under the test's own root. setGold
// and gold write and read the user row directly, so UtilClass is checked by what it stores and not
// just by what it returns.
class UtilTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        engine::UserDefault::getInstance()->setFilePath(m_root + "/data/UserDefault.xml");
        // Must succeed before a test body runs: setGold only updates, so the user table and its
        // row have to exist already.
        ASSERT_TRUE(CreateDB::fnc_dbverChk());
    }
    void TearDown() override {
        // Releases the fixed time, so it does not carry over into the next test.
        engine::Clock::reset();
        DbTest::TearDown();
    }
    // The parts run from lowest to highest: a counts ones, b ten-thousands, c 10^8 and d 10^12. So
    // 1, 1, 0, 0 is 10001 gold.
    void setGold(int a, int b, int c, int d) {
        exec("UPDATE user SET moneyA = " + std::to_string(a) + ", moneyB = " + std::to_string(b) +
             ", moneyC = " + std::to_string(c) + ", moneyD = " + std::to_string(d));
    }
    std::string gold() const { return one("SELECT moneyA, moneyB, moneyC, moneyD FROM user"); }
};

// Takes the month as 1 to 12. timegm reads the fields as UTC whatever zone is set, so the expected
// moments do not depend on the machine or on the zone under test.
int64_t utc(int year, int month, int day, int hour, int minute) {
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return static_cast<int64_t>(timegm(&t));
}

}  // namespace

TEST_F(UtilTest, UtilGoldTable) {
    // Mode 1 adds and mode 0 subtracts. Worked: 0|5|0|0 is 50000, less 12345 leaves 37655, stored
    // as 7655|3|0|0. An addition past sixteen digits stops at all nines, while a subtraction
    // beyond the balance and a negative amount are refused.
    struct Case {
        const char* id;
        int a, b, c, d;
        int amount;
        int mode;
        bool ok;
        const char* after;
    };
    const Case cases[] = {
        {"add_carries", 9999, 0, 0, 0, 1, 1, true, "0|1|0|0"},
        {"add_worked", 5000, 0, 0, 0, 5001, 1, true, "1|1|0|0"},
        {"add_caps_at_sixteen_nines", 9990, 9999, 9999, 9999, 20, 1, true, "9999|9999|9999|9999"},
        {"add_largest_amount", 0, 0, 0, 0, 2147483647, 1, true, "3647|4748|21|0"},
        {"sub_worked", 0, 5, 0, 0, 12345, 0, true, "7655|3|0|0"},
        {"sub_borrows", 0, 1, 0, 0, 1, 0, true, "9999|0|0|0"},
        {"sub_borrows_twice", 0, 0, 1, 0, 1, 0, true, "9999|9999|0|0"},
        {"sub_whole_gold", 7, 3, 0, 0, 30007, 0, true, "0|0|0|0"},
        {"sub_one_more_refused", 7, 3, 0, 0, 30008, 0, false, "7|3|0|0"},
        {"negative_refused", 5, 0, 0, 0, -5, 1, false, "5|0|0|0"},
        {"negative_sub_refused", 5, 0, 0, 0, -5, 0, false, "5|0|0|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        setGold(c.a, c.b, c.c, c.d);
        EXPECT_EQ(UtilClass::fnc_gold(c.amount, c.mode), c.ok);
        // Checked for refusals as well: 30008 from 30007 must leave 7|3|0|0, with no part already
        // reduced.
        EXPECT_EQ(gold(), c.after);
    }
    expectIntact();
}

// Sixteen nines is the most the four parts hold: a larger amount is refused, never capped.
TEST_F(UtilTest, UtilGoldAmountsUpToSixteenNines) {
    const struct {
        const char* id;
        int64_t amount;
        bool ok;
        const char* after;
    } cases[] = {
        {"sixteen_nines", 9999999999999999, true, "9999|9999|9999|9999"},
        {"one_more_refused", 10000000000000000, false, "5|0|0|0"},
        {"far_more_refused", std::numeric_limits<int64_t>::max(), false, "5|0|0|0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        setGold(5, 0, 0, 0);
        EXPECT_EQ(UtilClass::fnc_gold(c.amount, 1), c.ok);
        EXPECT_EQ(gold(), c.after);
    }
}

// A write that cannot commit is never reported as paid.
TEST_F(UtilTest, UtilGoldReportsAWriteThatDidNotCommit) {
    setGold(100, 0, 0, 0);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(dbFile().c_str(), &holder), SQLITE_OK);
    // A second connection takes the exclusive lock, so the helper's write cannot go through while
    // it is held.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(UtilClass::fnc_gold(50, 0));
    // The lock is released before the balance is read, so it cannot get in the way of that check.
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(gold(), "100|0|0|0");
}

TEST_F(UtilTest, UtilPreferencesAndSoundSwitch) {
    EXPECT_EQ(UtilClass::fnc_get_pref(0, "pref_sound"), "0");
    EXPECT_EQ(UtilClass::fnc_get_pref(1, "pref_sound"), "");
    UtilClass::fnc_set_pref(1, "pref_status_page", "4");
    EXPECT_EQ(UtilClass::fnc_get_pref(0, "pref_status_page"), "0");
    UtilClass::fnc_set_pref(0, "pref_status_page", "4");
    EXPECT_EQ(UtilClass::fnc_get_pref(0, "pref_status_page"), "4");
    EXPECT_EQ(UtilClass::fnc_sound_setting(), 1);
    EXPECT_FALSE(Device::isSoundOn());
    EXPECT_EQ(UtilClass::fnc_sound_setting(), 0);
    EXPECT_EQ(UtilClass::fnc_get_pref(0, "pref_sound"), "0");
}

// The times are 64-bit; any other key is 32-bit, and a value outside 32 bits in it is a bad
// entry, never some other number: it reads "0" and the file holding it is kept aside.
TEST_F(UtilTest, UtilPreferenceWidths) {
    struct Case {
        const char* id;
        const char* key;
        int64_t stored;
        const char* reads;
        bool setAside;
    };
    const Case cases[] = {
        {"time_far_ahead", "pref_next_time", 99999999999999, "99999999999999", false},
        {"time_past_2038", "pref_prev_time", 2200000000, "2200000000", false},
        {"video_time_past_2038", "pref_prev_ad_douga_time", 4102444800, "4102444800", false},
        {"flag_too_large", "pref_shokai_kidou", 99999999999999, "0", true},
        {"flag_too_small", "pref_sound", -2147483649LL, "0", true},
        {"flag_in_range", "pref_sound", -2147483648LL, "-2147483648", false},
    };
    const std::string file = m_root + "/data/UserDefault.xml";
    engine::UserDefault* prefs = engine::UserDefault::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::filesystem::remove(file + ".bad");
        prefs->setFilePath(file);
        prefs->setInteger64ForKey(c.key, c.stored);
        prefs->setIntegerForKey("pref_extra_mode", 2);
        prefs->setFilePath(file);

        EXPECT_EQ(UtilClass::fnc_get_pref(0, c.key), c.reads);
        EXPECT_EQ(std::filesystem::exists(file + ".bad"), c.setAside);
        EXPECT_EQ(UtilClass::fnc_get_pref(0, "pref_extra_mode"), "2") << "the other values stay";
        prefs->setFilePath(file);
        EXPECT_EQ(UtilClass::fnc_get_pref(0, c.key), c.reads) << "as read again from the file";
    }

    // Written back the same way: a time past 2038 keeps its value, a flag is never cut to 32 bits.
    UtilClass::fnc_set_pref(0, "pref_prev_time", "4102444800");
    UtilClass::fnc_set_pref(0, "pref_sound", "1");
    UtilClass::fnc_set_pref(0, "pref_sound", "99999999999999");
    prefs->setFilePath(file);
    EXPECT_EQ(UtilClass::fnc_get_pref(0, "pref_prev_time"), "4102444800");
    EXPECT_EQ(UtilClass::fnc_get_pref(0, "pref_sound"), "1");
}

// The next bonus moment is the next local 12:00 or 00:00, stored with its calendar fields.
TEST_F(UtilTest, UtilNextLoginBonusMoment) {
    struct Case {
        const char* id;
        const char* zone;
        int64_t now;
        int64_t next;
        const char* fields;  // year-1900 month(0-11) day hour min
    };
    const Case cases[] = {
        {"tokyo_before_noon", "Asia/Tokyo", utc(2027, 3, 5, 2, 59), utc(2027, 3, 5, 3, 0), "127 2 5 12 0"},
        {"tokyo_noon", "Asia/Tokyo", utc(2027, 3, 5, 3, 0), utc(2027, 3, 5, 15, 0), "127 2 6 0 0"},
        {"tokyo_month_end", "Asia/Tokyo", utc(2027, 4, 30, 14, 59), utc(2027, 4, 30, 15, 0), "127 4 1 0 0"},
        {"tokyo_year_end", "Asia/Tokyo", utc(2027, 12, 31, 14, 59), utc(2027, 12, 31, 15, 0), "128 0 1 0 0"},
        {"berlin_winter_morning", "Europe/Berlin", utc(2027, 1, 10, 8, 0), utc(2027, 1, 10, 11, 0),
         "127 0 10 12 0"},
        // 01:30 CET on the day summer time starts: the moment is 12:00 CEST, as the notice says.
        {"berlin_summer_time_starts", "Europe/Berlin", utc(2027, 3, 28, 0, 30), utc(2027, 3, 28, 10, 0),
         "127 2 28 12 0"},
        // 23:00 CET on the eve of the 23-hour day: the next midnight, not the one after it.
        {"berlin_eve_of_summer_time", "Europe/Berlin", utc(2027, 3, 27, 22, 0), utc(2027, 3, 27, 23, 0),
         "127 2 28 0 0"},
        // 23:30 CEST before summer time ends: midnight is still in summer time.
        {"berlin_summer_time_ends", "Europe/Berlin", utc(2027, 10, 30, 21, 30), utc(2027, 10, 30, 22, 0),
         "127 9 31 0 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        testsupport::ScopedTimeZone zone(c.zone);
        engine::Clock::fixAt(c.now);
        UtilClass::fnc_set_login_bornaus();
        EXPECT_EQ(UtilClass::fnc_get_pref(0, "pref_next_time"), std::to_string(c.next));
        std::string fields;
        for (const char* key : {"pref_next_year", "pref_next_month", "pref_next_day", "pref_next_hour", "pref_next_min"})
            fields += (fields.empty() ? "" : " ") + UtilClass::fnc_get_pref(0, key);
        EXPECT_EQ(fields, c.fields);
    }
}

// A stored number is taken only as the plain decimal text the database and the preferences write;
// anything else, however close, is its fallback with one line naming the column.
TEST(StoredNumberTest, OnlyPlainNumbersInRangeAreTaken) {
    const struct {
        const char* text;
        int64_t want;  // with the range 0..9999, fallback 7
    } table[] = {
        {"0", 0},       {"9999", 9999}, {"42", 42},     {"-1", 7},  {"10000", 7}, {"", 7},
        {"abc", 7},     {"12abc", 7},   {" 12", 7},     {"12 ", 7}, {"+12", 7},   {"1e3", 7},
        {"12.0", 7},    {"0x10", 7},    {"9223372036854775808", 7},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.text);
        engine::LogCapture::clear();
        EXPECT_EQ(stored::number(row.text, "user.soulA", {0, 9999, 7}), row.want);
        const bool logged = !engine::LogCapture::gameLines().empty() &&
                            engine::LogCapture::gameLines().back().rfind("user.soulA: stored value", 0) == 0;
        EXPECT_EQ(logged, row.want == 7);
    }
    const struct {
        const char* text;
        double want;  // with the range -1..1, fallback 0.5
    } reals[] = {{"0.0069", 0.0069}, {"-0.02", -0.02}, {"2.0", 0.5}, {"nan", 0.5}, {"inf", 0.5}, {"", 0.5},
                 {"0.1x", 0.5}};
    for (const auto& row : reals) {
        SCOPED_TRACE(row.text);
        EXPECT_DOUBLE_EQ(stored::real(row.text, "unit.spd", {-1.0, 1.0, 0.5}), row.want);
    }
}
