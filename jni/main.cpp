// Entry point of `morvel`, the desktop program: reads the options, configures the engine, runs the
// one application object (hooks 1 and 2), then the script and/or the frame loop.
#include "ADFMovieReward.h"
#include "AppSettings.h"
#include "Driver.h"
#include "Log.h"
#include "Overlays.h"
#include "ProgramOptions.h"
#include "ScriptRunner.h"

#include <cstdio>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    ProgramOptions options;
    std::string error;
    if (!parseProgramOptions(argc, argv, MORVEL_ASSET_DIR, options, error)) {
        std::fprintf(stderr, "morvel: %s\n%s", error.c_str(), programUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(programUsage(), stdout);
        return 0;
    }

    std::ifstream scriptFile;
    std::istream* script = nullptr;
    if (options.script == "-") {
        script = &std::cin;
    } else if (!options.script.empty()) {
        scriptFile.open(options.script);
        if (!scriptFile) {
            std::fprintf(stderr, "morvel: cannot read the script '%s'\n", options.script.c_str());
            return 2;
        }
        script = &scriptFile;
    }

    ScriptOutput out(true);
    if (!options.logFile.empty()) {
        engine::LogCapture::setLogFile(options.logFile);
        if (!out.openLogFile(options.logFile)) return 2;
    }

    DriverConfig config;
    config.dataDir = options.dataDir;
    config.assetDir = options.assetDir;
    config.language = options.language;
    config.clock = options.clock;
    config.headless = options.headless;
    config.javaClassPath = options.java ? MORVEL_JAR : "";
    config.placeholderImages = options.placeholderImages;
    config.echoLog = true;

    Driver driver(config);
    if (!options.headless) {
        // A desktop player sees what the ad modules show, and a video is always ready to watch,
        // playing for five seconds. Headless runs keep the tests' defaults and clean frames.
        platform::Overlays::install(AppSettings::kVideoAppId);
        ADFMovieReward::setAutoPrepare(true);
        ADFMovieReward::setPlayFrames(5 * 55);
    }
    if (!driver.launch()) return 1;
    if (script) {
        ScriptRunner runner(driver, out);
        int rc = runner.run(*script);
        // Headless, the script is the whole run; a window stays open for the player afterwards.
        if (rc != 0 || runner.quitRequested() || options.headless) return rc;
    }
    driver.runLoop(options.frames);
    return 0;
}
