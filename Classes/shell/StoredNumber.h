// Checked reads of the numbers the game stores: a database field (text as a query gives it) or a
// preference is taken only when it is a plain decimal number within its range. Anything else
// (NULL, text, a number out of range or out of 64 bits) gives the fallback and one log line
// naming the column or key; nothing is written.
#pragma once

#include <cstdint>
#include <string>

struct StoredRange {
    int64_t lo;
    int64_t hi;
    int64_t fallback;
};

struct StoredRealRange {
    double lo;
    double hi;
    double fallback;
};

namespace stored {

// The ranges the game keeps its numbers in.
inline constexpr int64_t kInt32Max = 2147483647;
inline constexpr StoredRange kFlag{0, 1, 0};
inline constexpr StoredRange kSouls{0, 9999, 0};
inline constexpr StoredRange kGoldPart{0, 9999, 0};
// Ids of master rows; 0, the fallback, is the callers' "no row".
inline constexpr StoredRange kId{0, kInt32Max, 0};
// The pending video reward: 0 none, 1 main screen, 2 extra battle.
inline constexpr StoredRange kVideoReward{0, 2, 0};
// A stage id; the start-up repair keeps the user's within the stage table.
inline constexpr StoredRange kStageId{1, kInt32Max, 1};
// An extra-mode course.
inline constexpr StoredRange kCourse{1, 3, 1};
// A count of rows.
inline constexpr StoredRange kCount{0, kInt32Max, 0};
// A unit's level cap: the highest a raise reaches is 998 + 10.
inline constexpr StoredRange kLevelCap{1, 1008, 30};
// A unit's or monster's hp, atk and def, and their gains: sums of them stay within 32 bits.
inline constexpr StoredRange kStat{0, 99999999, 0};
// A growth set of the level table.
inline constexpr StoredRange kGrowthSet{1, 5, 1};
// A power-up's bought level.
inline constexpr StoredRange kPowerUpLevel{0, 10, 0};
// A position on the design field (480 by 800 points): a monster beyond it could never be reached.
inline constexpr StoredRange kFieldX{0, 480, 300};
inline constexpr StoredRange kFieldYFromTop{0, 800, 235};
// Souls paid into one stat of a unit, and a stage's or monster's souls.
inline constexpr StoredRange kSoulCount{0, 9999, 0};
// A price in gold: a sum over the level table, at most the sixteen nines the gold holds. A price
// that cannot be read is -1, which the gold refuses: nothing is sold for it.
inline constexpr StoredRange kPrice{0, 9999999999999999, -1};
// A gold amount of 32 bits: a monster's drop, the price of one level.
inline constexpr StoredRange kGold32{0, kInt32Max, 0};
// A unit's wait between two entries, in seconds, and its pace, in seconds per point walked. Far
// beyond any the level table gives (level-ups lower both, below 0 in the end): what the bounds
// keep out is a wait or a walk that would never end. The table's gains of them alike.
inline constexpr StoredRealRange kWait{-1000.0, 1000.0, 3.0};
inline constexpr StoredRealRange kPace{-10.0, 10.0, 0.007};
inline constexpr StoredRealRange kWaitGain{-1000.0, 1000.0, 0.0};
inline constexpr StoredRealRange kPaceGain{-10.0, 10.0, 0.0};
// Epoch seconds, 64 bits wide; 0 means none.
inline constexpr StoredRange kTime{0, INT64_MAX, 0};

// `text` as a number in [range.lo, range.hi], else range.fallback with a log line naming `name`
// ("unit.lv", "pref_unit_page").
int64_t number(const std::string& text, const char* name, const StoredRange& range);

// `number` narrowed: for ranges within 32 bits.
int integer(const std::string& text, const char* name, const StoredRange& range);

// A REAL column: a finite decimal number in the range, else its fallback with a log line.
double real(const std::string& text, const char* name, const StoredRealRange& range);

// The preference `key`, checked as `number` does (a key never written reads 0).
int64_t pref(const std::string& key, const StoredRange& range);

// A unit's level cap (lv_max) and its level, 1 to that cap, from a unit row's texts.
struct UnitLevels {
    int lv;
    int cap;
};
UnitLevels unitLevels(const std::string& lv, const std::string& lvMax);

}  // namespace stored
