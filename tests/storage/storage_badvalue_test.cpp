// Well-formed saves holding wrong values: every preference key the game reads and every column of
// the player's tables set, one at a time, to a value no play stores (-1, 2^31, 2^63, NULL, text,
// empty text). Each must start, reach the main screen, store a level-up and a stage clear, and
// keep the player's files.
#include "Campaign.h"
#include "DbCheck.h"
#include "DesignPoints.h"
#include "TempDir.h"

#include "Driver.h"
#include "Log.h"
#include "Node.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <regex>

namespace fs = std::filesystem;
using engine::Vec2;
using namespace campaign;
using namespace testsupport::points;

namespace {

const int64_t kSaveClock = 1700000000;
// The +1 level buttons of the unit list's first two rows.
const Vec2 kRowsAdd1[] = {kRowAdd1, Vec2(215, 469)};

// The bad values as SQL literals and as the text of a preference entry ("" for NULL: no value).
const struct {
    const char* name;
    const char* sql;
    const char* pref;
} kBadValues[] = {
    {"-1", "-1", "-1"},
    {"2^31", "2147483648", "2147483648"},
    {"2^63", "9223372036854775808", "9223372036854775808"},
    {"NULL", "NULL", nullptr},
    {"text", "'abc'", "abc"},
    {"empty", "''", ""},
};

// The player's tables with their columns. A unit's value goes into the first unit only, the one
// the session levels; every other table gets it in all its rows.
const std::map<std::string, std::vector<std::string>> kPlayerColumns = {
    {"user", {"id", "stage_id", "moneyA", "moneyB", "moneyC", "moneyD", "soulA"}},
    {"unit", {"id",     "name",   "name_eng", "actionA", "actionB", "actor",   "lv",      "lv_max", "keiken",  "hp",
              "atk",    "def",    "soul",     "lock_flg", "sns_flg", "syutugeki_flg", "wait", "lvpt",  "spd",
              "hp_soul", "atk_soul", "def_soul", "hp_s", "atk_s", "def_s", "spd_s", "wait_s", "unlock"}},
    {"collection", {"id", "lv", "cost", "filemame", "name", "name_eng"}},
    {"achivment", {"id", "name", "name_eng", "hp", "atk", "def", "lockflg", "unlockstage", "type"}},
    {"temp_enemy", {"id", "hp", "stage_id"}},
    {"temp_unit", {"id", "hp", "pos_x", "pos_y"}},
    {"temp_collection", {"id", "active_time"}},
    {"extramode", {"id", "name", "name_eng", "setumei", "setumei_eng", "stagefile", "score"}},
};

const char* const kPrefKeys[] = {
    "pref_sound",          "pref_prev_time",        "pref_next_time",     "pref_next_year",
    "pref_next_month",     "pref_next_day",         "pref_next_hour",     "pref_next_min",
    "pref_shokai_kidou",   "pref_shokai_douga_flg", "pref_show_ranking",  "pref_prev_ad_douga_time",
    "pref_main_unit_page", "pref_set_timechk",      "pref_status_page",   "pref_unit_page",
    "pref_extra_mode",     "pref_extra_unit1",      "pref_extra_unit2",   "pref_extra_unit3",
    "pref_extra_unit_page",
};

struct Case {
    std::string group;  // the table, or "preferences"
    std::string where;  // "unit.lv", "pref_sound"
    const char* value;  // the bad value's name
    std::string sql;    // the change of the database, or ""
    std::string prefKey;
    const char* prefValue = nullptr;
};

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string one(const std::string& dbFile, const std::string& sql) {
    std::string out = "<no row>";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbFile.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            out = "<" + std::string(sqlite3_errmsg(db)) + ">";
        } else if (sqlite3_step(stmt) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            out = text ? reinterpret_cast<const char*>(text) : "NULL";
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out;
}

bool exec(const std::string& dbFile, const std::string& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(dbFile.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

std::string screenName(const Driver& d) { return d.screenLayer() ? d.screenLayer()->getName() : ""; }

bool logged(const std::string& piece) {
    for (const std::string& line : engine::LogCapture::gameLines())
        if (line.find(piece) != std::string::npos) return true;
    return false;
}

// A played save: the first start, some progress, a battle left with its monsters and a running
// power-up saved, a row in temp_unit, preferences of every kind written.
const std::string& playedSaveDir() {
    static const testsupport::TempDir save("badvalue-save");
    static std::string dir;
    if (!dir.empty()) return dir;
    dir = save.path() + "/";
    const std::string db = dir + "GameDate.db";
    {
        Driver d(configFor(dir, kSaveClock));
        d.prefSet("pref_shokai_kidou", 1);
        if (!d.launch()) return dir;
        d.frames(1);
        d.tap(kDialogOk);
        exec(db, "UPDATE user SET moneyA = 5000, moneyB = 1, soulA = 40; UPDATE unit SET lv = 5 WHERE id = 1;"
                 "UPDATE collection SET lv = 1; UPDATE temp_collection SET active_time = 10 WHERE id = 1;"
                 "UPDATE extramode SET score = 120 WHERE id = 1");
        d.prefSet("pref_main_unit_page", 1);
        d.prefSet("pref_status_page", 1);
        d.prefSet("pref_extra_mode", 2);
        d.prefSet("pref_extra_unit1", 1);
        d.prefSet("pref_extra_unit_page", 0);
        d.tap(kTitleStart);
        d.frames(1);
        d.wait(1.0);
        d.background();
        d.foreground();
    }
    exec(db, "INSERT INTO temp_unit VALUES(1, 40, 100, 300)");
    return dir;
}

// The entry of `key` holding `value` (no value attribute when null), as the store writes it but
// for the closing "/>".
std::string prefEntry(const std::string& key, const char* value) {
    return "<int key=\"" + key + "\"" + (value ? std::string(" value=\"") + value + "\"" : "");
}

// The preference file with that entry in place of the key's own.
std::string withPref(const std::string& file, const std::string& key, const char* value) {
    std::string out = std::regex_replace(file, std::regex("<int key=\"" + key + "\" value=\"[^\"]*\"\\s*/>"), "");
    size_t end = out.rfind("</preferences>");
    return end == std::string::npos ? out : out.insert(end, prefEntry(key, value) + "/>\n");
}

// The sum of the units' levels that are whole numbers.
double levels(const std::string& db) {
    return std::stod(one(db, "SELECT total(CASE WHEN typeof(lv) = 'integer' THEN lv END) FROM unit"));
}

// The extra mode as a player tries it: course choice, a party of two, a few seconds of battle, and
// retire to a new title. "" or what failed.
std::string visitsExtraMode(Driver& d) {
    d.tap(kTitleExtra);
    d.frames(1);
    if (screenName(d) != "ModeSelectScene") return "no course choice: " + screenName(d);
    d.tap(courseButton(1));
    d.frames(1);
    if (screenName(d) != "ModeUnitSelect") return "no party choice: " + screenName(d);
    for (int j : {0, 1}) d.tap(partyCell(j));
    d.tap(kSortie);
    d.frames(1);
    if (screenName(d) != "ExtraGameScene") return "no extra battle: " + screenName(d);
    d.wait(4.0);
    d.tap(kSettings);
    d.tap(kConfigThird);
    d.frames(2);
    if (screenName(d) != "TopScene") return "no title after retiring: " + screenName(d);
    d.tap(kDialogOk);
    return "";
}

// Start, the extra mode, the main screen, one level-up and one stage clear stored, the files kept:
// "" or what failed.
std::string playsOn(const Case& c) {
    const testsupport::TempDir tmp("badvalue");
    const std::string dir = tmp.path() + "/";
    const std::string db = dir + "GameDate.db";
    const std::string prefs = dir + "UserDefault.xml";
    fs::copy_file(playedSaveDir() + "GameDate.db", db);
    std::string prefBytes = readFile(playedSaveDir() + "UserDefault.xml");
    if (!c.prefKey.empty()) prefBytes = withPref(prefBytes, c.prefKey, c.prefValue);
    writeFile(prefs, prefBytes);
    if (!c.sql.empty() && !exec(db, c.sql)) return "cannot put the value in: " + c.sql;

    engine::LogCapture::clear();
    // A minute on: no login bonus is due, whose souls would write over a bad value by chance.
    Driver d(configFor(dir, kSaveClock + 60));
    if (!d.launch()) return "the start failed";
    d.frames(1);
    d.tap(kDialogOk);
    if (std::string extra = visitsExtraMode(d); !extra.empty()) return extra;
    d.tap(kTitleStart);
    d.frames(1);
    if (screenName(d) != "MainScene") return "no main screen: " + screenName(d);
    // A battle saved without living monsters is cleared at once: its notice goes first.
    d.tap(kDialogOk);

    d.tap(kBarUnit);
    d.frames(1);
    const double before = levels(db);
    for (const Vec2& add : kRowsAdd1) {
        if (levels(db) != before) break;
        d.tap(add);
    }
    if (levels(db) == before) return "no level-up stored";
    d.tap(kHeaderBack);
    d.frames(1);
    if (screenName(d) != "MainScene") return "no main screen after the unit list: " + screenName(d);

    const std::string stage = one(db, "SELECT stage_id FROM user WHERE rowid = (SELECT max(rowid) FROM user)");
    bool cleared = false;
    for (int s = 0; s < 120 && !cleared; ++s) {
        d.tap(kField);
        d.wait(1.0);
        cleared = one(db, "SELECT stage_id FROM user WHERE rowid = (SELECT max(rowid) FROM user)") != stage;
    }
    if (!cleared || logged("clear not stored")) return "no stage clear stored from stage " + stage;
    if (testsupport::integrityCheck(db) != "ok") return "the database is damaged";

    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.find("GameDate.db.") == 0) return "the database was set aside as " + name;
        // A preference entry that is no 32-bit number has the file kept aside, bad entry and all.
        if (name.find("UserDefault.xml.bad") == 0 &&
            readFile(entry.path().string()).find(prefEntry(c.prefKey, c.prefValue)) == std::string::npos)
            return "the preference file kept aside lost the entry";
    }
    return "";
}

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const auto& [table, columns] : kPlayerColumns) {
        const std::string rows = table == "unit" ? " WHERE rowid = (SELECT min(rowid) FROM unit)" : "";
        for (const std::string& column : columns)
            for (const auto& bad : kBadValues)
                cases.push_back({table, table + "." + column, bad.name,
                                 "UPDATE " + table + " SET " + column + " = " + bad.sql + rows, "", nullptr});
    }
    for (const char* key : kPrefKeys)
        for (const auto& bad : kBadValues) cases.push_back({"preferences", key, bad.name, "", key, bad.pref});
    return cases;
}

}  // namespace

TEST(StorageBadValues, EveryBadStoredValuePlaysOn) {
    std::vector<Case> cases = allCases();
    // Under the sanitizers a spread tenth of the cases.
    const size_t step = cases.size() / budget(cases.size());
    std::vector<Case> run;
    for (size_t i = 0; i < cases.size(); i += step) run.push_back(cases[i]);
    playedSaveDir();
    const std::vector<std::string> results =
        runForked(run.size(), workers(), [&](size_t i) { return playsOn(run[i]); });

    std::map<std::string, std::pair<int, int>> table;  // group -> tried, played on
    for (size_t i = 0; i < run.size(); ++i) {
        auto& [tried, played] = table[run[i].group];
        ++tried;
        played += results[i].empty();
        EXPECT_EQ(results[i], "") << run[i].where << " = " << run[i].value;
    }
    std::cout << "bad stored values (tried / played on):\n";
    for (const auto& [group, counts] : table)
        std::cout << "  " << group << ": " << counts.first << " / " << counts.second << "\n";
}
