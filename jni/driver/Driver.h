// The script driver: runs one application on the engine and drives it as a player would (frames,
// touches at design points, the back key, lifecycle, clock) and reads it back (scene tree, scene
// stack, texts, audio record, preferences). The program's script commands and the tests share it.
#pragma once

#include "AppFactory.h"
#include "Application.h"
#include "EventDispatcher.h"
#include "Types.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Label;
class Node;
}  // namespace engine

struct DriverConfig {
    std::string dataDir;   // "" makes a fresh temporary folder, removed with the driver
    std::string assetDir;  // "" keeps the file service's root
    std::optional<engine::LanguageType> language;  // none: from LANG / LC_ALL
    std::optional<int64_t> clock;  // the wall clock at start; none: the real time
    bool headless = true;          // headless: the wall clock stays fixed until moved
    std::string javaClassPath;     // "" runs without a Java VM
    bool placeholderImages = false;
    bool echoLog = false;          // the game log also goes to stdout (the program)
};

// One driver at a time. It configures the engine's services at construction and tears the whole
// engine state down in its destructor (scenes, app, services, its temporary folder).
class Driver {
public:
    explicit Driver(const DriverConfig& config = DriverConfig());
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Creates the application and runs hooks 1 and 2. False when hook 2 failed. Once only.
    bool launch(const AppFactory& factory = createApplication);
    engine::Application* app() const { return m_app.get(); }
    // The writable folder, ending with '/'.
    const std::string& dataDir() const { return m_dataDir; }

    // --- time: fixed steps (in a window also events and present); nothing once ended ---------
    void frames(long n);
    // ceil(seconds / frame interval) frames.
    void wait(double seconds);
    // `seconds` from 0 to maxSeconds(); more is a hard check.
    static long framesFor(double seconds);
    // The longest time whose frame count still fits in a long.
    static double maxSeconds();
    // The director ended, quit was asked, or the window was closed.
    bool ended() const;
    void quit() { m_quit = true; }
    // The free-running loop: measured dt in a window (a gap over 0.2 s counts as one interval),
    // fixed steps headless; until ended, or after `maxFrames` when given. Headless frames are
    // not drawn.
    void runLoop(std::optional<long> maxFrames);

    // --- input at design points (origin bottom-left); each delivers and runs one frame --------
    // tap: press, frame, release, frame.
    void tap(const engine::Vec2& p);
    void press(const engine::Vec2& p);
    void move(const engine::Vec2& p);
    void release(const engine::Vec2& p);
    // press, wait seconds, release.
    void hold(const engine::Vec2& p, double seconds);
    // press at `from`, one move per frame along the line over `seconds`, release at `to`.
    void swipe(const engine::Vec2& from, const engine::Vec2& to, double seconds);
    void keyBack();
    // Queues one touch event for finger `id` (0-4) without running a frame.
    void touch(engine::TouchPhase phase, int id, const engine::Vec2& p);
    // Queue the lifecycle hook and run one frame.
    void background();
    void foreground();

    // --- clock --------------------------------------------------------------------------------
    void clockSet(int64_t epochSeconds);
    void clockAdvance(int64_t seconds);

    // --- reading back -------------------------------------------------------------------------
    // The frame drawn now from the scene as it stands. False (one diagnostic) without a view or
    // when the file cannot be written.
    bool screenshot(const std::string& path) const;
    // The running scene's tree, one node per line, depth-first in child order:
    // "<depth> <Class> name=\"..\" tag=N z=N box=x,y,w,h visible=0|1 opacity=N text=\"..\"",
    // indented two blanks per depth; the box is the world bounding box in design points.
    std::vector<std::string> dump() const;
    // The scene stack bottom to top: "<index> \"<child 1's name>\"" ("" when it has no child 1).
    std::vector<std::string> stack() const;
    // The audio calls since the last call, one line each (AudioCall::toString).
    std::vector<std::string> audio();
    // Read at 64 bits, so a time past 2038 reads back and is never taken for a bad 32-bit entry.
    int64_t prefGet(const std::string& key) const;
    void prefSet(const std::string& key, int32_t value);

    // --- finding nodes ------------------------------------------------------------------------
    // Child 1 of the running scene (the screen layer), or null.
    engine::Node* screenLayer() const;
    // Follows getChildByTag from `root` (default: the screen layer); null when a step is missing.
    engine::Node* findByTagPath(const std::vector<int>& tags, engine::Node* root = nullptr) const;
    // First label (depth-first, child order) showing exactly `text` under `root` (default: the
    // running scene); null when none does.
    engine::Label* findLabel(const std::string& text, engine::Node* root = nullptr) const;
    // Every label text under `root` (default: the running scene) in tree order.
    std::vector<std::string> texts(engine::Node* root = nullptr) const;
    // The centre of the node's world bounding box.
    static engine::Vec2 centreOf(const engine::Node* node);
    // Taps the node's centre; a null node is a hard check.
    void tapNode(const engine::Node* node);

private:
    void step(float dt);
    // Window: sleeps until the next frame's deadline and returns the seconds since the last one.
    double waitForFrame();

    DriverConfig m_config;
    std::string m_dataDir;
    bool m_ownsDataDir = false;
    std::unique_ptr<engine::Application> m_app;
    bool m_quit = false;
    bool m_windowClosed = false;
    std::optional<std::chrono::steady_clock::time_point> m_lastFrame;
    std::chrono::steady_clock::time_point m_deadline;
};
