// The power-up shop's list: one row per power-up, ids 1 to 5 from the top.
#pragma once

#include "Layer.h"
#include "Types.h"

// Owned by the shop's scroll view; it owns its five rows.
class CollectionScrollLayer : public engine::Layer {
public:
    // Null when the set-up fails. The host sets the content size.
    static CollectionScrollLayer* create();
    bool init() override;
    ~CollectionScrollLayer() override;

protected:
    CollectionScrollLayer() = default;

private:
    engine::Size visibleSize;
};
