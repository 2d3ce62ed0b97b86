// The preference store as an XML file: <preferences><int key=".." value=".."/>...</preferences>.
// Keys are attributes, so any key text is stored safely. Values are decimal text, so a store of
// 32-bit values is the same file a 32-bit reader reads.
#include "UserDefault.h"

#include "Log.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

const char* kRoot = "preferences";
const char* kEntry = "int";

int systemOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

const UserDefault::FileOps kSystemOps = {systemOpen, ::write, ::fsync, ::close, std::rename, ::unlink};

bool writeAll(const UserDefault::FileOps& ops, int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ops.write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Plain decimal text of a 64-bit integer, as save() writes it. False for anything else, a
// number out of range included, which must never be read as some other number.
bool parseValue(const char* text, int64_t& value) {
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(text, &end, 10);
    if (errno == ERANGE || *end != '\0' || end == text) return false;
    value = parsed;
    return true;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    static UserDefault instance;
    return &instance;
}

UserDefault::UserDefault() : m_ops(&kSystemOps) {}

void UserDefault::setFileOps(const FileOps& ops) { m_ops = &ops; }

int32_t UserDefault::getIntegerForKey(const std::string& key, int32_t defaultValue) {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    const int64_t value = it->second;
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
        return static_cast<int32_t>(value);
    }
    // Cut to 32 bits it would read as some other number; it goes the way of any bad entry.
    diag("PREFS", "'%s' holds %lld, which does not fit in 32 bits; the default is used", key.c_str(),
         static_cast<long long>(value));
    m_values.erase(it);
    if (!m_path.empty()) {
        setAside();
        save();
    }
    return defaultValue;
}

void UserDefault::setIntegerForKey(const std::string& key, int32_t value) { setInteger64ForKey(key, value); }

int64_t UserDefault::getInteger64ForKey(const std::string& key, int64_t defaultValue) {
    auto it = m_values.find(key);
    return it == m_values.end() ? defaultValue : it->second;
}

void UserDefault::setInteger64ForKey(const std::string& key, int64_t value) {
    m_values[key] = value;
    save();
}

void UserDefault::setFilePath(const std::string& path) {
    m_path = path;
    m_setAside.clear();
    m_values.clear();
    if (m_path.empty()) return;
    struct stat st;
    if (::stat(m_path.c_str(), &st) != 0 && errno == ENOENT) return;
    if (!load()) {
        // The well-formed entries of a damaged file are kept, so one bad line does not reset the
        // player's settings; the file itself is kept aside as it was.
        setAside();
        if (!m_values.empty()) save();
    }
}

bool UserDefault::load() {
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(m_path.c_str()) != tinyxml2::XML_SUCCESS) {
        diag("PREFS", "cannot read '%s': %s", m_path.c_str(), doc.ErrorStr());
        return false;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Name(), kRoot) != 0) {
        diag("PREFS", "'%s' is not a preference file", m_path.c_str());
        return false;
    }
    bool wellFormed = true;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* key = e->Attribute("key");
        int64_t value = 0;
        if (std::strcmp(e->Name(), kEntry) != 0 || !key || !parseValue(e->Attribute("value"), value)) {
            diag("PREFS", "'%s' line %d: malformed entry skipped", m_path.c_str(), e->GetLineNum());
            wellFormed = false;
            continue;
        }
        m_values[key] = value;
    }
    return wellFormed;
}

void UserDefault::setAside() {
    // Never overwrite an earlier bad file: each one may hold the only copy of a player's values.
    std::string target = m_path + ".bad";
    struct stat st;
    for (int n = 1; ::stat(target.c_str(), &st) == 0; ++n) target = m_path + ".bad." + std::to_string(n);
    if (m_ops->rename(m_path.c_str(), target.c_str()) != 0) {
        diag("PREFS", "cannot move '%s' aside: %s; the store stays in memory", m_path.c_str(), std::strerror(errno));
        // Writing over the bad file would lose it; keep this run's values in memory only.
        m_path.clear();
        return;
    }
    m_setAside = target;
    diag("PREFS", "kept the unreadable store as '%s'; %zu readable values kept", target.c_str(), m_values.size());
}

bool UserDefault::save() const {
    if (m_path.empty()) return true;
    tinyxml2::XMLPrinter printer;
    printer.PushHeader(false, true);
    printer.OpenElement(kRoot);
    for (const auto& [key, value] : m_values) {
        printer.OpenElement(kEntry);
        printer.PushAttribute("key", key.c_str());
        printer.PushAttribute("value", value);
        printer.CloseElement();
    }
    printer.CloseElement();

    // Write a temporary file next to the store, flush it to disk, then rename it over the store:
    // a process killed at any moment leaves either the old file or the new one, never half of one.
    std::string tmp = m_path + ".tmp";
    int fd = m_ops->open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        diag("PREFS", "cannot write '%s': %s", tmp.c_str(), std::strerror(errno));
        return false;
    }
    size_t size = static_cast<size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0);
    bool ok = writeAll(*m_ops, fd, printer.CStr(), size) && m_ops->fsync(fd) == 0;
    int err = errno;
    ok = (m_ops->close(fd) == 0) && ok;
    if (!ok || m_ops->rename(tmp.c_str(), m_path.c_str()) != 0) {
        if (ok) err = errno;
        diag("PREFS", "cannot save '%s': %s", m_path.c_str(), std::strerror(err));
        m_ops->unlink(tmp.c_str());
        return false;
    }
    int dir = m_ops->open(folderOf(m_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir >= 0) {
        m_ops->fsync(dir);
        m_ops->close(dir);
    }
    return true;
}

}  // namespace engine
