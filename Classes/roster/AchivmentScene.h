// The achievement list screen: every achievement in a scrolling list, locked ones with the stage
// that unlocks them, open ones with the bonus they give every unit.
#pragma once

#include "Layer.h"
#include "Types.h"

namespace engine {
class Scene;
}

// Owned by its scene (child 1); it owns the scroll view, the shields, the banner and the bars.
class AchivmentScene : public engine::Layer {
public:
    // Null when the set-up fails.
    static AchivmentScene* create();
    // A new scene whose child 1 is a new list screen (the scene alone when the screen fails).
    static engine::Scene* createScene();
    bool init() override;
    ~AchivmentScene() override;
    // The back key: to the main screen, the music left playing.
    void onKeyReleased(int keyCode) override;

    // Re-reads the money bar; nothing without it.
    void fnc_ResetlabrlMoney();

    // Background, the list in a scroll view and the two touch shields.
    void fnc_SetLayout();
    void fnc_SetAd();
    void fnc_ResetMoney();
    void fnc_ResetMainBtn();
    void fnc_ResetHeader();

protected:
    AchivmentScene() = default;

private:
    engine::Size visibleSize;
};
