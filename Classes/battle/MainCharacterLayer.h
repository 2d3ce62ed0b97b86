// The background of the main screen's unit strip.
#pragma once

#include "Layer.h"
#include "Types.h"

// Owned by the main screen; it owns its one image.
class MainCharacterLayer : public engine::Layer {
public:
    // Null when the set-up fails.
    static MainCharacterLayer* create();
    bool init() override;
    ~MainCharacterLayer() override;

    // The strip image centred at (w / 2, h - 410).
    void fnc_SetLayout();

protected:
    MainCharacterLayer() = default;

private:
    engine::Size visibleSize;
};
