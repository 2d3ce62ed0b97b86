// The integer preference store: written through to an XML file in the writable folder on every
// set, replaced atomically, so a killed process keeps what was set. Values are held at 64 bits;
// every value that fits in 32 bits is written exactly as a 32-bit store writes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <sys/types.h>

namespace engine {

class UserDefault {
public:
    // Every file operation of the store's writes and set-asides, with the system calls' meaning
    // (-1 and errno on failure). Tests put their own in place to kill, cut power or fail a disk.
    struct FileOps {
        int (*open)(const char* path, int flags, mode_t mode);
        ssize_t (*write)(int fd, const void* data, size_t size);
        int (*fsync)(int fd);
        int (*close)(int fd);
        int (*rename)(const char* from, const char* to);
        int (*unlink)(const char* path);
    };

    static UserDefault* getInstance();
    // In place of the system's operations from now on; `ops` must outlive the store.
    void setFileOps(const FileOps& ops);
    // A key never set reads `defaultValue`. A value outside 32 bits is a bad entry, as in an
    // unreadable file: one diagnostic, the file kept aside as it is, the key dropped from the
    // store, and `defaultValue` returned.
    int32_t getIntegerForKey(const std::string& key, int32_t defaultValue = 0);
    // Kept in memory and written through at once (write a temporary file, then rename it over
    // the store). A failed write is logged; the value still reads back in this run.
    void setIntegerForKey(const std::string& key, int32_t value);
    // The same at 64 bits, for values such as epoch seconds that outgrow 32 bits.
    int64_t getInteger64ForKey(const std::string& key, int64_t defaultValue = 0);
    void setInteger64ForKey(const std::string& key, int64_t value);
    // Writes are already through; kept so callers read naturally.
    void flush() {}
    // Loads the store from this file. Missing: empty. Unreadable or malformed (a value that is no
    // decimal 64-bit integer included): one diagnostic, the well-formed entries kept, and the bad
    // file renamed aside ("<file>.bad", ".bad.1", ...), never deleted.
    // "" gives an empty store kept in memory only (nothing is written).
    void setFilePath(const std::string& path);
    const std::string& getFilePath() const { return m_path; }
    // The file the last unreadable store was moved to; "" when none was.
    const std::string& getSetAsidePath() const { return m_setAside; }

private:
    UserDefault();
    bool load();
    bool save() const;
    void setAside();
    const FileOps* m_ops;
    std::string m_path;
    std::string m_setAside;
    std::map<std::string, int64_t> m_values;
};

}  // namespace engine
