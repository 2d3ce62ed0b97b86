// The counter bar of gold and souls, read from the user row; screens refresh it in place.
#pragma once

#include "Layer.h"
#include "Types.h"

// Owned by its screen layer; it owns its background and two labels.
class MoneyLayer : public engine::Layer {
public:
    // Always hands back the (autoreleased) bar; without children when the set-up failed.
    // Type 0 sits at visible height - 320, any other type at visible height - 100.
    static MoneyLayer* create(int type);
    // False when the engine's layer set-up fails.
    virtual bool initWithType(int type);
    ~MoneyLayer() override;

    // Background, gold and soul labels, then the current values.
    void fnc_SetLayout();
    // Re-reads the user row and shows gold ("<parts>G") and souls; a missing label is skipped.
    void fnc_SetGold();

protected:
    MoneyLayer() = default;

private:
    engine::Size visibleSize;
    int MoneyBarType = 0;
};
