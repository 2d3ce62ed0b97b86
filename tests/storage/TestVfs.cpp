// The campaigns' SQLite VFS: main database and journal files are counted and may be cached or
// failed; temporary files pass straight to the system's VFS. Version 1 I/O methods, so SQLite
// never maps a file into memory behind the cache's back.
#include "TestVfs.h"

#include "SimDisk.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace simdisk {
namespace {

sqlite3_vfs* g_real = nullptr;

// SQLite allocates this as raw memory and runs no constructor, so xOpen sets the fields by hand
// and the path is an owned pointer that xClose deletes. `base` must come first, because SQLite's
// sqlite3_file pointer is cast to this type.
struct TestFile {
    sqlite3_file base;
    sqlite3_file* real;
    std::string* path;  // null for files that are not counted
    bool mainDb;
    bool wrote;
};

TestFile* self(sqlite3_file* f) { return reinterpret_cast<TestFile*>(f); }
bool counted(sqlite3_file* f) { return self(f)->path != nullptr; }
bool cached(sqlite3_file* f) { return counted(f) && cacheOn(); }

// A full disk has its own SQLite code whatever the operation; another errno gives the I/O code of
// the method that failed.
int failure(int err, int ioerr) { return err == ENOSPC ? SQLITE_FULL : ioerr; }

// The checkpoint comes after the real close, when the connection has finished with the file, and
// before the path it reports is deleted. A database that was only read reports none.
int xClose(sqlite3_file* f) {
    TestFile* t = self(f);
    int rc = t->real->pMethods ? t->real->pMethods->xClose(t->real) : SQLITE_OK;
    if (t->path) {
        // The connection's work is over: a checkpoint of the recording run.
        if (t->mainDb && t->wrote) checkpoint(*t->path);
        delete t->path;
        t->path = nullptr;
    }
    return rc;
}

int xRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    if (!cached(f)) return self(f)->real->pMethods->xRead(self(f)->real, out, amount, offset);
    // SQLite expects a short read to be zero-filled and reported with this code, and treats it as
    // the end of the file rather than as damage; cacheRead has already filled the rest.
    return cacheRead(*self(f)->path, offset, out, amount) ? SQLITE_OK : SQLITE_IOERR_SHORT_READ;
}

int xWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (counted(f)) {
        // Asked before anything changes, so a failed write leaves both the file and `wrote` as
        // they were.
        if (int err = before(Op::Write)) return failure(err, SQLITE_IOERR_WRITE);
        self(f)->wrote = true;
    }
    if (!cached(f)) return self(f)->real->pMethods->xWrite(self(f)->real, data, amount, offset);
    cacheWrite(*self(f)->path, offset, data, amount);
    return SQLITE_OK;
}

int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (counted(f)) {
        if (int err = before(Op::Truncate)) return failure(err, SQLITE_IOERR_TRUNCATE);
        self(f)->wrote = true;
    }
    if (!cached(f)) return self(f)->real->pMethods->xTruncate(self(f)->real, size);
    cacheTruncate(*self(f)->path, size);
    return SQLITE_OK;
}

int xSync(sqlite3_file* f, int flags) {
    if (counted(f)) {
        if (int err = before(Op::Sync)) return failure(err, SQLITE_IOERR_FSYNC);
    }
    if (!cached(f)) return self(f)->real->pMethods->xSync(self(f)->real, flags);
    // The pending writes go into the real file, which is where this simulation counts them as safe
    // from a cut. No real fsync is needed.
    cacheSync(*self(f)->path);
    return SQLITE_OK;
}

int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    // The size on disk lags behind while writes are pending, so a cached file must answer from the
    // cache.
    if (!cached(f)) return self(f)->real->pMethods->xFileSize(self(f)->real, size);
    *size = cacheSize(*self(f)->path);
    return SQLITE_OK;
}

// Locks are taken on the real file even with the cache on, which is one reason xOpen opens it in
// both modes.
int xLock(sqlite3_file* f, int level) { return self(f)->real->pMethods->xLock(self(f)->real, level); }
int xUnlock(sqlite3_file* f, int level) { return self(f)->real->pMethods->xUnlock(self(f)->real, level); }
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return self(f)->real->pMethods->xCheckReservedLock(self(f)->real, out);
}

int xFileControl(sqlite3_file* f, int op, void* arg) {
    // A size hint would grow the file on disk behind the cache.
    if (cached(f) && op == SQLITE_FCNTL_SIZE_HINT) return SQLITE_OK;
    return self(f)->real->pMethods->xFileControl(self(f)->real, op, arg);
}

int xSectorSize(sqlite3_file* f) { return self(f)->real->pMethods->xSectorSize(self(f)->real); }
int xDeviceCharacteristics(sqlite3_file* f) {
    return self(f)->real->pMethods->xDeviceCharacteristics(self(f)->real);
}

// The leading 1 is the version. The null entries are the shared-memory and mapping methods of
// versions 2 and 3, which SQLite does not call at version 1.
const sqlite3_io_methods kMethods = {
    1, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock,
    xFileControl, xSectorSize, xDeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    TestFile* t = self(f);
    // SQLite calls xClose after a failed open only if pMethods is set. It stays null until the
    // real file is open, so the early returns below need no clean-up.
    t->base.pMethods = nullptr;
    // The real VFS's file object lies directly behind this one, in the extra room that installVfs
    // asks for through szOsFile.
    t->real = reinterpret_cast<sqlite3_file*>(t + 1);
    t->path = nullptr;
    t->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    t->wrote = false;
    // Temporary files, some of which have no name, keep a null path and bypass both the count and
    // the cache.
    bool count = name && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL));
    if (count) {
        if (before(Op::Open)) return SQLITE_CANTOPEN;
        // Must run before the real open, which may create the file: an old pending unlink applied
        // afterwards would remove the new one.
        if (cacheOn()) cacheOpening(name);
    }
    int rc = g_real->xOpen(g_real, name, t->real, flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    if (count) t->path = new std::string(name);
    t->base.pMethods = &kMethods;
    return SQLITE_OK;
}

bool syncFolderOf(const std::string& path) {
    // "/d/x.db" gives "/d/". With no slash, npos + 1 wraps to 0 and the folder is empty, hence the
    // "." below.
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    if (before(Op::Delete)) return SQLITE_IOERR_DELETE;
    // With the cache on a delete is one operation, even when it is durable; without it, a delete
    // with syncDir is two. Operation indexes recorded in one mode therefore do not fit the other.
    if (cacheOn()) {
        cacheDelete(name, syncDir != 0);
        return SQLITE_OK;
    }
    // The real VFS gets 0 for syncDir so that it does not sync the folder itself; that step is
    // counted and done below.
    if (int rc = g_real->xDelete(g_real, name, 0); rc != SQLITE_OK || !syncDir) return rc;
    // The folder's sync that makes the unlink last is an operation of its own, and it can fail
    // once the file is gone: a commit whose journal is deleted then reports an error. SQLite's
    // own VFS gives this one code whatever the errno.
    if (before(Op::Sync)) return SQLITE_IOERR_DIR_FSYNC;
    return syncFolderOf(name) ? SQLITE_OK : SQLITE_IOERR_DIR_FSYNC;
}

int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    bool exists = false;
    // A file whose unlink is still pending is on disk but gone for the program, so the cache
    // answers first. Paths it has not seen go to the real VFS.
    if (cacheOn() && cacheExists(name, exists)) {
        *out = exists ? 1 : 0;
        return SQLITE_OK;
    }
    return g_real->xAccess(g_real, name, flags, out);
}

// This and the calls below pass g_real instead of the VFS they were given, because the real one
// may read its own fields through that pointer.
int xFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return g_real->xFullPathname(g_real, name, size, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name) { return g_real->xDlOpen(g_real, name); }
void xDlError(sqlite3_vfs*, int size, char* out) { g_real->xDlError(g_real, size, out); }
void (*xDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return g_real->xDlSym(g_real, handle, symbol); }
void xDlClose(sqlite3_vfs*, void* handle) { g_real->xDlClose(g_real, handle); }
int xRandomness(sqlite3_vfs*, int size, char* out) { return g_real->xRandomness(g_real, size, out); }
int xSleep(sqlite3_vfs*, int micro) { return g_real->xSleep(g_real, micro); }
int xCurrentTime(sqlite3_vfs*, double* out) { return g_real->xCurrentTime(g_real, out); }
int xGetLastError(sqlite3_vfs*, int size, char* out) { return g_real->xGetLastError(g_real, size, out); }
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return g_real->xCurrentTimeInt64(g_real, out); }

}  // namespace

void installVfs() {
    // Static because SQLite keeps the pointer after registration instead of copying the struct.
    static sqlite3_vfs vfs;
    // A second call does nothing. Without this check, g_real and the registration would be set up
    // again.
    if (g_real) return;
    g_real = sqlite3_vfs_find("unix");
    vfs.iVersion = 2;
    // SQLite allocates this many bytes for each file: the wrapper, then the real VFS's own object,
    // which xOpen finds at t + 1.
    vfs.szOsFile = static_cast<int>(sizeof(TestFile)) + g_real->szOsFile;
    vfs.mxPathname = g_real->mxPathname;
    vfs.zName = "morvel-test";
    vfs.xOpen = xOpen;
    vfs.xDelete = xDelete;
    vfs.xAccess = xAccess;
    vfs.xFullPathname = xFullPathname;
    vfs.xDlOpen = xDlOpen;
    vfs.xDlError = xDlError;
    vfs.xDlSym = xDlSym;
    vfs.xDlClose = xDlClose;
    vfs.xRandomness = xRandomness;
    vfs.xSleep = xSleep;
    vfs.xCurrentTime = xCurrentTime;
    vfs.xGetLastError = xGetLastError;
    vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
    // The 1 makes this the default VFS, so connections opened afterwards without naming one go
    // through it.
    sqlite3_vfs_register(&vfs, 1);
}

}  // namespace simdisk
