// One slot of the main screen's unit strip: a lock icon for a locked unit, else a button with
// the unit's animated figure and level that opens the unit's status screen.
#pragma once

#include "ListRow.h"

namespace engine {
class Ref;
}

// Owned by the main screen, one per strip slot; it owns the lock icon or the button, figure and
// label.
class MainCharacterIcon : public ListRow {
public:
    // Slot 0-4 of the strip (x centre 80 × (slot + 1)). Null when the set-up fails. An id with no
    // unit row shows a button with the default figure and an empty level.
    static MainCharacterIcon* create(int unitId, int slot);
    virtual bool initWithUnit(int unitId, int slot);
    ~MainCharacterIcon() override;

    void fnc_SetLayout() override;
    // Sound when on; the button of an unlocked unit leaves for the unit's status screen.
    void fnc_PushBtn(engine::Ref* sender, int tag);

protected:
    MainCharacterIcon() = default;
};
