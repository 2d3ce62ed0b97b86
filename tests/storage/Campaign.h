// The storage campaigns' common parts: the scripted session of the real game, the recording run
// that notes every state the saves pass through, the checks of a next start, and a pool of forked
// workers that each run one fault point.
#pragma once

#include "Driver.h"
#include "SimDisk.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace campaign {

// A player action of the session: operations (from, to] belong to it.
struct Action {
    std::string name;
    long from = 0;
    long to = 0;
    size_t dbBefore = 0, dbAfter = 0;  // state hashes
};

// What the recording run saw.
struct Recording {
    long ops = 0;
    std::vector<simdisk::Op> kinds;    // the kind of each operation, in order
    std::vector<long> dbAt;            // operations done when each writing connection closed
    std::vector<size_t> dbStates;      // the database's state hash after it (index 0: before any)
    std::vector<long> prefAt;          // operations done when each store rename returned
    std::vector<std::string> prefStates;  // the store's bytes after it (index 0: no file)
    std::vector<Action> actions;
    std::vector<std::string> sessionLog;  // what the session reached, for the session's own check
};

// The driver set-up of every campaign start: the game in `dataDir` at `clock`, in English.
DriverConfig configFor(const std::string& dataDir, int64_t clock);

// Plays the session on the game in `dataDir`, with the plan already in force. Marks the player
// actions and notes milestones in `rec` when given; ends early at a milestone where `stop` says so.
void playSession(const std::string& dataDir, Recording* rec, const std::function<bool()>& stop = nullptr);

// Runs the session once under `plan` (Fault::None), noting every checkpoint. Before each of the
// operations `snapshots` (ascending) the data folder is copied to `snapshotDir` + "<op>/" as a kill
// (or, with the cache on, a power cut seeded by the op) there would leave it.
Recording record(const simdisk::Plan& plan, const std::vector<long>& snapshots = {},
                 const std::string& snapshotDir = "");

// The hash of every table's rows; 0 for a missing or empty file.
size_t dbState(const std::string& dbFile);

// The outcome of checkNextStart when everything held but a player action was split: some of its
// writes were stored and some not.
inline const std::string kSplit = "split action: ";

// The checks of the start after a fault at operation `at` ("" when all hold): the database opens
// and is intact and holds the state of the last commit before the fault or of the one in progress,
// the store holds its last state or the one being written, no player action is split, the next
// start keeps every file, holds one consistent player state, reads its preferences and plays on.
// A power cut is held to the same: whatever was synced when an action ended must survive it.
std::string checkNextStart(const std::string& dataDir, const Recording& rec, long at);

// What a start may do besides playing on: keep aside an empty database file (logging the probe's
// failed reads of it), keep aside the preference file, refuse to import damaged master data.
struct Allow {
    bool emptyDbKeptAside = false;
    bool prefsKeptAside = false;
    bool importRefused = false;
};

// The same checks of a playable state without a recording (damaged-file cases), on the shipped
// assets or those in `assetDir`. The master data is compared with the shipped files.
std::string checkPlayable(const std::string& dataDir, const Allow& allow = Allow(), const std::string& assetDir = "");

// Half the machine, at most six: the campaigns share it with the other tests.
int workers();

// Runs `work` for each index in forked workers, `parallel` at a time; each returns "" or what failed.
std::vector<std::string> runForked(size_t count, int parallel, const std::function<std::string(size_t)>& work);

// Runs the session under `plan` in a forked child and returns its wait status.
int runSessionChild(const std::string& dataDir, const simdisk::Plan& plan);

// Sample of `count` operation indexes spread over 1..total (all when total <= count).
std::vector<long> samplePoints(long total, size_t count, unsigned seed);

// How many points to run: the full count normally, a tenth under the sanitizers, which run
// each point some ten times slower.
size_t budget(size_t full);

}  // namespace campaign
