// What the player is told when the disk fails in the middle of an action: the screen, the toast,
// the sound and the log say what the database holds. A commit whose journal was deleted before
// its folder's sync failed is stored; one whose journal is left behind is not.
#include "Campaign.h"

#include "DbCheck.h"
#include "DesignPoints.h"
#include "Driver.h"
#include "GameTestSupport.h"
#include "Labels.h"
#include "Label.h"
#include "Log.h"
#include "MainScene.h"
#include "ScrollView.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using engine::Vec2;
using simdisk::Op;
using namespace testsupport::points;

namespace {

const char* const kSaveFailed = "The saved game cannot be read or written .";

const char* const kStoredLine = "DBTransaction: stored although the commit reported an error";

// Which operation of the action the fault strikes, found in its recorded kinds.
enum class Strike { firstWrite, syncBeforeJournalDelete, folderSyncAfterJournalDelete };

long pick(const std::vector<Op>& kinds, Strike strike) {
    for (size_t i = 0; i < kinds.size(); ++i) {
        const bool sync = kinds[i] == Op::Sync;
        const bool afterDelete = i > 0 && kinds[i - 1] == Op::Delete;
        const bool beforeDelete = i + 1 < kinds.size() && kinds[i + 1] == Op::Delete;
        if ((strike == Strike::firstWrite && kinds[i] == Op::Write) ||
            (strike == Strike::syncBeforeJournalDelete && sync && beforeDelete) ||
            (strike == Strike::folderSyncAfterJournalDelete && sync && afterDelete))
            return static_cast<long>(i + 1);
    }
    return 0;
}

bool logged(const std::string& line) {
    const auto& lines = engine::LogCapture::gameLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A played save on the title with gold for a level-up; the disk works until the plan says.
class Player {
public:
    // In a fresh temporary folder, or in `dataDir` (kept).
    explicit Player(const std::string& dataDir = "") : d(config(dataDir)) {
        d.prefSet("pref_shokai_kidou", 1);
        d.launch();
        d.frames(1);
        d.tap(kDialogOk);
        exec("UPDATE user SET moneyA = 50, moneyB = 0, moneyC = 0, moneyD = 0");
    }

    std::string db() const { return d.dataDir() + "GameDate.db"; }
    // The test's own reads and writes are neither counted nor faulted.
    std::string sql(const std::string& query) const {
        simdisk::Quiet quiet;
        return testsupport::sqlOne(db(), query);
    }
    void expectIntact() const {
        simdisk::Quiet quiet;
        testsupport::expectIntact(db());
    }
    void exec(const std::string& statements) const {
        simdisk::Quiet quiet;
        testsupport::sqlExec(db(), statements);
    }
    std::vector<std::string> toasts() const { return testsupport::toastTexts(screen()); }
    engine::Node* screen() const { return d.screenLayer(); }
    // Label `tag` of unit 1's row on the unit list, or of the unit list's money bar (tag 4).
    std::string rowLabel(int tag) const {
        auto* scroll = screen() ? dynamic_cast<engine::ScrollView*>(screen()->getChildByTag(5)) : nullptr;
        engine::Node* row = scroll ? scroll->getInnerContainer()->getChildAt(0)->getChildByTag(100) : nullptr;
        return testsupport::labelText(row, tag);
    }
    std::string moneyText() const {
        engine::Node* bar = screen() ? screen()->getChildByTag(4) : nullptr;
        return testsupport::labelText(bar, 2);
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
    void openShop() {
        d.tap(kTitleStart);
        d.frames(1);
        d.tap(kBarCollection);
        d.frames(1);
    }
    // The first power-up row's label `tag` in the shop.
    std::string shopLabel(int tag) const {
        auto* scroll = screen() ? dynamic_cast<engine::ScrollView*>(screen()->getChildByTag(5)) : nullptr;
        engine::Node* row = scroll ? scroll->getInnerContainer()->getChildAt(0)->getChildAt(0) : nullptr;
        return testsupport::labelText(row, tag);
    }
    void tapShopRow() {
        auto* scroll = dynamic_cast<engine::ScrollView*>(screen()->getChildByTag(5));
        d.tapNode(scroll->getInnerContainer()->getChildAt(0)->getChildAt(0)->getChildByTag(2)->getChildAt(0));
    }
    // The battle's stage label on the main screen.
    std::string stageText() const {
        return testsupport::labelText(d.findByTagPath({MainScene::kTagBattle, 2}));
    }

    Driver d;

private:
    static DriverConfig config(const std::string& dataDir) {
        DriverConfig c;
        c.dataDir = dataDir;
        c.assetDir = MORVEL_ASSET_DIR;
        c.clock = 1700000000;
        c.language = engine::LanguageType::ENGLISH;
        return c;
    }
};

// A data reset of a save whose unit 1 is on level 7.
void prepareReset(Player& p) {
    p.exec("UPDATE unit SET lv = 7 WHERE id = 1");
    p.openDataReset();
}
void playReset(Player& p) {
    p.d.tap(kDialogYes);
    p.d.frames(2);
}

// Plays `act` with `error` at its operation `at` (counted from its start); true when it struck.
bool playFailing(Player& p, const std::function<void(Player&)>& act, long at, int error) {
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
    return struck;
}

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
    ASSERT_TRUE(playFailing(p, act, at, error));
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
                          EXPECT_EQ(p.toasts(),
                                    r.stored ? std::vector<std::string>{}
                                             : std::vector<std::string>{"The saved game cannot be read or written ."});
                          EXPECT_EQ(p.effects(), r.stored ? std::vector<std::string>{"res/SE/lvup.mp3"}
                                                          : std::vector<std::string>{});
                          p.expectIntact();
                      });
    }
}

TEST(StorageReport, DataResetWhoseFolderSyncFailsIsReportedDone) {
    for (int error : {EIO, ENOSPC}) {
        SCOPED_TRACE(error);
        playWithFault(prepareReset, playReset, Strike::folderSyncAfterJournalDelete, error,
            [](Player& p) {
                EXPECT_EQ(p.sql("SELECT lv FROM unit WHERE id = 1"), "1");
                EXPECT_NE(p.d.findLabel("Completion"), nullptr);
                EXPECT_EQ(p.d.findLabel("The game data could not be initialized ."), nullptr);
                EXPECT_TRUE(logged("fnc_dbReset: stored although the commit reported an error"));
                p.expectIntact();
            });
    }
}

// --- the campaign: every write and sync of four player actions ----------------------------------

namespace {

// A player action on a fresh save: how to reach it, how to play it, and whether what the game
// then tells (screen, toast, sound, log) matches what the database holds ("" when it does).
struct Act {
    const char* name;
    std::function<void(Player&)> prepare;
    std::function<void(Player&)> play;
    std::function<std::string(Player&)> truth;
};

std::string levelUpTruth(Player& p) {
    const std::string lv = p.sql("SELECT lv FROM unit WHERE id = 1");
    const std::string gold = p.sql("SELECT moneyA FROM user");
    const bool stored = lv == "2";
    const std::vector<std::string> told = p.toasts();
    const std::vector<std::string> played = p.effects();
    if (p.rowLabel(7) != lv) return "the row shows level " + p.rowLabel(7) + ", the database holds " + lv;
    if (p.moneyText() != gold + "G") return "the money bar shows " + p.moneyText() + ", the database holds " + gold;
    if (testsupport::contains(told, "Gold is not enough") || testsupport::contains(played, "res/SE/Cancel.mp3"))
        return "a failed save was told as a shortage";
    if (testsupport::contains(told, kSaveFailed) == stored)
        return stored ? "a stored level-up was told as failed" : "a failed level-up was not told";
    return "";
}

std::string shopTruth(Player& p) {
    const std::string lv = p.sql("SELECT lv FROM collection WHERE id = 1");
    const bool stored = lv == "1";
    if (p.shopLabel(5) != "Lv" + lv) return "the row shows " + p.shopLabel(5) + ", the database holds " + lv;
    if (testsupport::contains(p.toasts(), kSaveFailed) == stored)
        return stored ? "a stored power-up was told as failed" : "a failed power-up was not told";
    return "";
}

std::string stageClearTruth(Player& p) {
    const std::string stage = p.sql("SELECT stage_id FROM user");
    if (p.stageText() != "Stage：" + stage) return "the battle shows " + p.stageText() + ", the database holds " + stage;
    if (logged("stage 1 clear not stored; the stage starts again") == (stage == "2"))
        return "the log does not tell whether the clear was stored";
    return "";
}

std::string resetTruth(Player& p) {
    const bool reset = p.sql("SELECT lv FROM unit WHERE id = 1") == "1";
    const bool done = p.d.findLabel("Completion") != nullptr;
    const bool refused = p.d.findLabel("The game data could not be initialized .") != nullptr;
    if (done == refused) return "the reset's toast is missing or twofold";
    if (done != reset) return reset ? "a reset that happened was told as refused" : "a refused reset was told as done";
    return "";
}

const Act kActs[] = {
    {"level-up", [](Player& p) { p.openUnitList(); }, [](Player& p) { p.d.tap(kRowAdd1); }, levelUpTruth},
    {"shop purchase",
     [](Player& p) {
         p.exec("UPDATE user SET soulA = 10");
         p.openShop();
     },
     [](Player& p) { p.tapShopRow(); }, shopTruth},
    {"stage clear",
     [](Player& p) {
         // One monster of 1 HP near the start: one meteor clears the stage.
         p.exec("UPDATE stage SET soul = 3 WHERE id = 1;"
                "DELETE FROM monster WHERE stage_id = 1 AND id <> (SELECT MIN(id) FROM monster WHERE stage_id = 1);"
                "UPDATE monster SET hp = 1, pos_x = 300 WHERE stage_id = 1;");
         p.d.tap(kTitleStart);
         p.d.wait(1.0);
     },
     [](Player& p) {
         p.d.tap(kField);
         p.d.wait(3.0);
     },
     stageClearTruth},
    {"data reset", prepareReset, playReset, resetTruth},
};

// What the run without faults saw of the action.
struct Dry {
    std::vector<Op> kinds;
    size_t before = 0, after = 0;  // database states
    std::vector<size_t> states;    // before, and after each connection that wrote
    std::string truth;
};

Dry dryRun(const Act& act) {
    Dry dry;
    Player p;
    act.prepare(p);
    dry.before = campaign::dbState(p.db());
    dry.states.push_back(dry.before);
    p.effects();
    engine::LogCapture::clear();
    simdisk::setCheckpointHook([&](const std::string& path) {
        if (path == p.db()) dry.states.push_back(campaign::dbState(path));
    });
    simdisk::setPlan(simdisk::Plan());
    act.play(p);
    simdisk::setCheckpointHook(nullptr);
    dry.kinds = simdisk::history();
    dry.after = campaign::dbState(p.db());
    dry.truth = act.truth(p);
    return dry;
}

// Indexes (1-based) of the operations of these kinds, every n-th under the sanitizers.
std::vector<long> opsOf(const std::vector<Op>& kinds, std::initializer_list<Op> wanted, size_t full) {
    std::vector<long> all;
    for (size_t i = 0; i < kinds.size(); ++i)
        if (std::find(wanted.begin(), wanted.end(), kinds[i]) != wanted.end()) all.push_back(static_cast<long>(i + 1));
    const size_t step = std::max<size_t>(1, full / campaign::budget(full));
    std::vector<long> out;
    for (size_t i = 0; i < all.size(); i += step) out.push_back(all[i]);
    return out;
}

struct Tally {
    size_t tried = 0, held = 0;
};

Tally tally(const char* act, const char* what, const std::vector<long>& points, const std::vector<std::string>& results) {
    Tally t;
    for (size_t i = 0; i < results.size(); ++i) {
        ++t.tried;
        if (results[i].empty()) ++t.held;
        else ADD_FAILURE() << act << ", " << what << " at op " << points[i] << ": " << results[i];
    }
    return t;
}

}  // namespace

// Every write and sync of each action fails once with EIO and once with ENOSPC: the action is
// stored or not, and what the game tells says which. A kill at each of its writes leaves a state
// that some commit left (the stage clear's play also stores the monster's gold), and the next
// start plays on.
TEST(StorageReport, EveryWriteAndSyncOfFourActionsIsToldAsItHappened) {
    for (const Act& act : kActs) {
        SCOPED_TRACE(act.name);
        const Dry dry = dryRun(act);
        ASSERT_EQ(dry.truth, "") << "the action without a fault";
        ASSERT_NE(dry.before, dry.after) << "the action stored nothing";

        const std::vector<long> failing = opsOf(dry.kinds, {Op::Write, Op::Sync}, 10);
        std::vector<std::pair<long, int>> faults;
        for (long at : failing)
            for (int error : {EIO, ENOSPC}) faults.push_back({at, error});
        std::vector<std::string> told = campaign::runForked(faults.size(), campaign::workers(), [&](size_t i) {
            Player p;
            act.prepare(p);
            return playFailing(p, act.play, faults[i].first, faults[i].second) ? act.truth(p)
                                                                              : std::string("the action did not reach the operation");
        });
        std::vector<long> points;
        for (const auto& f : faults) points.push_back(f.first);
        const Tally errors = tally(act.name, "EIO / ENOSPC", points, told);

        const std::vector<long> writes = opsOf(dry.kinds, {Op::Write}, 10);
        std::vector<std::string> kept = campaign::runForked(writes.size(), campaign::workers(), [&](size_t i) {
            const testsupport::TempDir tmp("report-kill");
            const std::string dir = tmp.path() + "/";
            pid_t pid = ::fork();
            if (pid == 0) {
                Player p(dir);
                act.prepare(p);
                simdisk::Plan plan;
                plan.fault = simdisk::Fault::Kill;
                plan.at = writes[i];
                simdisk::setPlan(plan);
                act.play(p);
                ::_exit(0);
            }
            int status = 0;
            ::waitpid(pid, &status, 0);
            std::string result;
            const size_t state = campaign::dbState(dir + "GameDate.db");
            if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) result = "the action did not reach the kill";
            else if (!std::count(dry.states.begin(), dry.states.end(), state))
                result = "the database holds a state no commit left";
            else result = campaign::checkPlayable(dir);
            return result;
        });
        const Tally kills = tally(act.name, "kill", writes, kept);
        std::cout << act.name << ": kills " << kills.tried << " tried, " << kills.held << " consistent; EIO / ENOSPC "
                  << errors.tried << " tried, " << errors.held << " reported truthfully\n";
    }
}
