// The help screen: two full-screen help pages behind two tabs; the close button and the back key
// return to a new title screen.
#pragma once

#include "Layer.h"
#include "Types.h"

namespace engine {
class Ref;
class Scene;
}  // namespace engine

// Owned by its scene (child 1); it owns the page image, the button menu and the captions.
class HelpScene : public engine::Layer {
public:
    // Null when the set-up fails.
    static HelpScene* create();
    // A new scene whose child 1 is a new help screen (the scene alone when the screen fails).
    static engine::Scene* createScene();
    bool init() override;
    ~HelpScene() override;
    void onKeyReleased(int keyCode) override;

    // First page, the three buttons and the two tab captions.
    void fnc_SetLayout();
    // Sound when on; 10 and 11 show the first / second page, 12 leaves for the title.
    void fnc_PushBtn(engine::Ref* sender, int tag);
    void fnc_SetAd();

protected:
    HelpScene() = default;

private:
    void showPage(const char* image);
    // Music off, 0.1 s cross-fade to a new title; this layer is gone before the fade starts.
    void leave();

    engine::Size visibleSize;
};
