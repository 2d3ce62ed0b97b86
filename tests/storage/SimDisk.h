// The disk under the storage campaigns: every database and preference file operation is counted,
// and a plan kills the process, cuts the power or fails the operation at the k-th one. With the
// cache on, writes that were not synced stay in memory (the OS's cache) and a power cut puts only
// a random part of them on disk, as SQLite's own crash tests do.
#pragma once

#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace simdisk {

enum class Op { Open, Write, Sync, Truncate, Delete, Rename };
enum class Fault { None, Kill, Cut, Fail };

// Bit of each Op, for Plan::failOps.
constexpr unsigned bit(Op op) { return 1u << static_cast<unsigned>(op); }

struct Plan {
    Fault fault = Fault::None;
    long at = 0;              // 1-based index of the operation the fault strikes
    int error = EIO;          // Fail: EIO or ENOSPC
    unsigned failOps = ~0u;   // Fail: the kinds of operation that count towards `at`
    unsigned seed = 1;        // Cut: which unsynced writes reach the disk
    bool cache = false;       // keep unsynced writes in memory; needed for Cut
};

// Puts the plan in force and starts counting from 0. The cache starts empty.
void setPlan(const Plan& plan);
const Plan& plan();
long opCount();
// The kind of every operation counted so far under a plan without a fault.
const std::vector<Op>& history();
// True once a Fail struck.
bool failed();

// While one lives, operations are neither counted nor faulted: the tests' own reads, which must
// see what the program sees (the cache) without moving the count.
class Quiet {
public:
    Quiet();
    ~Quiet();
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;
};

// Called before each counted operation: 0 to go ahead, or the errno to fail it with. A kill
// raises SIGKILL; a cut writes part of the cache to disk and ends the process with kCutExit.
int before(Op op);
constexpr int kCutExit = 77;

// Before the operations at these indexes (ascending), `take(at)` runs: the moment where a kill or
// a cut would strike, while the session goes on unharmed.
void setSnapshots(std::vector<long> points, std::function<void(long at)> take);
// Copies the files of folder `from` into folder `to` as a power cut now would leave them: what is
// on disk plus the part of the unsynced writes that the seed picks.
void copyAsCut(const std::string& from, const std::string& to, unsigned seed);

// Called after every preference store rename and every database connection that wrote closes,
// with the number of operations done so far (the recording run's checkpoints).
void setCheckpointHook(std::function<void(const std::string& path)> hook);
void checkpoint(const std::string& path);

// --- the cache (only when Plan::cache is on) -----------------------------------------------------
// Paths are the full paths the program uses; files not yet seen are read from disk.
bool cacheOn();
bool cacheExists(const std::string& path, bool& exists);
int64_t cacheSize(const std::string& path);
// Copies what the program would read; false past the end (the rest is zero-filled).
bool cacheRead(const std::string& path, int64_t offset, void* out, int64_t size);
void cacheWrite(const std::string& path, int64_t offset, const void* data, int64_t size);
void cacheTruncate(const std::string& path, int64_t size);
// Puts every pending write of this file on disk.
void cacheSync(const std::string& path);
// Before a file is opened again: its pending unlink or rename is made final, so the new file
// does not inherit the old one's pending writes.
void cacheOpening(const std::string& path);
void cacheDelete(const std::string& path, bool durable);
void cacheRename(const std::string& from, const std::string& to);
// A folder sync: its pending renames and unlinks reach the disk.
void cacheSyncFolder(const std::string& folder);
// The bytes the program sees now.
std::string cacheContents(const std::string& path);

}  // namespace simdisk
