// The shipped master data: format of the eleven CSV files and every rule the game relies on, so
// that a bad edit of the data fails here instead of in play.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Row = std::vector<std::string>;

// Column kinds per file, in schema order: i integer, r REAL, t text.
const std::map<std::string, std::string> kKinds = {
    {"dbver.csv", "ii"},
    {"user.csv", "iiiiiii"},
    {"stage.csv", "itii"},
    {"unit.csv", "itttttiiiiiiiiiiririiiiiirri"},
    {"monster.csv", "itiiiiiii"},
    {"lvup.csv", "iiiiiiiiiiiiiiiiiiirr"},
    {"collection.csv", "iiittt"},
    {"temp_collection.csv", "ii"},
    {"achivment.csv", "ittiiiiii"},
    {"extraMonster.csv", "iitiiiiiiiii"},
    {"extraStage.csv", "ittttti"},
};

// The largest reduction of a unit's walking time: the SPD power-up at its top level 10.
constexpr double kMaxSpdReduction = 0.002 + 0.0002 * 10;
// The idle bonus multiplies the minutes away by the summed next-level prices in 32 bits; a day
// away with every unit at the top level must still fit.
constexpr long long kIdleMinutes = 24 * 60;

// Takes an optional minus and decimal digits, nothing else: "-12" passes, while "", "-" and "+5"
// fail. Reading s[0] of an empty string is defined and gives a null character, so the length test
// below settles that case.
bool isInt(const std::string& s) {
    size_t i = s[0] == '-' ? 1 : 0;
    if (i >= s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    // strtoll stops at the limits of long long when a number has too many digits, so such a field
    // still lands outside the int range. What passes here can be parsed by std::stoi in I.
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    return v >= INT_MIN && v <= INT_MAX;
}

// A plain decimal without exponent: "0.006", "5" and ".5" pass, "1e-3" and "1.2.3" fail. The digit
// count rejects "-", "." and the empty string.
bool isReal(const std::string& s) {
    size_t i = s[0] == '-' ? 1 : 0, digits = 0, dots = 0;
    for (; i < s.size(); ++i) {
        if (s[i] == '.') ++dots;
        else if (s[i] >= '0' && s[i] <= '9') ++digits;
        else return false;
    }
    return digits > 0 && dots <= 1;
}

bool isUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte tell how many continuation bytes follow, and 9 marks a
        // byte that cannot start a character. For example 0xE5 >> 4 is 14, so two more bytes must
        // come.
        size_t n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 9;
        // Rejects a character cut off by the end of the text. A final ASCII byte has i = size - 1
        // and n = 0 and still passes.
        if (n == 9 || i + n >= s.size()) return false;
        for (size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n + 1;
    }
    return true;
}

// Reads one shipped file, failing the test for every line that breaks the format.
std::vector<Row> load(const std::string& name) {
    std::vector<Row> rows;
    std::string path = std::string(MORVEL_ASSET_DIR) + "CSV/" + name;
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(text.empty()) << path << " missing or empty";
    // text.back() below needs at least one byte, so an empty file leaves here with no rows once
    // its failure is recorded.
    if (text.empty()) return rows;
    EXPECT_NE(text.compare(0, 3, "\xEF\xBB\xBF"), 0) << name << ": byte-order mark";
    EXPECT_TRUE(isUtf8(text)) << name << ": not UTF-8";
    EXPECT_EQ(text.find('\r'), std::string::npos) << name << ": carriage return";
    EXPECT_EQ(text.back(), '\n') << name << ": no line feed at the end";
    const std::string& kinds = kKinds.at(name);
    size_t start = 0;
    for (int lineNo = 1; start < text.size(); ++lineNo) {
        size_t end = text.find('\n', start);
        // A last line without a line feed is still parsed. With one, start ends up at text.size()
        // and the loop stops, so no empty extra line appears.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        Row fields;
        size_t from = 0;
        // There is no quoting, so a text field cannot hold a comma. For "1,0,5" the loop adds two
        // fields and the line after it adds the "5".
        for (size_t comma; (comma = line.find(',', from)) != std::string::npos; from = comma + 1)
            fields.push_back(line.substr(from, comma - from));
        fields.push_back(line.substr(from));
        SCOPED_TRACE(name + ":" + std::to_string(lineNo));
        // Lines of the wrong width are dropped, which lets the tests index columns without a
        // bounds check. A trailing comma leaves an empty last field and is caught here too.
        if (fields.size() != kinds.size() || fields.back().empty()) {
            ADD_FAILURE() << "expected " << kinds.size() << " fields, the last not empty: '" << line << "'";
            continue;
        }
        // A field of the wrong kind is reported but its row is kept, so the rows after it do not
        // shift. The message counts fields from 1, while the tests count columns from 0.
        for (size_t k = 0; k < kinds.size(); ++k) {
            bool good = kinds[k] == 'i' ? isInt(fields[k]) : kinds[k] == 'r' ? isReal(fields[k]) : !fields[k].empty();
            EXPECT_TRUE(!fields[k].empty() && good) << "field " << k + 1 << ": '" << fields[k] << "'";
        }
        rows.push_back(fields);
    }
    return rows;
}

int I(const Row& r, size_t c) { return std::stoi(r[c]); }
float F(const Row& r, size_t c) { return std::stof(r[c]); }

// Ids 1..n in file order without gaps.
void expectIds(const std::vector<Row>& rows, const char* what) {
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(I(rows[i], 0), static_cast<int>(i + 1)) << what << " row " << i;
}

// The path is joined without a separator, so MORVEL_ASSET_DIR has to end in a slash. An empty file
// name leaves just the folder, which is not a regular file and fails as well.
void expectAsset(const std::string& path) {
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(MORVEL_ASSET_DIR) + path)) << "asset missing: " << path;
}

// Loads the files once for the whole suite; the tests then share the parsed rows and must not
// change them.
class DbDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const auto& [name, kinds] : kKinds) s_files[name] = load(name);
    }
    // An unknown name yields an empty list instead of an error. References stay valid when further
    // names are looked up, because std::map does not move its elements.
    static const std::vector<Row>& csv(const char* name) { return s_files[name]; }
    static inline std::map<std::string, std::vector<Row>> s_files;
};

// Unit columns used below.
enum { U_ID, U_NAME, U_NAME_ENG, U_ACTION_A, U_ACTION_B, U_ACTOR, U_LV, U_LV_MAX, U_HP = 9, U_ATK, U_DEF,
       // Explicit values skip columns that no test names, and counting resumes after each jump:
       // U_DEPLOYED is 15, so U_WAIT is 16 and U_SPD 18. A column inserted in unit.csv means
       // changing these numbers together with the kind string.
       U_LOCK = 13, U_DEPLOYED = 15, U_WAIT, U_LVPT, U_SPD, U_HP_SOUL, U_ATK_SOUL, U_DEF_SOUL, U_SPD_S = 25,
       U_WAIT_S, U_UNLOCK };
// Monster columns.
enum { M_ID, M_FILE, M_STAGE, M_HP, M_ATK, M_DEF, M_MONEY };

}  // namespace

TEST_F(DbDataTest, DbDataVersionUserAndStages) {
    // A fatal check, since back() on an empty list is undefined. The last row counts as the
    // current version.
    ASSERT_FALSE(csv("dbver.csv").empty());
    EXPECT_GE(I(csv("dbver.csv").back(), 1), 1);

    ASSERT_EQ(csv("user.csv").size(), 1u);
    const Row& user = csv("user.csv")[0];
    const std::vector<Row>& stages = csv("stage.csv");
    EXPECT_EQ(I(user, 0), 1);
    EXPECT_GE(I(user, 1), 1);
    // The row count serves as the highest stage id, which holds because expectIds below demands
    // ids 1 to n without gaps.
    EXPECT_LE(I(user, 1), static_cast<int>(stages.size()));
    for (size_t c = 2; c < 7; ++c) EXPECT_TRUE(I(user, c) >= 0 && I(user, c) <= 9999) << "user field " << c;

    EXPECT_GE(stages.size(), 30u);
    expectIds(stages, "stage");
    for (const Row& s : stages) {
        expectAsset("res/main_stage/" + s[1]);
        EXPECT_GE(I(s, 3), 0);
    }
}

// Every stage has 1 to 5 monsters with HP above 0, and stages grow harder and pay more.
TEST_F(DbDataTest, DbDataMonstersRiseWithTheStages) {
    const int n = static_cast<int>(csv("stage.csv").size());
    std::map<int, std::vector<Row>> byStage;
    std::set<int> ids;
    for (const Row& m : csv("monster.csv")) {
        EXPECT_TRUE(ids.insert(I(m, M_ID)).second) << "monster id twice: " << m[M_ID];
        EXPECT_GT(I(m, M_HP), 0) << "monster " << m[M_ID];
        EXPECT_GE(I(m, M_DEF), 0);
        EXPECT_GT(I(m, M_MONEY), 0);
        expectAsset("res/monster/" + m[M_FILE]);
        byStage[I(m, M_STAGE)].push_back(m);
    }
    long long prevHp = 0, prevGold = 0;
    int prevAtk = 0, prevDef = 0;
    for (int s = 1; s <= n; ++s) {
        SCOPED_TRACE("stage " + std::to_string(s));
        // operator[] adds an empty entry for a stage without monsters, so the size check reports
        // it and the loop goes on.
        const std::vector<Row>& ms = byStage[s];
        EXPECT_TRUE(ms.size() >= 1 && ms.size() <= 5) << ms.size() << " monsters";
        long long hp = 0, gold = 0;
        int atk = 0, def = 0;
        for (const Row& m : ms) {
            hp += I(m, M_HP);
            gold += I(m, M_MONEY);
            // HP and gold are summed over the stage, but attack and defence are those of its
            // strongest monster. The sums must rise strictly from stage to stage; the maxima may
            // stay level.
            atk = std::max(atk, I(m, M_ATK));
            def = std::max(def, I(m, M_DEF));
        }
        EXPECT_GT(hp, prevHp);
        EXPECT_GT(gold, prevGold);
        EXPECT_GE(atk, prevAtk);
        EXPECT_GE(def, prevDef);
        prevHp = hp, prevGold = gold, prevAtk = atk, prevDef = def;
    }
    // The loop above has created the keys 1 to n, so a larger map can only mean a monster with a
    // stage id outside that range. The check must therefore stay after the loop.
    EXPECT_EQ(byStage.size(), static_cast<size_t>(n)) << "monsters of stages that do not exist";
}

TEST_F(DbDataTest, DbDataUnits) {
    const std::vector<Row>& units = csv("unit.csv");
    const int n = static_cast<int>(csv("stage.csv").size());
    ASSERT_EQ(units.size(), 31u);
    expectIds(units, "unit");
    int startingParty = 0;
    for (const Row& u : units) {
        SCOPED_TRACE("unit " + u[U_ID]);
        EXPECT_TRUE(I(u, U_LVPT) >= 1 && I(u, U_LVPT) <= 5);
        // Caps come in whole tens because the progression test derives a bonus from cap / 10.
        EXPECT_TRUE(I(u, U_LV_MAX) >= 10 && I(u, U_LV_MAX) % 10 == 0);
        EXPECT_TRUE(I(u, U_LV) >= 1 && I(u, U_LV) <= I(u, U_LV_MAX));
        EXPECT_TRUE(I(u, U_UNLOCK) >= 1 && I(u, U_UNLOCK) <= n);
        EXPECT_TRUE(I(u, U_LOCK) == 0 || I(u, U_LOCK) == 1);
        EXPECT_GT(I(u, U_HP), 0);
        // Compares the text of the two columns, not their values, so "0.1" against "0.10" fails.
        EXPECT_EQ(u[U_SPD], u[U_SPD_S]);
        EXPECT_EQ(u[U_WAIT], u[U_WAIT_S]);
        EXPECT_GT(F(u, U_WAIT), 0);
        EXPECT_EQ(I(u, U_HP_SOUL) + I(u, U_ATK_SOUL) + I(u, U_DEF_SOUL), 0);
        EXPECT_NE(u[U_NAME], u[U_NAME_ENG]) << "Japanese and English names";
        for (size_t c : {U_ACTION_A, U_ACTION_B}) expectAsset("res/actor/" + u[c]);
        expectAsset("res/actor_MV/" + u[U_ACTOR]);
        if (I(u, U_LOCK) == 0 && I(u, U_DEPLOYED) == 1) ++startingParty;
    }
    EXPECT_GE(startingParty, 1);
}

TEST_F(DbDataTest, DbDataLevelTable) {
    const std::vector<Row>& levels = csv("lvup.csv");
    ASSERT_EQ(levels.size(), 999u);
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(I(levels[i], 0), static_cast<int>(i + 1));
        EXPECT_EQ(I(levels[i], 1), static_cast<int>(i + 1));
        EXPECT_GE(I(levels[i], 3), 0);
        for (size_t c = 4; c < 19; ++c) EXPECT_GE(I(levels[i], c), 0) << "level " << i + 1 << " field " << c + 1;
    }
    const Row& first = levels[0];
    // The sums in the next test start at index 1 and skip this row, which is right only while
    // level 1 costs and gains nothing.
    for (size_t c = 3; c < 19; ++c) EXPECT_EQ(I(first, c), 0) << "level 1 field " << c + 1;
    EXPECT_EQ(F(first, 19), 0.0f);
    EXPECT_EQ(F(first, 20), 0.0f);
}

// The sums the game computes in 32 bits, and walking times that stay above the SPD reduction.
TEST_F(DbDataTest, DbDataSumsAndSpeedsInRange) {
    const std::vector<Row>& levels = csv("lvup.csv");
    const std::vector<Row>& units = csv("unit.csv");
    ASSERT_EQ(levels.size(), 999u);
    long long tenLevels = 0;
    // Finds the dearest run of ten consecutive levels. Index l holds level l + 1, so with 999 rows
    // the last run starts at 989 and covers levels 990 to 999.
    for (size_t from = 1; from + 10 <= levels.size(); ++from) {
        long long sum = 0;
        for (size_t l = from; l < from + 10; ++l) sum += I(levels[l], 3);
        tenLevels = std::max(tenLevels, sum);
    }
    int maxUnlock = 0;
    for (const Row& u : units) maxUnlock = std::max(maxUnlock, I(u, U_UNLOCK));
    EXPECT_LE(tenLevels + 5LL * maxUnlock, INT_MAX);
    long long topPrice = I(levels.back(), 3) + 5;
    // Computed in 64 bits so that the check itself cannot overflow. With 31 units the factor is
    // 1440 * 31 = 44640, which allows a topPrice of at most 48106.
    EXPECT_LE(kIdleMinutes * static_cast<long long>(units.size()) * topPrice, INT_MAX);

    // Beyond level 999 a level gains what level 999 does; caps end at 1008.
    double spdGain = 0, waitGain = 0;
    // Only negative changes are added, so a gain at one level cannot hide a loss at another and
    // the totals are the lowest a unit could reach.
    for (size_t l = 1; l < levels.size(); ++l) {
        spdGain += std::min(0.0f, F(levels[l], 20));
        waitGain += std::min(0.0f, F(levels[l], 19));
    }
    spdGain += 9 * std::min(0.0f, F(levels.back(), 20));
    waitGain += 9 * std::min(0.0f, F(levels.back(), 19));
    for (const Row& u : units) {
        // spdGain is zero or negative, and kMaxSpdReduction comes to 0.004. What remains of the
        // walking time must be strictly larger, or the power-up would bring it to zero or below.
        EXPECT_GT(F(u, U_SPD) + spdGain, kMaxSpdReduction) << "unit " << u[U_ID];
        EXPECT_GE(F(u, U_WAIT) + waitGain, 0.0) << "unit " << u[U_ID];
    }
}

// The starting party beats the first stage without buying anything, and every stage's gold pays
// at least one level at the level the stage expects (two levels per stage).
TEST_F(DbDataTest, DbDataProgressionIsPlayable) {
    const std::vector<Row>& units = csv("unit.csv");
    const std::vector<Row>& levels = csv("lvup.csv");
    const std::vector<Row>& stages = csv("stage.csv");
    for (const Row& m : csv("monster.csv")) {
        if (I(m, M_STAGE) != 1) continue;
        bool damaged = false;
        for (const Row& u : units) {
            if (I(u, U_LOCK) != 0 || I(u, U_DEPLOYED) != 1) continue;
            // A cap of 30 gives 3 * (3 - 1) = 6, and a cap of 10 gives 0. The same bonus is added
            // to attack, HP and defence below.
            int bonus = 3 * (I(u, U_LV_MAX) / 10 - 1);
            // One starting unit able to hurt the monster is enough, whereas the HP check applies
            // to each of them: it must survive a single hit, which counts as 0 when defence
            // exceeds attack.
            damaged = damaged || I(u, U_ATK) + bonus > I(m, M_DEF);
            EXPECT_GT(I(u, U_HP) + bonus, std::max(0, I(m, M_ATK) - I(u, U_DEF) - bonus)) << "unit " << u[U_ID];
        }
        EXPECT_TRUE(damaged) << "no starting unit hurts monster " << m[M_ID];
    }
    std::map<int, long long> gold;
    for (const Row& m : csv("monster.csv")) gold[I(m, M_STAGE)] += I(m, M_MONEY);
    for (size_t s = 1; s <= stages.size(); ++s) {
        // Stage 3 expects level 6, found at index 5. The level stops at the end of the table, so a
        // long stage list does not read past it.
        size_t level = std::min<size_t>(2 * s, levels.size());
        EXPECT_GE(gold[static_cast<int>(s)], I(levels[level - 1], 3) + 5) << "stage " << s;
    }
}

TEST_F(DbDataTest, DbDataPowerUpsAndAchievements) {
    const std::vector<Row>& collection = csv("collection.csv");
    ASSERT_EQ(collection.size(), 5u);
    expectIds(collection, "collection");
    for (const Row& c : collection) {
        EXPECT_EQ(I(c, 1), 0) << "power-up " << c[0] << " level";
        EXPECT_GE(I(c, 2), 1);
        // Column 3 already holds the whole path below the asset root, so no folder is put in
        // front.
        expectAsset(c[3]);
    }
    const std::vector<Row>& timers = csv("temp_collection.csv");
    ASSERT_EQ(timers.size(), 4u);
    expectIds(timers, "temp_collection");
    for (const Row& t : timers) EXPECT_EQ(I(t, 1), 0);

    const std::vector<Row>& achievements = csv("achivment.csv");
    const int n = static_cast<int>(csv("stage.csv").size());
    EXPECT_GE(achievements.size(), 1u);
    EXPECT_LE(achievements.size(), 12u);
    expectIds(achievements, "achivment");
    for (const Row& a : achievements) {
        EXPECT_EQ(I(a, 6), 1) << "achievement " << a[0] << " starts locked";
        EXPECT_TRUE(I(a, 7) >= 1 && I(a, 7) <= n);
        // The three columns may be zero singly, but not all together.
        EXPECT_GE(I(a, 3) + I(a, 4) + I(a, 5), 1);
    }
}

// Three courses, rounds 1..R each with one final round, harder course by course.
TEST_F(DbDataTest, DbDataExtraCourses) {
    const std::vector<Row>& courses = csv("extraStage.csv");
    ASSERT_EQ(courses.size(), 3u);
    expectIds(courses, "extramode");
    for (const Row& c : courses) {
        EXPECT_EQ(I(c, 6), 0) << "course " << c[0] << " score";
        expectAsset("res/main_stage/" + c[5]);
    }
    std::map<int, std::vector<Row>> rounds;
    for (const Row& m : csv("extraMonster.csv")) {
        EXPECT_GT(I(m, 4), 0) << "extra monster " << m[0];
        expectAsset("res/monster/" + m[2]);
        rounds[I(m, 1)].push_back(m);
    }
    // Must run before rounds[c] below, which would add missing courses to the map. Together with
    // the check that courses 1 to 3 are not empty, it rules out any other course number.
    EXPECT_EQ(rounds.size(), 3u);
    long long prevTotal = 0;
    for (int c = 1; c <= 3; ++c) {
        SCOPED_TRACE("course " + std::to_string(c));
        const std::vector<Row>& rs = rounds[c];
        ASSERT_FALSE(rs.empty());
        long long total = 0;
        for (size_t r = 0; r < rs.size(); ++r) {
            EXPECT_EQ(I(rs[r], 3), static_cast<int>(r + 1)) << "round order";
            // The end flag has to be 1 on the last row of a course and 0 on those before it, so
            // file order matters here.
            EXPECT_EQ(I(rs[r], 11), r + 1 == rs.size() ? 1 : 0) << "round " << r + 1 << " endflg";
            total += I(rs[r], 4);
        }
        // Difficulty is measured by the total of column 4 over all rounds, which must rise
        // strictly.
        EXPECT_GT(total, prevTotal);
        prevTotal = total;
    }
}
