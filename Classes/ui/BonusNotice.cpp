// The login and idle bonus check with its notice: grants what fell due since the last check and
// shows the result in the bonus notice dialog.
#include "BonusNotice.h"

#include "ConfilmLayer.h"
#include "DBRows.h"
#include "Device.h"
#include "SelectDB.h"
#include "StoredNumber.h"
#include "UpdateDB.h"
#include "UtilClass.h"

#include "Clock.h"
#include "Log.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

using namespace engine;

namespace {

// Two digits at least, with a leading zero.
std::string twoDigits(const std::string& text) { return text.size() < 2 ? "0" + text : text; }

// The gold of the whole idle minutes (more than 0) at the price of every unlocked unit's next
// level, saturated to what the gold arithmetic takes: the product may pass 64 bits.
int64_t idleGold(int64_t minutes) {
    constexpr int64_t kCap = std::numeric_limits<int32_t>::max();
    const int kRows = 31;
    unit_level_row units[kRows];
    for (auto& unit : units) unit[unit_level_col::id] = "0";
    SelectDB::fnc_unit005(units, kRows);
    int64_t sum = 0;
    for (int i = 0; i < kRows && stored::number(units[i][unit_level_col::id], "unit.id", stored::kId) != 0; ++i) {
        const int next = stored::integer(units[i][unit_level_col::lv], "unit.lv", stored::kLevelCap) + 1;
        lvup_sum_row price;
        for (auto& field : price) field = "0";
        SelectDB::fnc_lvup001(price, next, next, 1, 1);
        // At most 31 prices of 32 bits: the sum stays far inside 64 bits.
        sum += stored::number(price[lvup_sum_col::keikenti], "lvup.keikenti", stored::kGold32);
    }
    if (sum <= 0) return 0;
    int64_t product = 0;
    if (__builtin_mul_overflow(minutes, sum, &product)) return kCap;
    return std::min(product / 80, kCap);
}

}  // namespace

void BonusNotice::fnc_bonusCheck(Node* host, float visibleWidth, float visibleHeight, int z) {
    ENGINE_CHECK(host != nullptr, "BonusNotice::fnc_bonusCheck: null host");
    const int64_t prev = stored::pref("pref_prev_time", stored::kTime);
    const int64_t now = Clock::now();
    const int64_t next = stored::pref("pref_next_time", stored::kTime);
    log("Top:chk_bonusTime:%lld", static_cast<long long>(next));
    log("Top:now:%lld", static_cast<long long>(now));

    user_row user;
    for (auto& field : user) field = "0";
    SelectDB::fnc_user001(user);
    const int64_t souls = stored::number(user[user_col::soulA], "user.soulA", stored::kSouls);

    // The next moment moves on only when the souls were written, so a failed write is retried.
    bool loginGranted = false;
    if (next == 0 || now >= next) {
        if (UpdateDB::fnc_upd_user003(static_cast<int>(std::min<int64_t>(souls + 3, 9999)))) {
            UtilClass::fnc_set_login_bornaus();
            loginGranted = true;
        }
        if (next == 0) {
            log("Top:soul_flg1:%d", 1);
        } else {
            log("Top:soul_flg2:%d", 1);
        }
    } else {
        log("Top:soul_flg3:%d", 0);
    }

    int64_t gold = 0;
    // With prev above 0 the difference can only pass 64 bits below: a leave time far ahead.
    int64_t away = 0;
    if (prev > 0 && !__builtin_sub_overflow(now, prev, &away) && away / 60 > 0) gold = idleGold(away / 60);
    const bool idleGranted = gold > 0 && UtilClass::fnc_gold(static_cast<int>(gold), 1);

    UtilClass::fnc_set_pref(0, "pref_prev_time", std::to_string(now));

    // Years since 1900, as the C library counts them.
    const std::string year = std::to_string(stored::pref("pref_next_year", {0, 9999, 0}) + 1900);
    const std::string month = twoDigits(std::to_string(stored::pref("pref_next_month", {0, 11, 0}) + 1));
    const std::string day = twoDigits(std::to_string(stored::pref("pref_next_day", {1, 31, 1})));
    const std::string hour = twoDigits(std::to_string(stored::pref("pref_next_hour", {0, 23, 0})));
    const std::string minute = twoDigits(std::to_string(stored::pref("pref_next_min", {0, 59, 0})));

    const bool japanese = Device::isJapaneseDevice();
    const std::string amount = std::to_string(gold);
    std::string line1;
    std::string line2;
    std::string line3;
    std::string line4;
    if (japanese) {
        if (idleGranted) line1 = "放置ボーナス : " + amount + "Gold獲得!";
        if (loginGranted) line2 = std::string("ログインボーナス : ") + "3" + "魂獲得!";
        line3 = "次回ログインボーナス時間 : ";
        line4 = year + "/" + month + "/" + day + " " + hour + ":" + minute;
    } else {
        if (idleGranted) line1 = "Waiting bonus : " + amount + "Gold get!";
        if (loginGranted) line2 = std::string("Play bonus : ") + "3" + "Soul get!";
        line3 = "The next Play bonus time: ";
        line4 = day + "/" + month + "/" + year + " " + hour + ":" + minute;
    }
    log("Top:str_label1:%s", line1.c_str());
    log("Top:str_label2:%s", line2.c_str());
    log("Top:str_label3:%s", line3.c_str());
    log("Top:str_label4:%s", line4.c_str());

    ConfilmLayer* notice = ConfilmLayer::create(line1, line2, line3, line4, ConfilmMode::BonusNotice);
    notice->setPosition(visibleWidth / 2, visibleHeight / 2);
    notice->setIgnoreAnchorPointForPosition(false);
    host->addChild(notice, z);
}
