// The progression curve of the shipped master data, played by the balance simulator on the real
// game: an idle party stalls early; the meteor, the level-ups and the power-ups each open the
// road further.
#include "BalanceSim.h"

#include "Director.h"
#include "GameUnitEnamy.h"
#include "GameUnitPlayer.h"
#include "Scene.h"

#include <gtest/gtest.h>

#include <vector>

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
    sim.away(3600);
    sim.play(30);
    EXPECT_EQ(sim.stage(), wall);
    EXPECT_GT(sim.goldEarned(), 0);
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
