// Kills and power cuts in the middle of a played session: after each, the next start finds an
// intact database holding a state some commit left, the old or the new preference store, one
// consistent player state, and plays on.
#include "Campaign.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <sys/wait.h>
#include <thread>

using namespace campaign;

namespace {

// Player actions commit as one transaction only once the game wraps each action in one; until
// then a fault between an action's writes is counted and reported, not failed.
constexpr bool kActionsAreTransactions = true;

int workers() { return static_cast<int>(std::max(2u, std::thread::hardware_concurrency() / 2)); }

struct Tally {
    size_t tried = 0, survived = 0, split = 0;
    std::vector<std::string> splits;
    std::vector<std::string> failures;
};

Tally tally(const std::vector<long>& points, const std::vector<std::string>& results) {
    Tally t;
    for (size_t i = 0; i < results.size(); ++i) {
        ++t.tried;
        const std::string& r = results[i];
        std::string where = "op " + std::to_string(points[i]) + ": ";
        if (r.empty()) {
            ++t.survived;
        } else if (r.rfind(kSplit, 0) == 0) {
            ++t.split;
            t.splits.push_back(where + r);
            if (kActionsAreTransactions) {
                t.failures.push_back(where + r);
            } else {
                ++t.survived;
            }
        } else {
            t.failures.push_back(where + r);
        }
    }
    return t;
}

void report(const char* what, const Tally& t) {
    std::cout << what << ": " << t.tried << " tried, " << t.survived << " survived, " << t.split
              << " split a player action\n";
    for (const std::string& s : t.splits) std::cout << "  " << s << "\n";
    for (const std::string& f : t.failures) ADD_FAILURE() << f;
}

// The recorded session must have played what it claims, or the campaign tests nothing.
void expectSessionPlayed(const Recording& rec) {
    const std::vector<std::string> want = {"title TopScene",   "start MainScene", "battle MainScene",
                                           "unit list UnitScene", "levelled 12 UnitScene", "shop CollectionScene",
                                           "bought 1 CollectionScene", "back TopScene", "reset 1 TopScene"};
    EXPECT_EQ(rec.sessionLog, want);
    EXPECT_GT(rec.dbAt.size(), 20u);
    EXPECT_GT(rec.prefAt.size(), 5u);
}

// One session with the files copied as a fault at each point would leave them, then a next start
// on every copy, side by side.
Tally campaignOf(simdisk::Fault fault, size_t count, unsigned seed) {
    simdisk::Plan plan;
    plan.cache = fault == simdisk::Fault::Cut;
    Recording dry = record(plan);
    std::vector<long> points = samplePoints(dry.ops, count, seed);
    std::string snapshots = makeDir("snapshots");
    Recording rec = record(plan, points, snapshots);
    expectSessionPlayed(rec);
    EXPECT_EQ(rec.ops, dry.ops) << "the session is not repeatable";
    std::vector<std::string> results = runForked(points.size(), workers(), [&](size_t i) {
        return checkNextStart(snapshots + std::to_string(points[i]) + "/", rec, points[i], plan.cache);
    });
    std::filesystem::remove_all(snapshots);
    return tally(points, results);
}

}  // namespace

TEST(StorageKill, KilledAtSampledOperationsTheNextStartPlaysOn) {
    report("kills", campaignOf(simdisk::Fault::Kill, budget(200), 7));
}

// The copies above stand for kills; a few real SIGKILLs show that they do.
TEST(StorageKill, RealKillsLeaveWhatTheCopiesShow) {
    Recording rec = record(simdisk::Plan());
    std::vector<long> points = samplePoints(rec.ops, budget(20), 5);
    std::vector<std::string> results = runForked(points.size(), workers(), [&](size_t i) {
        simdisk::Plan plan;
        plan.fault = simdisk::Fault::Kill;
        plan.at = points[i];
        std::string dir = makeDir("kill");
        int status = runSessionChild(dir, plan);
        std::string result = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL
                                 ? checkNextStart(dir, rec, points[i], false)
                                 : "the session did not reach the kill (status " + std::to_string(status) + ")";
        std::filesystem::remove_all(dir);
        return result;
    });
    report("real kills", tally(points, results));
}

TEST(StoragePowerCut, CutAtSampledOperationsLosesOnlyWhatWasNotSynced) {
    report("power cuts", campaignOf(simdisk::Fault::Cut, budget(210), 11));
}
