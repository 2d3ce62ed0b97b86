// The application object: the start-up order, the foreground handler's branches, the background
// save, the close of the window, the bonus times past 2038 and a button held across the
// background, driven through the game's own start-up, the lifecycle hooks, taps and signals.
#include "DesignPoints.h"
#include "GameTestSupport.h"
#include "Labels.h"
#include "TempDir.h"

#include "ADFMovieReward.h"
#include "AndroidLog.h"
#include "AppCover.h"
#include "Application.h"
#include "ConfilmLayer.h"
#include "Director.h"
#include "Driver.h"
#include "GLView.h"
#include "ImobileModule.h"
#include "Label.h"
#include "Layer.h"
#include "Log.h"
#include "MainScene.h"
#include "ModuleRecord.h"
#include "Overlays.h"
#include "Renderer.h"
#include "Scene.h"
#include "ScriptRunner.h"
#include "Transition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using engine::Director;
namespace LogCapture = engine::LogCapture;

namespace {

// Each case launches a fresh Driver through start(), brings the app to a chosen screen, fires one
// lifecycle hook, script or tap, and compares preferences, captured log lines and module records
// with the expected values. The module fakes and the logs are static state shared by the whole
// process, so they are reset once the previous driver is gone. The clock is pinned to kNow, which
// makes the stored leave times exact. Within a case the screen comes first, then the preferences,
// then the log is cleared, so that what is read afterwards belongs to the hook.
constexpr int64_t kNow = 1700000000;
// One hour before the pinned clock. The cases that store a leave time produce kNow + 60 or kNow +
// 90, so reading this value back proves that nothing was stored.
constexpr int32_t kLeftAt = kNow - 3600;

using Lines = testsupport::DialogLines;
using testsupport::dialogsAt;
using namespace testsupport::points;

// The lines of the confirmation dialogs on `screen` at `z` (labels tagged 2 to 5).

int countContaining(const std::vector<std::string>& lines, const std::string& piece) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(piece) != std::string::npos; }));
}

class AppTest : public ::testing::Test {
protected:
    // The driver goes first, so anything its shutdown records or logs is wiped by the reset and
    // does not reach the next test.
    void TearDown() override {
        m_driver.reset();
        resetFakes();
    }

    // Calls static functions only, so it works with no driver alive, both before a launch and
    // after a teardown.
    static void resetFakes() {
        ADFMovieReward::reset();
        ImobileModule::reset();
        platform::AppCover::reset();
        platform::ModuleRecord::clear();
        platform::AndroidLog::clear();
        LogCapture::clear();
    }

    // A fresh engine on a fresh data folder, or on `dataDir` as a player left it, at `clock`;
    // `before` runs before the start-up hook (preferences, a view).
    void start(engine::LanguageType language, const std::function<void(Driver&)>& before = nullptr,
               const std::string& dataDir = "", int64_t clock = kNow) {
        m_driver.reset();
        resetFakes();
        DriverConfig config;
        config.assetDir = MORVEL_ASSET_DIR;
        config.dataDir = dataDir;
        config.clock = clock;
        config.language = language;
        m_driver = std::make_unique<Driver>(config);
        if (before) before(*m_driver);
        ASSERT_TRUE(m_driver->launch());
        m_driver->frames(1);
    }

    // The title is showing; the main screen is pushed over it as the title's start button does.
    void showMainScreen() {
        // The title stays on the stack beneath the main screen. The cast below confirms that the
        // layer now showing really is a MainScene before a case relies on it.
        Director::getInstance()->pushScene(MainScene::createScene());
        d().frames(1);
        ASSERT_NE(dynamic_cast<MainScene*>(d().screenLayer()), nullptr);
    }

    // A transition is running: the running scene has no screen layer.
    void startTransition() {
        // Five seconds is far longer than the single frame run here, so the lifecycle hook that
        // follows arrives in the middle of the transition.
        Director::getInstance()->replaceScene(engine::TransitionCrossFade::create(5.f, engine::Scene::create()));
        d().frames(1);
        ASSERT_TRUE(Director::getInstance()->isTransitionRunning());
        ASSERT_EQ(d().screenLayer(), nullptr);
    }

    // Looks at the screen layer's direct children only. With no screen layer, as during a
    // transition, the answer is false, which is what the transition rows expect.
    bool hasChildAtZ(int z) const {
        engine::Node* screen = d().screenLayer();
        if (!screen) return false;
        const auto& children = screen->getChildren();
        return std::any_of(children.begin(), children.end(), [z](engine::Node* n) { return n->getLocalZOrder() == z; });
    }

    // Dereferences the pointer without a check, so it may be used only after start() has built a
    // driver.
    Driver& d() const { return *m_driver; }

    std::unique_ptr<Driver> m_driver;
};

// Runs the start-up three times with different languages and views, and expects the same module
// calls, frame rate and design size each time.
TEST_F(AppTest, StartUpConfiguresTheModulesInOrderThenShowsTheTitle) {
    struct Row {
        const char* id;
        engine::LanguageType language;
        bool ownView;  // a 720 x 1280 view exists before the start-up
    };
    const Row rows[] = {
        {"ja", engine::LanguageType::JAPANESE, false},
        {"en", engine::LanguageType::ENGLISH, false},
        {"en-720x1280", engine::LanguageType::ENGLISH, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        start(row.language, [&](Driver&) {
            if (!row.ownView) return;
            // The view's own name and frame size make it recognisable: if the start-up replaced
            // it, the name read below would be "Morvel" and not "Device".
            engine::GLView* view = engine::GLView::create("Device");
            view->setFrameSize(720, 1280);
            Director::getInstance()->setOpenGLView(view);
        });
        std::vector<std::string> calls = platform::ModuleRecord::lines();
        // Guards the begin() + 3 below, which would run past the end of a shorter list.
        ASSERT_GE(calls.size(), 3u);
        // Only the first three calls are compared, in order. The title may add its own afterwards,
        // such as the banner on a Japanese device.
        EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3),
                  (std::vector<std::string>{"ADFMovieReward::initializeWithAppID(0123456789abcdef01234567)",
                                            "ImobileModule::setTestMode(false)",
                                            "ImobileModule::registerSpotFullScreen(12345,123456,1234561)"}));
        EXPECT_EQ(d().stack(), std::vector<std::string>{"0 \"TopScene\""});

        engine::GLContextAttrs a = engine::Application::getGLContextAttrs();
        EXPECT_EQ(std::vector<int>({a.redBits, a.greenBits, a.blueBits, a.alphaBits, a.depthBits, a.stencilBits}),
                  std::vector<int>({8, 8, 8, 8, 24, 8}));
        Director* director = Director::getInstance();
        // An exact float comparison: the start-up has to arrive at the very value of 1.0f / 55,
        // about 18.2 ms a frame.
        EXPECT_EQ(director->getAnimationInterval(), 1.0f / 55);
        EXPECT_FALSE(director->isDisplayStats());
        EXPECT_EQ(director->getContentScaleFactor(), 1.f);
        engine::GLView* view = director->getOpenGLView();
        EXPECT_EQ(view->getViewName(), row.ownView ? "Device" : "Morvel");
        // The design size stays 480 x 800 even on the 720 x 1280 view, whose ratio is 0.5625 and
        // not 0.6, so the device's shape does not stretch it.
        EXPECT_EQ(view->getDesignResolutionSize().width, 480.f);
        EXPECT_EQ(view->getDesignResolutionSize().height, 800.f);
    }
}

TEST_F(AppTest, ForegroundHandsTheReturnToTheScreenShowing) {
    enum class Screen { Title, Main, Transition };
    struct Row {
        const char* id;
        Screen screen;
        int firstStart;  // "pref_shokai_kidou" before
        int videoFlag;   // "pref_shokai_douga_flg" before
        int ranking;     // "pref_show_ranking" before
        // after the return:
        int videoFlagAfter;
        bool battleResumed;  // the director runs again (the main screen's resume or reward finish)
        bool rewardToast;
        bool bonusCheck;  // the check ran and its notice sits on the screen at z 100
        bool leaveTimeStored;
    };
    const Row rows[] = {
        {"first-return-title", Screen::Title, 0, 0, 0, 0, false, false, false, false},
        {"first-return-main", Screen::Main, 0, 1, 0, 1, true, false, false, false},
        {"video-main-on-main", Screen::Main, 1, 1, 0, 0, true, true, false, false},
        {"video-main-on-title", Screen::Title, 1, 1, 0, 0, false, false, true, true},
        {"video-extra-on-main", Screen::Main, 1, 2, 0, 0, true, false, true, true},
        {"video-extra-on-title", Screen::Title, 1, 2, 0, 0, false, false, true, true},
        {"leaderboard-main", Screen::Main, 1, 0, 1, 0, true, false, false, false},
        {"leaderboard-title", Screen::Title, 1, 0, 1, 0, false, false, false, false},
        {"ordinary-title", Screen::Title, 1, 0, 0, 0, false, false, true, true},
        {"ordinary-main", Screen::Main, 1, 0, 0, 0, true, false, true, true},
        {"transition", Screen::Transition, 1, 0, 0, 0, false, false, false, false},
        {"video-main-in-transition", Screen::Transition, 1, 1, 0, 0, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        start(engine::LanguageType::JAPANESE);
        if (row.screen == Screen::Main) showMainScreen();
        if (row.screen == Screen::Transition) startTransition();
        d().prefSet("pref_shokai_kidou", row.firstStart);
        d().prefSet("pref_shokai_douga_flg", row.videoFlag);
        d().prefSet("pref_show_ranking", row.ranking);
        d().prefSet("pref_prev_time", kLeftAt);
        d().clockAdvance(60);
        Director::getInstance()->pause();
        LogCapture::clear();

        d().foreground();

        const std::vector<std::string>& log = LogCapture::gameLines();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), "バックグラウンドから復活しました！！");
        EXPECT_FALSE(Director::getInstance()->isAnimationStopped());
        EXPECT_EQ(d().prefGet("pref_shokai_kidou"), 1);
        EXPECT_EQ(d().prefGet("pref_shokai_douga_flg"), row.videoFlagAfter);
        EXPECT_EQ(d().prefGet("pref_show_ranking"), 0);
        EXPECT_EQ(countContaining(log, "pref_show_ranking:1"), row.ranking == 1 ? 2 : 0);
        EXPECT_EQ(!Director::getInstance()->isPaused(), row.battleResumed);
        EXPECT_EQ(d().findLabel("魂3を獲得しました") != nullptr, row.rewardToast);
        EXPECT_EQ(countContaining(log, "Top:now:"), row.bonusCheck ? 1 : 0);
        EXPECT_EQ(hasChildAtZ(100), row.bonusCheck);
        EXPECT_EQ(d().prefGet("pref_prev_time"), row.leaveTimeStored ? kNow + 60 : kLeftAt);
    }
}

// Past 2038 the leave time and the next bonus moment outgrow 32 bits; they must still count:
// the idle minutes are paid, and the play bonus only once per half day.
TEST_F(AppTest, BonusTimesPast2038) {
    struct Row {
        const char* id;
        int64_t start;  // 03:00 UTC, nine hours before the next play bonus
    };
    const Row rows[] = {
        {"2027", 1804215600},            // 2027-03-05
        {"crossing-2038", 2147482800},   // 2038-01-19, 14 minutes before 32 bits run out
        {"2040", 2222132400},            // 2040-06-01
    };
    testsupport::ScopedTimeZone zone("UTC");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        start(engine::LanguageType::ENGLISH, [&](Driver& driver) {
            driver.clockSet(row.start);
            driver.prefSet("pref_shokai_kidou", 1);
        });
        const std::string db = testsupport::gameDb(d());
        ASSERT_EQ(testsupport::sqlOne(db, "SELECT soulA FROM user"), "3");
        EXPECT_EQ(d().prefGet("pref_next_time"), row.start + 9 * 3600);
        d().tap(kDialogOk);

        for (int away = 1; away <= 2; ++away) {
            SCOPED_TRACE(away);
            d().background();
            d().clockAdvance(1800);
            d().foreground();
            const std::vector<Lines> notices = dialogsAt(d().screenLayer(), 100);
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_EQ(notices[0][0].rfind("Waiting bonus : ", 0), 0u) << notices[0][0];
            EXPECT_EQ(notices[0][1], "");
            EXPECT_EQ(testsupport::sqlOne(db, "SELECT soulA FROM user"), "3");
            EXPECT_EQ(d().prefGet("pref_prev_time"), row.start + away * 1800);
            d().tap(kDialogOk);
        }
        EXPECT_EQ(d().prefGet("pref_next_time"), row.start + 9 * 3600);
    }
}

// A return in the middle of a screen switch shows no notice; the minutes away are then paid by
// the next check, here the title built when the player leaves the help screen.
TEST_F(AppTest, ReturnDuringATransitionKeepsTheMinutesAway) {
    start(engine::LanguageType::ENGLISH, [](Driver& driver) { driver.prefSet("pref_shokai_kidou", 1); });
    d().tap(kDialogOk);
    d().tap(kTitleHelp);
    ASSERT_TRUE(Director::getInstance()->isTransitionRunning());
    d().background();
    d().clockAdvance(1800);
    d().foreground();
    ASSERT_TRUE(Director::getInstance()->isTransitionRunning());
    EXPECT_EQ(d().prefGet("pref_prev_time"), kNow);

    d().wait(1.0);
    ASSERT_EQ(d().stack().back(), "0 \"HelpScene\"");
    d().tap(kHelpClose);
    d().wait(1.0);
    ASSERT_EQ(d().stack().back(), "0 \"TopScene\"");
    const std::vector<Lines> notices = dialogsAt(d().screenLayer(), 10);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0][0].rfind("Waiting bonus : ", 0), 0u) << notices[0][0];
    EXPECT_EQ(d().prefGet("pref_prev_time"), kNow + 1800);
}

// A button held down when the app goes to the background is let go: its release after the return
// does nothing, and the bonus notice that came up meanwhile stays to be read.
TEST_F(AppTest, BackgroundCancelsAHeldButton) {
    start(engine::LanguageType::ENGLISH, [](Driver& driver) { driver.prefSet("pref_shokai_kidou", 1); });
    d().tap(kDialogOk);
    d().tap(kTitleStart);
    d().frames(1);
    ASSERT_NE(dynamic_cast<MainScene*>(d().screenLayer()), nullptr);

    d().press(kBarUnit);
    d().background();
    d().clockAdvance(1800);
    d().foreground();
    ASSERT_EQ(dialogsAt(d().screenLayer(), 100).size(), 1u);
    d().release(kBarUnit);
    d().wait(1.0);

    EXPECT_NE(dynamic_cast<MainScene*>(d().screenLayer()), nullptr);
    EXPECT_EQ(dialogsAt(d().screenLayer(), 100).size(), 1u);
}

TEST_F(AppTest, BackgroundSavesTheMainBattleAndStoresTheLeaveTime) {
    enum class Screen { Title, Main, Transition };
    struct Row {
        const char* id;
        Screen screen;
        std::vector<std::string> log;
        bool leaveTimeStored;
    };
    // Only the main screen adds the save line. In a transition nothing is stored, unlike the
    // foreground handler, which does store the time there.
    const std::vector<Row> rows = {
        {"main", Screen::Main, {"バックグラウンドに移動", "ゲームデータ保存"}, true},
        {"title", Screen::Title, {"バックグラウンドに移動"}, true},
        {"transition", Screen::Transition, {"バックグラウンドに移動"}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        start(engine::LanguageType::ENGLISH);
        if (row.screen == Screen::Main) showMainScreen();
        if (row.screen == Screen::Transition) startTransition();
        d().prefSet("pref_prev_time", kLeftAt);
        d().clockAdvance(90);
        LogCapture::clear();

        d().background();

        // Compares the whole log, so an extra line or a save logged before the move to the
        // background fails as well.
        EXPECT_EQ(LogCapture::gameLines(), row.log);
        EXPECT_TRUE(Director::getInstance()->isAnimationStopped());
        EXPECT_EQ(d().prefGet("pref_prev_time"), row.leaveTimeStored ? kNow + 90 : kLeftAt);
    }
}


// A close of the window pauses the game first, as a phone pauses an app before ending it: the
// battle is saved and the leave time stored, so the next start pays the minutes away and not the
// minutes played. A close while paused keeps the leave time of the pause.
TEST_F(AppTest, CloseDuringABattlePausesFirst) {
    testsupport::ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    struct Row {
        const char* id;
        int signal;
        bool pausedFirst;  // sent to the background a minute in (minimised), then closed
    };
    const Row rows[] = {
        {"SIGTERM", SIGTERM, false},
        {"SIGINT", SIGINT, false},
        {"SIGHUP", SIGHUP, false},
        {"SIGTERM while paused", SIGTERM, true},
    };
    constexpr int64_t kPlayed = 2 * 3600;
    const testsupport::TempDir tmp("close");
    const std::string& dir = tmp.path();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        std::filesystem::remove_all(dir);
        const auto openWindow = [](Driver&) {
            std::string error;
            engine::GLView* window = engine::GLView::createWindow("Morvel", error);
            ASSERT_NE(window, nullptr) << error;
            Director::getInstance()->setOpenGLView(window);
        };
        start(engine::LanguageType::ENGLISH, openWindow, dir);
        // Without the window the signal below would end the tests.
        ASSERT_FALSE(Director::getInstance()->getOpenGLView()->isHeadless());
        d().tap(kDialogOk);
        d().tap(kTitleStart);
        d().frames(2);
        ASSERT_NE(dynamic_cast<MainScene*>(d().screenLayer()), nullptr);
        const std::string db = testsupport::gameDb(d());
        ASSERT_EQ(testsupport::sqlOne(db, "SELECT count(*) FROM temp_enemy"), "0");
        if (row.pausedFirst) {
            d().clockAdvance(60);
            d().background();
        }
        d().clockAdvance(kPlayed);
        LogCapture::clear();

        std::raise(row.signal);
        d().frames(1);

        EXPECT_TRUE(d().ended());
        EXPECT_EQ(countContaining(LogCapture::gameLines(), "バックグラウンドに移動"), row.pausedFirst ? 0 : 1);
        EXPECT_NE(testsupport::sqlOne(db, "SELECT count(*) FROM temp_enemy"), "0");
        const int64_t leftAt = row.pausedFirst ? kNow + 60 : kNow + kPlayed;
        EXPECT_EQ(d().prefGet("pref_prev_time"), leftAt);

        // Started again at once: only the minutes since the pause are paid.
        start(engine::LanguageType::ENGLISH, nullptr, dir, leftAt + (row.pausedFirst ? kPlayed : 0));
        const std::vector<Lines> notices = dialogsAt(d().screenLayer(), 10);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0][0].empty(), !row.pausedFirst) << notices[0][0];
    }
    m_driver.reset();
}

// An application whose pause is interrupted by another close signal.
class SignalledDuringThePause : public testsupport::HostApp {
public:
    SignalledDuringThePause() : HostApp("Morvel") {}
    void applicationDidEnterBackground() override { std::raise(SIGINT); }
};

void closeAndSignalAgain() {
    DriverConfig config;
    config.assetDir = MORVEL_ASSET_DIR;
    Driver driver(config);
    std::string error;
    engine::GLView* window = engine::GLView::createWindow("Morvel", error);
    if (!window) std::exit(1);
    Director::getInstance()->setOpenGLView(window);
    if (!driver.launch([] { return std::make_unique<SignalledDuringThePause>(); })) std::exit(1);
    std::raise(SIGTERM);
    driver.frames(1);
    std::exit(0);
}

// A second signal while the close is being served ends the program at once.
TEST(AppCloseTest, ASecondSignalDuringTheCloseEndsAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testsupport::ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    EXPECT_EXIT(closeAndSignalAgain(), ::testing::KilledBySignal(SIGINT), "");
}

// The platform commands as a script uses them, on the Japanese title (which shows a banner,
// asks for one native ad and shows the full-screen ad on the back key).
TEST_F(AppTest, PlatformScriptCommands) {
    struct Row {
        const char* id;
        const char* script;
        int rc;
        std::vector<std::string> tail;  // the last lines printed
    };
    const std::vector<Row> rows = {
        {"native-ad", "ad native Hello Someone\nad native", 2,
         {"native ad 1", "> ad native", "script line 2: no native-ad request is waiting"}},
        {"full-screen-close-ends", "key back\nad close\nframes 1", 0, {"> ad close", "ended"}},
        {"no-full-screen", "ad close", 2, {"script line 1: no full-screen ad is showing"}},
        {"no-leaderboard", "leaderboard close", 2, {"script line 1: no leaderboard is showing"}},
        {"video-usage", "video rewind", 2, {"script line 1: expected 'video ready|start|finish|fail|close'"}},
        {"record-read-once", "key back\nmodules\nmodules", 0, {"> modules", "ImobileModule::show(1234561)", "> modules"}},
        {"android-log", "androidlog\nandroidlog", 0, {"> androidlog", "> androidlog"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        start(engine::LanguageType::JAPANESE);
        // Drops the calls made by the start-up, so "modules" prints only what the script itself
        // caused.
        platform::ModuleRecord::clear();
        ScriptOutput out;
        ScriptRunner runner(d(), out);
        std::istringstream in(row.script);
        EXPECT_EQ(runner.run(in), row.rc);
        const std::vector<std::string>& lines = out.lines();
        // Guards the subtraction from end() below when fewer lines were printed than the row
        // expects.
        ASSERT_GE(lines.size(), row.tail.size());
        EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(row.tail.size()), lines.end()), row.tail);
    }
}


// The window's overlays: drawn from the modules' state, and a tap on the full-screen ad closes
// it (on the Japanese title the close ends the app, as the back key promised).
TEST_F(AppTest, OverlaysShowTheModulesAndATapClosesTheFullScreenAd) {
    const char* video = "0123456789abcdef01234567";
    start(engine::LanguageType::JAPANESE);
    platform::Overlays::install(video);
    engine::Renderer frame(480, 800);
    auto drawn = [&](int x, int y) {
        frame.clear(engine::Color3B(255, 255, 255));
        platform::Overlays::draw(frame, video);
        return frame.pixelAt(x, y);
    };
    EXPECT_EQ(drawn(85, 5), 0xFF5A5A5Au) << "the title's banner at the bottom centre";
    EXPECT_EQ(drawn(20, 5), 0xFFFFFFFFu);

    d().keyBack();
    ASSERT_FALSE(ImobileModule::getFullScreenShowing().empty());
    EXPECT_EQ(drawn(50, 210), 0xFFE6E6E6u) << "the full-screen ad's panel";

    ADFMovieReward::setScript(video, ADFMovieReward::Script::Manual);
    ADFMovieReward::fire(video, ADFMovieReward::Event::StartPlaying);
    d().frames(1);
    ASSERT_TRUE(ADFMovieReward::getVideo(video).playing);
    EXPECT_EQ(drawn(50, 210), 0xFF000000u) << "the video covers everything";
    ADFMovieReward::fire(video, ADFMovieReward::Event::FinishedPlaying);
    d().frames(1);

    // The tap catcher follows what a window shows; headless, the frame is drawn only on demand.
    Director::getInstance()->drawFrame();
    d().tap({240, 700});
    d().frames(1);
    EXPECT_TRUE(ImobileModule::getFullScreenShowing().empty());
    EXPECT_TRUE(d().ended());
}

}  // namespace
