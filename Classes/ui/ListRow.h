// One row of a list or a strip, built from a record's id and its place: the set-up that the rows
// of the achievement list, the power-up shop, the unit list and the unit strip share.
#pragma once

#include "Layer.h"
#include "Types.h"

// A base only: each row class draws itself in fnc_SetLayout.
class ListRow : public engine::Layer {
public:
    virtual void fnc_SetLayout() = 0;

protected:
    ListRow() = default;
    // The engine's layer set-up, the visible size, the record's id and the row's place, then
    // fnc_SetLayout. False when the layer set-up fails.
    bool initRow(int rowId, int rowIndex);

    engine::Size visibleSize;
    int id = 0;
    int index = 0;
};
