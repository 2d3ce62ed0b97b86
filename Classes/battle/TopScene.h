// The title screen, the app's first screen: building it checks the database (creating it on
// first start) and runs the login and idle bonus check; from here the player starts the game.
#pragma once

#include "Layer.h"
#include "Types.h"

namespace engine {
class Ref;
class Scene;
}  // namespace engine

// Owned by its scene (child 1); it owns its images, button menu, captions and dialogs.
class TopScene : public engine::Layer {
public:
    // The start button, as fnc_PushBtn tells it; the other tags are the .cpp's own.
    static constexpr int kTagBtnStart = 3;

    // Null when the set-up fails.
    static TopScene* create();
    // A new scene whose child 1 is a new title screen (the scene alone when the screen fails).
    // Every call repeats the database check, the title music and the bonus check.
    static engine::Scene* createScene();
    bool init() override;
    ~TopScene() override;
    // The back key: on a Japanese device the full-screen ad, whose close ends the app; else the
    // app ends at once.
    void onKeyReleased(int keyCode) override;

    void fnc_SetLayout();
    // Sound when on; 3 start, 4 ranking, 19 extra mode, 5 settings, 21 help, 7 app info. Start
    // and extra mode show the data notice instead while the save cannot be read or written.
    void fnc_PushBtn(engine::Ref* sender, int tag);
    void fnc_SetAd();
    // The login and idle bonus check; its notice goes onto this layer at z 10.
    void fnc_timechk();
    // The full-screen ad closed: the app ends.
    void observerEventActionClose(engine::Ref* sender);

protected:
    TopScene() = default;

private:
    // Music off, caches emptied, this layer gone: the emptied scene stays under the next one.
    void leaveForPushedScene(engine::Scene* (*factory)());
    // The notice that the saved game cannot be read or written (z 10), replacing an
    // earlier one.
    void fnc_dataNotice();

    engine::Size visibleSize;
    bool observing = false;  // the close observer is registered (Japanese devices)
    bool dataReady = false;  // the database check passed: the save can be read and written
};
