// The progression curve of the shipped master data, played by the balance simulator on the real
// game: an idle party stalls early; the meteor, the level-ups and the power-ups each open the
// road further.
#include "BalanceSim.h"

#include "Director.h"
#include "GameUnitEnamy.h"
#include "GameUnitPlayer.h"
#include "Scene.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <sys/wait.h>

using namespace engine;

namespace {

template <class T>
void collect(Node* node, std::vector<T*>& out) {
    if (auto* hit = dynamic_cast<T*>(node)) out.push_back(hit);
    for (Node* child : node->getChildren()) collect(child, out);
}

template <class T>
std::vector<T*> onField() {
    std::vector<T*> out;
    if (Scene* scene = Director::getInstance()->getRunningScene()) collect(scene, out);
    return out;
}

}  // namespace

// Without a tap or a purchase nothing on the field changes what the party can do, so once no
// unit's attack passes the defence of a monster left standing, the stage is never cleared.
TEST(BalanceTest, BalanceIdlePartyStallsWithinTheFirstFiveStages) {
    BalanceSim sim(strategyNamed('a'));
    sim.play(90);
    const int wall = sim.stage();
    EXPECT_GE(wall, 3) << "the first stages clear in seconds";
    EXPECT_LE(wall, 5);

    std::vector<GameUnitPlayer*> party = onField<GameUnitPlayer>();
    ASSERT_FALSE(party.empty());
    bool hurtable = false;
    for (GameUnitEnamy* monster : onField<GameUnitEnamy>()) {
        if (monster->getState() != static_cast<int>(GameUnitEnamyState::alive)) continue;
        for (GameUnitPlayer* unit : party) hurtable = hurtable || unit->getatk() > monster->getdef();
    }
    EXPECT_FALSE(hurtable) << "some unit still hurts a monster of stage " << wall;

    // An hour away pays idle gold, which this player never spends.
    const int64_t before = sim.goldEarned();
    sim.away(3600);
    EXPECT_GT(sim.goldEarned(), before);
    sim.play(30);
    EXPECT_EQ(sim.stage(), wall);
}

// The meteor ignores defence: tapping passes the wall of the idle party within minutes.
TEST(BalanceTest, BalanceMeteorTapsPassTheIdleWall) {
    BalanceSim sim(strategyNamed('b'));
    sim.play(240, 5);
    EXPECT_GT(sim.stage(), 5) << "after " << sim.playTime() << " s of tapping";
}

// Level-ups bought with the gold of the kills pass stage 10 well within an hour of play, and
// souls spent on the meteor (its damage ignores defence) get there sooner still.
TEST(BalanceTest, BalanceLevelUpsPassStageTenWithinAnHourPowerUpsSooner) {
    double levelsOnly = 0;
    {
        BalanceSim sim(strategyNamed('c'));
        sim.play(3600, 10);
        ASSERT_GT(sim.stage(), 10) << sim.partySummary();
        levelsOnly = sim.playTime();
    }
    BalanceSim sim(strategyNamed('d'));
    sim.play(levelsOnly, 10);
    EXPECT_GT(sim.stage(), 10) << "power-ups did not pass stage 10 in the " << levelsOnly
                               << " s that the level-ups alone took";
    EXPECT_LT(sim.playTime(), levelsOnly);
}

// A word where the days go, or letters that name no strategy, print the usage instead of a table.
TEST(BalanceTest, BalanceToolRefusesWhatItCannotPlay) {
    const std::string tool = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "balance").string();
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "balance is not built next to the tests";
    const struct {
        const char* args;
        int rc;
    } rows[] = {{"--help", 0}, {"-h", 0}, {"days", 2}, {"0", 2}, {"3x", 2}, {"3 cz", 2}, {"3 c /a/ more", 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args);
        FILE* p = ::popen((tool + " " + row.args + " 2>&1").c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string output;
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) output.append(buf, n);
        const int status = ::pclose(p);
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, row.rc);
        EXPECT_EQ(output.rfind("usage: balance [DAYS [STRATEGIES [ASSET_DIR]]]\n", 0), 0u) << output;
    }
}

// The late curve of assets/CSV/BALANCE.md: the game time of ordinary play to stages 20, 30 and
// 40, each within a fifth of the stated time, so that a wall, a curve too fast, another idle
// rate or a reincarnation that does not help fails.
struct LateCurve {
    char strategy;
    double hours[3];  // to stages 20, 30 and 40
};

void PrintTo(const LateCurve& curve, std::ostream* os) { *os << curve.strategy; }

// The sanitizers slow the game some tenfold: there the days to stage 40 are left to the plain
// build, and the curve is held to stage 30.
#ifdef __SANITIZE_ADDRESS__
constexpr size_t kLateStages = 2;
#else
constexpr size_t kLateStages = 3;
#endif

class BalanceLateCurve : public ::testing::TestWithParam<LateCurve> {};

TEST_P(BalanceLateCurve, StagesTwentyThirtyAndFortyOnTime) {
    constexpr double kMargin = 0.2;
    const int targets[] = {20, 30, 40};
    BalanceSim sim(strategyNamed(GetParam().strategy));
    for (size_t i = 0; i < kLateStages; ++i) {
        SCOPED_TRACE("stage " + std::to_string(targets[i]));
        const double stated = GetParam().hours[i] * 3600;
        ASSERT_TRUE(sim.playOrdinary(targets[i], stated * (1 + kMargin)))
            << "still on stage " << sim.stage() << " after " << sim.clock() / 3600 << " h, " << sim.partySummary();
        EXPECT_GE(sim.clock(), stated * (1 - kMargin)) << sim.clock() / 3600 << " h";
        EXPECT_LE(sim.clock(), stated * (1 + kMargin)) << sim.clock() / 3600 << " h";
    }
}

INSTANTIATE_TEST_SUITE_P(Balance, BalanceLateCurve,
                         ::testing::Values(LateCurve{'c', {5.5, 25.5, 6.7 * 24}}, LateCurve{'d', {4.4, 21.1, 2.7 * 24}},
                                           LateCurve{'e', {3.3, 10.9, 2.2 * 24}}),
                         [](const ::testing::TestParamInfo<LateCurve>& info) {
                             return std::string(1, info.param.strategy);
                         });
