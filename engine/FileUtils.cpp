// The file service: asset names resolved against one root, the writable folder, whole-file reads.
#include "FileUtils.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "Log.h"

namespace engine {
namespace {

std::string withTrailingSlash(const std::string& dir) {
    if (dir.empty() || dir.back() == '/') return dir;
    return dir + '/';
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::setAssetRoot(const std::string& dir) { m_assetRoot = withTrailingSlash(dir); }

// Kept absolute so that a full path built from it never resolves against the asset root.
void FileUtils::setWritablePath(const std::string& dir) {
    if (dir.empty()) {
        m_writablePath.clear();
        return;
    }
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
    m_writablePath = withTrailingSlash(ec ? dir : absolute.string());
    std::filesystem::create_directories(m_writablePath, ec);
    if (ec) diag("FILE", "cannot create writable folder '%s': %s", m_writablePath.c_str(), ec.message().c_str());
}

bool FileUtils::isFileExist(const std::string& fullPath) const {
    if (fullPath.empty()) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(fullPathForFilename(fullPath), ec);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (!name.empty() && name.front() == '/') return name;
    return m_assetRoot + name;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    if (!isFileExist(name)) return {};
    // The stream library reports some read errors by throwing; to the game they are all "unreadable".
    try {
        std::ifstream in(fullPathForFilename(name), std::ios::binary);
        if (!in) return {};
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return in.bad() ? std::string() : bytes;
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace engine
