// libFuzzer harness of the tiled-map loader: the input is a map file beside the shipped tilesets.
// Whatever it holds, the load must not crash, overflow or hang, and a map it accepts has a size
// within the loader's bounds.
#include "Log.h"
#include "FileUtils.h"
#include "Ref.h"
#include "TMXTiledMap.h"
#include "TempDir.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string g_dir;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const testsupport::TempDir tmp("tmxfuzz", testsupport::TempDir::Where::memory);
    g_dir = tmp.path() + "/";
    // The tilesets the shipped maps name, where the map under test looks for them.
    const fs::path stages = fs::path(MORVEL_ASSET_DIR) / "res/main_stage";
    fs::create_directories(g_dir + "res/main_stage");
    for (const auto& entry : fs::directory_iterator(stages)) {
        if (entry.path().extension() == ".png") fs::copy_file(entry.path(), g_dir + "res/main_stage/" + entry.path().filename().string());
    }
    engine::FileUtils::getInstance()->setAssetRoot(g_dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The log keeps every line for the tests to read: a run of millions of inputs must not.
    engine::LogCapture::clear();
    std::ofstream(g_dir + "res/main_stage/fuzz.tmx", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (engine::TMXTiledMap* map = engine::TMXTiledMap::create("res/main_stage/fuzz.tmx")) {
        const engine::Size s = map->getContentSize();
        if (!(s.width > 0 && s.height > 0 && s.width <= 8192 && s.height <= 8192)) {
            std::fprintf(stderr, "tmx_load_fuzz: accepted a map of %g x %g\n", s.width, s.height);
            std::abort();
        }
    }
    engine::AutoreleasePool::drain();
    return 0;
}
