// The unit list screen: background, bottom bar, header, money bar, the scrolling paged list and
// the two touch shields over the bands above and below it.
#pragma once

#include "Layer.h"
#include "Types.h"

#include <string>

namespace engine {
class Scene;
}

// Owned by its scene (child 1); it owns the bars, the scroll view with the list, the shields and
// the toasts.
class UnitScene : public engine::Layer {
public:
    // Null when the set-up fails.
    static UnitScene* create();
    // A new scene whose child 1 is a new unit list (the scene alone when the screen fails).
    static engine::Scene* createScene();
    bool init() override;
    ~UnitScene() override;
    // The back key leaves for the main screen; the music keeps playing.
    void onKeyReleased(int keyCode) override;

    // Refreshes the money bar; nothing without it.
    void fnc_ResetMoney();
    // The warning toast on the screen now showing (z 10); nothing when no screen shows.
    void fnc_SetKeikoku(const std::string& message);
    // Scrolls the list back to its top at once; nothing without the scroll view.
    void fnc_scroll_reset();

    void fnc_SetLayout();
    void fnc_ResetMainBtn();
    void fnc_ResetHeader();
    void fnc_ResetUnit();
    void fnc_SetMoney();

protected:
    UnitScene() = default;

private:
    engine::Size visibleSize;
};
