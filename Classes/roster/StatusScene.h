// The unit status screen: background, status page, banner, money bar, bottom bar and header,
// the reincarnation bonus panel while it is open, and the warning toasts.
#pragma once

#include "Layer.h"
#include "Types.h"

#include <string>

namespace engine {
class Scene;
}

// Owned by its scene (child 1); it owns the page, the bars, the banner, the panel and the toasts.
// The unit shown is the one stored in "pref_status_page" by whoever opened the screen.
class StatusScene : public engine::Layer {
public:
    // Null when the set-up fails.
    static StatusScene* create();
    // A new scene whose child 1 is a new status screen (the scene alone when the screen fails).
    static engine::Scene* createScene();
    bool init() override;
    ~StatusScene() override;
    // The back key leaves for the main screen; the music keeps playing.
    void onKeyReleased(int keyCode) override;

    // Refreshes the money bar; nothing without it.
    void fnc_ResetlabrlMoney();
    // Refreshes the status page; nothing without it.
    void fnc_Resetstatus();
    // The warning toast on the screen now showing (z 4); nothing when no screen shows.
    void fnc_SetKeikoku(const std::string& message);
    // Opens the reincarnation bonus panel (z 3) on the screen now showing.
    void fnc_setbonus();

    void fnc_SetLayout();
    void fnc_SetAd();
    void fnc_ResetMoney();
    void fnc_ResetMainBtn();
    void fnc_ResetHeader();

protected:
    StatusScene() = default;

private:
    engine::Size visibleSize;
};
