// Asset root, writable folder and whole-file reads: the file service the game uses.
#pragma once

#include <string>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();

    // Root that asset-relative names ("CSV/user.csv", "res/top/x.png") are resolved against.
    void setAssetRoot(const std::string& dir);
    const std::string& getAssetRoot() const { return m_assetRoot; }

    // The writable folder, always ending with '/'; created when set. The game appends file names.
    void setWritablePath(const std::string& dir);
    const std::string& getWritablePath() const { return m_writablePath; }

    bool isFileExist(const std::string& fullPath) const;
    // Full path of an asset-relative name; an absolute name is returned unchanged.
    std::string fullPathForFilename(const std::string& name) const;
    // Whole asset file, bytes unchanged; "" when it is missing or unreadable.
    std::string getStringFromFile(const std::string& name) const;

    // Drops the file-lookup cache (part of the director's purge).
    void purgeCachedEntries() {}

private:
    std::string m_assetRoot = "assets/";
    std::string m_writablePath;
};

}  // namespace engine
