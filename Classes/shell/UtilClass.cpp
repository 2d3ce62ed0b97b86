// The game's shared static helpers: preferences, sound switch, gold, the bonus moments, stats,
// purges, and the language and screen checks.
#include "UtilClass.h"

#include "ConfilmLayer.h"
#include "DBRows.h"
#include "DBTransaction.h"
#include "SelectDB.h"
#include "StoredNumber.h"
#include "UpdateDB.h"

#include "Application.h"
#include "Clock.h"
#include "Director.h"
#include "EventDispatcher.h"
#include "EventListener.h"
#include "Layer.h"
#include "Log.h"
#include "Scene.h"
#include "SimpleAudioEngine.h"
#include "Sprite.h"
#include "SpriteFrame.h"
#include "Texture.h"
#include "TextureCache.h"
#include "UserDefault.h"

#include <algorithm>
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
    if (isSoundOn()) {
        fnc_set_pref(0, "pref_sound", "1");
        return 1;
    }
    fnc_set_pref(0, "pref_sound", "0");
    return 0;
}

bool UtilClass::isSoundOn() { return stored::pref("pref_sound", stored::kFlag) == 0; }

void UtilClass::fnc_playEffect(const std::string& path) {
    if (isSoundOn()) SimpleAudioEngine::getInstance()->playEffect(path, false, 1.0f, 0.0f, 1.0f);
}

UtilClass::EffectiveStats UtilClass::unit_effective_stats(const unit_row& unit, const achivment_bonus_row& bonus) {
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

const char* UtilClass::fnc_languageFont() {
    return isJapaneseDevice() ? "fonts/HiraginoKakuGoStdNW3.otf" : "fonts/Times New Roman.ttf";
}

void UtilClass::fnc_purgeCaches(Node* childrenOf, PurgeTextures textures) {
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache* cache = Director::getInstance()->getTextureCache();
    cache->removeUnusedTextures();
    if (textures == PurgeTextures::AllBeforeChildren) cache->removeAllTextures();
    if (childrenOf != nullptr) childrenOf->removeAllChildren(true);
    if (textures == PurgeTextures::AllAfterChildren) cache->removeAllTextures();
    Director::getInstance()->purgeCachedData();
}

std::vector<SpriteFrame*> UtilClass::fnc_walkFrames(const std::string& path) {
    std::vector<SpriteFrame*> frames;
    for (int k = 0; k < 12; ++k) {
        SpriteFrame* frame = SpriteFrame::create(path, Rect(32.f * (k % 3), 32.f * (k / 3), 32.f, 32.f));
        if (frame == nullptr) return {};
        frames.push_back(frame);
    }
    return frames;
}

void UtilClass::fnc_addCentred(Node* host, Node* layer, int z, int tag) {
    ENGINE_CHECK(layer != nullptr, "UtilClass::fnc_addCentred: null layer");
    const Size visible = Director::getInstance()->getVisibleSize();
    layer->setIgnoreAnchorPointForPosition(false);
    layer->setPosition(visible.width / 2, visible.height / 2);
    host->addChild(layer, z, tag);
}

void UtilClass::fnc_swallowTouches(Node* layer) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*) { return true; };
    listener->onTouchEnded = [](Touch*) {};
    EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(listener, layer);
}

bool UtilClass::isJapaneseDevice() { return Application::runningLanguage() == LanguageType::JAPANESE; }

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

bool UtilClass::fnc_addSoul(int n) {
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

Node* UtilClass::CurrentScreenLayer() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (scene == nullptr || scene->getChildrenCount() < 2) return nullptr;
    return scene->getChildAt(1);
}

Layer* UtilClass::CurrentScreenLayer(const std::string& screenName) {
    Node* child = CurrentScreenLayer();
    if (child == nullptr || child->getName() != screenName) return nullptr;
    return dynamic_cast<Layer*>(child);
}

void UtilClass::fnc_timechk() {
    const Size visible = Director::getInstance()->getVisibleSize();
    Node* host = CurrentScreenLayer();
    if (host == nullptr) {
        diag("BONUS", "no screen showing; the bonus check waits for the next one");
        return;
    }
    fnc_bonusCheck(host, visible.width, visible.height, 100);
}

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

void UtilClass::fnc_bonusCheck(Node* host, float visibleWidth, float visibleHeight, int z) {
    ENGINE_CHECK(host != nullptr, "UtilClass::fnc_bonusCheck: null host");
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
            fnc_set_login_bornaus();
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
    const bool idleGranted = gold > 0 && fnc_gold(static_cast<int>(gold), 1);

    fnc_set_pref(0, "pref_prev_time", std::to_string(now));

    // Years since 1900, as the C library counts them.
    const std::string year = std::to_string(stored::pref("pref_next_year", {0, 9999, 0}) + 1900);
    const std::string month = twoDigits(std::to_string(stored::pref("pref_next_month", {0, 11, 0}) + 1));
    const std::string day = twoDigits(std::to_string(stored::pref("pref_next_day", {1, 31, 1})));
    const std::string hour = twoDigits(std::to_string(stored::pref("pref_next_hour", {0, 23, 0})));
    const std::string minute = twoDigits(std::to_string(stored::pref("pref_next_min", {0, 59, 0})));

    const bool japanese = isJapaneseDevice();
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
