// Preferences, audio record, language query and clocks of the engine stand-in.
#include "Application.h"
#include "Clock.h"
#include "Director.h"
#include "FileUtils.h"
#include "GameTestSupport.h"
#include "Log.h"
#include "SimpleAudioEngine.h"
#include "TempDir.h"
#include "UserDefault.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Opens in binary mode so that comparisons with stored bytes are exact. A path that can't be
// opened gives an empty string, the same result as an empty file.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Counts the log lines that contain the text, not its occurrences: a line with two matches adds
// one. Callers that expect an exact number depend on LogCapture having been cleared beforehand.
size_t countDiag(const std::string& needle) {
    size_t n = 0;
    for (const std::string& l : LogCapture::diagLines()) n += l.find(needle) != std::string::npos;
    return n;
}

// The engine objects used here are process-wide singletons, so a test that changes one affects
// whichever test runs next. The fixture gives each test its own directory and puts the shared
// state back afterwards. The aliases below reuse it under other suite names.
class EngineServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_tmp.emplace("services");
        // Ends in a slash because the tests append relative names to it directly.
        m_dir = m_tmp->path() + "/";
        m_prefs = m_dir + "UserDefault.xml";
        // Remembered because the audio test points the asset root into the temporary directory.
        m_oldAssets = FileUtils::getInstance()->getAssetRoot();
        LogCapture::clear();
    }
    void TearDown() override {
        // The preferences and the asset root are moved off the temporary directory before m_tmp is
        // destroyed, so neither singleton is left naming a path inside it.
        UserDefault::getInstance()->setFilePath("");
        SimpleAudioEngine::getInstance()->reset();
        FileUtils::getInstance()->setAssetRoot(m_oldAssets);
        Clock::reset();
        Director::getInstance()->reset();
        LogCapture::clear();
        m_tmp.reset();
    }
    std::optional<testsupport::TempDir> m_tmp;
    std::string m_dir;
    std::string m_prefs;
    std::string m_oldAssets;
};

using EngineServicesPrefs = EngineServicesTest;

TEST_F(EngineServicesPrefs, ValuesPersistAcrossReload) {
    // Covers both ends of the 32-bit range, and a key made of characters that have a meaning in
    // XML: it comes back only if writing escapes them and reading undoes that.
    const std::pair<std::string, int32_t> values[] = {
        {"pref_sound", 1},
        {"pref_gold", -5},
        {"min", std::numeric_limits<int32_t>::min()},
        {"max", std::numeric_limits<int32_t>::max()},
        {"odd key <&\"'>", 7},
    };
    UserDefault* prefs = UserDefault::getInstance();
    prefs->setFilePath(m_prefs);
    EXPECT_EQ(prefs->getIntegerForKey("pref_sound"), 0) << "a fresh store reads the default";
    EXPECT_EQ(prefs->getIntegerForKey("pref_sound", 42), 42);
    for (const auto& [key, value] : values) prefs->setIntegerForKey(key, value);
    prefs->setIntegerForKey("pref_sound", 3);  // overwrite

    // With the path switched away, pref_gold reads 0 instead of -5. The values found after
    // switching back therefore come from the file and not from memory.
    prefs->setFilePath("");
    EXPECT_EQ(prefs->getIntegerForKey("pref_gold"), 0);
    prefs->setFilePath(m_prefs);
    for (const auto& [key, value] : values) {
        SCOPED_TRACE(key);
        EXPECT_EQ(prefs->getIntegerForKey(key), key == "pref_sound" ? 3 : value);
    }
    EXPECT_FALSE(fs::exists(m_prefs + ".tmp")) << "the temporary file is renamed, not left behind";
    EXPECT_EQ(countDiag("PREFS"), 0u);
}

TEST_F(EngineServicesPrefs, KilledProcessKeepsEverySet) {
    // The child does the writing and dies; the parent does the checking. After the fork each has
    // its own copy of the UserDefault singleton, so the file is the only way the child's values
    // can reach the parent.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        UserDefault* prefs = UserDefault::getInstance();
        prefs->setFilePath(m_prefs);
        for (int i = 0; i < 20; ++i) prefs->setIntegerForKey("k" + std::to_string(i), i * 11);
        ::raise(SIGKILL);  // no exit handlers, no flush: only what was written through survives
        ::_exit(3);
    }
    // Waiting for the child to end guarantees that its writes are over before the parent touches
    // the store.
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Tells a kill from an ordinary exit: had the child gone past raise, it would have ended with
    // code 3 and this would fail.
    ASSERT_TRUE(WIFSIGNALED(status));
    // A temporary file left by a write that was cut short must not disturb the store.
    writeFile(m_prefs + ".tmp", "<preferences><int key=\"k0\" val");

    UserDefault* prefs = UserDefault::getInstance();
    prefs->setFilePath(m_prefs);
    // The default of -1 separates a lost key from k0, whose stored value is 0.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(prefs->getIntegerForKey("k" + std::to_string(i), -1), i * 11) << i;
    EXPECT_EQ(prefs->getSetAsidePath(), "");
}

TEST_F(EngineServicesPrefs, UnreadableFileIsKeptAsideAndStoreStartsEmpty) {
    // The truncated row holds a complete entry for a, yet the test expects a to read 0: a document
    // that isn't well formed is rejected as a whole, including the entries before the break.
    const struct {
        const char* id;
        const char* content;
    } rows[] = {
        {"garbage", "this is not xml"},
        {"truncated", "<?xml version=\"1.0\"?><preferences><int key=\"a\" value=\"1\"/>"},
        {"wrong root", "<settings><int key=\"a\" value=\"1\"/></settings>"},
        {"bad value", "<preferences><int key=\"a\" value=\"one\"/></preferences>"},
        {"no key", "<preferences><int value=\"1\"/></preferences>"},
        {"empty file", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        // Each row needs an empty directory. A .bad file left by the row before would push this
        // one to another name, as the .bad.1 case at the end shows.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        writeFile(m_prefs, row.content);
        LogCapture::clear();

        UserDefault* prefs = UserDefault::getInstance();
        prefs->setFilePath(m_prefs);
        EXPECT_EQ(countDiag("PREFS: kept the unreadable store as"), 1u);
        EXPECT_EQ(prefs->getIntegerForKey("a"), 0);
        EXPECT_EQ(prefs->getSetAsidePath(), m_prefs + ".bad");
        EXPECT_EQ(readFile(m_prefs + ".bad"), row.content) << "the bad file is kept byte for byte";

        // Setting a value writes a new file at the original path, and setting the same path again
        // loads it from disk. The file set aside must stay unchanged through both.
        prefs->setIntegerForKey("b", 2);
        prefs->setFilePath(m_prefs);
        EXPECT_EQ(prefs->getIntegerForKey("b"), 2) << "the new store is readable";
        EXPECT_EQ(readFile(m_prefs + ".bad"), row.content);
    }

    // One bad entry costs only itself: the readable values survive, in the new store too.
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    const char* mixed = "<preferences><int key=\"a\" value=\"one\"/><int key=\"c\" value=\"7\"/></preferences>";
    writeFile(m_prefs, mixed);
    UserDefault::getInstance()->setFilePath(m_prefs);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("c"), 7);
    EXPECT_EQ(readFile(m_prefs + ".bad"), mixed);
    // The path set aside describes the latest load, not the directory: after this clean load it is
    // empty although the .bad file still exists.
    UserDefault::getInstance()->setFilePath(m_prefs);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("c"), 7) << "written back to a readable store";
    EXPECT_EQ(UserDefault::getInstance()->getSetAsidePath(), "");

    // A second bad file never replaces the first one set aside.
    writeFile(m_prefs, "again not xml");
    // The .bad name is still taken by the mixed file above, so this one gets a numbered suffix.
    UserDefault::getInstance()->setFilePath(m_prefs);
    EXPECT_EQ(UserDefault::getInstance()->getSetAsidePath(), m_prefs + ".bad.1");
    EXPECT_TRUE(fs::exists(m_prefs + ".bad"));
}

// Values are held at 64 bits. A 32-bit read of a value outside 32 bits is a bad entry: never
// some other number, the file kept aside byte for byte, the key dropped, the other values kept.
TEST_F(EngineServicesPrefs, WideValuesAndTheir32BitReads) {
    // For 2200000000 the load succeeds and the 64-bit read returns it, but it is above 2147483647,
    // so the 32-bit read gives the default, -1. Rows with loads false fail at load already, which
    // leaves 0 for the wide read.
    const struct {
        const char* id;
        const char* value;  // in the file
        bool loads;         // a decimal 64-bit integer
        int64_t wide;       // the 64-bit read
        int32_t narrow;     // the 32-bit read, with default -1
    } rows[] = {
        {"fits 32 bits", "-5", true, -5, -5},
        {"32-bit maximum", "2147483647", true, 2147483647, 2147483647},
        {"a time past 2038", "2200000000", true, 2200000000, -1},
        {"far beyond", "99999999999999", true, 99999999999999, -1},
        {"64-bit minimum", "-9223372036854775808", true, std::numeric_limits<int64_t>::min(), -1},
        {"beyond 64 bits", "99999999999999999999", false, 0, -1},
        {"trailing text", "12abc", false, 0, -1},
    };
    UserDefault* prefs = UserDefault::getInstance();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        const std::string content = std::string("<preferences><int key=\"t\" value=\"") + row.value +
                                    "\"/><int key=\"c\" value=\"7\"/></preferences>";
        writeFile(m_prefs, content);

        prefs->setFilePath(m_prefs);
        // A wide value is no error at load time. Only rows that aren't a 64-bit integer are set
        // aside here.
        EXPECT_EQ(prefs->getSetAsidePath(), row.loads ? "" : m_prefs + ".bad");
        // Must come before the 32-bit read, which drops the key when the value doesn't fit.
        EXPECT_EQ(prefs->getInteger64ForKey("t"), row.wide);
        LogCapture::clear();
        EXPECT_EQ(prefs->getIntegerForKey("t", -1), row.narrow);
        // Here -1 serves as the sign of a failed read, so a row that really stores -1 would be
        // misjudged. Rows with loads false are excluded because their entry is already gone and
        // the read finds nothing to complain about.
        const bool badRead = row.loads && row.narrow == -1;
        EXPECT_EQ(countDiag("does not fit in 32 bits"), badRead ? 1u : 0u);
        if (badRead) {
            // This time the read itself sets the file aside, with the content it had before the
            // key was dropped.
            EXPECT_EQ(prefs->getSetAsidePath(), m_prefs + ".bad");
            EXPECT_EQ(readFile(m_prefs + ".bad"), content);
            EXPECT_EQ(prefs->getInteger64ForKey("t", -1), -1) << "the bad entry is gone";
        }
        EXPECT_EQ(prefs->getIntegerForKey("c"), 7);
        prefs->setFilePath(m_prefs);
        EXPECT_EQ(prefs->getIntegerForKey("c"), 7) << "kept in the store written back";
    }

    // A store of 32-bit values is written as before, so an older 32-bit reader still reads it;
    // a 64-bit value is plain decimal text beside them.
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    prefs->setFilePath(m_prefs);
    prefs->setIntegerForKey("a", -5);
    prefs->setInteger64ForKey("t", 2200000000);
    // Reads the file while the store is still attached, so this also depends on each set being
    // written through at once. The searches fix the exact text, including the order of the
    // attributes.
    const std::string written = readFile(m_prefs);
    EXPECT_NE(written.find("<int key=\"a\" value=\"-5\"/>"), std::string::npos) << written;
    EXPECT_NE(written.find("<int key=\"t\" value=\"2200000000\"/>"), std::string::npos) << written;
}

using EngineServicesAudio = EngineServicesTest;

TEST_F(EngineServicesAudio, RecordsEveryCallWithArgumentsAndFrame) {
    FileUtils::getInstance()->setAssetRoot(m_dir);
    // Empty files are enough, because the checks below only tell present files from missing ones.
    // The none.mp3 names are never created.
    writeFile(m_dir + "res/SE/Select.mp3", "");
    writeFile(m_dir + "res/BGM/a.mp3", "");
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    audio->reset();
    // The starting frame is read rather than assumed, and the expected stamps are built from it.
    const uint64_t f0 = Director::getInstance()->getFrameCount();

    audio->stopBackgroundMusic();  // nothing plays: recorded, harmless
    audio->playBackgroundMusic("res/BGM/a.mp3");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("res/BGM/a.mp3", false);  // same file again: restarts
    unsigned first = audio->playEffect("res/SE/Select.mp3");
    unsigned second = audio->playEffect("res/SE/Select.mp3", false, 1.5f, -0.5f, 0.25f);
    EXPECT_NE(first, second);
    // Running frames between the two groups of calls gives them different stamps, a and b below.
    Director::getInstance()->runFrame();
    Director::getInstance()->runFrame();
    audio->playEffect("res/SE/none.mp3");
    audio->playEffect("res/SE/none.mp3");
    audio->playBackgroundMusic("res/BGM/none.mp3");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << "a missing music file stops the old one and plays nothing";
    audio->stopBackgroundMusic();

    const std::string a = " frame=" + std::to_string(f0);
    const std::string b = " frame=" + std::to_string(Director::getInstance()->getFrameCount());
    // Compares the whole record, so order, number of calls and text must all match. Where the loop
    // argument was omitted, music is expected with loop=1 and effects with loop=0. Calls for
    // missing files are recorded too, with a marker.
    const std::vector<std::string> expected = {
        "music stop" + a,
        "music play res/BGM/a.mp3 loop=1" + a,
        "music play res/BGM/a.mp3 loop=0" + a,
        "effect res/SE/Select.mp3 loop=0 pitch=1 pan=0 gain=1" + a,
        "effect res/SE/Select.mp3 loop=0 pitch=1.5 pan=-0.5 gain=0.25" + a,
        "effect res/SE/none.mp3 loop=0 pitch=1 pan=0 gain=1 missing" + b,
        "effect res/SE/none.mp3 loop=0 pitch=1 pan=0 gain=1 missing" + b,
        "music play res/BGM/none.mp3 loop=1 missing" + b,
        "music stop" + b,
    };
    EXPECT_EQ(audio->takeRecord(), expected);
    audio->playEffect("res/SE/Select.mp3", true);
    std::vector<AudioCall> calls = audio->takeCalls();
    ASSERT_EQ(calls.size(), 1u) << "takeRecord emptied the record";
    EXPECT_EQ(calls[0].kind, AudioCall::Kind::Effect);
    EXPECT_TRUE(calls[0].loop);
    EXPECT_TRUE(audio->takeRecord().empty()) << "a take empties the record";
    // The file was requested twice and appears twice in the record, but is reported once.
    EXPECT_EQ(countDiag("AUDIO: missing sound 'res/SE/none.mp3'"), 1u) << "one diagnostic per missing file";
    EXPECT_EQ(countDiag("AUDIO: missing sound 'res/BGM/none.mp3'"), 1u);
    EXPECT_EQ(countDiag("AUDIO: missing sound 'res/SE/Select.mp3'"), 0u);
}

// A game left running records forever: only the latest calls are kept, oldest dropped first.
TEST_F(EngineServicesAudio, RecordKeepsOnlyTheLatestCalls) {
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    audio->reset();
    const size_t limit = SimpleAudioEngine::kRecordLimit;
    // The gain carries the call's index, so the surviving calls can be identified. Indices run
    // from 0 to limit + 9; dropping 0 to 9 leaves 10 at the front.
    for (size_t i = 0; i < limit + 10; ++i) audio->playEffect("res/SE/none.mp3", false, 1.f, 0.f, static_cast<float>(i));
    const std::vector<AudioCall> calls = audio->takeCalls();
    ASSERT_EQ(calls.size(), limit);
    EXPECT_EQ(calls.front().gain, 10.f) << "the oldest ten were dropped";
    EXPECT_EQ(calls.back().gain, static_cast<float>(limit + 9));
}

// The hooks do nothing: the tests need an Application object only for its language query and its
// lifetime.
class TestApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};


TEST(EngineServicesLanguage, ConfigurationThenLangOrLcAll) {
    // The expected numbers are those of the LanguageType values, 9 for JAPANESE and 0 for ENGLISH.
    // The last two rows pin down the locale match: any text starting with lowercase ja counts, so
    // jam gives 9 and JA_JP gives 0.
    const struct {
        const char* id;
        std::optional<LanguageType> config;
        const char* lang;
        const char* lcAll;
        int expected;
    } rows[] = {
        {"config ja", LanguageType::JAPANESE, "en_US.UTF-8", nullptr, 9},
        {"config en beats env", LanguageType::ENGLISH, "ja_JP.UTF-8", "ja_JP.UTF-8", 0},
        {"LANG ja", std::nullopt, "ja_JP.UTF-8", nullptr, 9},
        {"LC_ALL ja", std::nullopt, "C", "ja", 9},
        {"LANG en", std::nullopt, "en_US.UTF-8", nullptr, 0},
        {"nothing set", std::nullopt, nullptr, nullptr, 0},
        {"any ja prefix", std::nullopt, "jam", nullptr, 9},
        {"uppercase JA", std::nullopt, "JA_JP", nullptr, 0},
    };
    TestApp app;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        // Named objects, so both settings last until the end of the iteration and are in force
        // when the language is queried.
        testsupport::ScopedEnv lang("LANG", row.lang);
        testsupport::ScopedEnv lcAll("LC_ALL", row.lcAll);
        if (row.config) {
            Application::setLanguage(*row.config);
        } else {
            // The configured language is static and outlives a row. Without this call, the ENGLISH
            // set by the second row could still decide the rows that test the environment.
            Application::useLocaleLanguage();
        }
        EXPECT_EQ(static_cast<int>(app.getCurrentLanguage()), row.expected);
    }
    // These tests have no fixture to clean up after them, so they drop the configured language
    // themselves.
    Application::useLocaleLanguage();
}

// The game's database and screens ask the engine, also before the application exists.
TEST(EngineServicesLanguage, RunningLanguageFollowsTheApplication) {
    // JAPANESE is configured first so that the ENGLISH results can only come from there being no
    // application.
    Application::setLanguage(LanguageType::JAPANESE);
    EXPECT_EQ(Application::runningLanguage(), LanguageType::ENGLISH) << "no application yet";
    {
        // The inner block sets the application's lifetime; its destruction at the closing brace is
        // what the last check relies on.
        TestApp app;
        EXPECT_EQ(Application::runningLanguage(), LanguageType::JAPANESE);
    }
    EXPECT_EQ(Application::runningLanguage(), LanguageType::ENGLISH) << "application gone";
    Application::useLocaleLanguage();
}

using EngineServicesClock = EngineServicesTest;

TEST_F(EngineServicesClock, FixedAndRealWallClock) {
    // A fixed clock moves only when told to: 1700000000 + 3600 - 7200 = 1699996400. Negative steps
    // are allowed, and set replaces the value outright.
    Clock::fixAt(1700000000);
    EXPECT_TRUE(Clock::isFixed());
    EXPECT_EQ(Clock::now(), 1700000000);
    Clock::advance(3600);
    EXPECT_EQ(Clock::now(), 1700003600);
    Clock::advance(-7200);
    EXPECT_EQ(Clock::now(), 1699996400);
    Clock::set(86400);
    EXPECT_EQ(Clock::now(), 86400);

    Clock::useRealTimeFrom(1000);
    EXPECT_FALSE(Clock::isFixed());
    // The clock is now running, so a second may tick over between the calls; the tolerance of one
    // absorbs that.
    EXPECT_LE(std::abs(Clock::now() - 1000), 1);
    Clock::advance(100);
    EXPECT_LE(std::abs(Clock::now() - 1100), 1);

    Clock::reset();
    // After a reset, the first call to now takes the real time and the clock counts as fixed from
    // then on, which is why isFixed is checked after that call.
    int64_t before = static_cast<int64_t>(std::time(nullptr));
    int64_t first = Clock::now();
    EXPECT_LE(std::abs(first - before), 1) << "the default is the real time, then fixed";
    EXPECT_TRUE(Clock::isFixed());
}

TEST_F(EngineServicesClock, MonotonicFollowsFrames) {
    Director* director = Director::getInstance();
    director->setAnimationInterval(1.0f / 55);
    Clock::setMonotonicFromFrames(true);
    // Divided as float and then widened, to carry the same rounding as the interval given to the
    // director.
    const double interval = static_cast<double>(1.0f / 55);
    // Totals to reach, not increments: the inner loop runs only the frames still lacking, for
    // example 52 to get from 3 to 55.
    const long steps[] = {0, 1, 3, 55, 60};
    long done = 0;
    for (long target : steps) {
        SCOPED_TRACE(target);
        for (; done < target; ++done) director->runFrame();
        uint64_t frames = director->getFrameCount();
        // The time is the total frame count times the interval, rounded once. At about 18181.8
        // microseconds per frame, 55 frames give 1000000, while adding up rounded frames of 18182
        // would drift to 1000010.
        EXPECT_EQ(Clock::monotonicMicros(), static_cast<uint64_t>(std::llround(frames * interval * 1e6)));
    }
    uint64_t base = Clock::monotonicMicros();
    Clock::addMonotonicOffset(250000);
    EXPECT_EQ(Clock::monotonicMicros(), base + 250000);

    // Off the frames, it follows the real time, in microseconds.
    Clock::setMonotonicFromFrames(false);
    // Only the difference between two readings is checked, so the starting point doesn't matter.
    // There is a lower bound alone, because sleep_for may take longer than asked.
    const uint64_t a = Clock::monotonicMicros();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(Clock::monotonicMicros() - a, 20000u);
}

}  // namespace
