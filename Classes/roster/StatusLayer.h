// The status page of one unit (portrait, name, level, effective stats, bonus levels, next price,
// "Reincarnation" and "Lv Up"), and the level-up purchase it shares with the unit list rows.
#pragma once

#include "Layer.h"
#include "Types.h"

#include <functional>
#include <string>

namespace engine {
class Ref;
}

// How a level-up purchase ended.
enum class LvUpResult { bought, overCap, goldShort, notWritten };

// Owned by the status screen; it owns its menu, portrait, labels and float images.
class StatusLayer : public engine::Layer {
public:
    // Null when the set-up fails.
    static StatusLayer* create();
    bool init() override;
    ~StatusLayer() override;

    // The two buttons once, then the page.
    void fnc_SetLayout();
    // Rebuilds portrait, labels and star from the unit in "pref_status_page".
    void fnc_ReSetStatus();
    // Sound when on; 4 opens the bonus panel, 13 buys one level.
    void fnc_PushBtn(engine::Ref* sender, int tag);
    // One rising, fading "Lv UP!" beside a number: 0 level, 1 ATK, 2 HP, 3 DEF (else at 0,0).
    void fnc_lvup(int position);

    // Buys n levels of the unit for gold. Over the cap: `warn` gets the cap text, silently.
    // Gold short (or a price the gold cannot hold): the cancel sound, then `warn` gets the gold
    // text. The gold and the levels are stored in one transaction: nothing is written on a
    // refusal, nor when the save fails (notWritten: `warn` gets the save-failed text, no sound)
    // or no price can be read (notWritten, no warning).
    static LvUpResult fnc_buyLevels(int unitId, int n, const std::function<void(const std::string&)>& warn);

protected:
    StatusLayer() = default;

private:
    engine::Size visibleSize;
    int unitId = 0;
};
