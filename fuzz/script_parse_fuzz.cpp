// libFuzzer harness of the script driver's parser: the input is a script run by ScriptRunner on a
// small placeholder application. Long waits are skipped so a run stays short, and screenshots are
// not written anywhere; every other command runs as the program would run it.
#include "Driver.h"
#include "Log.h"
#include "PlaceholderApp.h"
#include "ScriptRunner.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Never destroyed at exit: the platform stand-ins' state, made on first use, is gone by then.
Driver* g_driver = nullptr;

void startDriver() {
    delete g_driver;
    DriverConfig config;
    config.clock = 1700000000;
    g_driver = new Driver(config);
    if (!g_driver->launch([] { return std::make_unique<PlaceholderApp>(); })) std::abort();
}

// Wraps a command so that a last argument (its count or seconds) above `limit` skips it.
void capDuration(CommandTable& table, const std::string& word, double limit) {
    ScriptCommand run = *table.find(word);
    table.add(word, table.usage(word), [run, limit](Driver& d, const ScriptArgs& args, ScriptOutput& out) {
        double v = 0;
        if (!args.empty() && parseScriptNumber(args.back(), v) && v > limit) return std::string();
        return run(d, args, out);
    });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    ::setenv("TMPDIR", base.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    startDriver();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The log keeps every line for the tests to read: a run of millions of inputs must not.
    engine::LogCapture::clear();
    if (g_driver->ended()) startDriver();
    ScriptOutput out;
    ScriptRunner runner(*g_driver, out);
    CommandTable& table = runner.commands();
    capDuration(table, "frames", 120);
    capDuration(table, "wait", 2);
    capDuration(table, "hold", 2);
    capDuration(table, "swipe", 2);
    table.add("screenshot", table.usage("screenshot"), [](Driver&, const ScriptArgs& a, ScriptOutput&) {
        return a.size() == 1 ? std::string() : kScriptUsageError;
    });
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    runner.run(in);
    return 0;
}
