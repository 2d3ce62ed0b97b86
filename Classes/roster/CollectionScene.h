// The power-up shop: header, money bar and bottom bar around a scrolling list of the five
// power-ups, each bought up a level for souls.
#pragma once

#include "Layer.h"
#include "Types.h"

#include <string>

namespace engine {
class Scene;
}

// Owned by its scene (child 1); it owns the bars, the shields, the scroll view and its toasts.
class CollectionScene : public engine::Layer {
public:
    // Null when the set-up fails.
    static CollectionScene* create();
    // A new scene whose child 1 is a new shop (the scene alone when the shop fails).
    static engine::Scene* createScene();
    bool init() override;
    ~CollectionScene() override;
    // The back key: to the main screen, the music left playing.
    void onKeyReleased(int keyCode) override;

    // Re-reads the money bar; nothing without it.
    void fnc_ResetlabrlMoney();
    // A warning toast on the screen now showing, at z 10.
    void fnc_SetKeikoku(const std::string& message);

    void fnc_SetLayout();
    void fnc_ResetHeader();
    void fnc_ResetMainBtn();
    void fnc_ResetMoney();
    // The list in a scroll view and the two touch shields over the bars' bands.
    void fnc_setScroll();

protected:
    CollectionScene() = default;

private:
    engine::Size visibleSize;
};
