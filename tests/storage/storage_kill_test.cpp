// Kills and power cuts in the middle of a played session: after each, the next start finds an
// intact database holding a state some commit left, the old or the new preference store, one
// consistent player state, and plays on.
#include "Campaign.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <sys/wait.h>

using namespace campaign;

namespace {

struct Tally {
    size_t tried = 0, survived = 0, split = 0;
    std::vector<std::string> failures;
};

Tally tally(const std::vector<long>& points, const std::vector<std::string>& results) {
    Tally t;
    for (size_t i = 0; i < results.size(); ++i) {
        ++t.tried;
        const std::string& r = results[i];
        if (r.empty()) {
            ++t.survived;
            continue;
        }
        if (r.rfind(kSplit, 0) == 0) ++t.split;
        t.failures.push_back("op " + std::to_string(points[i]) + ": " + r);
    }
    return t;
}

void report(const char* what, const Tally& t) {
    std::cout << what << ": " << t.tried << " tried, " << t.survived << " survived, " << t.split
              << " split a player action\n";
    for (const std::string& f : t.failures) ADD_FAILURE() << f;
}

// The recorded session must have played what it claims, or the campaign tests nothing.
void expectSessionPlayed(const Recording& rec) {
    const std::vector<std::string> want = {"title TopScene",       "start MainScene",      "battle MainScene",
                                           "unit list UnitScene",  "levelled 12 UnitScene", "status StatusScene",
                                           "reborn 2,1 StatusScene", "shop CollectionScene", "bought 1 CollectionScene",
                                           "back TopScene",        "reset 1 TopScene"};
    EXPECT_EQ(rec.sessionLog, want);
    // Each player action stored something, so a fault inside it has a before and an after to tell apart.
    for (const Action& a : rec.actions) EXPECT_NE(a.dbBefore, a.dbAfter) << a.name;
    EXPECT_GT(rec.prefAt.size(), 5u);
}

// One session with the files copied as a fault at each point would leave them, then a next start
// on every copy, side by side.
Tally campaignOf(simdisk::Fault fault, size_t count, unsigned seed) {
    simdisk::Plan plan;
    plan.cache = fault == simdisk::Fault::Cut;
    Recording dry = record(plan);
    // A sample of the whole session, and every operation of every player action (every tenth
    // under the sanitizers).
    std::vector<long> points = samplePoints(dry.ops, budget(count), seed);
    const long step = static_cast<long>(count / budget(count));
    for (const Action& a : dry.actions)
        for (long k = a.from + 1; k <= a.to; k += step) points.push_back(k);
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    const testsupport::TempDir tmp("snapshots");
    const std::string snapshots = tmp.path() + "/";
    Recording rec = record(plan, points, snapshots);
    expectSessionPlayed(rec);
    EXPECT_EQ(rec.ops, dry.ops) << "the session is not repeatable";
    std::vector<std::string> results = runForked(points.size(), workers(), [&](size_t i) {
        return checkNextStart(snapshots + std::to_string(points[i]) + "/", rec, points[i]);
    });
    return tally(points, results);
}

}  // namespace

TEST(StorageKill, KilledAtSampledOperationsTheNextStartPlaysOn) {
    report("kills", campaignOf(simdisk::Fault::Kill, 200, 7));
}

// The copies above stand for kills; a few real SIGKILLs show that they do.
TEST(StorageKill, RealKillsLeaveWhatTheCopiesShow) {
    Recording rec = record(simdisk::Plan());
    std::vector<long> points = samplePoints(rec.ops, budget(20), 5);
    std::vector<std::string> results = runForked(points.size(), workers(), [&](size_t i) {
        simdisk::Plan plan;
        plan.fault = simdisk::Fault::Kill;
        plan.at = points[i];
        const testsupport::TempDir tmp("kill");
        const std::string dir = tmp.path() + "/";
        int status = runSessionChild(dir, plan);
        std::string result = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL
                                 ? checkNextStart(dir, rec, points[i])
                                 : "the session did not reach the kill (status " + std::to_string(status) + ")";
        return result;
    });
    report("real kills", tally(points, results));
}

TEST(StoragePowerCut, CutAtSampledOperationsLosesOnlyWhatWasNotSynced) {
    report("power cuts", campaignOf(simdisk::Fault::Cut, 200, 11));
}
