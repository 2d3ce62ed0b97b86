// The game's shared static helpers: preferences, sound switch, gold and the bonus moments.
#include "UtilClass.h"

#include "CurrentScreenLayer.h"
#include "DBRows.h"
#include "DBTransaction.h"
#include "Device.h"
#include "SelectDB.h"
#include "StoredNumber.h"
#include "UpdateDB.h"

#include "Clock.h"
#include "Director.h"
#include "Log.h"
#include "Sprite.h"
#include "Texture.h"
#include "TextureCache.h"
#include "UserDefault.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>

using namespace engine;

namespace {

// The caller's decimal text of a value to store: leading number, 0 when there is none.
int64_t toInt(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

// Epoch seconds outgrow 32 bits in 2038: these keys are read and stored at 64 bits, every other
// key at 32. A time stored before keeps its value, the text of a 32-bit one being the same.
bool isTimeKey(const std::string& key) {
    return key == "pref_prev_time" || key == "pref_next_time" || key == "pref_prev_ad_douga_time";
}

// The check fnc_timechk runs, as fnc_setBonusCheck handed it in.
UtilClass::BonusCheck bonusCheck = nullptr;

}  // namespace

std::string UtilClass::fnc_get_pref(int mode, const std::string& key) {
    if (mode != 0) return "";
    UserDefault* prefs = UserDefault::getInstance();
    if (isTimeKey(key)) return std::to_string(prefs->getInteger64ForKey(key, 0));
    return std::to_string(prefs->getIntegerForKey(key, 0));
}

void UtilClass::fnc_set_pref(int mode, const std::string& key, const std::string& value) {
    if (mode != 0) return;
    const int64_t number = toInt(value);
    UserDefault* prefs = UserDefault::getInstance();
    if (isTimeKey(key)) {
        prefs->setInteger64ForKey(key, number);
    } else if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
        // Cut to 32 bits it would be stored as some other number.
        diag("PREFS", "fnc_set_pref: %s = %s does not fit in 32 bits; not stored", key.c_str(), value.c_str());
    } else {
        prefs->setIntegerForKey(key, static_cast<int32_t>(number));
    }
}

int UtilClass::fnc_sound_setting() {
    if (Device::isSoundOn()) {
        fnc_set_pref(0, "pref_sound", "1");
        return 1;
    }
    fnc_set_pref(0, "pref_sound", "0");
    return 0;
}

void UtilClass::Fnc_Sprite_replace(Sprite* sprite, const std::string& path) {
    Texture* texture = Director::getInstance()->getTextureCache()->addImage(path);
    if (sprite == nullptr || texture == nullptr) return;
    sprite->setTexture(texture);
    Size size = texture->getContentSize();
    sprite->setTextureRect(Rect(0, 0, size.width, size.height));
}

void UtilClass::fnc_showJisseki() {}

bool UtilClass::fnc_gold(int64_t amount, int mode) { return fnc_goldChange(amount, mode) == GoldChange::written; }

UtilClass::GoldChange UtilClass::fnc_goldChange(int64_t amount, int mode) {
    // A negative amount would turn an addition into a silent subtraction and back; one above
    // sixteen nines is no price the four parts can pay or hold.
    if (amount < 0 || amount > kGoldMax) {
        engine::log("fnc_gold: refused amount %lld", static_cast<long long>(amount));
        return GoldChange::refused;
    }
    // The read and the write are one step of the purchase: nothing comes between them.
    DBTransaction step;
    user_row user;
    for (auto& field : user) field.clear();
    SelectDB::fnc_user002(user);
    // Unread gold must not count as 0: the player's gold would be overwritten.
    if (user[user_col::moneyA].empty() || user[user_col::moneyB].empty() || user[user_col::moneyC].empty() ||
        user[user_col::moneyD].empty()) {
        engine::log("fnc_gold: the gold cannot be read; nothing changed");
        return GoldChange::notStored;
    }
    int64_t a = stored::number(user[user_col::moneyA], "user.moneyA", stored::kGoldPart);
    int64_t b = stored::number(user[user_col::moneyB], "user.moneyB", stored::kGoldPart);
    int64_t c = stored::number(user[user_col::moneyC], "user.moneyC", stored::kGoldPart);
    int64_t d = stored::number(user[user_col::moneyD], "user.moneyD", stored::kGoldPart);

    const int64_t a0 = amount % 10000;
    const int64_t a1 = (amount / 10000) % 10000;
    const int64_t a2 = (amount / 100000000) % 10000;
    const int64_t a3 = amount / 1000000000000LL;

    if (mode == 1) {
        a += a0;
        int64_t carry = a / 10000;
        a %= 10000;
        b += a1 + carry;
        carry = b / 10000;
        b %= 10000;
        c += a2 + carry;
        carry = c / 10000;
        c %= 10000;
        d += a3 + carry;
        if (d > 9999) a = b = c = d = 9999;
    } else {
        if (a < a0) {
            a += 10000;
            b -= 1;
        }
        a -= a0;
        if (b < a1) {
            b += 10000;
            c -= 1;
        }
        b -= a1;
        if (c < a2) {
            c += 10000;
            d -= 1;
        }
        c -= a2;
        d -= a3;
    }
    if (a < 0 || b < 0 || c < 0 || d < 0) return GoldChange::refused;
    const bool stored = UpdateDB::fnc_upd_user002(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c),
                                                  static_cast<int>(d)) &&
                        step.commit();
    return stored ? GoldChange::written : GoldChange::notStored;
}

void UtilClass::fnc_set_login_bornaus() {
    time_t now = static_cast<time_t>(Clock::now());
    struct tm local {};
    localtime_r(&now, &local);
    int hour = 12;
    struct tm target {};
    target.tm_year = local.tm_year;
    target.tm_mon = local.tm_mon;
    target.tm_mday = local.tm_mday;
    if (local.tm_hour >= 12) {
        // The next calendar day, which mktime normalises into the next month or year; 24 hours
        // on would skip a day on the evening before a 23-hour day.
        target.tm_mday += 1;
        hour = 0;
    }
    target.tm_hour = hour;
    target.tm_min = 0;
    target.tm_sec = 0;
    // The target's own daylight-saving state, so a moment across a clock change still lands on
    // 12:00 or 00:00 local as the notice shows it.
    target.tm_isdst = -1;
    const int64_t moment = static_cast<int64_t>(mktime(&target));
    fnc_set_pref(0, "pref_next_year", std::to_string(target.tm_year));
    fnc_set_pref(0, "pref_next_month", std::to_string(target.tm_mon));
    fnc_set_pref(0, "pref_next_day", std::to_string(target.tm_mday));
    fnc_set_pref(0, "pref_next_hour", std::to_string(hour));
    fnc_set_pref(0, "pref_next_min", "0");
    fnc_set_pref(0, "pref_next_time", std::to_string(moment));
}

void UtilClass::fnc_setBonusCheck(BonusCheck check) { bonusCheck = check; }

void UtilClass::fnc_timechk() {
    const Size visible = Director::getInstance()->getVisibleSize();
    Node* host = CurrentScreenLayer();
    if (host == nullptr) {
        diag("BONUS", "no screen showing; the bonus check waits for the next one");
        return;
    }
    ENGINE_CHECK(bonusCheck != nullptr, "UtilClass::fnc_timechk: no bonus check handed in");
    bonusCheck(host, visible.width, visible.height, 100);
}
