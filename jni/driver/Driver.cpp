// The driver: engine set-up and teardown around one application, frame stepping, injected input
// and the read-back of the scene tree.
#include "Driver.h"

#include "ADFMovieReward.h"
#include "AndroidLog.h"
#include "AppCover.h"
#include "Clock.h"
#include "DesktopHost.h"
#include "Director.h"
#include "FileUtils.h"
#include "GLView.h"
#include "ImobileModule.h"
#include "JniService.h"
#include "Label.h"
#include "Log.h"
#include "ModuleRecord.h"
#include "Node.h"
#include "Renderer.h"
#include "Scene.h"
#include "SimpleAudioEngine.h"
#include "Texture.h"
#include "UserDefault.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>

using namespace engine;

namespace {

// Runs one application on the engine's process-wide services. The constructor points the clock,
// files, preferences, view and sound at the configuration, launch() starts the application, and
// the destructor takes it all down again. Scripted input is queued first and delivered by the
// frames run after it; frames() and runLoop() both go through step() and stop once ended() holds.
// The read-back methods start from the director's running scene or scene stack. As the services
// are shared by the whole process, this flag admits one driver at a time.
bool g_driverAlive = false;

// mkdtemp overwrites the six X characters in place, so the pattern must be a writable string and
// is itself the name of the created folder afterwards. An unset and an empty TMPDIR both lead to
// /tmp.
std::string makeTempDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/morvel-driver-XXXXXX";
    ENGINE_CHECK(::mkdtemp(pattern.data()) != nullptr, "cannot create a temporary data folder");
    return pattern;
}

// Six significant digits without trailing zeros keep dump lines short and steady: 320 prints as
// 320, 0.5 as 0.5 and 1234567 as 1.23457e+06.
std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(v));
    return buf;
}

// Quotes a name or text for one dump line: backslash, quote and line breaks escaped.
std::string quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Writes the node's own line before descending, so a parent precedes its children. A node at depth
// 2 starts with four blanks and then the digit 2.
void dumpNode(const Node* node, int depth, std::vector<std::string>& lines) {
    Rect box = node->getWorldBoundingBox();
    std::string line(static_cast<size_t>(depth) * 2, ' ');
    line += std::to_string(depth) + " " + node->getDescription() + " name=" + quote(node->getName()) +
            " tag=" + std::to_string(node->getTag()) + " z=" + std::to_string(node->getLocalZOrder()) +
            " box=" + number(box.origin.x) + "," + number(box.origin.y) + "," + number(box.size.width) + "," +
            number(box.size.height) + " visible=" + (node->isVisible() ? "1" : "0") +
            " opacity=" + std::to_string(node->getOpacity()) + " text=" + quote(node->getInspectText());
    lines.push_back(std::move(line));
    for (const Node* child : node->getChildren()) dumpNode(child, depth + 1, lines);
}

// Tests the node itself before its children and stops at the first match. Visibility plays no
// part, so a hidden label is found too. The node must not be null; findLabel() checks that before
// calling.
Label* findLabelIn(Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<Label*>(node); label && label->getString() == text) return label;
    for (Node* child : node->getChildren()) {
        if (Label* found = findLabelIn(child, text)) return found;
    }
    return nullptr;
}

void collectTexts(const Node* node, std::vector<std::string>& out) {
    if (auto* label = dynamic_cast<const Label*>(node)) out.push_back(label->getString());
    for (const Node* child : node->getChildren()) collectTexts(child, out);
}

// False as long as there is no view, so callers treat that state like a headless run.
bool isWindow() {
    GLView* view = Director::getInstance()->getOpenGLView();
    return view && !view->isHeadless();
}

}  // namespace

Driver::Driver(const DriverConfig& config) : m_config(config) {
    ENGINE_CHECK(!g_driverAlive, "a second driver while one is running");
    g_driverAlive = true;

    // The clock comes first: everything built afterwards, the first scene included, reads it.
    Clock::reset();
    // Headless time does not follow the real clock: the wall clock stands still and monotonic time
    // is tied to frames, so a run does not depend on the machine's speed.
    if (config.headless) {
        Clock::fixAt(config.clock.value_or(static_cast<int64_t>(std::time(nullptr))));
        Clock::setMonotonicFromFrames(true);
    } else {
        if (config.clock) {
            Clock::useRealTimeFrom(*config.clock);
        } else {
            Clock::useRealTime();
        }
        Clock::setMonotonicFromFrames(false);
    }

    m_dataDir = config.dataDir;
    if (m_dataDir.empty()) {
        m_dataDir = makeTempDir();
        m_ownsDataDir = true;
    }
    FileUtils* files = FileUtils::getInstance();
    if (!config.assetDir.empty()) files->setAssetRoot(config.assetDir);
    files->setWritablePath(m_dataDir);
    // The path is read back because the file service's form of it ends with '/', which the plain
    // concatenation of the preferences file name below relies on.
    m_dataDir = files->getWritablePath();
    UserDefault::getInstance()->setFilePath(m_dataDir + "UserDefault.xml");

    if (config.language) {
        Application::setLanguage(*config.language);
    } else {
        Application::useLocaleLanguage();
    }
    GLView::setHeadless(config.headless);
    SimpleAudioEngine::getInstance()->reset();
    SimpleAudioEngine::setDeviceEnabled(!config.headless);
    Texture::setMissingImagePlaceholder(config.placeholderImages);
    LogCapture::setEchoToStdout(config.echoLog);
    // The host's natives are what the Java activity calls back; without them every bridge call
    // fails. A failed start is logged there, and the bridge then takes its failure path.
    platform::DesktopHost::start(config.javaClassPath);
    platform::DesktopHost::setUrlMode(config.headless ? platform::DesktopHost::UrlMode::LogOnly
                                                      : platform::DesktopHost::UrlMode::Open);
}

// Undoes the constructor's settings as well as the run's state, since the services outlive this
// object and the next driver in the process would otherwise inherit them.
Driver::~Driver() {
    // Scenes go before the application, as they may call into it from their destructors.
    Director::getInstance()->reset();
    m_app.reset();
    // The platform fakes keep their scripts and records per process; each run starts clean.
    ImobileModule::reset();
    ADFMovieReward::reset();
    platform::AppCover::reset();
    platform::ModuleRecord::clear();
    platform::AndroidLog::clear();
    SimpleAudioEngine::getInstance()->reset();
    SimpleAudioEngine::setDeviceEnabled(false);
    UserDefault::getInstance()->setFilePath("");
    Application::useLocaleLanguage();
    Texture::setMissingImagePlaceholder(false);
    LogCapture::setEchoToStdout(false);
    JniService::configure("");
    Clock::reset();
    GLView::setHeadless(true);
    // Only a folder made by makeTempDir() is deleted; one named in the configuration stays. The
    // error_code overload reports a failed removal without throwing, which matters inside a
    // destructor.
    if (m_ownsDataDir) {
        std::error_code ec;
        std::filesystem::remove_all(m_dataDir, ec);
    }
    g_driverAlive = false;
}

bool Driver::launch(const AppFactory& factory) {
    ENGINE_CHECK(!m_app, "the driver launched twice");
    // The application is stored before its start-up runs, so it stays available through app()
    // after a failed launch, and a second launch() trips the check even then.
    m_app = factory();
    ENGINE_CHECK(m_app != nullptr, "the application factory returned null");
    if (m_app->launch()) return true;
    diag("DRIVER", "the start-up handler returned false");
    return false;
}

bool Driver::ended() const { return m_quit || m_windowClosed || Director::getInstance()->hasEnded(); }

void Driver::step(float dt) {
    GLView* view = Director::getInstance()->getOpenGLView();
    bool window = view && !view->isHeadless();
    // A closed window ends the step before the frame runs. The flag is never cleared, so ended()
    // stays true from here on.
    if (window && !view->pollEvents()) {
        m_windowClosed = true;
        return;
    }
    Director::getInstance()->runFrame(dt);
    if (window) view->present();
}

double Driver::maxSeconds() {
    // Just under 2^63 frames; every double below it converts to a long.
    return 9.2e18 * Director::getInstance()->getAnimationInterval();
}

long Driver::framesFor(double seconds) {
    // This comes before the cast because converting a double too large for a long is undefined.
    // NaN fails the comparison as well and is stopped here.
    ENGINE_CHECK(seconds <= maxSeconds(), "more seconds than frames can count");
    if (seconds <= 0) return 0;
    double interval = Director::getInstance()->getAnimationInterval();
    // The small tolerance keeps "wait 1" at 55 frames although 1/55 is not exact in a float.
    return static_cast<long>(std::ceil(seconds / interval - 1e-4));
}

// Deadlines one interval apart from the first frame on, so an oversleep shortens the next wait
// instead of slowing the rate. Behind by more than a few frames (a stall, a long script command),
// the deadlines start again from now rather than rushing frames to catch up.
double Driver::waitForFrame() {
    using SteadyClock = std::chrono::steady_clock;
    const double interval = Director::getInstance()->getAnimationInterval();
    const auto period = std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(interval));
    auto now = SteadyClock::now();
    // The first call has no earlier frame and does not sleep. At 1/55 s a period is about 18 ms,
    // so being up to about 73 ms late keeps the old schedule, and anything later starts a new one.
    if (!m_lastFrame || now > m_deadline + 4 * period) {
        m_deadline = now;
    } else {
        m_deadline += period;
        // A deadline already in the past returns at once, which is how a slightly late frame is
        // made up.
        std::this_thread::sleep_until(m_deadline);
        now = SteadyClock::now();
    }
    // Measured between actual wake-ups, not between deadlines, so the caller gets the time that
    // really passed. The first frame has nothing to measure from and counts as one interval.
    double dt = m_lastFrame ? std::chrono::duration<double>(now - *m_lastFrame).count() : interval;
    m_lastFrame = now;
    return dt;
}

void Driver::frames(long n) {
    // ended() is asked before each frame, so a quit or a closed window cuts a long wait short. The
    // measured time from waitForFrame() is dropped here: it only paces the window, and scripted
    // frames keep their fixed step.
    for (long i = 0; i < n && !ended(); ++i) {
        // A window shows scripted frames at the frame rate; headless runs as fast as it can.
        if (isWindow()) waitForFrame();
        step(-1.f);
    }
}

void Driver::wait(double seconds) { frames(framesFor(seconds)); }

void Driver::runLoop(std::optional<long> maxFrames) {
    // A limit of 0 runs no frame at all, while no limit runs until ended().
    for (long count = 0; !ended() && (!maxFrames || count < *maxFrames); ++count) {
        if (!isWindow()) {
            step(-1.f);
            continue;
        }
        double dt = waitForFrame();
        // A long stall (a dragged window, a debugger) counts as one frame, so nothing jumps.
        if (dt > 0.2) dt = Director::getInstance()->getAnimationInterval();
        step(static_cast<float>(dt));
    }
}

void Driver::touch(TouchPhase phase, int id, const Vec2& p) { EventDispatcher::getInstance()->queueTouch(phase, id, p); }

void Driver::press(const Vec2& p) {
    touch(TouchPhase::Began, 0, p);
    frames(1);
}

void Driver::move(const Vec2& p) {
    touch(TouchPhase::Moved, 0, p);
    frames(1);
}

void Driver::release(const Vec2& p) {
    touch(TouchPhase::Ended, 0, p);
    frames(1);
}

void Driver::tap(const Vec2& p) {
    press(p);
    release(p);
}

void Driver::hold(const Vec2& p, double seconds) {
    press(p);
    wait(seconds);
    release(p);
}

void Driver::swipe(const Vec2& from, const Vec2& to, double seconds) {
    // At least one move is made even for 0 seconds, which also keeps the division below from
    // having a zero divisor. A swipe of 1 s at 55 frames a second takes 57 frames: one press, 55
    // moves and one release.
    long n = std::max(1L, framesFor(seconds));
    press(from);
    for (long i = 1; i <= n; ++i) {
        // Counting from 1 to n makes the last fraction exactly 1, so the final move reaches the
        // end point before the release there.
        float f = static_cast<float>(i) / static_cast<float>(n);
        move(from + (to - from) * f);
    }
    release(to);
}

void Driver::keyBack() {
    // Both the press and the release are queued before the single frame runs, unlike tap(), which
    // gives each its own frame.
    EventDispatcher::getInstance()->queueKey(6, true);
    EventDispatcher::getInstance()->queueKey(6, false);
    frames(1);
}

void Driver::background() {
    ENGINE_CHECK(m_app != nullptr, "background before launch");
    // The hook is only posted here and needs the frame below to run; once the driver has ended,
    // frames() runs none.
    m_app->postBackground();
    frames(1);
}

void Driver::foreground() {
    ENGINE_CHECK(m_app != nullptr, "foreground before launch");
    m_app->postForeground();
    frames(1);
}

void Driver::clockSet(int64_t epochSeconds) { Clock::set(epochSeconds); }

void Driver::clockAdvance(int64_t seconds) { Clock::advance(seconds); }

bool Driver::screenshot(const std::string& path) const {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view) {
        diag("DRIVER", "screenshot '%s': there is no view yet", path.c_str());
        return false;
    }
    return Director::getInstance()->drawFrame().savePng(path);
}

std::vector<std::string> Driver::dump() const {
    std::vector<std::string> lines;
    // Without a running scene the result is empty, which the script's dump command reports as a
    // line of its own.
    if (const Scene* scene = Director::getInstance()->getRunningScene()) dumpNode(scene, 0, lines);
    return lines;
}

std::vector<std::string> Driver::stack() const {
    std::vector<std::string> lines;
    const auto& scenes = Director::getInstance()->getSceneStack();
    for (size_t i = 0; i < scenes.size(); ++i) {
        const Scene* s = scenes[i];
        std::string name = s->getChildrenCount() > 1 ? s->getChildAt(1)->getName() : std::string();
        lines.push_back(std::to_string(i) + " " + quote(name));
    }
    return lines;
}

std::vector<std::string> Driver::audio() { return SimpleAudioEngine::getInstance()->takeRecord(); }

// A missing key reads as 0, so the result cannot tell it from a stored 0.
int64_t Driver::prefGet(const std::string& key) const { return UserDefault::getInstance()->getInteger64ForKey(key, 0); }

void Driver::prefSet(const std::string& key, int32_t value) { UserDefault::getInstance()->setIntegerForKey(key, value); }

Node* Driver::screenLayer() const {
    Scene* scene = Director::getInstance()->getRunningScene();
    return (scene && scene->getChildrenCount() > 1) ? scene->getChildAt(1) : nullptr;
}

// With tags {3, 7} this looks for tag 3 directly under the start node and then for tag 7 directly
// under that one. An empty path returns the start node itself.
Node* Driver::findByTagPath(const std::vector<int>& tags, Node* root) const {
    Node* node = root ? root : screenLayer();
    for (int tag : tags) {
        if (!node) return nullptr;
        node = node->getChildByTag(tag);
    }
    return node;
}

Label* Driver::findLabel(const std::string& text, Node* root) const {
    // The search starts at the whole scene, not at the screen layer as in findByTagPath(), so
    // labels in the scene's other children count too.
    Node* start = root ? root : Director::getInstance()->getRunningScene();
    return start ? findLabelIn(start, text) : nullptr;
}

std::vector<std::string> Driver::texts(Node* root) const {
    std::vector<std::string> out;
    Node* start = root ? root : Director::getInstance()->getRunningScene();
    if (start) collectTexts(start, out);
    return out;
}

Vec2 Driver::centreOf(const Node* node) {
    ENGINE_CHECK(node != nullptr, "centre of a null node");
    Rect box = node->getWorldBoundingBox();
    // A box at (100, 40) of size 60 by 20 gives (130, 50).
    return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
}

// The centre is worked out once, before the press. The release goes to the same point even if the
// press frame moves or removes the node.
void Driver::tapNode(const Node* node) { tap(centreOf(node)); }
