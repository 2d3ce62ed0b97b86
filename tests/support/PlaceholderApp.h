// A tiny application the driver tests launch in place of the game: the view "Morvel" and one
// screen with the title "Morvel", a button that counts taps, and the back key that ends it.
#pragma once

#include "Application.h"

class PlaceholderApp : public engine::Application {
public:
    // Tags on the screen layer (child 1 of the scene, named "PlaceholderScene").
    static constexpr int kTitleTag = 1;
    static constexpr int kMenuTag = 2;
    static constexpr int kCounterTag = 3;
    // The button's tag inside the menu.
    static constexpr int kButtonTag = 1;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
