// A unit's stats as the battle and the status screen use them: the stored values plus every
// bonus bought or unlocked.
#pragma once

#include "DBRows.h"

// A unit's HP, attack and defence with its bought bonuses, its reincarnations (`rebirth`,
// lv_max / 10 - 1) and the unlocked achievements' sums; the stored values hold none of them.
// A field out of its range counts as its fallback (StoredNumber.h).
struct EffectiveStats {
    int rebirth;
    int hp;
    int atk;
    int def;
};
EffectiveStats unit_effective_stats(const unit_row& unit, const achivment_bonus_row& bonus);
