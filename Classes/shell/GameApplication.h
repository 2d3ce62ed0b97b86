// The game's application object: the engine's four hooks (context attributes, start-up,
// background, foreground). The program and the tests create exactly one and own it.
#pragma once

#include "Application.h"

class GameApplication : public engine::Application {
public:
    // Always true: every start-up step runs unconditionally.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop; with a screen showing, saves the main screen's battle and stores the
    // leave time.
    void applicationDidEnterBackground() override;
    // Restarts the frame loop and hands the return to the screen showing: a pending video reward,
    // the battle's resume, the leaderboard return, or the bonus check, money refresh and leave time.
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;
};
