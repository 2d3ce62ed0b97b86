// The script driver on the placeholder application: the command table, errors, screenshots,
// stack and dump, node finding, and the program run as a subprocess.
#include "Director.h"
#include "DesignPoints.h"
#include "Driver.h"
#include "GameTestSupport.h"
#include "FileUtils.h"
#include "GLView.h"
#include "Label.h"
#include "Log.h"
#include "PlaceholderApp.h"
#include "ProgramOptions.h"
#include "Renderer.h"
#include "TempDir.h"
#include "ScriptRunner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;
using engine::Vec2;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Drives the game from two sides. In process, a Driver plays script text through a ScriptRunner,
// and the tests compare the lines it yields, then look at engine state through the Director, the
// log capture and the node finders. Out of process, popen starts the morvel binary, and the tests
// see just its merged output, its exit code and the files it leaves. The captured log is shared by
// the whole process, so the fixture empties it around each test. Table-driven tests play each row
// on a new driver or in a new process, which keeps one row's clock, scene or ended state out of
// the next.
const int64_t kEpoch = 1700000000;

// The launch check is an EXPECT because a fatal assertion cannot be used in a function that
// returns a value. A failed launch is therefore recorded and the caller still gets its driver.
std::unique_ptr<Driver> startPlaceholder() {
    DriverConfig config;
    config.assetDir = MORVEL_ASSET_DIR;
    // A fixed start time makes clock output exact: "clock advance -60" from 1700000000 has to
    // print 1699999940.
    config.clock = kEpoch;
    auto driver = std::make_unique<Driver>(config);
    EXPECT_TRUE(driver->launch([] { return std::make_unique<PlaceholderApp>(); }));
    driver->frames(1);  // the first scene becomes the running scene at the first switch
    return driver;
}

struct ScriptRun {
    int rc = 0;
    std::vector<std::string> lines;
    bool quit = false;
};

// The runner and its output last for one call, so the lines belong to this script alone. The
// driver is the caller's, so scene, clock and preferences carry over when a test plays several
// scripts on it.
ScriptRun runScript(Driver& driver, const std::string& script) {
    ScriptOutput out;
    ScriptRunner runner(driver, out);
    std::istringstream in(script);
    ScriptRun r;
    r.rc = runner.run(in);
    r.lines = out.lines();
    r.quit = runner.quitRequested();
    return r;
}

// Matches a whole captured line, not a part of one.
bool hasGameLine(const std::string& line) {
    for (const std::string& l : engine::LogCapture::gameLines()) {
        if (l == line) return true;
    }
    return false;
}

// One fixture serves several suites through aliases, which differ in the name they report and not
// in behaviour. Clearing at both ends keeps lines from an earlier test out of this one and leaves
// none behind.
class DriverTest : public ::testing::Test {
protected:
    void SetUp() override { engine::LogCapture::clear(); }
    void TearDown() override { engine::LogCapture::clear(); }
};

using DriverCommands = DriverTest;

// A command is echoed after "> " with its comment and outer blanks removed, so "   frames 1   #
// one more" gives "> frames 1". Any result lines follow the echo.
TEST_F(DriverCommands, EachCommandOutput) {
    const struct {
        const char* id;
        const char* script;
        // The complete output in order: an extra line fails the row just as a missing one does.
        std::vector<std::string> lines;
    } rows[] = {
        {"frames", "frames 3", {"> frames 3"}},
        {"wait", "wait 0.5", {"> wait 0.5"}},
        {"comments and blanks", "# setup\n\n   frames 1   # one more\n", {"> frames 1"}},
        {"clock set", "clock set 1700000100", {"> clock set 1700000100", "clock 1700000100"}},
        {"clock advance", "clock advance -60", {"> clock advance -60", "clock 1699999940"}},
        {"pref", "pref set pref_sound 1\npref get pref_sound\npref get pref_unset",
         {"> pref set pref_sound 1", "pref pref_sound 1", "> pref get pref_sound", "pref pref_sound 1",
          "> pref get pref_unset", "pref pref_unset 0"}},
        {"stack", "stack", {"> stack", "0 \"PlaceholderScene\""}},
        {"audio empty", "audio", {"> audio"}},
        {"input", "press 10 10\nmove 20 20\nrelease 20 20\nhold 10 10 0.1\nswipe 10 10 100 100 0.2\nkey back",
         {"> press 10 10", "> move 20 20", "> release 20 20", "> hold 10 10 0.1", "> swipe 10 10 100 100 0.2",
          "> key back", "ended"}},
        {"the game ending stops the script", "key back\nframes 1", {"> key back", "ended"}},
        {"lifecycle", "background\nforeground", {"> background", "> foreground"}},
        {"quit stops the script", "quit\nframes 1", {"> quit"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        // Rows such as "key back" end the application and others move the clock, so a driver
        // shared between rows would make the results depend on their order.
        auto driver = startPlaceholder();
        ScriptRun r = runScript(*driver, row.script);
        // Stopping early through "quit" or the game's end still counts as success. That the rest
        // was not run shows in the lines, where the following "frames 1" has no echo.
        EXPECT_EQ(r.rc, 0);
        EXPECT_EQ(r.lines, row.lines);
    }
}

TEST_F(DriverCommands, FramesWaitAndEffects) {
    auto driver = startPlaceholder();
    auto* director = engine::Director::getInstance();
    // Read after the frame that startPlaceholder runs, so the difference counts the script's own
    // frames: 4 + 55 = 59.
    uint64_t start = director->getFrameCount();
    runScript(*driver, "frames 4\nwait 1");
    EXPECT_EQ(director->getFrameCount() - start, 4u + 55u) << "wait 1 is 55 steps of 1/55 s";

    // Posted on the application directly, not by the script's "background" command, so that the
    // moment between the post and the next frame can be observed.
    driver->app()->postBackground();
    EXPECT_FALSE(hasGameLine("placeholder: background")) << "lifecycle hooks wait for the next frame";
    driver->frames(1);
    EXPECT_TRUE(hasGameLine("placeholder: background"));
    EXPECT_TRUE(director->isAnimationStopped());
    // Drops the background line just seen. Otherwise the later check for it would pass even if the
    // script's own "background" did nothing.
    engine::LogCapture::clear();

    // The application is still in the background here, so "foreground" has to come first. The tap
    // lands on the button's centre, and "audio" follows it to list the effect that the tap
    // started.
    ScriptRun r = runScript(*driver, "foreground\ntap 240 400\naudio\nbackground\nforeground\npref set pref_x 9");
    // The frame number is left open, and " missing" is optional, so the line matches whether or
    // not the sound file is found.
    EXPECT_THAT(r.lines, ::testing::Contains(ContainsRegex("^effect res/SE/Select\\.mp3 loop=0 pitch=1 pan=0 gain=1( missing)? frame=[0-9]+$")));
    EXPECT_TRUE(hasGameLine("placeholder: button tapped"));
    EXPECT_TRUE(hasGameLine("placeholder: background"));
    EXPECT_TRUE(hasGameLine("placeholder: foreground"));
    EXPECT_THAT(driver->texts(), ::testing::Contains("Taps: 1"));

    // Read while the driver is still alive, which shows that the value reaches the disk at once
    // and not at shutdown.
    std::ifstream prefs(driver->dataDir() + "UserDefault.xml");
    std::stringstream content;
    content << prefs.rdbuf();
    EXPECT_THAT(content.str(), HasSubstr("key=\"pref_x\" value=\"9\"")) << "pref set writes through";

    // Kept for last because it ends the director that the earlier steps run on.
    runScript(*driver, "key back");
    EXPECT_TRUE(director->hasEnded()) << "the placeholder ends on the back key";
    EXPECT_TRUE(driver->ended());
}

TEST_F(DriverCommands, ErrorsNameTheLineAndStop) {
    const struct {
        const char* id;
        const char* script;
        const char* error;
    } rows[] = {
        {"unknown", "frames 1\n# fine\nfly 1 2\nframes 1", "script line 3: unknown command 'fly'"},
        {"missing argument", "tap 10", "script line 1: expected 'tap X Y'"},
        {"not a number", "wait soon", "script line 1: expected 'wait SECONDS'"},
        {"negative frames", "frames -1", "script line 1: expected 'frames N'"},
        {"wait beyond any frame count", "wait 1e30", "script line 1: expected 'wait SECONDS'"},
        {"hold beyond any frame count", "hold 10 10 1e30", "script line 1: expected 'hold X Y SECONDS'"},
        {"swipe beyond any frame count", "swipe 1 1 2 2 1e30", "script line 1: expected 'swipe X1 Y1 X2 Y2 SECONDS'"},
        {"bad key", "key home", "script line 1: expected 'key back'"},
        {"clock sub-command", "clock jump 5", "script line 1: expected 'clock set EPOCH | clock advance SECONDS'"},
        {"clock set beyond its range", "clock set -9223372036854775807",
         "script line 1: expected 'clock set EPOCH | clock advance SECONDS'"},
        {"clock moved beyond its range", "clock set 4611686018427387904\nclock advance 1",
         "script line 2: expected 'clock set EPOCH | clock advance SECONDS'"},
        {"pref too big", "pref set k 4294967296", "script line 1: pref set: 4294967296 does not fit in 32 bits"},
        {"screenshot folder missing", "screenshot /nonexistent/dir/x.png",
         "script line 1: screenshot: cannot write '/nonexistent/dir/x.png'"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        auto driver = startPlaceholder();
        ScriptRun r = runScript(*driver, row.script);
        EXPECT_EQ(r.rc, 2);
        // Calling back() on an empty vector is undefined, so this must stop the test first.
        ASSERT_FALSE(r.lines.empty());
        // Comparing the last line also shows that the script stopped: in the first row a "frames
        // 1" after the error would have left its echo here.
        EXPECT_EQ(r.lines.back(), row.error);
    }
}

TEST_F(DriverCommands, PlatformCommandsCanBeAdded) {
    auto driver = startPlaceholder();
    ScriptOutput out;
    ScriptRunner runner(*driver, out);
    // The handler gets the words after the command name, so "video ready" arrives as one argument,
    // "ready". An empty string means success. kScriptUsageError makes the runner report the usage
    // text given as the second argument to add.
    runner.commands().add("video", "video ready", [](Driver&, const ScriptArgs& a, ScriptOutput& o) {
        if (a.size() != 1) return kScriptUsageError;
        o.line("video " + a[0]);
        // Spelled as a std::string because both returns must have the same type for the lambda's
        // return type to be deduced.
        return std::string();
    });
    std::istringstream in("video ready\nvideo");
    // The second line has no argument, so the handler refuses it. Its echo still comes out before
    // the error.
    EXPECT_EQ(runner.run(in), 2);
    EXPECT_EQ(out.lines(), (std::vector<std::string>{"> video ready", "video ready", "> video",
                                                     "script line 2: expected 'video ready'"}));
}

// The program prints its lines; holding them as well would grow for as long as a script runs.
TEST_F(DriverCommands, PrintedLinesAreNotKept) {
    auto driver = startPlaceholder();
    ScriptOutput out(true);
    ScriptRunner runner(*driver, out);
    std::istringstream in("frames 1\nfly\n");
    EXPECT_EQ(runner.run(in), 2);
    // The script produced echoes and an error line, so an empty list covers both kinds.
    EXPECT_TRUE(out.lines().empty());
}

using DriverReadBack = DriverTest;

// A dump line starts with two spaces per level and the depth number, then the node's type and
// fields. The box reads x, y, width, height, so the title's 40,520,400,80 is centred at 240,560.
TEST_F(DriverReadBack, StackDumpAndFinders) {
    auto driver = startPlaceholder();
    EXPECT_EQ(driver->stack(), std::vector<std::string>{"0 \"PlaceholderScene\""});

    std::vector<std::string> dump = driver->dump();
    // Guards the fixed indexes below, which would otherwise read past the end of a short dump.
    ASSERT_GE(dump.size(), 4u);
    EXPECT_EQ(dump[0], "0 Scene name=\"\" tag=-1 z=0 box=0,0,480,800 visible=1 opacity=255 text=\"\"");
    EXPECT_THAT(dump[1], ContainsRegex("^  1 Camera name=\"\" tag=-1 z=0 "));
    EXPECT_THAT(dump[2], ContainsRegex("^  1 Layer name=\"PlaceholderScene\" tag=-1 z=0 box=0,0,480,800 "));
    EXPECT_THAT(dump, ::testing::Contains(
                          "    2 Label name=\"\" tag=1 z=1 box=40,520,400,80 visible=1 opacity=255 text=\"Morvel\""));

    engine::Node* layer = driver->screenLayer();
    ASSERT_NE(layer, nullptr);
    // The name that the stack prints is the layer's: the scene's own name is empty in the first
    // dump line.
    EXPECT_EQ(layer->getName(), "PlaceholderScene");
    // The path is followed tag by tag, the menu and then the button inside it. A tag that is not
    // found gives null and not the last node reached, as the 99 below shows.
    engine::Node* button = driver->findByTagPath({PlaceholderApp::kMenuTag, PlaceholderApp::kButtonTag});
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(driver->findByTagPath({PlaceholderApp::kMenuTag, 99}), nullptr);
    Vec2 centre = Driver::centreOf(button);
    EXPECT_FLOAT_EQ(centre.x, 240.f);
    EXPECT_FLOAT_EQ(centre.y, 400.f);
    // Finding the label by text and by tag must lead to the very same node, not just to an equal
    // caption.
    EXPECT_EQ(driver->findLabel("Morvel"), layer->getChildByTag(PlaceholderApp::kTitleTag));
    EXPECT_EQ(driver->findLabel("no such text"), nullptr);

    // Two taps in a row must count as two, so each has to be a complete press and release.
    driver->tapNode(button);
    driver->tapNode(button);
    EXPECT_NE(driver->findLabel("Taps: 2"), nullptr);
    driver->tap(Vec2(240, 100));  // nothing there
    // Had the tap on the empty spot reached the button, the middle text would be "Taps: 3".
    EXPECT_EQ(driver->texts(), (std::vector<std::string>{"Morvel", "Taps: 2", "Tap"}));
}

TEST_F(DriverReadBack, HeadlessScreenshotIsWritten) {
    auto driver = startPlaceholder();
    std::string path = driver->dataDir() + "shot.png";
    ScriptRun r = runScript(*driver, "screenshot " + path);
    ASSERT_EQ(r.rc, 0);
    EXPECT_EQ(r.lines.back(), "screenshot " + path);

    std::ifstream png(path, std::ios::binary);
    // The first 24 bytes of a PNG are the 8-byte signature, the header chunk's length and type (4
    // bytes each), then the width at offset 16 and the height at offset 20.
    std::string head(24, '\0');
    png.read(head.data(), 24);
    // A short read also sets the stream's fail state, so this catches a truncated file as well as
    // an absent one.
    ASSERT_TRUE(png) << "no PNG written";
    EXPECT_EQ(head.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // PNG stores numbers with the highest byte first: a width of 480 is 00 00 01 E0, or 256 + 224.
    // The cast to uint8_t comes first because a plain char may be signed, and a byte above 127
    // would then spread ones over the higher bits.
    auto be32 = [&](size_t at) {
        return (unsigned(uint8_t(head[at])) << 24) | (unsigned(uint8_t(head[at + 1])) << 16) |
               (unsigned(uint8_t(head[at + 2])) << 8) | unsigned(uint8_t(head[at + 3]));
    };
    EXPECT_EQ(be32(16), 480u);
    EXPECT_EQ(be32(20), 800u);
    // The button face, left of its caption, in the frame the PNG was written from.
    engine::Renderer& frame = engine::Director::getInstance()->getOpenGLView()->getRenderer();
    EXPECT_EQ(frame.pixelAt(150, 400), 0xFF3C78C8u);
}

// Headless frames are drawn only for a screenshot, from the scene as it stands: the same
// picture as the frame a window drew in its own frame loop, at every point of the battle.
TEST_F(DriverReadBack, ScreenshotOnDemandMatchesAWindowDrawingEveryFrame) {
    // SDL's dummy video driver allows a window to be created without a display. It has to be set
    // before createWindow runs.
    testsupport::ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    const testsupport::TempDir tmp("shots");
    const std::string& dir = tmp.path();
    // The driver is local to this lambda, so the window run is torn down before the headless one
    // starts. An ASSERT in here leaves just the lambda, and the test carries on to the file
    // comparison.
    auto play = [&](bool window) {
        DriverConfig config;
        config.assetDir = MORVEL_ASSET_DIR;
        config.clock = kEpoch;
        // Clock and language are both pinned so that the two runs start from the same inputs.
        config.language = engine::LanguageType::ENGLISH;
        Driver driver(config);
        if (window) {
            std::string error;
            engine::GLView* view = engine::GLView::createWindow("Morvel", error);
            ASSERT_NE(view, nullptr) << error;
            // The window is installed before launch, and the check after launch confirms that it
            // was kept and not replaced by a headless view.
            engine::Director::getInstance()->setOpenGLView(view);
        }
        ASSERT_TRUE(driver.launch());
        ASSERT_EQ(engine::Director::getInstance()->getOpenGLView()->isHeadless(), !window);
        auto shot = [&](const std::string& name) {
            const std::string path = dir + "/" + name + (window ? ".window.png" : ".headless.png");
            // The window's frame as its loop drew it; headless, drawn now.
            if (window) {
                ASSERT_TRUE(engine::Director::getInstance()->getOpenGLView()->getRenderer().savePng(path));
            } else {
                ASSERT_TRUE(driver.screenshot(path));
            }
        };
        driver.frames(3);
        shot("title");
        // The dialog on the title has to be dismissed before the start button is tapped. The stack
        // check below proves that the battle was reached, so that the later shots do not compare
        // two title screens.
        driver.tap(testsupport::points::kDialogOk);
        driver.tap(testsupport::points::kTitleStart);
        driver.frames(5);
        ASSERT_EQ(driver.stack().back(), "1 \"MainScene\"");
        shot("battle-start");
        driver.wait(1);
        shot("battle");
    };
    play(true);
    play(false);
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const char* name : {"title", "battle-start", "battle"}) {
        SCOPED_TRACE(name);
        const std::string window = bytes(dir + "/" + name + ".window.png");
        // Two files that were never written would both read as empty and compare equal, so one
        // side must be shown to have content.
        ASSERT_FALSE(window.empty());
        // A plain comparison keeps a mismatch from printing the raw bytes of both pictures.
        EXPECT_TRUE(window == bytes(dir + "/" + name + ".headless.png"));
    }
}

// --- the program itself -------------------------------------------------------------------


TEST(DriverOptions, ParsesEveryOptionAndRefusesBadOnes) {
    const struct {
        const char* id;
        std::vector<const char*> args;
        const char* display;
        const char* xdg;
        const char* error;  // null: parses
        // Set just in the rows that parse. Calling an empty std::function throws, so the loop must
        // not reach it in an error row.
        std::function<void(const ProgramOptions&)> check;
    } rows[] = {
        {"defaults without a display", {}, nullptr, "/xdg", nullptr,
         [](const ProgramOptions& o) {
             EXPECT_FALSE(o.headless) << "a window is asked for; without a display it fails loudly";
             EXPECT_EQ(o.dataDir, "/xdg/morvel");
             // The default is the folder handed to parseProgramOptions as an argument, not
             // something taken from the environment.
             EXPECT_EQ(o.assetDir, "/assets/");
             // Language and clock can be unset, which keeps "not given" apart from a chosen value.
             EXPECT_FALSE(o.language);
             EXPECT_FALSE(o.clock);
             EXPECT_TRUE(o.java);
             EXPECT_EQ(o.script, "");
         }},
        {"home when XDG is relative", {}, ":0", "rel", nullptr,
         [](const ProgramOptions& o) { EXPECT_EQ(o.dataDir, "/home/player/.local/share/morvel"); }},
        {"every option",
         {"--data-dir", "/d", "--assets", "/a", "--lang", "ja", "--headless", "--script", "-", "--log", "/l",
          "--clock", "1700000000", "--frames", "3", "--no-java", "--placeholder-images"},
         ":0", "/xdg", nullptr,
         [](const ProgramOptions& o) {
             EXPECT_EQ(o.dataDir, "/d");
             EXPECT_EQ(o.assetDir, "/a");
             EXPECT_EQ(o.language, engine::LanguageType::JAPANESE);
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.script, "-");
             EXPECT_EQ(o.logFile, "/l");
             EXPECT_EQ(o.clock, 1700000000);
             EXPECT_EQ(o.frames, 3);
             EXPECT_FALSE(o.java);
             EXPECT_TRUE(o.placeholderImages);
         }},
        {"equals form", {"--lang=en", "--clock=-5"}, nullptr, "/xdg", nullptr,
         [](const ProgramOptions& o) {
             EXPECT_EQ(o.language, engine::LanguageType::ENGLISH);
             // A negative clock is valid, a time before 1970, whereas a negative frame count is
             // refused.
             EXPECT_EQ(o.clock, -5);
         }},
        {"bad language", {"--lang", "fr"}, nullptr, "/xdg", "--lang takes ja or en, not 'fr'", nullptr},
        {"bad clock", {"--clock", "soon"}, nullptr, "/xdg", "--clock takes epoch seconds, not 'soon'", nullptr},
        {"clock beyond its range", {"--clock", "9223372036854775807"}, nullptr, "/xdg",
         "--clock takes epoch seconds, not '9223372036854775807'", nullptr},
        {"negative frames", {"--frames", "-1"}, nullptr, "/xdg", "--frames takes a count of 0 or more, not '-1'", nullptr},
        {"missing value", {"--data-dir"}, nullptr, "/xdg", "option --data-dir needs a value", nullptr},
        {"unknown", {"--fast"}, nullptr, "/xdg", "unknown option '--fast'", nullptr},
        {"flag with a value", {"--headless=1"}, nullptr, "/xdg", "option --headless takes no value", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        testsupport::ScopedEnv display("DISPLAY", row.display);
        // Cleared in every row so that the desktop session running the tests cannot affect the
        // result.
        testsupport::ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
        testsupport::ScopedEnv xdg("XDG_DATA_HOME", row.xdg);
        testsupport::ScopedEnv home("HOME", "/home/player");
        // The first argument is the program's own name, as in main, so the row's options start at
        // index 1.
        std::vector<const char*> argv = {"morvel"};
        argv.insert(argv.end(), row.args.begin(), row.args.end());
        ProgramOptions options;
        std::string error;
        bool ok = parseProgramOptions(static_cast<int>(argv.size()), argv.data(), "/assets/", options, error);
        if (row.error) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(error, row.error);
        } else {
            // Fatal, so that the row's check does not run on options from a failed parse.
            ASSERT_TRUE(ok) << error;
            row.check(options);
        }
    }
}

struct ProgramRun {
    // Stays -1 when the process could not be started, which no expected exit code matches.
    int rc = -1;
    std::string output;
};

// Found through the running test executable's own path, so the working directory does not matter.
// The /proc link ties this to Linux.
std::string programPath() {
    return (fs::read_symlink("/proc/self/exe").parent_path() / "morvel").string();
}

// The program with `args` alone, its output and exit code.
ProgramRun runArgs(const std::string& args, const std::string& env = "") {
    ProgramRun r;
    // The line goes through the shell, so env must end in a blank and an argument containing
    // blanks would be split. Joining stderr to stdout lets the tests match error messages too.
    std::string command = env + programPath() + " " + args + " 2>&1";
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    // Reads until the program closes its output. Closing the pipe sooner could cut the program off
    // in the middle of a write.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
    int status = ::pclose(p);
    r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// `env` goes before the program: "env NAME=VALUE -u NAME " or "".
ProgramRun runProgram(const std::string& args, const std::string& script, const std::string& env = "") {
    // Lives until runArgs has returned, so the script is there for the whole run.
    const testsupport::TempDir tmp("script");
    const std::string scriptPath = tmp.path() + "/script";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program opens it.
    std::ofstream(scriptPath) << script;
    return runArgs(args + " --script " + scriptPath, env);
}

using DriverProgram = DriverTest;

// The runs share one data folder, which is how the second process can read back the preference set
// by the first.
TEST_F(DriverProgram, HeadlessScriptRunAndExitCodes) {
    if (!fs::exists(programPath())) GTEST_SKIP() << "morvel is not built next to the tests";
    const testsupport::TempDir tmp("program");
    const std::string& dir = tmp.path();
    std::string args = "--headless --no-java --data-dir " + dir + " --clock 1700000000 --log " + dir + "/log.txt";

    ProgramRun ok = runProgram(args, "frames 2\npref set pref_a 5\nstack\nquit\nframes 1\n");
    EXPECT_EQ(ok.rc, 0) << ok.output;
    EXPECT_THAT(ok.output, HasSubstr("pref pref_a 5\n"));
    EXPECT_THAT(ok.output, HasSubstr("0 \"TopScene\"\n")) << "the program starts on the title";
    EXPECT_THAT(ok.output, HasSubstr("Top:now:1700000000\n")) << "the game log reaches stdout";
    std::ifstream logFile(dir + "/log.txt");
    std::stringstream log;
    log << logFile.rdbuf();
    // Echo and result are adjacent in the log file, so script output goes there as well as to
    // stdout, together with the game's own lines.
    EXPECT_THAT(log.str(), HasSubstr("> pref set pref_a 5\npref pref_a 5\n"));
    EXPECT_THAT(log.str(), HasSubstr("Top:now:1700000000\n"));

    ProgramRun again = runProgram(args, "pref get pref_a\n");
    EXPECT_EQ(again.rc, 0) << again.output;
    EXPECT_THAT(again.output, HasSubstr("pref pref_a 5\n")) << "preferences persist in the data dir";

    ProgramRun bad = runProgram(args, "frames 1\nfly\n");
    EXPECT_EQ(bad.rc, 2);
    EXPECT_THAT(bad.output, HasSubstr("script line 2: unknown command 'fly'"));

    // A refused option exits with 2, as a failing script does. Failures to start the game exit
    // with 1.
    ProgramRun badOption = runProgram("--headless --lang fr", "");
    EXPECT_EQ(badOption.rc, 2);
    EXPECT_THAT(badOption.output, HasSubstr("morvel: --lang takes ja or en, not 'fr'"));
}

// What a player meets when the program cannot start the game they asked for: one line naming
// the cause, a failed exit, and no game started behind it.
TEST_F(DriverProgram, StartUpFailuresAreReportedAndExitNonZero) {
    if (!fs::exists(programPath())) GTEST_SKIP() << "morvel is not built next to the tests";
    const testsupport::TempDir tmp("start");
    const std::string& dir = tmp.path();
    // A regular file where a folder is needed: nothing can be created beneath it, so "file/data"
    // has to fail.
    std::ofstream(dir + "/file") << "not a folder";
    // Leaves out --headless, so the first two rows ask for a window. The assets row adds it
    // itself.
    const std::string data = "--no-java --data-dir " + dir + "/data";
    // Removes the settings that could supply a window by another route. It ends inside the env
    // command so that each row can append how DISPLAY is treated.
    const std::string noWindow = "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY ";
    const struct {
        const char* id;
        std::string env;
        std::string args;
        std::vector<std::string> said;
    } rows[] = {
        {"no display", noWindow + "-u DISPLAY ", data,
         {"morvel: cannot open a window: ", "give --headless (and --script FILE to drive it)"}},
        {"a display that is not there", noWindow + "DISPLAY=:1999 ", data,
         {"morvel: cannot open a window: ", "give --headless"}},
        {"no assets folder", "", "--headless " + data + " --assets " + dir + "/none",
         {"morvel: no assets folder at '" + dir + "/none'"}},
        {"a data folder that cannot be made", "", "--headless --no-java --data-dir " + dir + "/file/data",
         {"morvel: cannot create the data folder '" + dir + "/file/data': "}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        ProgramRun r = runProgram(row.args, "frames 2\nquit\n", row.env);
        EXPECT_EQ(r.rc, 1) << r.output;
        for (const std::string& piece : row.said) EXPECT_THAT(r.output, HasSubstr(piece));
        // "Top:" begins the title screen's log line, seen in the successful run as
        // "Top:now:1700000000", so its absence shows that the title was not reached.
        EXPECT_THAT(r.output, Not(HasSubstr("Top:"))) << "no screen is built";
    }
}

// A run refused for its options writes nothing: no data folder, no log.
TEST_F(DriverProgram, OptionsAreCheckedBeforeAnythingIsWritten) {
    if (!fs::exists(programPath())) GTEST_SKIP() << "morvel is not built next to the tests";
    const testsupport::TempDir tmp("options");
    const std::string& dir = tmp.path();
    // A folder that does exist, used as the script and as the log, to show that a path being
    // present is not enough.
    fs::create_directories(dir + "/folder");
    const std::string data = "--headless --no-java --data-dir " + dir + "/data ";
    const struct {
        const char* id;
        std::string args;
        std::string said;
    } rows[] = {
        {"script is a folder", data + "--script " + dir + "/folder", "morvel: cannot read the script '" + dir + "/folder'"},
        {"log in a missing folder", data + "--log " + dir + "/none/log.txt",
         "cannot open the log file '" + dir + "/none/log.txt'"},
        {"log is a folder", data + "--log " + dir + "/folder", "cannot open the log file '" + dir + "/folder'"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        // Uses runArgs because runProgram would append a second --script after the one under test.
        ProgramRun r = runArgs(row.args);
        EXPECT_EQ(r.rc, 2) << r.output;
        EXPECT_THAT(r.output, HasSubstr(row.said));
        // The rows share this path, so a data folder created by one of them would fail the later
        // rows as well.
        EXPECT_FALSE(fs::exists(dir + "/data"));
    }
}

// A window without a sound device: one line of the game's, none of the sound library's.
TEST_F(DriverProgram, NoSoundDeviceIsOneLine) {
    if (!fs::exists(programPath())) GTEST_SKIP() << "morvel is not built next to the tests";
    const testsupport::TempDir tmp("sound");
    const std::string& dir = tmp.path();
    std::ofstream(dir + "/alsa.conf") << "";  // a sound system that knows no device
    // No --headless here: the dummy video driver supplies the window, while the real ALSA driver
    // is chosen for sound and pointed at the empty configuration.
    ProgramRun r = runProgram("--no-java --data-dir " + dir + "/data", "frames 3\nquit\n",
                              "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH=" + dir + "/alsa.conf ");
    EXPECT_EQ(r.rc, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("Top:")) << "the title started";
    // Messages that the sound library writes to stderr would appear in this output. The match is
    // case-sensitive, so the lower-case "alsa" in the game's own line does not trip it.
    EXPECT_THAT(r.output, Not(HasSubstr("ALSA")));
    std::istringstream lines(r.output);
    int audioLines = 0;
    // Searching backwards from position 0 can match just at the start of the line, and the true or
    // false result adds 1 or 0.
    for (std::string line; std::getline(lines, line);) audioLines += line.rfind("AUDIO: ", 0) == 0;
    // Exactly one: a warning repeated for every sound or frame would fail as surely as silence.
    EXPECT_EQ(audioLines, 1) << r.output;
    EXPECT_THAT(r.output, HasSubstr("AUDIO: no audio device (alsa driver): the game plays without sound\n"));
}

}  // namespace
