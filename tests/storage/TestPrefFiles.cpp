// The store's open, write, fsync, close, rename and unlink on the simulated disk. A folder's fsync
// makes its renames final; with the cache on, a file's data reaches the disk only at its fsync.
#include "TestPrefFiles.h"

#include "SimDisk.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <string>
#include <unistd.h>

namespace simdisk {
namespace {

struct Open {
    std::string path;
    bool folder = false;
    int64_t offset = 0;
};

std::map<int, Open> g_open;

int fail(int err) {
    errno = err;
    return -1;
}

int prefOpen(const char* path, int flags, mode_t mode) {
    bool folder = (flags & O_DIRECTORY) != 0;
    if (!folder) {
        if (int err = before(Op::Open)) return fail(err);
        if (cacheOn()) {
            cacheOpening(path);
            if (flags & O_TRUNC) cacheTruncate(path, 0);
        }
    }
    // With the cache on the file is created on disk but written only at its fsync.
    int fd = ::open(path, cacheOn() && !folder ? (flags & ~O_TRUNC) : flags, mode);
    if (fd >= 0) g_open[fd] = Open{path, folder, 0};
    return fd;
}

ssize_t prefWrite(int fd, const void* data, size_t size) {
    if (int err = before(Op::Write)) return fail(err);
    if (!cacheOn()) return ::write(fd, data, size);
    Open& o = g_open[fd];
    cacheWrite(o.path, o.offset, data, static_cast<int64_t>(size));
    o.offset += static_cast<int64_t>(size);
    return static_cast<ssize_t>(size);
}

int prefFsync(int fd) {
    const Open& o = g_open[fd];
    // The folder's sync is not counted: the store does not look at its result (the new file is
    // in place by then), and a kill just before it leaves what a kill just after the rename does.
    if (!o.folder) {
        if (int err = before(Op::Sync)) return fail(err);
    }
    if (!cacheOn()) return ::fsync(fd);
    if (o.folder) {
        cacheSyncFolder(o.path);
    } else {
        cacheSync(o.path);
    }
    return 0;
}

int prefClose(int fd) {
    g_open.erase(fd);
    return ::close(fd);
}

int prefRename(const char* from, const char* to) {
    if (int err = before(Op::Rename)) return fail(err);
    if (cacheOn()) {
        cacheRename(from, to);
    } else if (std::rename(from, to) != 0) {
        return -1;
    }
    checkpoint(to);
    return 0;
}

int prefUnlink(const char* path) {
    if (int err = before(Op::Delete)) return fail(err);
    if (!cacheOn()) return ::unlink(path);
    cacheDelete(path, false);
    return 0;
}

const engine::UserDefault::FileOps kOps = {prefOpen, prefWrite, prefFsync, prefClose, prefRename, prefUnlink};

}  // namespace

const engine::UserDefault::FileOps& prefFileOps() { return kOps; }

}  // namespace simdisk
