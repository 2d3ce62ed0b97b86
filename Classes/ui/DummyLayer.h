// An invisible touch shield: a rectangle whose taps end here, so a scrolling list beneath
// them does not get them.
#pragma once

#include "Layer.h"
#include "Types.h"

namespace engine {
class Ref;
}

// Owned by its screen layer; it owns its one-item menu.
class DummyLayer : public engine::Layer {
public:
    // A shield of w x h points centred on (x, y). Always hands back the (autoreleased) layer;
    // without the shield when the set-up failed.
    static DummyLayer* create(int x, int y, int w, int h);
    // False when the engine's layer set-up fails.
    virtual bool initWithRect(int x, int y, int w, int h);
    ~DummyLayer() override;

    void fnc_SetLayout(int x, int y, int w, int h);
    // The shield's taps: nothing.
    void fnc_PushBtn(engine::Ref* sender, int tag);

protected:
    DummyLayer() = default;

private:
    engine::Size visibleSize;
};
