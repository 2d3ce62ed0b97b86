// libFuzzer harness of the preference loader: the input is the store file as found at start.
// Whatever it holds, the load must not crash, a file it cannot read whole must be kept aside byte
// for byte, and the store written afterwards must load cleanly with the same values.
#include "TempDir.h"
#include "UserDefault.h"
#include "Log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string g_dir;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void expect(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "prefs_load_fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const testsupport::TempDir tmp("prefsfuzz", testsupport::TempDir::Where::memory);
    g_dir = tmp.path() + "/";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The log keeps every line for the tests to read: a run of millions of inputs must not.
    engine::LogCapture::clear();
    const std::string store = g_dir + "UserDefault.xml";
    for (const auto& entry : fs::directory_iterator(g_dir)) fs::remove(entry.path());
    std::string input(reinterpret_cast<const char*>(data), size);
    std::ofstream(store, std::ios::binary) << input;

    engine::UserDefault* prefs = engine::UserDefault::getInstance();
    prefs->setFilePath(store);
    const std::string aside = prefs->getSetAsidePath();
    if (!aside.empty()) expect(readFile(aside) == input, "the unreadable store was not kept byte for byte");
    if (aside.empty()) expect(readFile(store) == input, "a readable store was changed by loading it");

    // What this load kept must read back the same from the file it leaves behind.
    const std::string keys[] = {"pref_sound", "pref_prev_time", "pref_status_page", "a", ""};
    int32_t values[5];
    for (int i = 0; i < 5; ++i) values[i] = prefs->getIntegerForKey(keys[i], -7);
    prefs->setIntegerForKey("pref_fuzz_probe", 1);
    prefs->setFilePath(store);
    expect(prefs->getSetAsidePath().empty(), "the store written after the load is unreadable");
    for (int i = 0; i < 5; ++i) expect(prefs->getIntegerForKey(keys[i], -7) == values[i], "a kept value changed");
    expect(prefs->getIntegerForKey("pref_fuzz_probe") == 1, "a value set after the load was lost");
    prefs->setFilePath("");
    return 0;
}
