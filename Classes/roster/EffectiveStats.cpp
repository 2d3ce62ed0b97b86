// The effective stats: every soul paid in, the reincarnations and the achievements' sums.
#include "EffectiveStats.h"

#include "StoredNumber.h"

// Adds up a unit's stats from checked stored numbers. A stat's own souls count 10 each, and on top
// every reincarnation and every soul of any kind gives 3 to all three stats. With lv_max 30, one
// HP soul, stored HP 100 and an achievement sum of 5, rebirth is 2, shared is 3 * (2 + 1) = 9 and
// HP is 100 + 10 + 9 + 5 = 124.
EffectiveStats unit_effective_stats(const unit_row& unit, const achivment_bonus_row& bonus) {
    using namespace stored;
    const int hpSoul = integer(unit[unit_col::hp_soul], "unit.hp_soul", kSoulCount);
    const int atkSoul = integer(unit[unit_col::atk_soul], "unit.atk_soul", kSoulCount);
    const int defSoul = integer(unit[unit_col::def_soul], "unit.def_soul", kSoulCount);
    const int rebirth = integer(unit[unit_col::lv_max], "unit.lv_max", kLevelCap) / 10 - 1;
    const int shared = 3 * (rebirth + hpSoul + atkSoul + defSoul);
    return {rebirth,
            integer(unit[unit_col::hp], "unit.hp", kStat) + 10 * hpSoul + shared +
                integer(bonus[achivment_bonus_col::hp], "achivment.hp", kStat),
            integer(unit[unit_col::atk], "unit.atk", kStat) + 10 * atkSoul + shared +
                integer(bonus[achivment_bonus_col::atk], "achivment.atk", kStat),
            integer(unit[unit_col::def], "unit.def", kStat) + 10 * defSoul + shared +
                integer(bonus[achivment_bonus_col::def], "achivment.def", kStat)};
}
