// The reincarnation bonus panel over the status screen: five purchases for the unit shown, each
// costing it ten levels (level cap +10, HP / ATK / DEF bonus +1 for souls, souls for 1000 gold).
#pragma once

#include "Layer.h"
#include "Types.h"

namespace engine {
class Ref;
}
class StatusScene;

// Owned by the status screen while open; it owns its background, labels and menu. It
// swallows every touch that its own buttons do not take.
class BonusLayer : public engine::Layer {
public:
    // The five row buttons, which other code presses; the other tags are the .cpp's own.
    static constexpr int kTagBtnCap = 17;
    static constexpr int kTagBtnHp = 18;
    static constexpr int kTagBtnAtk = 19;
    static constexpr int kTagBtnDef = 20;
    static constexpr int kTagBtnSoul = 21;

    // Null when the set-up fails.
    static BonusLayer* create();
    bool init() override;
    ~BonusLayer() override;

    // The background once, then the panel.
    void fnc_SetLayout();
    // Rebuilds header, rows, descriptions, soul icon and menu from the unit in "pref_status_page".
    void fnc_ReSetStatus();
    // Sound when on; 3 closes, 17-21 buy (refusals warn with the cancel sound and write
    // nothing); every press then refreshes the money bar, the page and the panel.
    void fnc_PushBtn(engine::Ref* sender, int tag);

protected:
    BonusLayer() = default;

private:
    // The purchase of one row, its price and the unit stored together; its refusals warn on `screen`.
    void buy(StatusScene* screen, int tag);

    engine::Size visibleSize;
    int unitId = 0;
};
