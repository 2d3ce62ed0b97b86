// What the player is told when the disk fails in the middle of an action: the screen, the toast,
// the sound and the log say what the database holds. A commit whose journal was deleted before
// its folder's sync failed is stored; one whose journal is left behind is not.
#include "Campaign.h"

#include "Driver.h"
#include "KeikokuLayer.h"
#include "Label.h"
#include "Log.h"
#include "ScrollView.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using engine::Vec2;
using simdisk::Op;

namespace {

const Vec2 kDialogOk(235, 455);
const Vec2 kTitleStart(250, 360);
const Vec2 kTitleConfig(410, 510);
const Vec2 kConfigThird(240, 410);
const Vec2 kDialogYes(345, 455);
const Vec2 kBarUnit(146, 130);
const Vec2 kRowAdd1(215, 583);

const char* const kStoredLine = "DBTransaction: stored although the commit reported an error";

// Which operation of the action the fault strikes, found in its recorded kinds.
enum class Strike { firstWrite, syncBeforeJournalDelete, folderSyncAfterJournalDelete };

long pick(const std::vector<Op>& kinds, Strike strike) {
    for (size_t i = 1; i < kinds.size(); ++i) {
        const bool folderSync = kinds[i] == Op::Sync && kinds[i - 1] == Op::Delete;
        if (strike == Strike::firstWrite && kinds[i] == Op::Write) return static_cast<long>(i + 1);
        if (strike == Strike::folderSyncAfterJournalDelete && folderSync) return static_cast<long>(i + 1);
        if (strike == Strike::syncBeforeJournalDelete && i + 1 < kinds.size() && kinds[i] == Op::Sync &&
            kinds[i + 1] == Op::Delete)
            return static_cast<long>(i + 1);
    }
    return 0;
}

std::string dbOne(const std::string& file, const std::string& sql) {
    simdisk::Quiet quiet;
    sqlite3* db = nullptr;
    std::string out = "<none>";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        out = text ? reinterpret_cast<const char*>(text) : "NULL";
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

bool logged(const std::string& line) {
    const auto& lines = engine::LogCapture::gameLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::vector<std::string> toasts(const engine::Node* screen) {
    std::vector<std::string> out;
    if (!screen) return out;
    for (engine::Node* child : screen->getChildren()) {
        if (!dynamic_cast<KeikokuLayer*>(child)) continue;
        if (auto* label = dynamic_cast<engine::Label*>(child->getChildByTag(2))) out.push_back(label->getString());
    }
    return out;
}

// A played save on the title with gold for a level-up; the disk works until the plan says.
class Player {
public:
    Player() : d(config()) {
        d.prefSet("pref_shokai_kidou", 1);
        d.launch();
        d.frames(1);
        d.tap(kDialogOk);
        exec("UPDATE user SET moneyA = 50, moneyB = 0, moneyC = 0, moneyD = 0");
    }

    std::string db() const { return d.dataDir() + "GameDate.db"; }
    std::string sql(const std::string& query) const { return dbOne(db(), query); }
    void exec(const std::string& statements) const {
        simdisk::Quiet quiet;
        sqlite3* handle = nullptr;
        sqlite3_open_v2(db().c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(handle, statements.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(handle);
    }
    engine::Node* screen() const { return d.screenLayer(); }
    // Label `tag` of unit 1's row on the unit list, or of the unit list's money bar (tag 4).
    std::string rowLabel(int tag) const {
        auto* scroll = screen() ? dynamic_cast<engine::ScrollView*>(screen()->getChildByTag(5)) : nullptr;
        engine::Node* row = scroll ? scroll->getInnerContainer()->getChildAt(0)->getChildByTag(100) : nullptr;
        auto* label = row ? dynamic_cast<engine::Label*>(row->getChildByTag(tag)) : nullptr;
        return label ? label->getString() : "<none>";
    }
    std::string moneyText() const {
        engine::Node* bar = screen() ? screen()->getChildByTag(4) : nullptr;
        auto* label = bar ? dynamic_cast<engine::Label*>(bar->getChildByTag(2)) : nullptr;
        return label ? label->getString() : "<none>";
    }
    std::vector<std::string> effects() {
        std::vector<std::string> out;
        for (const std::string& line : d.audio())
            if (line.rfind("effect ", 0) == 0) out.push_back(line.substr(7, line.find(' ', 7) - 7));
        return out;
    }

    void openUnitList() {
        d.tap(kTitleStart);
        d.frames(1);
        d.tap(kBarUnit);
        d.frames(1);
    }
    void openDataReset() {
        d.tap(kTitleConfig);
        d.tap(kConfigThird);
    }

    Driver d;

private:
    static DriverConfig config() {
        DriverConfig c;
        c.assetDir = MORVEL_ASSET_DIR;
        c.clock = 1700000000;
        c.language = engine::LanguageType::ENGLISH;
        return c;
    }
};

// Plays `prepare` and then `act` twice, each on a fresh save: once to record the action's
// operations, once with `error` at the one that `strike` picks.
void playWithFault(const std::function<void(Player&)>& prepare, const std::function<void(Player&)>& act,
                   Strike strike, int error, const std::function<void(Player&)>& check) {
    long at = 0;
    {
        Player dry;
        prepare(dry);
        simdisk::setPlan(simdisk::Plan());
        act(dry);
        at = pick(simdisk::history(), strike);
        simdisk::setPlan(simdisk::Plan());
    }
    ASSERT_GT(at, 0) << "the action has no such operation";
    Player p;
    prepare(p);
    p.effects();
    engine::LogCapture::clear();
    simdisk::Plan plan;
    plan.fault = simdisk::Fault::Fail;
    plan.at = at;
    plan.error = error;
    simdisk::setPlan(plan);
    act(p);
    const bool struck = simdisk::failed();
    simdisk::setPlan(simdisk::Plan());
    ASSERT_TRUE(struck);
    check(p);
}

}  // namespace

TEST(StorageReport, LevelUpOnAFailingDiskTellsWhatWasStored) {
    struct Row {
        const char* id;
        Strike strike;
        int error;
        bool stored;
    };
    const Row table[] = {
        {"first write, EIO", Strike::firstWrite, EIO, false},
        {"first write, full", Strike::firstWrite, ENOSPC, false},
        {"database sync, EIO", Strike::syncBeforeJournalDelete, EIO, false},
        {"folder sync after the journal's delete, EIO", Strike::folderSyncAfterJournalDelete, EIO, true},
        {"folder sync after the journal's delete, full", Strike::folderSyncAfterJournalDelete, ENOSPC, true},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.id);
        playWithFault([](Player& p) { p.openUnitList(); }, [](Player& p) { p.d.tap(kRowAdd1); }, r.strike, r.error,
                      [&](Player& p) {
                          const std::string lv = p.sql("SELECT lv FROM unit WHERE id = 1");
                          const std::string gold = p.sql("SELECT moneyA FROM user");
                          EXPECT_EQ(lv, r.stored ? "2" : "1");
                          EXPECT_EQ(gold, r.stored ? "33" : "50");
                          // The screen shows what is stored.
                          EXPECT_EQ(p.rowLabel(7), lv);
                          EXPECT_EQ(p.moneyText(), gold + "G");
                          EXPECT_EQ(logged(kStoredLine), r.stored);
                          EXPECT_EQ(logged("level-up of unit 1 not written; no gold taken"), !r.stored);
                          EXPECT_EQ(toasts(p.screen()),
                                    r.stored ? std::vector<std::string>{}
                                             : std::vector<std::string>{"The saved game cannot be read or written ."});
                          EXPECT_EQ(p.effects(), r.stored ? std::vector<std::string>{"res/SE/lvup.mp3"}
                                                          : std::vector<std::string>{});
                          EXPECT_EQ(p.sql("PRAGMA integrity_check"), "ok");
                      });
    }
}

TEST(StorageReport, DataResetWhoseFolderSyncFailsIsReportedDone) {
    for (int error : {EIO, ENOSPC}) {
        SCOPED_TRACE(error);
        playWithFault(
            [](Player& p) {
                p.exec("UPDATE unit SET lv = 7 WHERE id = 1");
                p.openDataReset();
            },
            [](Player& p) {
                p.d.tap(kDialogYes);
                p.d.frames(2);
            },
            Strike::folderSyncAfterJournalDelete, error,
            [](Player& p) {
                EXPECT_EQ(p.sql("SELECT lv FROM unit WHERE id = 1"), "1");
                EXPECT_NE(p.d.findLabel("Completion"), nullptr);
                EXPECT_EQ(p.d.findLabel("The game data could not be initialized ."), nullptr);
                EXPECT_TRUE(logged("fnc_dbReset: stored although the commit reported an error"));
                EXPECT_EQ(p.sql("PRAGMA integrity_check"), "ok");
            });
    }
}
