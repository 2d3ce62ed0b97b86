// I/O errors and a full disk at the k-th write, sync or open of the database or the preference
// store, in the middle of a played session: each is logged, the player is told where the game has
// a message for it, nothing is half-written, and the next start plays on with working writes.
#include "Campaign.h"

#include "Log.h"
#include "SelectDB.h"
#include "UpdateDB.h"
#include "TempDir.h"
#include "UserDefault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <iostream>

using namespace campaign;

namespace {

bool logged(const std::string& piece) {
    for (const std::string& line : engine::LogCapture::gameLines())
        if (line.find(piece) != std::string::npos) return true;
    return false;
}

bool loggedFailure() {
    for (const auto* lines : {&engine::LogCapture::gameLines(), &engine::LogCapture::diagLines()}) {
        for (const std::string& line : *lines)
            if (line.find("failed") != std::string::npos || line.find("cannot") != std::string::npos) return true;
    }
    return false;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(StorageIoError, FailedWriteSyncOrOpenIsLoggedAndLosesOnlyItself) {
    Recording rec = record(simdisk::Plan());
    const Action* reset = nullptr;
    const Action* grant = nullptr;
    for (const Action& a : rec.actions) {
        if (a.name == "data reset") reset = &a;
        if (a.name == "grant") grant = &a;
    }
    ASSERT_NE(reset, nullptr);
    ASSERT_NE(grant, nullptr);
    // The game's own writes, syncs and opens; the grant is the session's write, not the game's.
    std::vector<long> candidates;
    for (size_t i = 0; i < rec.kinds.size(); ++i) {
        const long at = static_cast<long>(i + 1);
        simdisk::Op op = rec.kinds[i];
        if ((op == simdisk::Op::Write || op == simdisk::Op::Sync || op == simdisk::Op::Open) &&
            (at <= grant->from || at > grant->to))
            candidates.push_back(at);
    }
    std::vector<long> points;
    for (long k : samplePoints(static_cast<long>(candidates.size()), budget(80), 3)) points.push_back(candidates[k - 1]);

    std::vector<std::string> results = runForked(points.size(), workers(), [&](size_t i) {
        simdisk::Plan plan;
        plan.fault = simdisk::Fault::Fail;
        plan.at = points[i];
        plan.error = i % 2 ? ENOSPC : EIO;
        const testsupport::TempDir tmp("ioerror");
        const std::string dir = tmp.path() + "/";
        Recording seen;
        const long stopAfter = points[i] + 40;
        const bool inReset = points[i] > reset->from && points[i] <= reset->to;
        std::string probe;
        auto reached = [&](const char* milestone) {
            return std::find(seen.sessionLog.begin(), seen.sessionLog.end(), milestone) != seen.sessionLog.end();
        };
        simdisk::setPlan(plan);
        // After the error the session plays on a little, then the next writes of both stores must
        // work: the error cost only the write it struck.
        playSession(dir, &seen, [&] {
            const bool last = seen.sessionLog.back().rfind("reset ", 0) == 0;
            const bool started = seen.sessionLog.size() >= 2;
            if (!probe.empty() || !simdisk::failed() || !started ||
                (!last && (inReset || simdisk::opCount() <= stopAfter)))
                return false;
            engine::UserDefault::getInstance()->setIntegerForKey("pref_probe", 7);
            probe = readFile(dir + "UserDefault.xml").find("pref_probe") == std::string::npos
                        ? "the next preference write was lost"
                        : "ok";
            // A start that could not build the save waits for the next start (checked below).
            if (probe == "ok" && reached("start MainScene")) {
                user_row user;
                if (!UpdateDB::fnc_upd_user003(4321) || (SelectDB::fnc_user001(user), user[5] != "4321"))
                    probe = "the next database write failed";
            }
            return true;
        });
        std::string result;
        if (!simdisk::failed()) result = "the session did not reach the operation";
        else if (!loggedFailure()) result = "no log line tells of the failure";
        else if (!reached("start MainScene") && !logged("the saved game cannot be read or written; START waits"))
            result = "the start could not use the save and did not tell the player";
        else if (probe != "ok") result = probe.empty() ? "the session ended before the next writes" : probe;
        else if (inReset) {
            // The toast tells the truth: a reset that did not happen is announced as refused.
            auto note = std::find_if(seen.sessionLog.begin(), seen.sessionLog.end(),
                                     [](const std::string& s) { return s.rfind("reset ", 0) == 0; });
            if (note == seen.sessionLog.end()) result = "the session did not reach the data reset";
            else if ((note->rfind("reset 1 ", 0) == 0) == (note->find("refused") != std::string::npos))
                result = "the data reset's toast does not tell what happened: " + *note;
        }
        simdisk::setPlan(simdisk::Plan());
        Allow allow;
        allow.emptyDbKeptAside = true;
        if (result.empty()) result = checkPlayable(dir, allow);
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
