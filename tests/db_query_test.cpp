// The reads: each query's row shape on the shipped data, the text forms of the values, the
// caller's presets where nothing is found, bounded row lists and NULL columns.
#include <functional>

#include "CreateDB.h"
#include "SelectDB.h"
#include "UpdateDB.h"
#include "db_fixture.h"

namespace {

// A marker that neither isInteger nor isReal accepts, so a field that still holds it was not
// written by the query.
const std::string kUnset = "<unset>";

// Taking the array by reference lets the compiler deduce N, so one function serves row types of
// different widths.
template <size_t N>
void preset(std::string (&row)[N]) {
    for (std::string& field : row) field = kUnset;
}

// The copy carries its own size, which can be checked against the expected forms, and compares
// field by field with ==.
template <size_t N>
std::vector<std::string> asVector(const std::string (&row)[N]) {
    return std::vector<std::string>(row, row + N);
}

// Accepts digits with an optional leading minus. An empty text, a lone "-", "+5" and "5.0" are
// refused, so a REAL column cannot pass as an integer.
bool isInteger(const std::string& s) {
    if (s.empty()) return false;
    size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Requires a decimal point: "2.0" passes and "2" does not. The other characters are checked
// against a set without regard to their order, which allows exponents and refuses "inf" and "nan".
bool isReal(const std::string& s) {
    return s.find('.') != std::string::npos && s.find_first_not_of("-0123456789.e+") == std::string::npos;
}

}  // namespace

// Starts each test from the imported shipped data with an empty log, so messages found later come
// from the queries and not from the import.
class DbQueryTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ASSERT_TRUE(CreateDB::fnc_dbverChk());
        engine::LogCapture::clear();
    }
};

// Every single-row query on the shipped data: all fields of its shape filled, each in the form
// its column has: 'i' integer, 'r' REAL with a decimal point, 't' text, '-' not touched.
TEST_F(DbQueryTest, DbQueryShapesOnShippedData) {
    // forms has one letter per field, in column order, so its length is also the expected width of
    // the row.
    struct Case {
        const char* id;
        std::function<std::vector<std::string>()> read;
        std::string forms;
    };
    // Each reader presets its own row first, which is what makes an untouched field visible.
    // user001 and user002 fill the same row type, but the first writes six of the seven fields and
    // leaves the last as it was.
    const Case cases[] = {
        {"dbver001", [] { number_row r; preset(r); SelectDB::fnc_dbver001(r); return asVector(r); }, "i"},
        {"stage001", [] { stage_map_row r; preset(r); SelectDB::fnc_stage001(r); return asVector(r); }, "it"},
        {"stage002", [] { number_row r; preset(r); SelectDB::fnc_stage002(r); return asVector(r); }, "i"},
        {"stage003", [] { stage_soul_row r; preset(r); SelectDB::fnc_stage003(r, 5); return asVector(r); }, "ii"},
        {"user001", [] { user_row r; preset(r); SelectDB::fnc_user001(r); return asVector(r); }, "iiiiii-"},
        {"user002", [] { user_row r; preset(r); SelectDB::fnc_user002(r); return asVector(r); }, "iiiiiii"},
        {"unit001", [] { unit_row r; preset(r); SelectDB::fnc_unit001(r, 1); return asVector(r); },
         "itttttiiiiiiiiiiririiii"},
        {"unit004", [] { number_row r; preset(r); SelectDB::fnc_unit004(r, 10); return asVector(r); }, "i"},
        {"monster002", [] { monster_row r; preset(r); SelectDB::fnc_monster002(r, 3); return asVector(r); },
         "itiiiiiii"},
        {"lvup001", [] { lvup_sum_row r; preset(r); SelectDB::fnc_lvup001(r, 2, 11, 3, 4); return asVector(r); },
         "iiiiiiirr"},
        {"collection001", [] { collection_row r; preset(r); SelectDB::fnc_collection001(r, 5); return asVector(r); },
         "iiittt"},
        {"temp_collection001",
         [] { temp_collection_row r; preset(r); SelectDB::fnc_temp_collection001(r, 4); return asVector(r); }, "ii"},
        {"temp_enemy002", [] { number_row r; preset(r); SelectDB::fnc_temp_enemy002(r, 1); return asVector(r); }, "i"},
        {"achivment001", [] { achivment_row r; preset(r); SelectDB::fnc_achivment001(r, 2); return asVector(r); },
         "ittiiiiii"},
        {"achivment002", [] { number_row r; preset(r); SelectDB::fnc_achivment002(r); return asVector(r); }, "i"},
        {"achivment003", [] { number_row r; preset(r); SelectDB::fnc_achivment003(r, 40); return asVector(r); }, "i"},
        {"achivment004",
         [] { achivment_bonus_row r; preset(r); SelectDB::fnc_achivment004(r); return asVector(r); }, "iii"},
        {"extramode001", [] { extramode_row r; preset(r); SelectDB::fnc_extramode001(r, 2); return asVector(r); },
         "ittttti"},
        {"extramonster001",
         [] { extramonster_row r; preset(r); SelectDB::fnc_extramonster001(r, 3, 2); return asVector(r); },
         "iitiiiiiiiii"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::vector<std::string> got = c.read();
        // Must stop the test on a mismatch, because the loop below uses the same index for both.
        ASSERT_EQ(got.size(), c.forms.size());
        for (size_t f = 0; f < got.size(); ++f) {
            SCOPED_TRACE("field " + std::to_string(f) + " = " + got[f]);
            switch (c.forms[f]) {
                case 'i': EXPECT_TRUE(isInteger(got[f])); break;
                case 'r': EXPECT_TRUE(isReal(got[f])); break;
                // Text is only checked for having been written; an empty string is a valid value.
                case 't': EXPECT_NE(got[f], kUnset); break;
                default: EXPECT_EQ(got[f], kUnset); break;
            }
        }
    }
    // A NULL column would be logged, so an empty log also shows that these reads met none.
    EXPECT_TRUE(gameLog().empty());
}

TEST_F(DbQueryTest, DbQueryValuesOnShippedData) {
    stage_map_row map;
    SelectDB::fnc_stage001(map);
    EXPECT_EQ(map[0], "1");
    EXPECT_EQ(map[1], one("SELECT map_file FROM stage WHERE id = 1"));

    number_row n;
    SelectDB::fnc_stage002(n);
    EXPECT_EQ(n[0], one("SELECT count(*) FROM stage"));
    SelectDB::fnc_achivment002(n);
    EXPECT_EQ(n[0], one("SELECT count(*) FROM achivment"));
    // Replaces the count left by the previous query, so that the "0" below has to come from the
    // new one.
    n[0] = kUnset;
    SelectDB::fnc_unit004(n, 0);
    EXPECT_EQ(n[0], "0");
    SelectDB::fnc_achivment003(n, 0);
    EXPECT_EQ(n[0], "0");
    SelectDB::fnc_temp_enemy002(n, 1);
    EXPECT_EQ(n[0], "0");

    achivment_bonus_row bonus;
    SelectDB::fnc_achivment004(bonus);
    // With no bonus in force yet the query still has to give "0" in the three fields, not leave
    // them empty.
    EXPECT_EQ(asVector(bonus), (std::vector<std::string>{"0", "0", "0"}));

    // Price of the next level: keikenti plus 5 x the extra value.
    lvup_sum_row sum;
    SelectDB::fnc_lvup001(sum, 2, 2, 1, 1);
    // Levels 2 to 2 cover a single lvup row, and the extra value 1 adds 5 x 1 = 5 to its keikenti.
    EXPECT_EQ(sum[3], std::to_string(std::stoi(one("SELECT keikenti FROM lvup WHERE lv = 2")) + 5));
    EXPECT_EQ(sum[1], "2");

    extramode_row course;
    SelectDB::fnc_extramode001(course, 0);
    EXPECT_EQ(course[0], "3");
}

// Bounds are clamped before the query; a set outside 1..5 yields six columns only.
TEST_F(DbQueryTest, DbQueryLevelRangeClamps) {
    // Presets before each call, so two ranges compare equal only if they also leave the same
    // fields untouched.
    auto read = [](int from, int to, int set) {
        lvup_sum_row r;
        preset(r);
        SelectDB::fnc_lvup001(r, from, to, set, 0);
        return asVector(r);
    };
    // The range is limited to 1..999 at both ends: 0 becomes 1, 1000 becomes 999, and 990..1500
    // becomes 990..999.
    EXPECT_EQ(read(0, 10, 2), read(1, 10, 2));
    EXPECT_EQ(read(1000, 1000, 2), read(999, 999, 2));
    EXPECT_EQ(read(990, 1500, 2), read(990, 999, 2));
    // Set 7 has no columns of its own, so the two REAL values move up from fields 7 and 8 to
    // fields 4 and 5, and fields 6 to 8 keep their presets. Code that reads by position has to
    // pass a valid set.
    std::vector<std::string> noSet = read(2, 5, 7);
    EXPECT_TRUE(isReal(noSet[4]));
    EXPECT_TRUE(isReal(noSet[5]));
    EXPECT_EQ(std::vector<std::string>(noSet.begin() + 6, noSet.end()),
              (std::vector<std::string>{kUnset, kUnset, kUnset}));
    // fromLv above toLv: the MAX and SUM columns are NULL and the caller's presets stay.
    std::vector<std::string> empty = read(20, 10, 1);
    EXPECT_EQ(empty[0], kUnset);
    EXPECT_EQ(empty[3], kUnset);
    EXPECT_TRUE(logged("SelectDB::fnc_lvup001: column 0 is NULL"));
}

// The text forms callers convert: REAL always with a decimal point, 15 significant digits, CSV
// values at single precision. Pinned so a different SQLite build cannot change them unnoticed.
TEST_F(DbTest, DbQueryTextForms) {
    useCsv(smallCsv());
    ASSERT_TRUE(CreateDB::fnc_dbverChk());
    unit_row u;
    SelectDB::fnc_unit001(u, 1);
    EXPECT_EQ(u[16], "2.0");
    // The CSV value 0.1 is stored as the nearest single-precision number, and 15 significant
    // digits make the difference visible. Comparing this text with "0.1" would fail.
    EXPECT_EQ(u[18], "0.100000001490116");
    lvup_sum_row sum;
    SelectDB::fnc_lvup001(sum, 1, 3, 1, 0);
    EXPECT_EQ(sum[7], "0.5");
    EXPECT_EQ(sum[8], "0.25");
    SelectDB::fnc_lvup001(sum, 3, 3, 1, 0);
    // A zero REAL reads as "0.0", not "0", so callers must convert the text before testing for
    // zero.
    EXPECT_EQ(sum[7], "0.0");
    EXPECT_TRUE(UpdateDB::fnc_upd_unit001(1, 2, 44, 11, 4, 1.2f, 3.0f));
    SelectDB::fnc_unit001(u, 1);
    // The write takes spd before wait, but the read returns them in the other order: wait in field
    // 16 and spd in field 18.
    EXPECT_EQ(u[18], "1.20000004768372");
    EXPECT_EQ(u[16], "3.0");
    EXPECT_EQ(u[9], "44");
}

TEST_F(DbQueryTest, DbQueryNoRowLeavesPresets) {
    unit_row u;
    preset(u);
    // Without a matching row nothing is written and nothing is cleared. A caller that reuses a row
    // variable would keep the values of the previous read, so it has to preset the fields itself.
    SelectDB::fnc_unit001(u, 999);
    for (const std::string& field : u) EXPECT_EQ(field, kUnset);
    temp_enemy_row e;
    preset(e);
    SelectDB::fnc_temp_enemy001(e, 1, 1);
    for (const std::string& field : e) EXPECT_EQ(field, kUnset);
    extramonster_row m;
    preset(m);
    SelectDB::fnc_extramonster001(m, 1, 999);
    for (const std::string& field : m) EXPECT_EQ(field, kUnset);
}

TEST_F(DbQueryTest, DbQuerySavedEnemyNullsReadAsZero) {
    exec("INSERT INTO temp_enemy VALUES(NULL, NULL, 4)");
    exec("INSERT INTO temp_enemy VALUES(7, NULL, 5)");
    temp_enemy_row e;
    SelectDB::fnc_temp_enemy001(e, 5, 7);
    // Unlike the other reads, this one turns a NULL into "0". The row was not preset and its
    // strings began empty, so the "0" comes from the query.
    EXPECT_EQ(asVector(e), (std::vector<std::string>{"7", "0", "5"}));
    number_row n;
    SelectDB::fnc_temp_enemy002(n, 4);
    EXPECT_EQ(n[0], "4");
}

TEST_F(DbQueryTest, DbQueryTwoUserRowsGiveTheLaterOne) {
    // The rows are read into the same caller row one after another, so the later one overwrites
    // the first. The table holds moneyD = 4 before soulA = 5, while the query returns soulA first,
    // hence the "5", "4" at the end.
    exec("INSERT INTO user VALUES(1, 9, 1, 2, 3, 4, 5)");
    user_row u;
    SelectDB::fnc_user002(u);
    EXPECT_EQ(asVector(u), (std::vector<std::string>{"1", "9", "1", "2", "3", "5", "4"}));
}

TEST_F(DbQueryTest, DbQueryUnitListsInTableOrder) {
    // One place more than the 31 shipped units. The list functions return no count, so the id "0"
    // set beforehand marks the end of the list.
    unit_list_row all[32];
    for (unit_list_row& row : all) row[0] = "0";
    SelectDB::fnc_unit002(all, 32);
    for (int r = 0; r < 31; ++r) EXPECT_EQ(all[r][0], std::to_string(r + 1));
    EXPECT_EQ(all[31][0], "0");

    // Unlocked and deployed only, from row 0; the rows after the last are untouched.
    unit_list_row deployed[32];
    for (unit_list_row& row : deployed) row[0] = "0";
    SelectDB::fnc_unit003(deployed, 32, 1);
    std::vector<std::string> expected = rows("SELECT id FROM unit WHERE syutugeki_flg = 1 AND lock_flg = 0");
    // With no unit deployed the loop below would just compare presets and prove nothing about the
    // filter.
    ASSERT_FALSE(expected.empty());
    for (size_t r = 0; r < 32; ++r)
        EXPECT_EQ(deployed[r][0], r < expected.size() ? expected[r] : "0") << "row " << r;

    unit_level_row levels[31];
    for (unit_level_row& row : levels) row[0] = "0";
    SelectDB::fnc_unit005(levels, 31);
    EXPECT_EQ(levels[0][0], "1");
    EXPECT_EQ(levels[0][1], "1");
    // The first place after the last expected unit still holds its preset, so this list has no
    // more rows than the deployed one.
    EXPECT_EQ(levels[expected.size()][0], "0");
}

// A list never writes past the caller's capacity, and says once that rows were left out.
TEST_F(DbQueryTest, DbQueryRowListsStopAtCapacity) {
    // Looks for a stage with exactly five monsters, so that a capacity of 2 has to leave rows out
    // while the array of 5 has room to show a write past the limit.
    int stage = std::stoi(one("SELECT stage_id FROM monster GROUP BY stage_id HAVING count(*) = 5 LIMIT 1"));
    monster_row monsters[5];
    for (monster_row& row : monsters) row[0] = "0";
    SelectDB::fnc_monster001(monsters, 2, stage);
    EXPECT_NE(monsters[0][0], "0");
    EXPECT_NE(monsters[1][0], "0");
    for (int r = 2; r < 5; ++r) EXPECT_EQ(monsters[r][0], "0");
    // Three rows are left out, but the message appears once.
    EXPECT_EQ(gameLog(), (std::vector<std::string>{"SelectDB::fnc_monster001: more than 2 rows, the rest not copied"}));

    // Unlocking the units and copying unit 1 gives 32 rows for a capacity of 31. The arrays are
    // one longer than the capacity passed in, so a write one place too far shows up as a changed
    // "0" and does not damage other memory.
    exec("UPDATE unit SET lock_flg = 0");
    exec("INSERT INTO unit SELECT * FROM unit WHERE id = 1");
    unit_level_row levels[32];
    for (unit_level_row& row : levels) row[0] = "0";
    SelectDB::fnc_unit005(levels, 31);
    EXPECT_EQ(levels[30][0], "31");
    EXPECT_EQ(levels[31][0], "0");
    unit_list_row units[33];
    for (unit_list_row& row : units) row[0] = "0";
    SelectDB::fnc_unit002(units, 32);
    // The copy was inserted last and so is read last in table order, which puts id 1 in the 32nd
    // place.
    EXPECT_EQ(units[31][0], "1");
    EXPECT_EQ(units[32][0], "0");
    // Capacity 0 has to be accepted without touching the array.
    SelectDB::fnc_unit002(units, 0);
}

TEST_F(DbQueryTest, DbQueryNullColumnKeepsPreset) {
    exec("UPDATE unit SET name = NULL, lv = NULL WHERE id = 2");
    unit_row u;
    preset(u);
    SelectDB::fnc_unit001(u, 2);
    EXPECT_EQ(u[0], "2");
    EXPECT_EQ(u[1], kUnset);
    EXPECT_EQ(u[6], kUnset);
    // The columns after a NULL are still copied; a NULL skips its own field and does not end the
    // row.
    EXPECT_EQ(u[2], "Archer");
    EXPECT_EQ(gameLog(), (std::vector<std::string>{"SelectDB::fnc_unit001: column 1 is NULL, field left as it was",
                                                   "SelectDB::fnc_unit001: column 6 is NULL, field left as it was"}));
    // With no version row the preset "0" stays, so the caller's starting value is what counts as
    // the stored version.
    exec("DELETE FROM dbver");
    number_row v = {"0"};
    SelectDB::fnc_dbver001(v);
    EXPECT_EQ(v[0], "0");
}
