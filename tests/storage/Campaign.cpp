// The scripted session, the recording run, the next-start checks and the forked worker pool.
#include "Campaign.h"

#include "DBStatement.h"
#include "DbCheck.h"
#include "DesignPoints.h"
#include "TempDir.h"
#include "Director.h"
#include "Driver.h"
#include "Log.h"
#include "Node.h"
#include "ScrollView.h"
#include "UserDefault.h"

#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::Vec2;

namespace campaign {
namespace {

// A fixed start time, in seconds, makes each session begin at the same moment, which a recording
// needs if it is to be compared with a later run. checkPlayable starts three days after it.
const int64_t kStartClock = 1700000000;
using namespace testsupport::points;

// The bonus panel's HP row, which the session buys.
const Vec2 kBonusHp(378, 490);

// The tables that dbState hashes. A change in a table that is not listed here goes unnoticed by
// each check that compares states.
const char* const kTables[] = {"dbver",      "stage",      "user",      "unit",      "monster",
                               "lvup",       "collection", "temp_collection", "temp_unit", "temp_enemy",
                               "achivment",  "extramode",  "extramonster"};
// Master data: one row per CSV line, ids never repeated.
const std::pair<const char*, const char*> kMasterTables[] = {
    {"stage", "stage.csv"},           {"unit", "unit.csv"},           {"monster", "monster.csv"},
    {"lvup", "lvup.csv"},             {"collection", "collection.csv"}, {"temp_collection", "temp_collection.csv"},
    {"achivment", "achivment.csv"},   {"extramode", "extraStage.csv"}, {"extramonster", "extraMonster.csv"},
};

// A missing file gives an empty string, the same as an empty file. Binary mode keeps the bytes as
// they are, since preference stores are compared byte for byte.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The size is tested first because the subtraction would wrap round for a string shorter than
    // the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// SQL on its own connection, neither counted nor faulted, seeing what the game sees.
std::vector<std::string> rows(const std::string& dbFile, const std::string& sql, std::string* error = nullptr) {
    simdisk::Quiet quiet;
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    // Without the create flag a missing file is an error and not a new empty database. Write
    // access lets SQLite roll back a journal that a killed run left behind.
    if (sqlite3_open_v2(dbFile.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        if (error) *error = "cannot open " + dbFile + ": " + sqlite3_errmsg(db);
        // A handle from a failed open must be closed too, and only after its message has been
        // read.
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        if (error) *error = sql + ": " + sqlite3_errmsg(db);
    } else {
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::string line;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const unsigned char* text = sqlite3_column_text(stmt, c);
                // Columns are joined with "|" and a null is spelled out, so the values 1, null and
                // 5 give "1|NULL|5".
                line += (c ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
            out.push_back(line);
        }
        // The loop ends on any result other than a row. Only SQLITE_DONE means that all rows were
        // read; after another code `out` holds the rows up to the failure.
        if (rc != SQLITE_DONE && error) *error = sql + ": " + sqlite3_errmsg(db);
    }
    // The statement goes before the connection, which sqlite3_close would otherwise refuse to
    // close. Finalizing the null left by a failed prepare does nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

std::string one(const std::string& dbFile, const std::string& sql, std::string* error = nullptr) {
    std::vector<std::string> r = rows(dbFile, sql, error);
    // A failed query gives "<no row>" as well; only `error` tells it from an empty result.
    return r.empty() ? "<no row>" : r.front();
}

// The integrity check on a connection neither counted nor faulted.
std::string integrity(const std::string& dbFile) {
    simdisk::Quiet quiet;
    return testsupport::integrityCheck(dbFile);
}

// The session's own writes are opened as the game opens its file, counted like the game's.
void gameExec(const std::string& dbFile, const std::string& sql) {
    DBConnection db(dbFile, false);
    if (db.ok()) dbExec(db.get(), sql.c_str());
}

size_t csvLines(const char* file) {
    std::string text = readFile(std::string(MORVEL_ASSET_DIR "CSV/") + file);
    size_t n = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    // Adds a last line that has no newline: "a\nb" and "a\nb\n" both count 2, and an empty file
    // counts 0.
    return n + (!text.empty() && text.back() != '\n');
}

std::string screenName(const Driver& d) { return d.screenLayer() ? d.screenLayer()->getName() : ""; }

// Files a start moved aside: a fault must never make a good file look damaged.
std::vector<std::string> setAside(const std::string& dataDir) {
    std::vector<std::string> out;
    // With the error code, a directory that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dataDir, ec)) {
        std::string name = entry.path().filename().string();
        if (name.find(".unreadable") != std::string::npos || name.find(".bad") != std::string::npos)
            out.push_back(name);
    }
    return out;
}

// One consistent player state, the preferences read, and the game plays on from the title.
std::string consistentAndPlays(Driver& d, const Allow& allow) {
    const std::string db = d.dataDir() + "GameDate.db";
    // Shared by the checks below, so the first failure is the one reported. An SQL error stored by
    // `one` is kept and not overwritten by the comparison.
    std::string error;
    auto expect = [&](const std::string& sql, const std::string& want) {
        std::string got = one(db, sql, &error);
        if (error.empty() && got != want) error = sql + ": expected " + want + ", got " + got;
        return error.empty();
    };
    // Comes first, because row counts from a damaged file would mean little.
    if (const std::string check = integrity(db); check != "ok") return "the database is damaged: " + check;
    if (!expect("SELECT count(*) FROM user", "1")) return error;
    if (!expect("SELECT moneyA BETWEEN 0 AND 9999 AND moneyB BETWEEN 0 AND 9999 AND moneyC BETWEEN 0 AND 9999 "
                "AND moneyD BETWEEN 0 AND 9999 AND soulA BETWEEN 0 AND 9999 FROM user",
                "1"))
        return error;
    // Every unit and every other master row present, each once: one row per line of its file.
    for (const auto& [table, file] : kMasterTables) {
        // Comparing both counts catches a lost row hidden by a doubled one: for a file of 50 lines
        // the check wants "50,50", and that mix would give "50,49".
        std::string n = std::to_string(csvLines(file));
        if (!expect(std::string("SELECT count(*) || ',' || count(DISTINCT id) FROM ") + table, n + "," + n))
            return error;
    }
    if (!allow.prefsKeptAside && !engine::UserDefault::getInstance()->getSetAsidePath().empty())
        return "the preferences were set aside";

    d.tap(kDialogOk);
    d.tap(kTitleStart);
    d.frames(1);
    if (screenName(d) != "MainScene") return "the next start does not reach the battle: " + screenName(d);
    d.frames(20);
    // Sends the game through its leave and return paths, so that their database work is covered by
    // the log and integrity checks that follow.
    d.background();
    d.foreground();
    // Each logged line with "failed" in it ends the check, with two exceptions: lines that also
    // name a SELECT when an empty database was expected, and the one exact rollback line when a
    // refused import was.
    for (const std::string& line : engine::LogCapture::gameLines())
        if (line.find("failed") != std::string::npos && (!allow.emptyDbKeptAside || line.find("SELECT") == std::string::npos) &&
            (!allow.importRefused || line != "fnc_dbMntV1 failed, rolled back"))
            return "the next start logged: " + line;
    // Checked again because the game has been writing to the file since the first check.
    if (const std::string check = integrity(db); check != "ok") return "the database is damaged: " + check;
    // An empty string means passed, as it does for checkPlayable and checkNextStart, which hand
    // this result on.
    return "";
}

}  // namespace

DriverConfig configFor(const std::string& dataDir, int64_t clock) {
    DriverConfig c;
    c.dataDir = dataDir;
    c.assetDir = MORVEL_ASSET_DIR;
    c.clock = clock;
    // The session and the checks look for English texts, such as the notice of a refused reset, so
    // the language must stay fixed.
    c.language = engine::LanguageType::ENGLISH;
    return c;
}

// Boils the whole content down to one number, with 0 for a missing or empty file. std::hash only
// promises equal results within one run of the program, so the values suit comparisons in this
// process and its forked workers, not storage.
size_t dbState(const std::string& dbFile) {
    std::error_code ec;
    bool cached = false;
    // While the simulated cache is on and knows the file, its view decides, as the file on the
    // real disk may lag behind it.
    if (simdisk::cacheOn() && simdisk::cacheExists(dbFile, cached)) {
        if (!cached || simdisk::cacheSize(dbFile) == 0) return 0;
    } else if (!fs::exists(dbFile, ec) || fs::file_size(dbFile, ec) == 0) {
        return 0;
    }
    std::string all;
    for (const char* table : kTables) {
        all += std::string("[") + table + "]";
        // A fixed row order keeps the hash from depending on how SQLite scans the table, and the
        // table name before the rows keeps equal rows of different tables apart.
        for (const std::string& row : rows(dbFile, std::string("SELECT * FROM ") + table + " ORDER BY rowid"))
            all += row + "\n";
    }
    return std::hash<std::string>()(all) | 1;  // never 0, which stands for "no database"
}

// Plays the same steps each time, so that an operation number from a recording points to the same
// moment in a later run. `rec` may be null for a run without notes, and `stop` may be empty; when
// set, it is asked at each note.
void playSession(const std::string& dataDir, Recording* rec, const std::function<bool()>& stop) {
    Driver d(configFor(dataDir, kStartClock));
    const std::string db = d.dataDir() + "GameDate.db";
    // Returns true when the caller wants the session to end. The notes that only record a value
    // ignore the result, so the session goes on to the next screen.
    auto note = [&](const std::string& what) {
        if (rec) rec->sessionLog.push_back(what + " " + screenName(d));
        return stop && stop();
    };
    // Brackets one player action with operation counts. With from = 100 and to = 108, operations
    // 101 to 108 belong to it. dbState reads through quiet connections, so the hashes taken here
    // do not shift the counts.
    auto action = [&](const char* name, const std::function<void()>& play) {
        Action a;
        a.name = name;
        a.from = simdisk::opCount();
        if (rec) a.dbBefore = dbState(db);
        play();
        a.to = simdisk::opCount();
        if (rec) {
            a.dbAfter = dbState(db);
            rec->actions.push_back(a);
        }
    };

    engine::LogCapture::clear();
    d.prefSet("pref_shokai_kidou", 1);
    if (!d.launch()) return;
    d.frames(1);
    if (note("title")) return;
    d.tap(kDialogOk);
    // Enough gold and souls for the purchases below.
    action("grant", [&] { gameExec(db, "UPDATE user SET moneyA = 5000, moneyB = 1, soulA = 40"); });
    d.tap(kTitleStart);
    d.frames(1);
    if (note("start")) return;
    for (int i = 0; i < 3; ++i) {
        d.tap(kField);
        d.wait(1.5);
    }
    if (note("battle")) return;
    action("background", [&] { d.background(); });
    // Two hours pass while the game is away, so that the return has an idle bonus to pay.
    d.clockAdvance(7200);
    // The return runs two bonuses, each its own action, so it is not one.
    d.foreground();
    // The idle bonus notice, and the stage clear's beneath it.
    d.tap(kDialogOk);
    d.tap(kDialogOk);
    d.tap(kBarUnit);
    d.frames(1);
    if (note("unit list")) return;
    action("level-up", [&] { d.tap(kRowAdd1); });
    action("ten level-ups", [&] { d.tap(kRowAdd10); });
    d.wait(0.2);
    // Stored as text in the session log, so a run in which the purchases did nothing can be told
    // from a good one.
    note("levelled " + one(db, "SELECT lv FROM unit WHERE id = 1"));
    d.tap(kRowStatus);
    d.wait(0.8);
    d.tap(kStatusTensei);
    if (note("status")) return;
    action("reincarnation", [&] { d.tap(kBonusHp); });
    note("reborn " + one(db, "SELECT lv || ',' || hp_soul FROM unit WHERE id = 1"));
    d.tap(kBonusClose);
    d.frames(1);
    d.tap(kHeaderBack);
    d.wait(0.8);
    d.tap(kHeaderBack);
    d.frames(1);
    d.tap(kBarCollection);
    d.frames(1);
    if (note("shop")) return;
    // If the shop is not on screen the cast gives null, and the purchase is skipped instead of
    // crashing the session.
    if (auto* scroll = dynamic_cast<engine::ScrollView*>(d.findByTagPath({5}))) {
        engine::Node* cell = scroll->getInnerContainer()->getChildAt(0)->getChildAt(0);
        action("power-up", [&] { d.tapNode(cell->getChildByTag(2)->getChildAt(0)); });
    }
    note("bought " + one(db, "SELECT lv FROM collection WHERE id = 1"));
    d.tap(kHeaderBack);
    d.frames(1);
    // Some fighting, so that leaving stores a battle that differs from the one stored before.
    for (int i = 0; i < 2; ++i) {
        d.tap(kField);
        d.wait(1.5);
    }
    action("leave battle", [&] { d.keyBack(); });
    d.wait(0.3);
    if (note("back")) return;
    d.tap(kDialogOk);
    d.tap(kTitleConfig);
    d.tap(kConfigThird);
    action("data reset", [&] { d.tap(kDialogYes); });
    d.frames(2);
    // Records the unit's level after the reset and whether the game showed that it could not carry
    // it out.
    note("reset " + one(db, "SELECT lv FROM unit WHERE id = 1") +
         (d.findLabel("The game data could not be initialized .") ? " refused" : ""));
    if (rec) {
        for (const std::string& line : engine::LogCapture::gameLines())
            if (line.find("failed") != std::string::npos) rec->sessionLog.push_back("logged: " + line);
    }
}

Recording record(const simdisk::Plan& plan, const std::vector<long>& snapshots, const std::string& snapshotDir) {
    Recording rec;
    // Index 0 stands for the time before the first commit: no database and an empty preference
    // store. Both state lists are therefore one longer than their lists of marks, and state j is
    // the one after j commits.
    rec.dbStates.push_back(0);
    rec.prefStates.push_back("");
    simdisk::setCheckpointHook([&](const std::string& path) {
        if (endsWith(path, "GameDate.db")) {
            // Mark and state are added together, so the mark at index i always belongs to the
            // state at index i + 1.
            rec.dbAt.push_back(simdisk::opCount());
            rec.dbStates.push_back(dbState(path));
        } else if (endsWith(path, "UserDefault.xml")) {
            rec.prefAt.push_back(simdisk::opCount());
            rec.prefStates.push_back(simdisk::cacheOn() ? simdisk::cacheContents(path) : readFile(path));
        }
    });
    simdisk::setPlan(plan);
    const testsupport::TempDir tmp("record");
    const std::string dir = tmp.path() + "/";
    // Each requested operation number gets its own copy of the data directory, named after the
    // number: 120 goes to the folder "120/" under snapshotDir.
    simdisk::setSnapshots(snapshots, [&](long at) {
        simdisk::copyAsCut(dir, snapshotDir + std::to_string(at) + "/", static_cast<unsigned>(at));
    });
    playSession(dir, &rec);
    rec.ops = simdisk::opCount();
    rec.kinds = simdisk::history();
    // The hook refers to the local `rec`, so it must be removed before this function returns.
    simdisk::setCheckpointHook(nullptr);
    simdisk::setPlan(simdisk::Plan());
    return rec;
}

std::string checkPlayable(const std::string& dataDir, const Allow& allow, const std::string& assetDir) {
    engine::LogCapture::clear();
    // The later clock makes this a start after a long absence, so the idle time since the session
    // is worked through as well.
    DriverConfig config = configFor(dataDir, kStartClock + 3 * 86400);
    if (!assetDir.empty()) config.assetDir = assetDir;
    Driver d(config);
    if (!d.launch()) return "the next start failed";
    d.frames(1);
    return consistentAndPlays(d, allow);
}

std::string checkNextStart(const std::string& dataDir, const Recording& rec, long at) {
    // The fault hits operation `at`, so the ones before it are done.
    const long done = at - 1;
    auto allowed = [&](const std::vector<long>& marks, size_t& j) {
        // Counts the commits finished by then. With marks 10 and 25, a fault at 26 has 25
        // operations done and gives 2, while a fault at 25 gives 1.
        j = static_cast<size_t>(std::upper_bound(marks.begin(), marks.end(), done) - marks.begin());
    };
    // The database as the fault left it, before the game touches it.
    const std::string db = dataDir + "GameDate.db";
    std::error_code ec;
    // A missing or empty file is left out here; dbState turns it into 0, which must then match a
    // recorded state.
    if (fs::exists(db, ec) && fs::file_size(db, ec) > 0) {
        const std::string check = integrity(db);
        if (check != "ok") return "the database is damaged: " + check;
    }
    size_t state = dbState(db);
    size_t j = 0;
    allowed(rec.dbAt, j);
    // A fault during a commit may leave the old state or the new one, so both pass. After the last
    // commit there is no next state, hence the bound check.
    bool ok = state == rec.dbStates[j] || (j + 1 < rec.dbStates.size() && state == rec.dbStates[j + 1]);
    if (!ok) return "the database holds neither the last commit's state nor the next one's (after " + std::to_string(j) + " commits)";
    // A player action is wholly before or wholly after the fault.
    std::string split;
    // A split action is remembered and only returned at the end, so that a database that does not
    // play or a file moved aside is reported first.
    for (const Action& a : rec.actions)
        if (done >= a.from && done < a.to && state != a.dbBefore && state != a.dbAfter) split = kSplit + a.name;

    const std::string store = dataDir + "UserDefault.xml";
    // A store that does not exist reads as empty, which matches the state recorded before the
    // first save.
    std::string prefs = fs::exists(store, ec) ? readFile(store) : "";
    size_t r = 0;
    allowed(rec.prefAt, r);
    ok = prefs == rec.prefStates[r] || (r + 1 < rec.prefStates.size() && prefs == rec.prefStates[r + 1]);
    if (!ok) return "the preference file holds neither the old nor the new store: " + prefs.substr(0, 200);

    // A kill before the first creation committed leaves an empty file, which the start keeps
    // aside like any file that holds no game.
    const bool empty = state == 0 && fs::exists(db, ec);
    Allow allow;
    allow.emptyDbKeptAside = empty;
    std::string result = checkPlayable(dataDir, allow);
    if (!result.empty()) return result;
    // Looked at after the start, because it is the start that moves files. Only the empty database
    // and its journal may have been moved.
    for (const std::string& name : setAside(dataDir)) {
        if (empty && (name == "GameDate.db.unreadable-1" || name == "GameDate.db.unreadable-1-journal")) continue;
        return "a good file was moved aside: " + name;
    }
    return split;
}

// Half the hardware threads, kept between 2 and 6: 8 threads give 4, 16 give 6, and an unknown
// count, reported as 0, gives 2.
int workers() { return static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 2u, 6u)); }

// Runs `work` for each index in a process of its own, so a crash or changed global state stays
// there. Results come back in index order, whichever worker ends first.
std::vector<std::string> runForked(size_t count, int parallel, const std::function<std::string(size_t)>& work) {
    std::vector<std::string> results(count);
    std::map<pid_t, std::pair<size_t, int>> running;  // pid -> index, read end
    size_t next = 0;
    auto collect = [&] {
        int status = 0;
        pid_t pid = ::waitpid(-1, &status, 0);
        auto it = running.find(pid);
        // waitpid takes any child of this process, so one that was not started here is passed
        // over.
        if (it == running.end()) return;
        std::string text;
        char buf[4096];
        // Reading ends when no write end is open. The parent closes its own right after each fork,
        // so later workers do not inherit it and hold the pipe open.
        for (ssize_t n; (n = ::read(it->second.second, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
        ::close(it->second.second);
        // A worker that crashed or left with an error gets a message in its result, so it cannot
        // pass for an empty, successful one.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            text = "the worker died (status " + std::to_string(status) + ") " + text;
        results[it->second.first] = text;
        running.erase(it);
    };
    while (next < count || !running.empty()) {
        // Free slots are filled first. With 5 jobs and 3 workers, three start at once, and each
        // one collected makes room for the next.
        if (next < count && static_cast<int>(running.size()) < parallel) {
            int fds[2];
            if (::pipe(fds) != 0) std::abort();
            pid_t pid = ::fork();
            if (pid == 0) {
                ::close(fds[0]);
                std::string text = work(next);
                // The parent reads only after the worker has exited, so the text must fit in the
                // pipe's buffer, 64 KiB by default on Linux. A longer one would block the worker
                // here while the parent waits for it.
                ssize_t w = ::write(fds[1], text.data(), std::min<size_t>(text.size(), 60000));
                (void)w;
                ::_exit(0);
            }
            ::close(fds[1]);
            running[pid] = {next, fds[0]};
            ++next;
        } else {
            collect();
        }
    }
    return results;
}

int runSessionChild(const std::string& dataDir, const simdisk::Plan& plan) {
    pid_t pid = ::fork();
    if (pid == 0) {
        // Set in the child, so the plan and its faults leave the parent's own simulated disk
        // untouched.
        simdisk::setPlan(plan);
        playSession(dataDir, nullptr);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The raw wait status, which callers take apart with WIFEXITED or WIFSIGNALED; it is not the
    // exit code.
    return status;
}

// Picks operation numbers, counted from 1, spread over the whole session. With no more operations
// than `count`, all of them are taken.
std::vector<long> samplePoints(long total, size_t count, unsigned seed) {
    std::vector<long> out;
    if (total <= static_cast<long>(count)) {
        for (long k = 1; k <= total; ++k) out.push_back(k);
        return out;
    }
    // The same seed gives the same points, so a failing run can be repeated.
    std::mt19937 rng(seed);
    for (size_t i = 0; i < count; ++i) {
        // One point from each of `count` slices: 100 operations and 10 points give the slices 1 to
        // 10, 11 to 20 and so on up to 91 to 100. As total is larger than count here, no slice is
        // empty and the modulus below is at least 1.
        long lo = 1 + static_cast<long>(i) * total / static_cast<long>(count);
        long hi = static_cast<long>(i + 1) * total / static_cast<long>(count);
        out.push_back(lo + static_cast<long>(rng() % static_cast<unsigned>(hi - lo + 1)));
    }
    return out;
}

size_t budget(size_t full) {
#if defined(__SANITIZE_ADDRESS__)
    // Under AddressSanitizer, which slows each run, a tenth of the work is done but never none:
    // 200 becomes 20 and 5 becomes 1.
    return std::max<size_t>(1, full / 10);
#else
    return full;
#endif
}

}  // namespace campaign
