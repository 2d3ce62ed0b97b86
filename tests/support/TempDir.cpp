// A fresh folder of a test, removed with all it holds when the object goes.
#include "TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <stdlib.h>

namespace fs = std::filesystem;

namespace testsupport {

TempDir::TempDir(const std::string& tag, Where where) {
    const fs::path base = where == Where::memory && fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / ("morvel-" + tag + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        std::perror(pattern.c_str());
        std::abort();
    }
    folder = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace testsupport
