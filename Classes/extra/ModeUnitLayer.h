// One cell of the extra mode's party grid: a locked unit's lock image, or the unit's button,
// animated icon, level and, when chosen, the "Battle" caption.
#pragma once

#include "Layer.h"
#include "Types.h"

namespace engine {
class Ref;
}

// Owned by the party choice screen; it owns its button menu, icon, labels or lock image.
class ModeUnitLayer : public engine::Layer {
public:
    // Always hands back the (autoreleased) cell; empty when the set-up failed. The screen gives
    // it its tag and adds it.
    static ModeUnitLayer* create(int unitId, int column, int row, int selected, int cellTag);
    // False when the engine's layer set-up fails.
    virtual bool initWithUnit(int unitId, int column, int row, int selected, int cellTag);
    ~ModeUnitLayer() override;

    // Stores the state (1 chosen, 0 not) and redraws the cell for it.
    void fnc_SetLayout(int selected);
    // The button: asks the party choice screen to add the unit (not chosen) or take it out
    // (chosen); the screen redraws the cell when it accepts.
    void fnc_PushBtn(engine::Ref* sender, int tag);

    int getSelected() const { return selected; }

protected:
    ModeUnitLayer() = default;

private:
    engine::Size visibleSize;
    int unitId = 0;
    int selected = 0;
    int cellTag = 0;
    int column = 0;
    int row = 0;
};
