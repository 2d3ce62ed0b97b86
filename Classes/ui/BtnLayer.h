// The bottom navigation bar of the main screen and the list screens: main screen, unit list,
// power-up shop, leaderboard and achievements.
#pragma once

#include "Layer.h"
#include "Types.h"

namespace engine {
class Ref;
}

// Owned by its screen layer; it owns its background and button menu.
class BtnLayer : public engine::Layer {
public:
    // Null when the set-up fails.
    static BtnLayer* create();
    bool init() override;
    ~BtnLayer() override;

    // The five buttons in a menu and the bar background.
    void fnc_SetLayout();
    // Sound when on, then by tag: 8 main screen, 9 unit list, 10 power-up shop, 11 leaderboard,
    // 12 achievements; other tags nothing more. The button of the screen showing only sounds.
    void fnc_PushBtn(engine::Ref* sender, int tag);
    // 0 enables the buttons, anything else disables them; nothing without the menu.
    void fnc_enable(int flag);

protected:
    BtnLayer() = default;

private:
    engine::Size visibleSize;
};
