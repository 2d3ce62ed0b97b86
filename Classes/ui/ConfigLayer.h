// The modal settings window of the title, the main screen and the extra battle: the sound switch,
// a close button and one more button chosen by the screen (data reset, "TOP" or retire).
#pragma once

#include "Layer.h"
#include "Types.h"

// The integer a screen creates the dialog with; any value but 1 and 3 behaves as Main.
namespace ConfigMode {
enum Value : int { Title = 1, Main = 2, Extra = 3 };
}

// Owned by its host while shown; "TOP" and retire tear the host screen down, itself included.
class ConfigLayer : public engine::Layer {
public:
    // Always hands back the (autoreleased) dialog; empty when the set-up failed.
    static ConfigLayer* create(int mode);
    // False when the engine's layer set-up fails.
    virtual bool initWithMode(int mode);
    ~ConfigLayer() override;

    // The window, the captions, the two menus and the touch listener that takes every touch.
    void fnc_SetLayout(int mode);
    void fnc_PushBtn(engine::Ref* sender, int tag);

protected:
    ConfigLayer() = default;

private:
    void fnc_SetSoundMenu(bool soundOn);
    void fnc_PushSound();
    void fnc_PushDataReset();
    void fnc_PushTop();
    void fnc_PushRetire();

    engine::Size visibleSize;
    int mode = 0;
};
