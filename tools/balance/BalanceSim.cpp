// The balance simulator: the game's own screens and rules, stepped on the engine's fixed clock
// with no view (nothing is drawn), and a player who follows one strategy.
#include "BalanceSim.h"

#include "BonusLayer.h"
#include "BonusNotice.h"
#include "CollectionCellLayer.h"
#include "CollectionScene.h"
#include "ConfilmLayer.h"
#include "CurrentScreenLayer.h"
#include "DBRows.h"
#include "Director.h"
#include "EffectiveStats.h"
#include "GameApplication.h"
#include "MainCollectionLayer.h"
#include "MainScene.h"
#include "Scene.h"
#include "ScreenSwitch.h"
#include "SelectDB.h"
#include "StatusLayer.h"
#include "StatusScene.h"
#include "TopScene.h"
#include "UtilClass.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace engine;

namespace {

constexpr int64_t kInstallClock = 1800000000;
constexpr double kFrame = 1.0 / 55;
constexpr int kUnits = 31;
// Taps land on the battle field, clear of every button.
const Vec2 kFieldPoint(240, 640);
constexpr int64_t kSoulsPrice = 1000;  // the gold of one press of the souls row
constexpr int kFocus = 5;              // how many of the strongest units the level-ups go to
constexpr size_t kKeep = 3;            // the strongest units, which never give up levels for souls
constexpr int kAtkKind = 2;
constexpr int kMeteorKind = 5;
// Ordinary play: sessions of five minutes, each followed by an hour away, and a night of eight
// hours away after every twelfth session (a cycle of 20 hours with one hour of play).
constexpr double kSession = 5 * 60;
constexpr int kSessionsPerNight = 12;
constexpr int64_t kShortAway = 3600;
constexpr int64_t kNight = 8 * 3600;

// The game as started on a phone, but with no view: the director's sizes stay the design size
// and its frames run the logic only.
class ViewlessApp : public GameApplication {
public:
    bool applicationDidFinishLaunching() override {
        UtilClass::fnc_setBonusCheck(BonusNotice::fnc_bonusCheck);
        Director* director = Director::getInstance();
        director->setDisplayStats(false);
        director->setAnimationInterval(static_cast<float>(kFrame));
        director->runWithScene(TopScene::createScene());
        return true;
    }
};

int toInt(const std::string& s) { return std::atoi(s.c_str()); }

template <class T>
void collect(Node* node, std::vector<T*>& out) {
    if (!node) return;
    if (auto* hit = dynamic_cast<T*>(node)) out.push_back(hit);
    for (Node* child : node->getChildren()) collect(child, out);
}

template <class T>
std::vector<T*> findAll() {
    std::vector<T*> out;
    collect(CurrentScreenLayer(), out);
    return out;
}

struct Unit {
    int id, lv, cap, atk, lvpt, unlock, atkSoul;
};

// The unit as stored; atk is its effective attack without the achievements, which every unit
// shares.
Unit unitOf(const unit_row& u) {
    const achivment_bonus_row none = {"0", "0", "0"};
    const int atk = unit_effective_stats(u, none).atk;
    return {toInt(u[0]), toInt(u[6]), toInt(u[7]), atk, toInt(u[17]), toInt(u[22]), toInt(u[20])};
}

Unit unitNamed(int id) {
    unit_row u;
    SelectDB::fnc_unit001(u, id);
    return unitOf(u);
}

void strongestFirst(std::vector<Unit>& units) {
    std::stable_sort(units.begin(), units.end(), [](const Unit& x, const Unit& y) { return x.atk > y.atk; });
}

// The unlocked, deployed units, the strongest attackers first (the ones that still hurt the
// monsters of a late stage).
std::vector<Unit> party() {
    std::vector<Unit> out;
    for (int id = 1; id <= kUnits; ++id) {
        unit_row u;
        SelectDB::fnc_unit001(u, id);
        if (toInt(u[13]) == 0 && toInt(u[15]) == 1) out.push_back(unitOf(u));
    }
    strongestFirst(out);
    return out;
}

std::vector<Unit> strongest(size_t count) {
    std::vector<Unit> units = party();
    if (units.size() > count) units.resize(count);
    return units;
}

// The gold price of levels from..to of the unit, as the level-up purchase reckons it.
int64_t levelsPrice(const Unit& u, int from, int to) {
    lvup_sum_row sum;
    SelectDB::fnc_lvup001(sum, from, to, u.lvpt, u.unlock);
    return std::strtoll(sum[3].c_str(), nullptr, 10);
}

// The player's gold and souls as the user row holds them.
int64_t currentGold() {
    user_row u;
    SelectDB::fnc_user002(u);
    return ((static_cast<int64_t>(toInt(u[6])) * 10000 + toInt(u[4])) * 10000 + toInt(u[3])) * 10000 + toInt(u[2]);
}

int currentSouls() {
    user_row u;
    SelectDB::fnc_user001(u);
    return toInt(u[5]);
}

int powerUpLevel(int kind) {
    collection_row c;
    SelectDB::fnc_collection001(c, kind);
    return toInt(c[1]);
}

}  // namespace

Strategy strategyNamed(char letter) {
    Strategy s;
    s.taps = letter >= 'b';
    s.levels = letter >= 'c';
    s.powerUps = letter >= 'd';
    s.reincarnate = letter >= 'e';
    return s;
}

BalanceSim::BalanceSim(Strategy strategy, const std::string& assetDir) : m_strategy(std::move(strategy)) {
    DriverConfig config;
    config.assetDir = assetDir.empty() ? MORVEL_ASSET_DIR : assetDir;
    config.clock = kInstallClock;
    config.language = LanguageType::ENGLISH;
    m_driver = std::make_unique<Driver>(config);
    // Not the first return after installation: every return runs the bonus check.
    m_driver->prefSet("pref_shokai_kidou", 1);
    m_driver->launch([] { return std::make_unique<ViewlessApp>(); });
    m_driver->frames(2);
    closeNotices();
    if (auto* title = dynamic_cast<TopScene*>(CurrentScreenLayer())) title->fnc_PushBtn(nullptr, TopScene::kTagBtnStart);
    m_driver->frames(2);
    if (m_strategy.levels) shop();
}

BalanceSim::~BalanceSim() = default;

int BalanceSim::stage() const {
    stage_map_row s;
    SelectDB::fnc_stage001(s);
    return toInt(s[0]);
}

int64_t BalanceSim::goldEarned() const { return currentGold() + m_goldSpent; }

int64_t BalanceSim::soulsEarned() const { return currentSouls() + m_soulsSpent; }

std::string BalanceSim::partySummary() const {
    const std::vector<Unit> units = party();
    if (units.empty()) return "no unit";
    const Unit& top = units.front();
    return std::to_string(units.size()) + " units, strongest Lv " + std::to_string(top.lv) + "/" +
           std::to_string(top.cap) + " ATK " + std::to_string(top.atk);
}

void BalanceSim::play(double seconds, int untilStage) {
    const long frames = std::lround(seconds / kFrame);
    const long tapEvery = std::lround(2.0 / kFrame);
    const long secondEvery = std::lround(1.0 / kFrame);
    long lastCheck = 0;
    for (long f = 0; f < frames;) {
        // A tap is two frames (press, release); the rest of the 2 s is plain frames.
        const long step = m_strategy.taps && f % tapEvery == 0 ? 2 : 1;
        if (step == 2) {
            m_driver->tap(kFieldPoint);
        } else {
            m_driver->frames(1);
        }
        f += step;
        m_clock += step * kFrame;
        m_playTime += step * kFrame;
        if (f - lastCheck < secondEvery) continue;
        lastCheck = f;
        const int now = stage();
        if (now != m_lastStage) {
            m_lastStage = now;
            m_stageSince = m_playTime;
        }
        if (untilStage > 0 && now > untilStage) return;
        if (m_strategy.taps) closeNotices();
        if (m_strategy.powerUps) boostIfStuck();
        // Once a minute of play, counted across calls, so short calls shop as often as long ones.
        if (m_strategy.levels && m_playTime >= m_nextShop) {
            m_nextShop = m_playTime + 60;
            shop();
        }
    }
}

bool BalanceSim::playOrdinary(int target, double limit) {
    while (stage() < target) {
        if (!m_inSession) {
            if (m_clock >= limit) return false;
            m_sessionEnd = m_playTime + kSession;
            m_inSession = true;
        }
        // Each target stops the play at once, so it is timed to the second.
        if (m_playTime < m_sessionEnd - 1) {
            play(m_sessionEnd - m_playTime, target - 1);
            continue;
        }
        away(m_session % kSessionsPerNight == 0 ? kNight : kShortAway);
        ++m_session;
        m_inSession = false;
    }
    return true;
}

void BalanceSim::away(int64_t seconds) {
    m_driver->background();
    m_driver->clockAdvance(seconds);
    m_clock += static_cast<double>(seconds);
    m_driver->foreground();
    // The idle bonus notice: a tapping player closes it, and the shopping spends the gold.
    if (m_strategy.taps) closeNotices();
    if (m_strategy.levels) shop();
}

void BalanceSim::closeNotices() {
    for (ConfilmLayer* dialog : findAll<ConfilmLayer>()) dialog->fnc_PushBtn(nullptr, int_TAG_btn_ok);
}

// Leaves the main screen as the bottom bar does, buys, and comes back to a new main screen (the
// party enters afresh with its new stats, the monsters keep their HP).
void BalanceSim::shop() {
    auto* main = dynamic_cast<MainScene*>(CurrentScreenLayer());
    if (!main) return;
    main->fnc_SaveGame();
    // Reincarnation and the bonus rows come before the levels: they need the gold that buys the
    // ten lost levels back at once, which the level-ups would spend elsewhere. Souls are bought
    // with what the level-ups leave.
    if (m_strategy.reincarnate) reincarnate();
    if (m_strategy.powerUps) buyBonusRows();
    buyLevels();
    if (m_strategy.powerUps) {
        buySouls();
        buyPowerUps();
    }
    if (Node* here = CurrentScreenLayer()) ScreenSwitch(here, ScreenTarget::mainScene, false);
    m_driver->frames(1);
    closeNotices();
}

// Greedy for damage: the cheapest next level among the five strongest attackers that are below
// their cap (levels of weaker units add nothing once the monsters' defence passes their attack),
// until the gold is short or every unit is at its cap.
void BalanceSim::buyLevels() {
    const int64_t before = currentGold();
    std::vector<Unit> units = party();
    for (;;) {
        const Unit* best = nullptr;
        int64_t bestPrice = 0;
        int candidates = 0;
        for (const Unit& u : units) {
            if (u.lv >= u.cap) continue;
            const int64_t price = levelsPrice(u, u.lv + 1, u.lv + 1);
            if (!best || price < bestPrice) best = &u, bestPrice = price;
            if (++candidates == kFocus) break;
        }
        if (!best || bestPrice > currentGold()) break;
        if (StatusLayer::fnc_buyLevels(best->id, 1, [](const std::string&) {}) != LvUpResult::bought) break;
        // Only the bought unit changed; it may have passed another in attack.
        Unit& bought = units[static_cast<size_t>(best - units.data())];
        bought = unitNamed(bought.id);
        strongestFirst(units);
    }
    m_goldSpent += before - currentGold();
}

// Souls go to the meteor's level first, then to the ATK power-up's level (the shop's own rows).
void BalanceSim::buyPowerUps() {
    auto next = [] {
        return powerUpLevel(kMeteorKind) < 10 ? kMeteorKind : powerUpLevel(kAtkKind) < 10 ? kAtkKind : 0;
    };
    int kind = next();
    if (kind == 0 || currentSouls() < (powerUpLevel(kind) + 1) * 3) return;
    if (!ScreenSwitch(CurrentScreenLayer(), ScreenTarget::collectionScene, false)) return;
    m_driver->frames(1);
    for (;;) {
        kind = next();
        if (kind == 0 || currentSouls() < (powerUpLevel(kind) + 1) * 3) break;
        const int before = currentSouls();
        std::vector<CollectionCellLayer*> rows = findAll<CollectionCellLayer>();
        if (static_cast<int>(rows.size()) < kind) break;
        rows[kind - 1]->fnc_PushBtn(nullptr, 3);
        if (currentSouls() >= before) break;
        m_soulsSpent += before - currentSouls();
    }
}

// Opens the bonus panel of `unitId` on its status screen and presses one row. False when the
// press bought nothing.
bool BalanceSim::pressBonusRow(int unitId, int tag) {
    UtilClass::fnc_set_pref(0, "pref_status_page", std::to_string(unitId));
    Director::getInstance()->replaceScene(StatusScene::createScene());
    m_driver->frames(1);
    auto* status = dynamic_cast<StatusScene*>(CurrentScreenLayer());
    if (!status) return false;
    status->fnc_setbonus();
    m_driver->frames(1);
    std::vector<BonusLayer*> panels = findAll<BonusLayer>();
    if (panels.empty()) return false;
    unit_row before, after;
    SelectDB::fnc_unit001(before, unitId);
    const int64_t gold = currentGold();
    const int souls = currentSouls();
    panels.front()->fnc_PushBtn(nullptr, tag);
    m_goldSpent += std::max<int64_t>(0, gold - currentGold());
    m_soulsSpent += std::max(0, souls - currentSouls());
    SelectDB::fnc_unit001(after, unitId);
    return after[6] != before[6];
}

// A row that costs a strong unit ten levels is pressed only when the gold in hand buys them
// back at once, and then it does.
bool BalanceSim::pressAndBuyBack(int unitId, int tag) {
    const Unit u = unitNamed(unitId);
    if (u.lv < 11 || currentGold() < levelsPrice(u, u.lv - 9, u.lv)) return false;
    if (!pressBonusRow(unitId, tag)) return false;
    const int64_t gold = currentGold();
    StatusLayer::fnc_buyLevels(unitId, 10, [](const std::string&) {});
    m_goldSpent += gold - currentGold();
    return true;
}

// The ATK bonus row of the three strongest attackers, once the meteor is at its top level (the
// souls do more there before).
void BalanceSim::buyBonusRows() {
    if (powerUpLevel(kMeteorKind) < 10) return;
    for (const Unit& u : strongest(kKeep)) {
        if (u.lv >= 10 * (u.atkSoul + 1) && currentSouls() >= u.atkSoul + 1) pressAndBuyBack(u.id, BonusLayer::kTagBtnAtk);
    }
}

// The gold the level-ups leave becomes souls while the shop still has levels to sell for them,
// 1000 at a time, on the highest unit outside the three strongest (its lost levels hurt nothing
// and come back cheaply).
void BalanceSim::buySouls() {
    if (powerUpLevel(kMeteorKind) >= 10 && powerUpLevel(kAtkKind) >= 10) return;
    while (currentGold() >= kSoulsPrice && currentSouls() < 9999) {
        const std::vector<Unit> units = party();
        const Unit* donor = nullptr;
        for (size_t i = kKeep; i < units.size(); ++i)
            if (units[i].lv >= 10 && (!donor || units[i].lv > donor->lv)) donor = &units[i];
        if (!donor || !pressBonusRow(donor->id, BonusLayer::kTagBtnSoul)) return;
    }
}

// Reincarnation pays for one of the three strongest attackers once it is at its cap (the gold
// would otherwise go to weaker units) and the souls and the ten levels to buy back are there.
void BalanceSim::reincarnate() {
    for (const Unit& u : strongest(kKeep)) {
        if (u.lv >= u.cap && currentSouls() >= u.cap / 10) pressAndBuyBack(u.id, BonusLayer::kTagBtnCap);
    }
}

// The timed ATK boost, bought on the power-up bar when a stage has held the party for a minute.
void BalanceSim::boostIfStuck() {
    if (m_playTime - m_stageSince < 60 || powerUpLevel(kAtkKind) < 1) return;
    auto* main = dynamic_cast<MainScene*>(CurrentScreenLayer());
    if (!main) return;
    auto* bar = dynamic_cast<MainCollectionLayer*>(main->getChildByTag(MainScene::kTagCollection));
    if (!bar) return;
    const int before = currentSouls();
    bar->fnc_PushBtn(nullptr, MainCollectionLayer::kTagBtnBase + kAtkKind);
    m_soulsSpent += std::max(0, before - currentSouls());
}
