// A fresh folder of a test, removed with all it holds when the object goes.
#pragma once

#include <string>

namespace testsupport {

class TempDir {
public:
    // Where the folder lives: the system's temporary folder, or memory (/dev/shm where there is
    // one) for the fuzz harnesses, which write on every input.
    enum class Where { disk, memory };

    // Makes "morvel-<tag>-XXXXXX"; aborts when it cannot, as nothing of a test runs without it.
    explicit TempDir(const std::string& tag, Where where = Where::disk);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder's path (no '/' at its end).
    const std::string& path() const { return folder; }

private:
    std::string folder;
};

}  // namespace testsupport
