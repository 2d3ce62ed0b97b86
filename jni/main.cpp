// Entry point of `morvel`, the desktop program: reads the options, configures the engine, runs the
// one application object (hooks 1 and 2), then the script and/or the frame loop.
#include "ADFMovieReward.h"
#include "AppSettings.h"
#include "Director.h"
#include "Driver.h"
#include "GLView.h"
#include "Log.h"
#include "Overlays.h"
#include "ProgramOptions.h"
#include "ScriptRunner.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <unistd.h>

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

    // Every option is checked before anything is written: a refused run leaves no data folder.
    std::error_code ec;
    std::ifstream scriptFile;
    std::istream* script = nullptr;
    if (options.script == "-") {
        script = &std::cin;
    } else if (!options.script.empty()) {
        // A folder opens as a stream that reads nothing, which would run as an empty script.
        if (!std::filesystem::is_directory(options.script, ec)) scriptFile.open(options.script);
        if (!scriptFile.is_open()) {
            std::fprintf(stderr, "morvel: cannot read the script '%s'\n", options.script.c_str());
            return 2;
        }
        script = &scriptFile;
    }

    ScriptOutput out(true);
    if (!options.logFile.empty()) {
        if (!out.openLogFile(options.logFile)) return 2;
        engine::LogCapture::setLogFile(options.logFile);
    }

    // Without its assets the game would start blank, without its data folder unsaved.
    if (!std::filesystem::is_directory(options.assetDir, ec)) {
        std::fprintf(stderr, "morvel: no assets folder at '%s'\n", options.assetDir.c_str());
        return 1;
    }
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec || ::access(options.dataDir.c_str(), W_OK) != 0) {
        std::fprintf(stderr, "morvel: cannot create the data folder '%s': %s\n", options.dataDir.c_str(),
                     (ec ? ec : std::error_code(errno, std::generic_category())).message().c_str());
        return 1;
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
        // The window the start-up handler would create, opened first so that a player without a
        // display is told at once instead of getting a game nobody sees.
        std::string why;
        engine::GLView* window = engine::GLView::createWindow("Morvel", why);
        if (!window) {
            std::fprintf(stderr,
                         "morvel: cannot open a window: %s\n"
                         "morvel: to run without a display, give --headless (and --script FILE to drive it)\n",
                         why.c_str());
            return 1;
        }
        engine::Director::getInstance()->setOpenGLView(window);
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
