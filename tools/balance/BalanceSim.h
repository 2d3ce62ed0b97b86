// The balance simulator: the real game, without a view, played by a fixed strategy on a fixed
// day of sessions and absences, measuring when each stage is reached and what was earned.
#pragma once

#include "Driver.h"

#include <cstdint>
#include <memory>
#include <string>

// What a strategy does; each one adds a system to the one before.
struct Strategy {
    bool taps = false;        // a meteor tap every 2 s of play
    bool levels = false;      // greedy level-ups of the strongest units with the gold in hand
    bool powerUps = false;    // power-up shop levels, the timed ATK boost, bonus-panel ATK and
                              // souls rows
    bool reincarnate = false; // the level-cap raise of a unit at its cap, when its souls are there
};

// The strategies of the table, a to e.
Strategy strategyNamed(char letter);

// One fresh installation played by one strategy. One at a time (it owns the engine through its
// driver). Times are game seconds since the installation; away time counts. `assetDir` (ending
// with '/') holds the master data to play; "" plays the shipped assets of this checkout.
class BalanceSim {
public:
    explicit BalanceSim(Strategy strategy, const std::string& assetDir = "");
    ~BalanceSim();
    BalanceSim(const BalanceSim&) = delete;
    BalanceSim& operator=(const BalanceSim&) = delete;

    // Plays `seconds` on the main screen (taps, notices closed, shopping each minute as the
    // strategy says). Stops early once the current stage passes `untilStage` (0: never).
    void play(double seconds, int untilStage = 0);
    // Ordinary play (sessions of five minutes, each followed by an hour away and by eight hours
    // after every twelfth) until stage `target` is first reached, true, or until a session would
    // start at `limit` seconds or later, false. Later calls go on with the same day.
    bool playOrdinary(int target, double limit);
    // The app in the background for `seconds`, then back: the bonus check pays the idle gold.
    void away(int64_t seconds);

    int stage() const;
    double clock() const { return m_clock; }
    double playTime() const { return m_playTime; }
    int64_t goldEarned() const;
    int64_t soulsEarned() const;
    // The number of deployed units and the level, cap and attack (without achievements) of the
    // strongest, for reports.
    std::string partySummary() const;

private:
    void shop();
    void buyLevels();
    void buyPowerUps();
    void buyBonusRows();
    void buySouls();
    void reincarnate();
    bool pressBonusRow(int unitId, int tag);
    bool pressAndBuyBack(int unitId, int tag);
    void closeNotices();
    void boostIfStuck();

    Strategy m_strategy;
    std::unique_ptr<Driver> m_driver;
    double m_clock = 0;
    double m_playTime = 0;
    double m_stageSince = 0;
    double m_nextShop = 0;
    int m_lastStage = 1;
    int64_t m_goldSpent = 0;
    int64_t m_soulsSpent = 0;
    int m_session = 1;  // of ordinary play, counted from 1
    bool m_inSession = false;
    double m_sessionEnd = 0;
};
