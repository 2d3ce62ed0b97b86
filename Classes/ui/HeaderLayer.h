// The title bar across the top of the list and selection screens: background, title and the
// back button that leaves for the screen its header type names.
#pragma once

#include "Layer.h"
#include "Types.h"

namespace engine {
class Ref;
}

// Owned by its screen layer; it owns its three children.
class HeaderLayer : public engine::Layer {
public:
    // Always hands back the (autoreleased) layer; without children when the set-up failed.
    static HeaderLayer* create(int type);
    // False when the engine's layer set-up fails.
    virtual bool initWithType(int type);
    ~HeaderLayer() override;

    // Menu (back button), background and title. Types 0-5 name the title; others none.
    void fnc_SetLayout(int type);
    // Plays the select sound when sound is on; the back button leaves for the type's back target.
    void fnc_PushBtn(engine::Ref* sender, int tag);

protected:
    HeaderLayer() = default;

private:
    int HeaderType = 0;
    engine::Size visibleSize;
};
