// Souls added within their cap, read and written in one step.
#include "Souls.h"

#include "DBRows.h"
#include "DBTransaction.h"
#include "SelectDB.h"
#include "StoredNumber.h"
#include "UpdateDB.h"

#include "Log.h"

#include <algorithm>
#include <cstdint>

bool Souls::fnc_addSoul(int n) {
    DBTransaction step;
    user_row user;
    for (auto& field : user) field.clear();
    SelectDB::fnc_user001(user);
    // Unread souls must not count as 0: the player's souls would be overwritten.
    if (user[user_col::soulA].empty()) {
        engine::log("fnc_addSoul: the souls cannot be read; nothing added");
        return false;
    }
    const int64_t souls = stored::number(user[user_col::soulA], "user.soulA", stored::kSouls);
    return UpdateDB::fnc_upd_user003(static_cast<int>(std::min<int64_t>(souls + n, 9999))) && step.commit();
}
