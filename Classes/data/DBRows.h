// Row shapes of the game database reads: each a fixed array of text fields, in the column
// order of its query. The caller owns the arrays; a read only assigns to the strings in them.
#pragma once

#include <string>

typedef std::string unit_row[23];
typedef std::string unit_list_row[16];
typedef std::string unit_level_row[2];
typedef std::string monster_row[9];
typedef std::string lvup_sum_row[9];
typedef std::string user_row[7];
typedef std::string stage_map_row[2];
typedef std::string stage_soul_row[2];
typedef std::string collection_row[6];
typedef std::string temp_collection_row[2];
typedef std::string temp_enemy_row[3];
typedef std::string achivment_row[9];
typedef std::string achivment_bonus_row[3];
typedef std::string extramode_row[7];
typedef std::string extramonster_row[12];
// The reads that return one number (data version, last stage, a count, a saved-stage marker).
typedef std::string number_row[1];
