// The game's shared static helpers: preferences, sound switch, gold, the next bonus moment.
#include "UtilClass.h"

#include "DBRows.h"
#include "SelectDB.h"
#include "UpdateDB.h"

#include "Clock.h"
#include "Director.h"
#include "Layer.h"
#include "Log.h"
#include "Scene.h"
#include "Sprite.h"
#include "Texture.h"
#include "TextureCache.h"
#include "UserDefault.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>

using namespace engine;

namespace {

// Parses decimal text the way the game always has: leading number, 0 when there is none.
int64_t toInt(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

}  // namespace

// The value is stored as an integer, so text does not come back as written: "007" returns as "7",
// and text with no leading number returns as "0".
std::string UtilClass::fnc_get_pref(int mode, const std::string& key) {
    if (mode != 0) return "";
    return std::to_string(UserDefault::getInstance()->getIntegerForKey(key, 0));
}

void UtilClass::fnc_set_pref(int mode, const std::string& key, const std::string& value) {
    if (mode != 0) return;
    UserDefault::getInstance()->setIntegerForKey(key, static_cast<int32_t>(std::atoi(value.c_str())));
}

// A key never written reads as "0", which counts as on, so the very first call stores "1" and
// switches the sound off.
int UtilClass::fnc_sound_setting() {
    if (fnc_get_pref(0, "pref_sound") == "0") {
        fnc_set_pref(0, "pref_sound", "1");
        return 1;
    }
    fnc_set_pref(0, "pref_sound", "0");
    return 0;
}

bool UtilClass::isSoundOn() { return fnc_get_pref(0, "pref_sound") == "0"; }

void UtilClass::Fnc_Sprite_replace(Sprite* sprite, const std::string& path) {
    Texture* texture = Director::getInstance()->getTextureCache()->addImage(path);
    if (sprite == nullptr || texture == nullptr) return;
    sprite->setTexture(texture);
    // The new image may differ in size from the old one, so the rect is set again to keep the
    // sprite from showing a wrong section.
    Size size = texture->getContentSize();
    sprite->setTextureRect(Rect(0, 0, size.width, size.height));
}

void UtilClass::fnc_showJisseki() {}

// Gold is d * 10^12 + c * 10^8 + b * 10^4 + a, each part 0 to 9999. The user row holds a, b, c and
// d in columns 2, 3, 4 and 6.
bool UtilClass::fnc_gold(int amount, int mode) {
    // A negative amount would turn an addition into a silent subtraction and back.
    if (amount < 0) {
        engine::log("fnc_gold: refused negative amount %d", amount);
        return false;
    }
    user_row user;
    // A part that the read leaves untouched then counts as 0.
    for (auto& field : user) field.assign(1, '0');
    SelectDB::fnc_user002(user);
    int64_t a = toInt(user[2]);
    int64_t b = toInt(user[3]);
    int64_t c = toInt(user[4]);
    int64_t d = toInt(user[6]);

    // Splits the amount the same way: 123456789 gives a0 = 6789, a1 = 2345, a2 = 1, a3 = 0.
    const int64_t a0 = amount % 10000;
    const int64_t a1 = (amount / 10000) % 10000;
    const int64_t a2 = (static_cast<int64_t>(amount) / 100000000) % 10000;
    const int64_t a3 = static_cast<int64_t>(amount) / 1000000000000LL;

    if (mode == 1) {
        a += a0;
        // Each part passes its overflow up: a = 9999 plus 1 makes 10000, so a becomes 0 and b
        // gains 1.
        int64_t carry = a / 10000;
        a %= 10000;
        b += a1 + carry;
        carry = b / 10000;
        b %= 10000;
        c += a2 + carry;
        carry = c / 10000;
        c %= 10000;
        d += a3 + carry;
        // Past the top part there is nowhere to carry, so the total stops at its largest value,
        // all four parts 9999.
        if (d > 9999) a = b = c = d = 9999;
    } else {
        // A part that is too small borrows 10000 from the next: b = 1, a = 0 minus 1 becomes b =
        // 0, a = 9999. The top part has nothing to borrow from, so a shortage leaves d negative.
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
    // This test has to come before the write, since it is what refuses a subtraction larger than
    // the gold held.
    if (a < 0 || b < 0 || c < 0 || d < 0) return false;
    return UpdateDB::fnc_upd_user002(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c),
                                     static_cast<int>(d));
}

// At 09:30 the target is 12:00 the same day; at 15:00 it is 00:00 the next day.
void UtilClass::fnc_set_login_bornaus() {
    time_t now = static_cast<time_t>(Clock::now());
    struct tm local {};
    localtime_r(&now, &local);
    int hour = 12;
    if (local.tm_hour >= 12) {
        // Converting the shifted time again lets the library roll the date over: 31 January
        // becomes 1 February.
        time_t tomorrow = now + 86400;
        localtime_r(&tomorrow, &local);
        hour = 0;
    }
    struct tm target {};
    target.tm_year = local.tm_year;
    target.tm_mon = local.tm_mon;
    target.tm_mday = local.tm_mday;
    target.tm_hour = hour;
    target.tm_min = 0;
    target.tm_sec = 0;
    target.tm_isdst = local.tm_isdst;
    // Year and month are stored as struct tm counts them, years from 1900 and months from 0, so
    // March 2025 is 125 and 2. Readers of these keys must use the same base.
    fnc_set_pref(0, "pref_next_year", std::to_string(target.tm_year));
    fnc_set_pref(0, "pref_next_month", std::to_string(target.tm_mon));
    fnc_set_pref(0, "pref_next_day", std::to_string(target.tm_mday));
    fnc_set_pref(0, "pref_next_hour", std::to_string(hour));
    fnc_set_pref(0, "pref_next_min", "0");
    fnc_set_pref(0, "pref_next_time", std::to_string(static_cast<int64_t>(mktime(&target))));
}

Layer* UtilClass::currentScreenLayer(const std::string& screenName) {
    Scene* scene = Director::getInstance()->getRunningScene();
    // Index 1 exists only with two or more children, so the count is checked before the access
    // below.
    if (scene == nullptr || scene->getChildrenCount() < 2) return nullptr;
    Node* child = scene->getChildAt(1);
    if (child->getName() != screenName) return nullptr;
    return dynamic_cast<Layer*>(child);
}
