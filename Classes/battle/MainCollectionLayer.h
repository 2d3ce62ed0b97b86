// The main screen's bar of the four 30-second power-ups (HP, ATK, DEF, SPD): each bought one
// sells for souls and shows its countdown while it runs.
#pragma once

#include "Layer.h"
#include "Types.h"

namespace engine {
class Ref;
}

// Owned by the main screen; it owns its background, buttons, icons and labels.
class MainCollectionLayer : public engine::Layer {
public:
    // The button of power-up kind k (1-4) is kTagBtnBase + k; the other tags are the .cpp's own.
    static constexpr int kTagBtnBase = 2;

    // Null when the set-up fails.
    static MainCollectionLayer* create();
    bool init() override;
    ~MainCollectionLayer() override;

    // Active 1: the kind's price label shows "time " and the whole seconds left, and the kind
    // counts as running. Active 0: back to "cost " and the price (a kind not bought stays as it is).
    void fnc_SetCollectionLbl(int kind, float seconds, int active);
    // Sound when on; the four power-up buttons buy kinds 1-4 on the main screen unless running or not bought.
    void fnc_PushBtn(engine::Ref* sender, int tag);
    void fnc_SetLayout();
    // Rebuilds the buttons, icons and labels from the "collection" rows.
    void fnc_BtnSetLayout();

protected:
    MainCollectionLayer() = default;

private:
    engine::Size visibleSize;
    int running[4] = {0, 0, 0, 0};  // per kind 1-4, raised by the battle's countdown frames
};
