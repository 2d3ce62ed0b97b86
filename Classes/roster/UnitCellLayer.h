// One row of the unit list: a locked unit with the stage that unlocks it, or an open one with
// name, level, figure, the prices of +1 and +10 levels and the status, +1 and +10 buttons.
#pragma once

#include "ListRow.h"

namespace engine {
class Ref;
}

// Owned by the list (UnitScrollLayer); it owns its background, labels, figure and menu.
class UnitCellLayer : public ListRow {
public:
    // Row 0-5 of the page. Null when the set-up fails.
    static UnitCellLayer* create(int unitId, int row, int lockFlag);
    virtual bool initWithUnit(int unitId, int row, int lockFlag);
    ~UnitCellLayer() override;

    // The background once, then the row.
    void fnc_SetLayout() override;
    // Rebuilds everything but the background from a fresh read of the unit.
    void fnc_status_reset();
    // 3 opens the unit's status screen, 4 buys one level, 5 ten; the menu is disabled meanwhile.
    void fnc_PushBtn(engine::Ref* sender, int tag);
    // 0 enables the buttons, anything else disables them; nothing without the menu.
    void fnc_enable(int flag);
    // The rising, fading "Lv UP!" over the row's figure.
    void fnc_lvup();

protected:
    UnitCellLayer() = default;

private:
    // The row's y for an offset c below the visible height: H - c - pitch * index.
    float rowY(int c) const;

    int lockFlag = 1;
    int pitch = 114;
    int offset = 70;
};
