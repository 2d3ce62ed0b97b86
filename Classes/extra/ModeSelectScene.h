// The extra mode's course choice: three course buttons with their best scores; the chosen
// course goes to the party choice through "pref_extra_mode".
#pragma once

#include "Layer.h"
#include "Types.h"

namespace engine {
class Ref;
class Scene;
}  // namespace engine

// The course buttons' tags, exported for the screens and tests that press them.
extern const int int_tag_btn_extra1;
extern const int int_tag_btn_extra2;
extern const int int_tag_btn_extra3;

// Owned by its scene (child 1); it owns its images, labels, menu, banner and header.
class ModeSelectScene : public engine::Layer {
public:
    // Null when the set-up fails.
    static ModeSelectScene* create();
    // A new scene whose child 1 is a new course choice (the scene alone when the screen fails).
    static engine::Scene* createScene();
    bool init() override;
    ~ModeSelectScene() override;
    // The back key (6): a new title, the music left playing. Other keys do nothing.
    void onKeyReleased(int keyCode) override;

    // Background, intro lines, prompt, the three course buttons and their labels.
    void fnc_SetLayout();
    // Number, name, description and best score of course n (1-3); a course without a row shows
    // "Extra", empty texts and "Best Score pt".
    void fnc_btnlbl(int course);
    // The course buttons: store the course, stop the music and hand over to the party choice.
    void fnc_PushBtn(engine::Ref* sender, int tag);
    void fnc_SetAd();
    void fnc_ResetHeader();

protected:
    ModeSelectScene() = default;

private:
    engine::Size visibleSize;
};
