// One row of the achievement list: the locked card with its unlock stage, or the open card
// with number, name and status bonus.
#pragma once

#include "ListRow.h"

// Owned by the achievement list; it owns its card and labels.
class AchivmentLayer : public ListRow {
public:
    // The row of achievement `id` at row `index` (centred at y 1260 - 100 x index of the list's
    // container). Null when the set-up fails.
    static AchivmentLayer* create(int id, int index);
    // False when the engine's layer set-up fails.
    virtual bool initWithId(int rowId, int rowIndex);
    ~AchivmentLayer() override;

    // Reads the achievement and builds the locked or the open form.
    void fnc_SetLayout() override;

protected:
    AchivmentLayer() = default;

private:
    int pitch = 100;
    int offset = -60;
    int top = 1200;
};
