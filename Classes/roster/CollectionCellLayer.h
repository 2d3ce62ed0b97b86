// One row of the power-up shop: icon, name, level, boost price, the soul price of the next level,
// the description and the Lv Up button that buys that level.
#pragma once

#include "ListRow.h"

namespace engine {
class Ref;
}

// Owned by the shop's list; it owns its background, labels and button menu.
class CollectionCellLayer : public ListRow {
public:
    // The row of power-up `id` (1-5) at row `index` from the top. Null when the set-up fails.
    static CollectionCellLayer* create(int id, int index);
    // False when the engine's layer set-up fails.
    virtual bool initWithId(int rowId, int rowIndex);
    ~CollectionCellLayer() override;

    // Background, then the rest through fnc_status_reset.
    void fnc_SetLayout() override;
    // Rebuilds everything but the background from the power-up's stored row.
    void fnc_status_reset();
    // The Lv Up button: the select sound, then the purchase or its refusal toast. Every tag
    // rebuilds the row and refreshes the shop's money bar.
    void fnc_PushBtn(engine::Ref* sender, int tag);

protected:
    CollectionCellLayer() = default;

private:
    // Pays the level's souls and stores the new level and boost price, or shows why not.
    void levelUp();
    int lineY() const;

    int pitch = 150;
    int top = 75;
};
