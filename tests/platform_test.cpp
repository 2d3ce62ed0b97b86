// The platform stand-ins: the video and ad fakes with their scripts and covers, and the game's
// Java bridge against the real JVM with the desktop AppActivity.
#include "ADFMovieReward.h"
#include "AndroidLog.h"
#include "AppCover.h"
#include "Application.h"
#include "BrowserLauncher.h"
#include "DesktopHost.h"
#include "Director.h"
#include "FileUtils.h"
#include "GameTestSupport.h"
#include "ImobileModule.h"
#include "JniService.h"
#include "Log.h"
#include "ModuleRecord.h"
#include "TempDir.h"
#include "Texture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>


// The JVM keeps native memory until the process ends, referenced from its own heap, which
// LeakSanitizer does not scan: the JVM's own allocator, and the JDK's zip natives with their zlib
// buffers (the class path's jar stays open).
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this hook up by name, so it has to stay outside the anonymous namespace
    // with C linkage. Each line is one pattern, matched as a substring against the function,
    // source file or module of the frames in a leak's allocation stack.
    return "leak:os::malloc\nleak:os::strdup\nleak:libzip.so\nleak:libz.so\n";
}

namespace fs = std::filesystem;
using Event = ADFMovieReward::Event;
using Script = ADFMovieReward::Script;

namespace {

// ProbeListener compares the id of each callback with this constant, so a video test that used
// another app id would get "(wrong id ...)" in its log lines.
constexpr const char* kAppId = "0123456789abcdef01234567";
constexpr const char* kPublisher = "12345";
constexpr const char* kMedia = "123456";
constexpr const char* kFullSpot = "1234567";
constexpr const char* kInlineSpot = "7654321";

engine::Director* director() { return engine::Director::getInstance(); }

// The video, ad and cover fakes deliver their queued callbacks while frames run, so a test sets
// the timing by n and never waits on a clock.
void runFrames(int n) {
    for (int i = 0; i < n; ++i) director()->runFrame();
}

using testsupport::contains;

// Everything that reaches the game, as "+<frames since the mark> <event>", with a note when a
// callback arrives off the engine thread.
struct EventLog {
    std::vector<std::string> events;
    // Frame count at the last setMark. The subtraction in note is unsigned and would wrap if the
    // count fell below the mark, so take a new mark after the director is reset.
    uint64_t mark = 0;
    // Taken when the log is constructed. The log is a fixture member, so this is the thread that
    // runs the test body and its frames.
    std::thread::id engineThread = std::this_thread::get_id();

    // With the mark at frame 10, a "background" noted at frame 13 becomes "+3 background". The
    // thread suffix changes the text, so a callback from the wrong thread fails the exact
    // comparisons without a check of its own.
    void note(const std::string& what) {
        std::string line = "+" + std::to_string(director()->getFrameCount() - mark) + " " + what;
        if (std::this_thread::get_id() != engineThread) line += " (off the engine thread)";
        events.push_back(line);
    }
    // Also drops what was logged so far, so a later comparison covers just the events after the
    // mark.
    void setMark() {
        mark = director()->getFrameCount();
        events.clear();
    }
};

// Puts the application's background and foreground changes into the same log as the video and ad
// callbacks, so that one list shows their relative order. The fixture constructs it and hands it
// to nothing.
class ProbeApp : public engine::Application {
public:
    explicit ProbeApp(EventLog& log) : m_log(log) {}
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { m_log.note("background"); }
    void applicationWillEnterForeground() override { m_log.note("foreground"); }

private:
    EventLog& m_log;
};

// Logs each delegate callback by name. A test with two listeners gives them names, which turns
// "adClose" into "second.adClose" and shows who received it; an empty name leaves the bare event.
class ProbeListener : public ADFMovieRewardDelegate {
public:
    ProbeListener(EventLog& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void prepareSuccess(const char* id) override { note("prepareSuccess", id); }
    void startPlaying(const char* id, const char* network) override { note("startPlaying", id, network); }
    void finishedPlaying(const char* id) override { note("finishedPlaying", id); }
    void failedPlaying(const char* id) override { note("failedPlaying", id); }
    void adClose(const char* id) override { note("adClose", id); }

private:
    // Faults are appended to the line, so they break the exact comparison of events. A null
    // network means that the callback carries none; an empty one is reported, so startPlaying(id,
    // "") logs "startPlaying (no network name)". The id must not be null.
    void note(const char* what, const char* id, const char* network = nullptr) {
        std::string line = m_name.empty() ? what : m_name + "." + what;
        if (std::string(id) != kAppId) line += " (wrong id " + std::string(id) + ")";
        if (network && !*network) line += " (no network name)";
        m_log.note(line);
    }
    EventLog& m_log;
    std::string m_name;
};

// A native-ad holder and close observer, as the dialogs and the title screen are.
class AdHolder : public engine::Ref {
public:
    explicit AdHolder(EventLog& log) : m_log(log) {}
    ~AdHolder() override {
        if (m_ads) m_ads->release();
    }
    // The holder keeps one reference to the latest ad, and the reference-count check in the native
    // ad test relies on exactly that.
    void onNativeAdReceiveCompleted(ImobileNativeAds* ads) {
        m_log.note("native ad");
        // Retain comes before the release below: if the same object arrived again while the holder
        // had its last reference, the opposite order would destroy it before it was stored.
        ads->retain();
        if (m_ads) m_ads->release();
        m_ads = ads;
    }
    // Close observers are expected to be called with a null sender; any other value changes the
    // logged text and fails the comparison.
    void onClose(engine::Ref* sender) { m_log.note(sender ? "close with a sender" : "close"); }
    // A borrowed pointer, null until the first ad has arrived. It stays valid while the holder
    // lives and no newer ad replaces it.
    ImobileNativeAds* ads() const { return m_ads; }

private:
    EventLog& m_log;
    ImobileNativeAds* m_ads = nullptr;
};

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The strace test finds this fixture's files by the text "morvel-platform-" in their
        // paths, so this name and that filter must change together.
        m_tmp.emplace("platform");
        // Keeps the trailing slash, because file names are appended to it directly, as in the
        // leaderboard test.
        m_dir = m_tmp->path() + "/";
        engine::FileUtils::getInstance()->setWritablePath(m_dir);
        resetAll();
        m_app = std::make_unique<ProbeApp>(m_log);
    }
    // The application is destroyed after the reset and the folder is removed last, so both still
    // exist while the fakes are being cleared.
    void TearDown() override {
        resetAll();
        m_app.reset();
        m_tmp.reset();
    }
    // The fakes, the director and the records are process-wide, so state would otherwise pass from
    // one test to the next. The video script test also calls this between its rows, with the
    // fixture's application still in place.
    static void resetAll() {
        director()->reset();
        ADFMovieReward::reset();
        ImobileModule::reset();
        platform::AppCover::reset();
        platform::DesktopHost::setUrlMode(platform::DesktopHost::UrlMode::LogOnly);
        // The records and logs are cleared after the resets, so that nothing written during a
        // reset counts towards the next test.
        platform::ModuleRecord::clear();
        platform::AndroidLog::clear();
        engine::LogCapture::clear();
    }

    // Optional, so that the folder is created in SetUp and removed in TearDown at a chosen point
    // rather than with the fixture object.
    std::optional<testsupport::TempDir> m_tmp;
    std::string m_dir;
    // Declared before the application, which holds a reference to it, so the log is destroyed
    // after it.
    EventLog m_log;
    std::unique_ptr<ProbeApp> m_app;
};

// --- rewarded video ------------------------------------------------------------------------------

TEST_F(PlatformTest, VideoScriptsSendOneEventPerFrameOnTheEngineThread) {
    struct Row {
        const char* id;
        Script script;
        int playFrames;
        std::vector<std::string> expected;
    };
    // With the watched script, finishedPlaying comes at 3 + playFrames: 3 + 1 = 4 and 3 + 4 = 7.
    // The foreground follows two frames later and adClose one after that, giving 6 and 7, or 9 and
    // 10. The manual script sends nothing of its own.
    const std::vector<Row> rows = {
        {"watched", Script::Watched, 1,
         {"+1 startPlaying", "+3 background", "+4 finishedPlaying", "+6 foreground", "+7 adClose"}},
        {"watched-long", Script::Watched, 4,
         {"+1 startPlaying", "+3 background", "+7 finishedPlaying", "+9 foreground", "+10 adClose"}},
        {"failed", Script::Failed, 1, {"+1 startPlaying", "+2 failedPlaying"}},
        {"manual", Script::Manual, 1, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        // Each row needs fresh fakes and an empty record, since the list of calls at the end of
        // the loop is compared in full.
        resetAll();
        ProbeListener listener(m_log, "");
        ADFMovieReward::initializeWithAppID(kAppId);
        ADFMovieReward::setDelegate(kAppId, &listener);
        ADFMovieReward::setScript(kAppId, row.script);
        ADFMovieReward::setPlayFrames(row.playFrames);
        m_log.setMark();
        ADFMovieReward::setPrepared(kAppId, true);
        EXPECT_TRUE(m_log.events.empty()) << "prepareSuccess must wait for the next frame";
        runFrames(1);
        EXPECT_EQ(m_log.events, std::vector<std::string>{"+1 prepareSuccess"});

        ASSERT_TRUE(ADFMovieReward::isPrepared(kAppId));
        m_log.setMark();
        ADFMovieReward::play(kAppId);
        EXPECT_FALSE(ADFMovieReward::isPrepared(kAppId)) << "a played video is used up";
        // The longest row ends at +10, so the remaining five frames show that no late or repeated
        // event follows.
        runFrames(15);
        EXPECT_EQ(m_log.events, row.expected);
        EXPECT_FALSE(ADFMovieReward::getVideo(kAppId).playing);
        const std::string id(kAppId);
        // The two isPrepared lines come from the assertions above, so adding or removing such a
        // call changes this list. The test-side switches setScript, setPlayFrames, setPrepared and
        // getVideo leave no line.
        EXPECT_EQ(platform::ModuleRecord::lines(),
                  (std::vector<std::string>{"ADFMovieReward::initializeWithAppID(" + id + ")",
                                            "ADFMovieReward::setDelegate(" + id + ")",
                                            "ADFMovieReward::isPrepared(" + id + ") -> true",
                                            "ADFMovieReward::play(" + id + ")",
                                            "ADFMovieReward::isPrepared(" + id + ") -> false"}));
    }
}

TEST_F(PlatformTest, VideoListenerRules) {
    ProbeListener first(m_log, "first");
    ProbeListener second(m_log, "second");
    ADFMovieReward::initializeWithAppID(kAppId);

    // Ready before any listener: dropped, but setDelegate then reports it from inside the call.
    ADFMovieReward::setPrepared(kAppId, true);
    // This frame uses up the queued prepareSuccess while nobody is registered, so the event seen
    // below can come only from setDelegate itself.
    runFrames(1);
    m_log.setMark();
    ADFMovieReward::setDelegate(kAppId, &first);
    EXPECT_EQ(m_log.events, std::vector<std::string>{"+0 first.prepareSuccess"});

    // A new listener replaces the old one; the callback goes to whoever is registered when it runs.
    m_log.setMark();
    ADFMovieReward::fire(kAppId, Event::AdClose);
    ADFMovieReward::setDelegate(kAppId, &second);
    runFrames(1);
    // The video is still prepared, so registering the second listener reports that at once, at +0.
    // The close was queued while the first was registered, yet it reaches the second.
    EXPECT_EQ(m_log.events, (std::vector<std::string>{"+0 second.prepareSuccess", "+1 second.adClose"}));

    // Detached before the queued callback runs: nothing arrives.
    m_log.setMark();
    ADFMovieReward::fire(kAppId, Event::FinishedPlaying);
    ADFMovieReward::detachDelegate(kAppId);
    runFrames(2);
    EXPECT_TRUE(m_log.events.empty());

    // Not prepared: play does nothing.
    ADFMovieReward::setDelegate(kAppId, &first);
    ADFMovieReward::setPrepared(kAppId, false);
    // Marked after setDelegate, because the video was still prepared there and that call reported
    // it at once; the mark discards that event.
    m_log.setMark();
    ADFMovieReward::play(kAppId);
    runFrames(10);
    EXPECT_TRUE(m_log.events.empty());
}

TEST_F(PlatformTest, VideoHoldPinsAStepAndEventsFromAnotherThreadArriveOnTheEngineThread) {
    ProbeListener listener(m_log, "");
    ADFMovieReward::initializeWithAppID(kAppId);
    ADFMovieReward::setDelegate(kAppId, &listener);
    ADFMovieReward::setPrepared(kAppId, true);
    runFrames(1);

    // Held before the return to the foreground: the reward is paid, the app stays in the background.
    ADFMovieReward::hold(kAppId, Event::Foreground);
    m_log.setMark();
    ADFMovieReward::play(kAppId);
    // After five frames the script has already stopped at the held step. Without the hold, the
    // foreground would follow at +6.
    runFrames(5);
    EXPECT_TRUE(ADFMovieReward::isHeld(kAppId));
    // Twenty more frames show that the hold does not run out by itself.
    runFrames(20);
    EXPECT_EQ(m_log.events, (std::vector<std::string>{"+1 startPlaying", "+3 background", "+4 finishedPlaying"}));

    // The close from the module's own thread while still held, then the release.
    ADFMovieReward::fireFromThread(kAppId, Event::AdClose);
    EXPECT_EQ(m_log.events.size(), 3u) << "nothing runs before the next frame";
    // The close is already queued at this point, so the next frame delivers it as +1.
    m_log.setMark();
    runFrames(1);
    ADFMovieReward::release(kAppId);
    EXPECT_FALSE(ADFMovieReward::isHeld(kAppId));
    runFrames(5);
    // Two closes are right here: the first is the one fired from the thread, the second is the
    // script's own. The release at +1 only lets the script go on, so the foreground comes two
    // frames later, at +3, and its close at +4.
    EXPECT_EQ(m_log.events, (std::vector<std::string>{"+1 adClose", "+3 foreground", "+4 adClose"}));
}

TEST_F(PlatformTest, VideoOverlayCountsDownWhilePlaying) {
    ADFMovieReward::setPlayFrames(3);
    ADFMovieReward::initializeWithAppID(kAppId);
    ADFMovieReward::setPrepared(kAppId, true);
    runFrames(1);
    ADFMovieReward::play(kAppId);
    std::vector<std::pair<bool, int>> seen;
    // One sample after each frame. The count of 4 shows at the second sample although the
    // background hook logs at +3, and playing turns false at the sixth, where finishedPlaying
    // falls (3 + 3), not at the later adClose.
    for (int i = 0; i < 8; ++i) {
        runFrames(1);
        ADFMovieReward::Video v = ADFMovieReward::getVideo(kAppId);
        seen.emplace_back(v.playing, v.framesLeft);
    }
    // Started; after the background step 4 frames to go (its hook's frame and 3 of play); finished.
    EXPECT_EQ(seen, (std::vector<std::pair<bool, int>>{
                        {true, 0}, {true, 4}, {true, 3}, {true, 2}, {true, 1}, {false, 0}, {false, 0}, {false, 0}}));
}

// --- ad network ------------------------------------------------------------------------------------

TEST_F(PlatformTest, AdsNativeRequestsAreAnsweredAtMostOnce) {
    // The test owns this reference and gives it up at the end; the ad network gets a plain
    // pointer.
    auto* holder = new AdHolder(m_log);
    const ImobileModuleNativeAdParams params{1, true};
    ImobileModule::registerSpotInline(kPublisher, kMedia, kInlineSpot);
    // The returned view id names the request from here on. Ids start at 1 after the fixture's
    // reset, and the same holder may have several requests open.
    int first = ImobileModule::getNativeAdData(kInlineSpot, holder, &AdHolder::onNativeAdReceiveCompleted, params);
    int second = ImobileModule::getNativeAdData(kInlineSpot, holder, &AdHolder::onNativeAdReceiveCompleted, params);
    int third = ImobileModule::getNativeAdData(kInlineSpot, holder, &AdHolder::onNativeAdReceiveCompleted, params);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(third, 3);
    EXPECT_EQ(ImobileModule::pendingNativeAdViewIds(), (std::vector<int>{1, 2, 3}));

    m_log.setMark();
    EXPECT_TRUE(ImobileModule::deliverNativeAd(first, "タイトル", "Sponsor"));
    EXPECT_FALSE(ImobileModule::deliverNativeAd(first, "again", "again")) << "one answer per request";
    // Delivery succeeded, but the callback is merely queued and needs a frame.
    EXPECT_TRUE(m_log.events.empty());
    runFrames(2);
    EXPECT_EQ(m_log.events, std::vector<std::string>{"+1 native ad"});
    ASSERT_NE(holder->ads(), nullptr);
    EXPECT_EQ(holder->ads()->getReferenceCount(), 1u) << "the holder's reference is the only one left";
    ImobileNativeAdObject* ad = holder->ads()->getNativeAdObject();
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->getAdTitle(), "タイトル");
    EXPECT_EQ(ad->getAdSponsored(), "Sponsor");
    ASSERT_NE(ad->getAdTexture2d(), nullptr);
    EXPECT_EQ(ad->getAdTexture2d()->getPixelsWide(), 400);
    EXPECT_EQ(ad->getAdTexture2d()->getPixelsHigh(), 216);
    // The ad object is handed out once. The call above took it, so this one returns null and the
    // test goes on with the pointer it kept.
    EXPECT_EQ(holder->ads()->getNativeAdObject(), nullptr);
    ad->onClickNativeAd();

    // Removed before the answer, or between the answer and its frame: no callback.
    ImobileModule::removeNativeAdCallback(second);
    EXPECT_FALSE(ImobileModule::deliverNativeAd(second, "t", "s"));
    // The answer is accepted because the request is still open; the removal on the next line then
    // has to cancel the callback already queued for the coming frame.
    EXPECT_TRUE(ImobileModule::deliverNativeAd(third, "t", "s"));
    ImobileModule::removeNativeAdCallback(third);
    // Neither 0 nor 99 was given out by the requests above. Removing them must change nothing,
    // though the calls are still recorded.
    ImobileModule::removeNativeAdCallback(0);
    ImobileModule::removeNativeAdCallback(99);
    m_log.setMark();
    runFrames(2);
    EXPECT_TRUE(m_log.events.empty());
    EXPECT_TRUE(ImobileModule::pendingNativeAdViewIds().empty());

    std::vector<std::string> calls = platform::ModuleRecord::lines();
    // deliverNativeAd and pendingNativeAdViewIds belong to the test's side and leave no line. The
    // click is recorded with the view id of the request it answers, here 1.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "ImobileModule::registerSpotInline(12345,123456,7654321)",
                         "ImobileModule::getNativeAdData(7654321,1,true) -> 1",
                         "ImobileModule::getNativeAdData(7654321,1,true) -> 2",
                         "ImobileModule::getNativeAdData(7654321,1,true) -> 3",
                         "ImobileNativeAdObject::onClickNativeAd(1)",
                         "ImobileModule::removeNativeAdCallback(2)",
                         "ImobileModule::removeNativeAdCallback(3)",
                         "ImobileModule::removeNativeAdCallback(0)",
                         "ImobileModule::removeNativeAdCallback(99)",
                     }));
    holder->release();
}

TEST_F(PlatformTest, AdsFullScreenCloseReachesCloseObserversAndTheBannerStays) {
    auto* holder = new AdHolder(m_log);
    ImobileModule::setTestMode(false);
    ImobileModule::addObserver(holder, AdNotficationType::Close, kFullSpot, &AdHolder::onClose);
    // Registered with the same method as the close observer, so a close sent to the wrong kind of
    // observer would show up as a second "close" line.
    ImobileModule::addObserver(holder, AdNotficationType::Click, kFullSpot, &AdHolder::onClose);

    m_log.setMark();
    EXPECT_FALSE(ImobileModule::fireClose(kFullSpot)) << "nothing is showing yet";
    ImobileModule::show(kFullSpot);
    EXPECT_EQ(ImobileModule::getFullScreenShowing(), "") << "an unregistered spot shows nothing";
    ImobileModule::registerSpotFullScreen(kPublisher, kMedia, kFullSpot);
    ImobileModule::show(kFullSpot);
    EXPECT_EQ(ImobileModule::getFullScreenShowing(), kFullSpot);
    // The spot stops showing as soon as the close is fired, while the observer is told on the next
    // frame; the two checks below pin both halves.
    EXPECT_TRUE(ImobileModule::fireClose(kFullSpot));
    EXPECT_EQ(ImobileModule::getFullScreenShowing(), "");
    EXPECT_TRUE(m_log.events.empty());
    runFrames(2);
    EXPECT_EQ(m_log.events, std::vector<std::string>{"+1 close"}) << "only the close observer, once";

    m_log.setMark();
    ImobileModule::show(kFullSpot);
    EXPECT_TRUE(ImobileModule::fireClose(kFullSpot));
    // The observer goes after the close was queued but before the frame that would deliver it.
    ImobileModule::removeObserver(holder, AdNotficationType::Close, kFullSpot);
    runFrames(2);
    EXPECT_TRUE(m_log.events.empty()) << "no call follows removeObserver";

    ImobileModule::show(kInlineSpot, AdType::Banner, AdAlignPosition::Center, AdValignPosition::Bottom);
    EXPECT_FALSE(ImobileModule::getBanner().visible) << "an unregistered inline spot shows no banner";
    ImobileModule::registerSpotInline(kPublisher, kMedia, kInlineSpot);
    ImobileModule::show(kInlineSpot, AdType::Banner, AdAlignPosition::Center, AdValignPosition::Bottom);
    // The banner has to outlast several frames, as nothing here takes it down.
    runFrames(3);
    ImobileModule::Banner banner = ImobileModule::getBanner();
    EXPECT_TRUE(banner.visible);
    EXPECT_EQ(banner.align, AdAlignPosition::Center);
    EXPECT_EQ(banner.valign, AdValignPosition::Bottom);

    // Calls that had no effect, such as show on an unregistered spot, are recorded too.
    // Notification types appear as numbers, 4 for Close and 3 for Click, and the long form of show
    // adds the ad type and both alignments in argument order.
    EXPECT_EQ(platform::ModuleRecord::lines(),
              (std::vector<std::string>{
                  "ImobileModule::setTestMode(false)", "ImobileModule::addObserver(4,1234567)",
                  "ImobileModule::addObserver(3,1234567)", "ImobileModule::show(1234567)",
                  "ImobileModule::registerSpotFullScreen(12345,123456,1234567)", "ImobileModule::show(1234567)",
                  "ImobileModule::show(1234567)", "ImobileModule::removeObserver(4,1234567)",
                  "ImobileModule::show(7654321,1,1,0)", "ImobileModule::registerSpotInline(12345,123456,7654321)",
                  "ImobileModule::show(7654321,1,1,0)"}));
    EXPECT_FALSE(contains(engine::LogCapture::diagLines(), "decimal digits"));
    holder->release();
}

// --- covers ----------------------------------------------------------------------------------------

TEST_F(PlatformTest, CoverGoesToTheBackgroundAndReturnsAfterItsFramesOrOnUncover) {
    platform::AppCover::setCoverFrames(3);
    m_log.setMark();
    platform::AppCover::cover();
    // The cover counts as present at once, before the frame that sends the application to the
    // background.
    EXPECT_TRUE(platform::AppCover::isCovered());
    runFrames(10);
    // The background comes one frame after cover and the return follows the cover frames: 1 + 3 =
    // 4.
    EXPECT_EQ(m_log.events, (std::vector<std::string>{"+1 background", "+4 foreground"}));
    EXPECT_FALSE(platform::AppCover::isCovered());

    // Zero turns the automatic return off: the cover stays for all 30 frames until uncover, and
    // the foreground follows on the next one, at +31.
    platform::AppCover::setCoverFrames(0);
    m_log.setMark();
    platform::AppCover::cover();
    runFrames(30);
    platform::AppCover::uncover();
    // A second uncover must not produce a second foreground event.
    platform::AppCover::uncover();
    runFrames(2);
    EXPECT_EQ(m_log.events, (std::vector<std::string>{"+1 background", "+31 foreground"}));
}

// --- the Java bridge on the real JVM ----------------------------------------------------------------

// Every test of this suite shares the process's one JVM, created by the first to run.
class PlatformJniTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no test of this suite runs
        // without its JVM.
        ASSERT_TRUE(platform::DesktopHost::start(MORVEL_JAR));
    }
    void TearDown() override {
        // Takes the Java VM away from the service, so getJavaVM returns null until the service is
        // configured again. The VM itself lives on, and the next SetUp connects to it.
        engine::JniService::configure("");
        PlatformTest::TearDown();
    }
    // Also false when there is no JNI environment, so a false result alone does not show that a
    // JVM was reached.
    static bool exceptionPending() {
        JNIEnv* env = engine::JniService::getEnv();
        return env && env->ExceptionCheck();
    }
};

TEST_F(PlatformJniTest, EveryBridgeCallReachesItsJavaMethod) {
    struct Row {
        const char* id;
        std::function<void()> call;
        const char* recorded;
    };
    // The recorded names are those of the Java methods, which can differ from the C++ ones:
    // launchtweet arrives as tweet. The score of -15 checks that a negative number crosses the
    // bridge with its sign.
    const std::vector<Row> rows = {
        {"launchUrl", [] { BrowserLauncher::launchUrl("https://www.example.com/"); }, "launchUrl(https://www.example.com/)"},
        {"tweet", [] { BrowserLauncher::launchtweet(); }, "tweet()"},
        {"line", [] { BrowserLauncher::launchline(); }, "line()"},
        {"signin", [] { BrowserLauncher::playsingein(); }, "playsingein()"},
        {"ranking", [] { BrowserLauncher::playshowranking(0); }, "playshowranking(0)"},
        {"submit", [] { BrowserLauncher::playscoresubmit(2, -15); }, "playscoresubmit(2,-15)"},
        {"addWebView", [] { addWebViewJNI("https://www.example.com/w"); }, "addWebView(https://www.example.com/w)"},
        {"closeWebView", [] { closeWebViewJNI(); }, "closeWebView()"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        platform::ModuleRecord::clear();
        platform::AndroidLog::clear();
        row.call();
        EXPECT_EQ(platform::ModuleRecord::lines(), std::vector<std::string>{row.recorded});
        EXPECT_FALSE(exceptionPending());
        EXPECT_FALSE(contains(platform::AndroidLog::lines(), "Failed")) << "the engine thread is attached already";
    }
    // Drops the lines of the table's calls, so the comparison sees the one debug line of a single
    // submission.
    platform::AndroidLog::clear();
    BrowserLauncher::playscoresubmit(0, 3);
    EXPECT_EQ(platform::AndroidLog::lines(),
              std::vector<std::string>{"D/BrowserLauncher: playscoresubmitJNI mode :0 score: 3"});
}

TEST_F(PlatformJniTest, NonAsciiUrlArrivesUnchanged) {
    struct Row {
        const char* id;
        std::string url;
        std::string arrives;
    };
    // Characters outside the basic plane take four bytes in UTF-8 and a surrogate pair in a Java
    // string, so they test the conversion. In the last row neither 0xff nor a final 0xc3 without
    // its continuation byte is valid UTF-8, and each becomes one U+FFFD.
    const std::vector<Row> rows = {
        {"japanese", "https://例え.jp/ゲーム?魂=3&name=Zoë", "https://例え.jp/ゲーム?魂=3&name=Zoë"},
        {"outside-bmp", "https://example.com/😀/𠮷", "https://example.com/😀/𠮷"},
        {"invalid-bytes", "https://example.com/\xff\xc3", "https://example.com/\uFFFD\uFFFD"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        platform::ModuleRecord::clear();
        platform::AndroidLog::clear();
        BrowserLauncher::launchUrl(row.url.c_str());
        // The text is checked both in the recorded call and in the activity's own log line below.
        EXPECT_EQ(platform::ModuleRecord::lines(), std::vector<std::string>{"launchUrl(" + row.arrives + ")"});
        EXPECT_EQ(platform::AndroidLog::lines(),
                  std::vector<std::string>{"D/AppActivity: page not opened: " + row.arrives});
    }
}

TEST_F(PlatformJniTest, CallFromAThreadNotYetAttachedAttachesIt) {
    JavaVM* vm = engine::JniService::getJavaVM();
    ASSERT_NE(vm, nullptr);
    // Both results start with values that fail the checks below, so a thread that never reached
    // its assignments could not pass by accident.
    jint before = JNI_OK;
    bool pendingAfter = true;
    std::thread caller([&] {
        JNIEnv* env = nullptr;
        before = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
        launchUrlJNI("https://www.example.com/thread");
        // Succeeds only if the bridge call has attached this thread; otherwise pendingAfter keeps
        // its failing value.
        if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) {
            pendingAfter = env->ExceptionCheck();
            // JNI requires an attached native thread to detach before it ends.
            vm->DetachCurrentThread();
        }
    });
    caller.join();
    EXPECT_EQ(before, JNI_EDETACHED);
    EXPECT_FALSE(pendingAfter);
    EXPECT_EQ(platform::ModuleRecord::lines(), std::vector<std::string>{"launchUrl(https://www.example.com/thread)"});
    // One failure line is expected: GetEnv finds the thread detached, then the attach succeeds
    // without a message.
    EXPECT_EQ(platform::AndroidLog::lines(),
              (std::vector<std::string>{"D/BrowserLauncher: Failed to get the environment using GetEnv()",
                                        "D/AppActivity: page not opened: https://www.example.com/thread"}));
}

TEST_F(PlatformJniTest, AThrowingMethodIsDescribedAndCleared) {
    // Stays in force until resetAll puts the mode back to LogOnly, which SetUp and TearDown both
    // do.
    platform::DesktopHost::setUrlMode(platform::DesktopHost::UrlMode::Throw);
    BrowserLauncher::launchUrl("https://www.example.com/");
    EXPECT_FALSE(exceptionPending());
    EXPECT_EQ(platform::AndroidLog::lines(),
              std::vector<std::string>{"D/BrowserLauncher: Java exception cleared: java.lang.IllegalStateException: "
                                       "launchUrl refused by the test switch: https://www.example.com/"});
    // Most JNI calls are not allowed while an exception is pending, so this second call shows that
    // the bridge is usable again. The refused launchUrl is in the record as well, because it is
    // noted although it throws.
    BrowserLauncher::launchtweet();
    EXPECT_EQ(platform::ModuleRecord::lines(),
              (std::vector<std::string>{"launchUrl(https://www.example.com/)", "tweet()"}));
}

TEST_F(PlatformJniTest, ServiceLookUpFailuresAreReportedAndCleared) {
    struct Row {
        const char* id;
        const char* className;
        const char* method;
        const char* signature;
        bool found;
    };
    // The last row names a method that exists but gives it other parameters. JNI looks methods up
    // by name and signature together, so this must fail like a missing name.
    const std::vector<Row> rows = {
        {"present", "org.morvel.game.AppActivity", "playshowranking", "(I)V", true},
        {"no-class", "org.morvel.game.NoSuchActivity", "launchUrl", "(Ljava/lang/String;)V", false},
        {"no-method", "org.morvel.game.AppActivity", "shareScore", "()V", false},
        {"wrong-signature", "org.morvel.game.AppActivity", "launchUrl", "()V", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        engine::LogCapture::clear();
        engine::MethodInfo info;
        EXPECT_EQ(engine::JniService::getStaticMethodInfo(info, row.className, row.method, row.signature), row.found);
        EXPECT_FALSE(exceptionPending());
        // A failed look-up has to leave exactly one diagnostic line, a successful one none.
        EXPECT_EQ(engine::LogCapture::diagLines().size(), row.found ? 0u : 1u);
        EXPECT_EQ(info.methodID != nullptr, row.found);
        // The look-up leaves a local reference with the caller. This thread does not return to
        // Java, so the references would pile up until it detached.
        if (info.classID) info.env->DeleteLocalRef(info.classID);
    }
}

TEST_F(PlatformJniTest, WithoutAJavaVmTheBridgeLogsAndSkips) {
    ASSERT_TRUE(engine::JniService::configure(""));
    EXPECT_EQ(engine::JniService::getJavaVM(), nullptr);
    BrowserLauncher::launchUrl("https://www.example.com/");
    BrowserLauncher::playscoresubmit(0, 3);
    BrowserLauncher::playshowranking(0);
    EXPECT_TRUE(platform::ModuleRecord::lines().empty());
    // Three calls, yet one pair of environment failures: launchUrl reports both steps, while the
    // other two skip without that report. The submission still writes its debug line, which does
    // not depend on a VM.
    EXPECT_EQ(platform::AndroidLog::lines(),
              (std::vector<std::string>{"D/BrowserLauncher: Failed to get the environment using GetEnv()",
                                        "D/BrowserLauncher: Failed to get the environment using AttachCurrentThread()",
                                        "D/BrowserLauncher: playscoresubmitJNI mode :0 score: 3"}));
    // A different class path would need a new VM and is refused. The original path is accepted
    // again below, and the bridge then works as before.
    EXPECT_FALSE(engine::JniService::configure(std::string(MORVEL_JAR) + ":/elsewhere")) << "one VM per process";
    ASSERT_TRUE(engine::JniService::configure(MORVEL_JAR));
    BrowserLauncher::launchtweet();
    EXPECT_EQ(platform::ModuleRecord::lines(), std::vector<std::string>{"tweet()"});
}

TEST_F(PlatformJniTest, LeaderboardKeepsTheBestScorePerBoardAndCoversTheGame) {
    platform::AppCover::setCoverFrames(2);
    BrowserLauncher::playscoresubmit(0, 3);
    BrowserLauncher::playscoresubmit(0, 2);
    BrowserLauncher::playscoresubmit(1, -5);
    BrowserLauncher::playscoresubmit(1, 40);
    m_log.setMark();
    BrowserLauncher::playshowranking(0);
    // Read before any frame runs, so the scores must already be in the file when the submissions
    // return.
    std::ifstream in(m_dir + "leaderboard.txt");
    std::stringstream content;
    content << in.rdbuf();
    // Board 0 keeps 3 because 2 is lower. Board 1 first takes -5, as any score beats having none,
    // and then 40.
    EXPECT_EQ(content.str(), "0 3\n1 40\n");
    EXPECT_TRUE(contains(platform::AndroidLog::lines(), "D/AppActivity: leaderboard 0: best 3"));
    runFrames(5);
    EXPECT_EQ(m_log.events, (std::vector<std::string>{"+1 background", "+3 foreground"}));
}

// The board's file reaches the disk before it replaces the old one, and the rename after: the
// leaderboard test again under strace, its file syscalls in order.
TEST(PlatformJniVariantTest, LeaderboardIsSyncedBeforeItsMoveAndItsFolderAfter) {
    if (std::system("strace -V > /dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
    const testsupport::TempDir tmp("strace");
    const fs::path trace = tmp.path() + "/trace";
    // The leak checker cannot run under a tracer; the traced run checks only the syscalls.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -y -e trace=fsync,fdatasync,rename,renameat,renameat2 -o " +
                                trace.string() + " " + fs::read_symlink("/proc/self/exe").string() +
                                " --gtest_filter=PlatformJniTest.LeaderboardKeepsTheBestScorePerBoardAndCoversTheGame"
                                " > /dev/null 2>&1";
    // strace passes on the exit status of the program it traced, so a failure of the inner test
    // also ends here.
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(trace);
    std::string calls;  // one letter per call on the board: t synced temp, m move, f synced folder
    for (std::string line; std::getline(in, line);) {
        // Keeps successful calls on paths inside the inner test's own folder; failed calls and
        // other files are ignored.
        if (line.find("morvel-platform-") == std::string::npos || line.find(" = 0") == std::string::npos) continue;
        // Renames are sorted out first. For the syncs, -y prints a descriptor with its path in
        // angle brackets, so the ".tmp>" marks a sync of the temporary file, and a sync without
        // "leaderboard" in its line is that of the folder.
        if (line.find("rename") != std::string::npos) calls += 'm';
        else if (line.find("leaderboard.txt.tmp>") != std::string::npos) calls += 't';
        else if (line.find("sync(") != std::string::npos && line.find("leaderboard") == std::string::npos) calls += 'f';
    }
    // Three of the four submissions raise a best score.
    EXPECT_EQ(calls, "tmftmftmf");
}

// Runs in a process of its own: the activity without playscoresubmit needs its own JVM.
void submitWithoutTheMethod() {
    // Exit code 2 separates a JVM that did not start from code 1, where one of the four checks
    // failed.
    if (!platform::DesktopHost::start(MORVEL_JAR_NOSUBMIT)) std::exit(2);
    BrowserLauncher::playscoresubmit(0, 3);
    // Must be read before the playshowranking call below, which adds a line of its own.
    bool skipped = platform::ModuleRecord::lines().empty();
    bool reported = contains(engine::LogCapture::diagLines(), "playscoresubmit");
    JNIEnv* env = engine::JniService::getEnv();
    bool cleared = env && !env->ExceptionCheck();
    BrowserLauncher::playshowranking(0);
    bool carriesOn = platform::ModuleRecord::lines() == std::vector<std::string>{"playshowranking(0)"};
    // The death test matches its pattern against stderr, so the four results are printed there and
    // a failure shows which one was wrong.
    std::fprintf(stderr, "skipped=%d reported=%d cleared=%d carriesOn=%d\n", skipped, reported, cleared, carriesOn);
    std::exit(skipped && reported && cleared && carriesOn ? 0 : 1);
}

TEST(PlatformJniVariantTest, AMissingMethodIsLoggedAndSkipped) {
    // The threadsafe style starts the test binary anew for the child. A plain fork would copy a
    // process that may already hold the other tests' JVM, without the JVM's threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(submitWithoutTheMethod(), ::testing::ExitedWithCode(0),
                "D/BrowserLauncher: playscoresubmitJNI mode :0 score: 3.*skipped=1 reported=1 cleared=1 carriesOn=1");
}

}  // namespace
