// I/O errors and a full disk at the k-th write, sync or open of the database or the preference
// store, in the middle of a played session: each is logged, the player is told where the game has
// a message for it, nothing is half-written, and the next start plays on with working writes.
#include "Campaign.h"

#include "Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <thread>

using namespace campaign;

namespace {

bool loggedFailure() {
    for (const auto* lines : {&engine::LogCapture::gameLines(), &engine::LogCapture::diagLines()}) {
        for (const std::string& line : *lines)
            if (line.find("failed") != std::string::npos || line.find("cannot") != std::string::npos) return true;
    }
    return false;
}

}  // namespace

TEST(StorageIoError, FailedWriteSyncOrOpenIsLoggedAndLosesOnlyItself) {
    Recording rec = record(simdisk::Plan());
    std::vector<long> candidates;
    for (size_t i = 0; i < rec.kinds.size(); ++i) {
        simdisk::Op op = rec.kinds[i];
        if (op == simdisk::Op::Write || op == simdisk::Op::Sync || op == simdisk::Op::Open)
            candidates.push_back(static_cast<long>(i + 1));
    }
    std::vector<long> points;
    for (long k : samplePoints(static_cast<long>(candidates.size()), budget(80), 3)) points.push_back(candidates[k - 1]);
    const Action* reset = nullptr;
    for (const Action& a : rec.actions)
        if (a.name == "data reset") reset = &a;
    ASSERT_NE(reset, nullptr);

    const int workers = static_cast<int>(std::max(2u, std::thread::hardware_concurrency() / 2));
    std::vector<std::string> results = runForked(points.size(), workers, [&](size_t i) {
        simdisk::Plan plan;
        plan.fault = simdisk::Fault::Fail;
        plan.at = points[i];
        plan.error = i % 2 ? ENOSPC : EIO;
        std::string dir = makeDir("ioerror");
        Recording seen;
        const long stopAfter = points[i] + 40;
        const bool inReset = points[i] > reset->from && points[i] <= reset->to;
        simdisk::setPlan(plan);
        // After the error the session plays on a little: the writes after it must work.
        playSession(dir, &seen, [&] { return !inReset && simdisk::opCount() > stopAfter; });
        std::string result;
        if (!simdisk::failed()) result = "the session did not reach the operation";
        else if (!loggedFailure()) result = "no log line tells of the failure";
        else if (inReset && (seen.sessionLog.empty() || seen.sessionLog.back().find("refused") == std::string::npos))
            result = "the failed data reset was not announced";
        simdisk::setPlan(simdisk::Plan());
        Allow allow;
        allow.emptyDbKeptAside = true;
        if (result.empty()) result = checkPlayable(dir, allow);
        std::filesystem::remove_all(dir);
        return result;
    });
    size_t handled = 0;
    for (size_t i = 0; i < results.size(); ++i) {
        if (results[i].empty()) {
            ++handled;
        } else {
            ADD_FAILURE() << "op " << points[i] << " (" << (i % 2 ? "ENOSPC" : "EIO") << "): " << results[i];
        }
    }
    std::cout << "injected errors: " << points.size() << " tried, " << handled << " handled\n";
}
