// The counted, faulting disk of the storage campaigns and its cache of unsynced writes.
#include "SimDisk.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace simdisk {
namespace {

// One change the program has made that the disk has not yet received. The path is the one in use
// when the change was made, so writes to a file that is renamed later stay listed under its old
// name.
struct Pending {
    enum class Kind { Write, Truncate, Delete, Rename } kind;
    std::string path;
    int64_t offset = 0;  // Write: where; Truncate: the new size
    std::string bytes;   // Write: what
    std::string to;      // Rename: the new name
};

struct File {
    std::string data;
    bool exists = false;
};

Plan g_plan;
// A counter rather than a flag, so nested Quiet objects work: counting resumes only when the last
// one is gone.
int g_quiet = 0;
long g_count = 0;
std::vector<Op> g_history;
bool g_failed = false;
std::function<void(const std::string&)> g_hook;
// What the program sees. With the cache on, the files on disk plus g_pending applied in order give
// these contents, so each change below goes into both.
std::map<std::string, File> g_files;
std::vector<Pending> g_pending;

// Loads a file on first use and answers from memory afterwards. A missing file is remembered too,
// with exists false. The returned reference stays valid while others are added, because std::map
// does not move its entries.
File& file(const std::string& path) {
    auto it = g_files.find(path);
    if (it != g_files.end()) return it->second;
    File f;
    std::ifstream in(path, std::ios::binary);
    if (in) {
        f.exists = true;
        f.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return g_files.emplace(path, std::move(f)).first->second;
}

// Paths under `from` are taken under `to` instead (a copy of the folder); "" keeps them.
std::string moved(const std::string& path, const std::string& from, const std::string& to) {
    // A plain prefix test: with from "/a/" and to "/b/", "/a/x.db" becomes "/b/x.db". An empty
    // rename target does not match and stays empty.
    if (from.empty() || path.compare(0, from.size(), from) != 0) return path;
    return to + path.substr(from.size());
}

// Carries out one pending change on the real files. Only a Write looks at keepBytes: fewer than
// its length leaves a torn write. Failures are ignored, since an earlier change to the same file
// may have been lost in the cut.
void apply(const Pending& op, size_t keepBytes, const std::string& from = "", const std::string& to = "") {
    Pending p = op;
    p.path = moved(op.path, from, to);
    p.to = moved(op.to, from, to);
    switch (p.kind) {
        case Pending::Kind::Write: {
            // O_CREAT lets a write land even when the file is not there, for example after a kept
            // unlink.
            int fd = ::open(p.path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd < 0) return;
            ssize_t n = ::pwrite(fd, p.bytes.data(), std::min(keepBytes, p.bytes.size()), p.offset);
            (void)n;
            ::close(fd);
            break;
        }
        case Pending::Kind::Truncate:
            if (::truncate(p.path.c_str(), p.offset) != 0) {
                // The file is gone on disk too: nothing to shorten.
            }
            break;
        case Pending::Kind::Delete:
            ::unlink(p.path.c_str());
            break;
        case Pending::Kind::Rename:
            std::rename(p.path.c_str(), p.to.c_str());
            break;
    }
}

// Applies, in order, the pending operations `pick` chooses, and drops them from the list.
template <typename Pick>
void flush(Pick pick) {
    // What is not picked keeps its relative order, which later flushes and cuts depend on.
    std::vector<Pending> rest;
    for (Pending& p : g_pending) {
        if (pick(p)) {
            apply(p, p.bytes.size());
        } else {
            rest.push_back(std::move(p));
        }
    }
    g_pending.swap(rest);
}

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// The power goes: each pending operation reaches the disk or not, by the seed; the last one may
// be torn. A third of the cuts lose everything unsynced, a third keep a random half, a third keep
// all but tear the last write.
void applyCut(unsigned seed, const std::string& from, const std::string& to) {
    std::mt19937 rng(seed);
    // Seed 3 gives style 0 and loses everything, seed 4 style 1, seed 5 style 2. The list and the
    // cached files are left as they are, so a session can go on after a snapshot has used this.
    const unsigned style = seed % 3;
    for (size_t i = 0; i < g_pending.size(); ++i) {
        const Pending& p = g_pending[i];
        bool keep = style == 2 || (style == 1 && rng() % 2 == 0);
        if (!keep) continue;
        bool last = i + 1 == g_pending.size();
        size_t bytes = p.bytes.size();
        // A last write of 4096 bytes keeps 0 to 4095 of them. The check on bytes avoids a modulo
        // by zero when the last change is an unlink, rename or truncate.
        if (style == 2 && last && bytes > 0) bytes = rng() % bytes;
        apply(p, bytes, from, to);
    }
}

std::vector<long> g_snapshots;
size_t g_nextSnapshot = 0;
std::function<void(long)> g_take;

}  // namespace

// Pending writes are discarded, not flushed. Snapshots are cleared as well, so setSnapshots has to
// come after this call; the checkpoint hook and the Quiet count stay.
void setPlan(const Plan& plan) {
    g_plan = plan;
    g_count = 0;
    g_history.clear();
    g_failed = false;
    g_files.clear();
    g_pending.clear();
    g_snapshots.clear();
    g_nextSnapshot = 0;
    g_take = nullptr;
}

void setSnapshots(std::vector<long> points, std::function<void(long)> take) {
    g_snapshots = std::move(points);
    g_nextSnapshot = 0;
    g_take = std::move(take);
}

// `to` must end in a slash, because file names are appended to it directly. Files already there
// are not overwritten, so it should be a new folder. Without the cache this is a plain copy, which
// is what a kill leaves.
void copyAsCut(const std::string& from, const std::string& to, unsigned seed) {
    std::error_code ec;
    std::filesystem::create_directories(to, ec);
    for (const auto& entry : std::filesystem::directory_iterator(from, ec))
        if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), to + entry.path().filename().string(), ec);
    if (g_plan.cache) applyCut(seed, from, to);
}

const Plan& plan() { return g_plan; }
long opCount() { return g_count; }
const std::vector<Op>& history() { return g_history; }
bool failed() { return g_failed; }

Quiet::Quiet() { ++g_quiet; }
Quiet::~Quiet() { --g_quiet; }

// The count goes up before the operation is done, so a kill or cut at k leaves operations 1 to k-1
// done and k not started.
int before(Op op) {
    if (g_quiet) return 0;
    // With failOps set to bit(Op::Sync) and at 2, the second sync fails however many writes come
    // between. Under such a plan opCount covers just the chosen kinds.
    if (g_plan.fault == Fault::Fail && !(g_plan.failOps & bit(op))) return 0;
    ++g_count;
    if (g_plan.fault == Fault::None) g_history.push_back(op);
    // Points the count has already passed are skipped without a snapshot, so one that is too small
    // cannot block those after it.
    while (g_take && g_nextSnapshot < g_snapshots.size() && g_snapshots[g_nextSnapshot] <= g_count) {
        if (g_snapshots[g_nextSnapshot] == g_count) g_take(g_count);
        ++g_nextSnapshot;
    }
    // The count only grows, so a Fail strikes once and the operations after it go ahead.
    if (g_count != g_plan.at) return 0;
    switch (g_plan.fault) {
        case Fault::None:
            return 0;
        case Fault::Kill:
            ::raise(SIGKILL);
            return 0;
        case Fault::Cut:
            applyCut(g_plan.seed, "", "");
            ::_exit(kCutExit);
        case Fault::Fail:
            g_failed = true;
            return g_plan.error;
    }
    return 0;
}

void setCheckpointHook(std::function<void(const std::string&)> hook) { g_hook = std::move(hook); }

void checkpoint(const std::string& path) {
    if (g_hook) g_hook(path);
}

bool cacheOn() { return g_plan.cache; }

// False means the cache has not seen the path and `exists` is untouched; the caller must then ask
// the disk.
bool cacheExists(const std::string& path, bool& exists) {
    auto it = g_files.find(path);
    if (it == g_files.end()) return false;
    exists = it->second.exists;
    return true;
}

int64_t cacheSize(const std::string& path) { return static_cast<int64_t>(file(path).data.size()); }

// With 100 bytes cached, a read of 16 at offset 90 copies 10, zeroes the other 6 and returns
// false.
bool cacheRead(const std::string& path, int64_t offset, void* out, int64_t size) {
    const std::string& data = file(path).data;
    int64_t have = std::max<int64_t>(0, std::min<int64_t>(size, static_cast<int64_t>(data.size()) - offset));
    if (have > 0) std::memcpy(out, data.data() + offset, static_cast<size_t>(have));
    if (have < size) std::memset(static_cast<char*>(out) + have, 0, static_cast<size_t>(size - have));
    return have == size;
}

void cacheWrite(const std::string& path, int64_t offset, const void* data, int64_t size) {
    File& f = file(path);
    f.exists = true;
    // A write past the end fills the gap with zeros, as a real file would: 5 bytes at offset 20 of
    // a 10-byte file make it 25 long.
    if (static_cast<int64_t>(f.data.size()) < offset + size) f.data.resize(static_cast<size_t>(offset + size));
    std::memcpy(f.data.data() + offset, data, static_cast<size_t>(size));
    g_pending.push_back({Pending::Kind::Write, path, offset, std::string(static_cast<const char*>(data), size), ""});
}

void cacheTruncate(const std::string& path, int64_t size) {
    file(path).data.resize(static_cast<size_t>(size));
    g_pending.push_back({Pending::Kind::Truncate, path, size, "", ""});
}

// Unlinks and renames stay pending: syncing a file's data does not make its name last.
void cacheSync(const std::string& path) {
    flush([&](const Pending& p) {
        return p.path == path && (p.kind == Pending::Kind::Write || p.kind == Pending::Kind::Truncate);
    });
}

void cacheOpening(const std::string& path) {
    bool renamedOrGone = false;
    for (const Pending& p : g_pending)
        renamedOrGone |= (p.kind == Pending::Kind::Delete || p.kind == Pending::Kind::Rename) &&
                         (p.path == path || p.to == path);
    // If an old unlink stayed pending, syncing the new file would put its data on disk first, and
    // a later folder sync would then delete it. The flush takes the file's older writes along too,
    // in order.
    if (renamedOrGone) flush([&](const Pending& p) { return p.path == path || p.to == path; });
    File& f = file(path);
    if (!f.exists) f.data.clear();
}

void cacheDelete(const std::string& path, bool durable) {
    File& f = file(path);
    f.exists = false;
    f.data.clear();
    g_pending.push_back({Pending::Kind::Delete, path, 0, "", ""});
    // Earlier writes to the path are flushed along with the unlink, so none is left to bring the
    // file back later.
    if (durable) flush([&](const Pending& p) { return p.path == path; });
}

// The program sees the new name at once, while the disk keeps the old one until a folder sync, a
// reopening of either name, or a cut that keeps the rename.
void cacheRename(const std::string& from, const std::string& to) {
    File moved = file(from);
    file(from) = File{};
    file(to) = moved;
    g_pending.push_back({Pending::Kind::Rename, from, 0, "", to});
}

void cacheSyncFolder(const std::string& folder) {
    flush([&](const Pending& p) {
        bool entry = p.kind == Pending::Kind::Delete || p.kind == Pending::Kind::Rename;
        // The folder is compared as text and folderOf leaves no trailing slash, so "/d" matches
        // "/d/x" but "/d/" would not. A rename counts under the folder of its old name.
        return entry && folderOf(p.path) == folder;
    });
}

std::string cacheContents(const std::string& path) { return file(path).data; }

}  // namespace simdisk
