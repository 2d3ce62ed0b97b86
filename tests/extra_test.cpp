// The extra battle driven on the real application: countdown and rounds, contact damage, the
// result's score storage and submission, the final round, the video reward, Retire and TOP.
#include "AppSettings.h"
#include "ColectiomFire.h"
#include "ConfigLayer.h"
#include "ConfilmLayer.h"
#include "ExtraGameScene.h"
#include "ExtraModeMonster.h"
#include "ExtraModeUnit.h"

#include "ADFMovieReward.h"
#include "AppCover.h"
#include "Application.h"
#include "DesktopHost.h"
#include "Director.h"
#include "Driver.h"
#include "ImobileModule.h"
#include "Label.h"
#include "Log.h"
#include "Menu.h"
#include "ModuleRecord.h"
#include "Scene.h"

#include <gtest/gtest.h>

#include "DbCheck.h"
#include "DesignPoints.h"
#include "GameTestSupport.h"
#include "Labels.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The same id is used to script the reward module before a battle, to fire its events during one,
// and to build the expected module record lines, so all three refer to one ad slot.
const char* const kVideo = AppSettings::kVideoAppId;
// Design points of the result board's own buttons. They are tapped through the driver, so they
// only hit anything once the board is up; tests step to kTagResult first.
const Vec2 kOfferButton(410, 540);
const Vec2 kTopButton(135, 135);
const Vec2 kRankingButton(330, 135);

using testsupport::contains;
using namespace testsupport::points;
using testsupport::labelText;

// An aggregate filled by position, so {100, 30, 12} means hp 100, atk 30, def 12. setUnit() and
// setMonster() write the three values into the matching columns.
struct Stats {
    int hp, atk, def;
};

}  // namespace

// Fixture that owns one running game at a time. SetUp starts an English one, and tests with a case
// table call start() again for each row, so that changes made to the database by one row don't
// reach the next. The usual order is start(), SQL on the unit and monster rows, startBattle(),
// then stepping frames: the battle is built from what the database and preferences hold at that
// moment.
class ExtraTest : public ::testing::Test {
protected:
    void SetUp() override { start(LanguageType::ENGLISH); }

    // The order matters. The database check reaches the file through the driver, so it comes
    // before the reset, and the module record and log are cleared after it, so that lines written
    // while the game shuts down don't stay for the next test. The null test covers a launch that
    // failed before there was a driver.
    void TearDown() override {
        if (m_driver) {
            testsupport::expectIntact(testsupport::gameDb(d()));
        }
        m_driver.reset();
        platform::ModuleRecord::clear();
        LogCapture::clear();
    }

    // The real application on a fresh data folder, its title showing; achievements add nothing.
    void start(LanguageType language) {
        // A failed launch returns from start() before the frames and SQL below touch the driver.
        // When that happens inside SetUp, GoogleTest doesn't run the test body at all.
        ASSERT_NO_FATAL_FAILURE(testsupport::launchGame(m_driver, language));
        d().frames(2);
        // The exact damage and HP numbers in the tests depend on this statement, because an
        // achievement bonus would shift them. It runs before any battle is built.
        sql("UPDATE achivment SET lockflg = 1, unlockstage = 99");
        // Drops the lines of the launch, so that tests which look for a line, or for its absence,
        // see only what came after this point.
        LogCapture::clear();
    }

    // Dereferences without a check, so it may be used only after start() has succeeded.
    Driver& d() { return *m_driver; }

    void sql(const std::string& statement) { testsupport::sqlExec(testsupport::gameDb(d()), statement); }
    std::string one(const std::string& query) { return testsupport::sqlOne(testsupport::gameDb(d()), query); }

    // Stored stats of a unit with level cap 10 and no bonus bought, so they are the effective ones.
    void setUnit(int id, const Stats& s) {
        // With cap 10 and no bonus rows the formula in ExtraLayoutPerParty adds 3 * (0 + 0 + 0) +
        // 10 * 0 = 0, which is why the stored numbers can be used directly as the expected ones.
        // The WHERE clause leaves the other units as installed.
        sql("UPDATE unit SET hp = " + std::to_string(s.hp) + ", atk = " + std::to_string(s.atk) +
            ", def = " + std::to_string(s.def) + ", lv_max = 10, hp_soul = 0, atk_soul = 0, def_soul = 0 WHERE id = " +
            std::to_string(id));
    }
    // Changes the one row that belongs to this course and round; other rounds keep their installed
    // values. An UPDATE that matches no row changes nothing and raises no SQL error, so the row
    // has to exist.
    void setMonster(int mode, int round, const Stats& s) {
        sql("UPDATE extramonster SET hp = " + std::to_string(s.hp) + ", atk = " + std::to_string(s.atk) +
            ", def = " + std::to_string(s.def) + " WHERE mode = " + std::to_string(mode) +
            " AND stageid = " + std::to_string(round));
    }

    // Pushes the battle of course `mode` with the three slots, as the party choice does.
    ExtraGameScene* startBattle(int mode, int unit1, int unit2, int unit3) {
        // The preferences are how the party and course reach the battle, so they must be written
        // before createScene(). A slot value of 0 stands for an empty slot.
        d().prefSet("pref_extra_mode", mode);
        d().prefSet("pref_extra_unit1", unit1);
        d().prefSet("pref_extra_unit2", unit2);
        d().prefSet("pref_extra_unit3", unit3);
        Director::getInstance()->pushScene(ExtraGameScene::createScene());
        // One frame is stepped before the screen is asked for, so that the pushed scene is the
        // current one. It also counts towards the countdown. The cast yields null if some other
        // screen is on top, hence the null checks in the callers.
        d().frames(1);
        return dynamic_cast<ExtraGameScene*>(d().screenLayer());
    }

    // Frames until `done` holds (checked after each), or -1 after `limit` frames.
    int stepUntil(const std::function<bool()>& done, int limit) {
        // The condition is not tested before the first frame, so success is always 1 or more and
        // callers can write EXPECT_GT(..., 0). The number returned is also a duration in frames,
        // which ExtraCountdownThenRounds uses.
        for (int i = 1; i <= limit; ++i) {
            d().frames(1);
            if (done()) return i;
        }
        return -1;
    }

    // A one-unit party that falls at its first contact, after taking 200 and dealing `attack`.
    ExtraGameScene* quickWipe(int attack) {
        // The monster's 201 attack less the unit's 1 defence gives 200 damage against 1 HP, and
        // the sum counts the whole 200, not just the HP that was left. With defence 0 the monster
        // takes the full `attack`, and its 100000 HP keep it standing. So with attack 800 the
        // total is 800 - 200 + 100 for round 1 = 700.
        setUnit(1, {1, attack, 1});
        setMonster(1, 1, {100000, 201, 0});
        ExtraGameScene* extra = startBattle(1, 1, 0, 0);
        // EXPECT with an explicit return is needed here because the ASSERT macros return without a
        // value, which doesn't compile in a function that returns a pointer.
        EXPECT_NE(extra, nullptr);
        if (extra == nullptr) return nullptr;
        // The 600 frames cover the countdown and the walk to the first contact. On a timeout the
        // failure is recorded, but the battle is still returned, so the caller's checks on the
        // board run too.
        EXPECT_GT(stepUntil([&] { return extra->getChildByTag(ExtraGameScene::kTagResult) != nullptr; }, 600), 0);
        return extra;
    }

    static std::vector<std::string> toasts(Node* screen) { return testsupport::toastTexts(screen); }


    std::unique_ptr<Driver> m_driver;
};

TEST_F(ExtraTest, ExtraLayoutPerParty) {
    // The HP shown is the unit's with 3 per ten levels of cap past the first ten and per bonus
    // row, and 10 more per HP row: the Archer with cap 50, one HP row and two ATK rows has
    // 28 + 3 * (4 + 1 + 2) + 10.
    const struct {
        const char* id;
        // Unit ids by slot. Both 0 and an id with no row, such as 99, are expected to leave the
        // slot without unit, panel or portrait, and the units in the other slots don't move up.
        int units[3];
        const char* setup;
        const char* hp[3];    // "" for an empty slot
        const char* name[3];
    } cases[] = {
        {"full party", {1, 2, 3}, "", {"HP 46", "HP 34", "HP 62"}, {"Swordsman", "Archer", "Shield Guard"}},
        {"slot 2 only", {0, 2, 0}, "", {"", "HP 34", ""}, {"", "Archer", ""}},
        {"unknown unit left empty", {99, 1, 0}, "", {"", "HP 46", ""}, {"", "Swordsman", ""}},
        {"bonus rows and cap", {2, 0, 0}, "UPDATE unit SET lv_max = 50, hp_soul = 1, atk_soul = 2 WHERE id = 2",
         {"HP 59", "", ""}, {"Archer", "", ""}},
    };
    // Home positions belong to the slot, not to the order of the units present: the Archer alone
    // in slot 2 is expected at (40, 525), not at the first position.
    const Vec2 homes[3] = {Vec2(80, 555), Vec2(40, 525), Vec2(40, 585)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        start(LanguageType::ENGLISH);
        if (*c.setup) sql(c.setup);
        ExtraGameScene* extra = startBattle(1, c.units[0], c.units[1], c.units[2]);
        ASSERT_NE(extra, nullptr);
        EXPECT_EQ(labelText(extra, ExtraGameScene::kTagRoundBanner), "Round  1");
        EXPECT_NE(extra->getChildByTag(ExtraGameScene::kTagStageMap), nullptr);
        EXPECT_NE(dynamic_cast<ExtraModeMonster*>(extra->getChildByTag(ExtraGameScene::kTagMonster)), nullptr);
        EXPECT_NE(dynamic_cast<ColectiomFire*>(extra->getChildByTag(ExtraGameScene::kTagMeteor)), nullptr);
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(s + 1);
            // The empty HP text doubles as the marker for an empty slot, so one table column
            // drives both the presence checks and the text check.
            const bool filled = *c.hp[s] != '\0';
            // Adding the slot index works because the unit, panel, HP, name and portrait tags each
            // run consecutively over the three slots; renumbering one of these groups would break
            // the lookups.
            auto* unit = dynamic_cast<ExtraModeUnit*>(extra->getChildByTag(ExtraGameScene::kTagUnit1 + s));
            ASSERT_EQ(unit != nullptr, filled);
            EXPECT_EQ(extra->getChildByTag(ExtraGameScene::kTagPanel1 + s) != nullptr, filled);
            if (!filled) continue;
            EXPECT_EQ(unit->getPosition(), homes[s]);
            EXPECT_EQ(labelText(extra, ExtraGameScene::kTagHp1 + s), c.hp[s]);
            EXPECT_EQ(labelText(extra, ExtraGameScene::kTagName1 + s), c.name[s]);
            auto* portrait = dynamic_cast<ExtraModeUnit*>(extra->getChildByTag(ExtraGameScene::kTagPortrait1 + s));
            ASSERT_NE(portrait, nullptr);
            // The portraits are 120 apart going down: 400, 280 and 160 for slots 1 to 3.
            EXPECT_EQ(portrait->getPositionY(), static_cast<float>(400 - 120 * s));
        }
    }
}

TEST_F(ExtraTest, ExtraCountdownThenRounds) {
    // The unit must outlive round 1 for round 2 to start: the monster's attack of 1 takes 1 of its
    // 100 HP, while the unit's 50 easily covers the monster's single HP.
    setUnit(1, {100, 50, 0});
    setMonster(1, 1, {1, 1, 0});
    ExtraGameScene* extra = startBattle(1, 1, 0, 0);
    ASSERT_NE(extra, nullptr);
    // Finds the unit by its tag at each use, so the checks after the round change don't rely on a
    // pointer taken before it.
    auto unit = [&] { return dynamic_cast<ExtraModeUnit*>(extra->getChildByTag(ExtraGameScene::kTagUnit1)); };

    // 1.2 s of countdown: nobody walks.
    d().frames(60);
    // With the frame from startBattle() this is 61 frames in and still counting down; ten frames
    // later the battle must be running. The two checks bracket the moment of the change.
    EXPECT_FALSE(extra->isRunning());
    EXPECT_EQ(unit()->getState(), ExtraModeUnitState::idle);
    d().frames(10);
    EXPECT_TRUE(extra->isRunning());
    EXPECT_EQ(unit()->getState(), ExtraModeUnitState::moving);

    // The first contact fells the 1-HP monster; the next round starts with its own countdown.
    ASSERT_GT(stepUntil([&] { return extra->getRound() == 2; }, 400), 0);
    // stepUntil() stopped on the very frame the round number changed, so these checks see the new
    // round before its countdown has passed: the unit is idle again and back at its home position.
    EXPECT_FALSE(extra->isRunning());
    EXPECT_EQ(unit()->getState(), ExtraModeUnitState::idle);
    EXPECT_EQ(unit()->getPosition(), Vec2(80, 555));
    EXPECT_EQ(labelText(extra, ExtraGameScene::kTagRoundBanner), "Round  2");
    auto* monster = dynamic_cast<ExtraModeMonster*>(extra->getChildByTag(ExtraGameScene::kTagMonster));
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->getid(), 2);
    EXPECT_EQ(monster->getState(), ExtraModeMonsterState::alive);
    // The second countdown has to last more than 60 and at most 80 frames, so it must neither be
    // skipped nor run much longer than the first.
    EXPECT_GT(stepUntil([&] { return extra->isRunning(); }, 80), 60);
}

// A tap during the countdown launches the meteor; its full attack counts in neither sum.
TEST_F(ExtraTest, ExtraMeteorHitCountsInNoSum) {
    // Defence 500 is there to show that the meteor ignores it: the monster must lose exactly
    // getatk(), with nothing subtracted.
    setMonster(1, 1, {1000, 1, 500});
    ExtraGameScene* extra = startBattle(1, 1, 0, 0);
    ASSERT_NE(extra, nullptr);
    auto* meteor = dynamic_cast<ColectiomFire*>(extra->getChildByTag(ExtraGameScene::kTagMeteor));
    auto* monster = dynamic_cast<ExtraModeMonster*>(extra->getChildByTag(ExtraGameScene::kTagMonster));
    ASSERT_NE(meteor, nullptr);
    d().tap(kField);
    EXPECT_EQ(meteor->getState(), ColectiomFireState::flying);
    // Stops on the first frame the HP drops. The zero sums below therefore also show that no unit
    // had touched the monster yet and that the loss came from the meteor alone.
    ASSERT_GT(stepUntil([&] { return monster->gethp() < 1000; }, 200), 0);
    EXPECT_EQ(monster->gethp(), 1000 - meteor->getatk());
    EXPECT_EQ(meteor->getState(), ColectiomFireState::spent);
    EXPECT_EQ(extra->getDamageDealt(), 0);
    EXPECT_EQ(extra->getDamageTaken(), 0);
}

// Each side deals its attack less the other's defence, but at least 1. In "attack above defence"
// the unit takes 20 - 12 = 8 and deals 30 - 0 = 30; in "both blocked" 7 - 50 and 5 - 9 both end up
// as 1.
TEST_F(ExtraTest, ExtraContactDamageAtLeastOneBothWays) {
    const struct {
        const char* id;
        Stats unit, monster;
        int toUnit, toMonster;
    } cases[] = {
        {"defence equals attack", {100, 30, 12}, {1000, 12, 0}, 1, 30},
        {"attack above defence", {100, 30, 12}, {1000, 20, 0}, 8, 30},
        {"attack below defence", {100, 5, 0}, {1000, 7, 9}, 7, 1},
        {"both blocked", {100, 5, 50}, {1000, 7, 9}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        start(LanguageType::ENGLISH);
        setUnit(1, c.unit);
        setMonster(1, 1, c.monster);
        ExtraGameScene* extra = startBattle(1, 1, 0, 0);
        ASSERT_NE(extra, nullptr);
        // Stepping ends on the first frame with damage, so sums, HP and labels all reflect exactly
        // one contact. The unit survives in each row, as the largest hit is 8 of 100 HP, so its
        // state is damage and the round goes on.
        ASSERT_GT(stepUntil([&] { return extra->getDamageTaken() > 0; }, 400), 0);

        EXPECT_EQ(extra->getDamageTaken(), c.toUnit);
        EXPECT_EQ(extra->getDamageDealt(), c.toMonster);
        auto* unit = dynamic_cast<ExtraModeUnit*>(extra->getChildByTag(ExtraGameScene::kTagUnit1));
        auto* monster = dynamic_cast<ExtraModeMonster*>(extra->getChildByTag(ExtraGameScene::kTagMonster));
        EXPECT_EQ(unit->gethp(), c.unit.hp - c.toUnit);
        EXPECT_EQ(unit->getState(), ExtraModeUnitState::damage);
        EXPECT_EQ(monster->gethp(), c.monster.hp - c.toMonster);
        EXPECT_EQ(labelText(extra, ExtraGameScene::kTagHp1), "HP " + std::to_string(c.unit.hp - c.toUnit));
        // The red popup beside the panel and the damage number at the unit.
        EXPECT_NE(d().findLabel(std::to_string(c.toUnit), extra), nullptr);
        EXPECT_NE(d().findLabel(std::to_string(c.toMonster), extra), nullptr);
    }
}

// The total is damage dealt, less damage taken, plus 100 per round reached. It replaces the stored
// score only when greater, with no special case for the sign: -50 does not replace 0 but does
// replace -100.
TEST_F(ExtraTest, ExtraGameOverScoresStoresBetterAndSubmits) {
    const struct {
        const char* id;
        LanguageType language;
        int attack;
        int stored;
        int total;
        int storedAfter;
        std::vector<std::string> lines;
    } cases[] = {
        {"beats stored", LanguageType::ENGLISH, 800, 500, 700, 700,
         {"Given damage  800pt", "The damage  -200pt", "Round bonus  100pt", "Total  700pt"}},
        {"below stored", LanguageType::ENGLISH, 400, 500, 300, 500,
         {"Given damage  400pt", "The damage  -200pt", "Round bonus  100pt", "Total  300pt"}},
        {"negative kept out", LanguageType::JAPANESE, 50, 0, -50, 0,
         {"与ダメージ  50pt", "被ダメージ  -200pt", "Roundボーナス  100pt", "合計  -50pt"}},
        {"negative beats lower", LanguageType::ENGLISH, 50, -100, -50, -50,
         {"Given damage  50pt", "The damage  -200pt", "Round bonus  100pt", "Total  -50pt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        start(c.language);
        // Started before the battle in the two tests that look for score or ranking calls in the
        // module record.
        ASSERT_TRUE(platform::DesktopHost::start(MORVEL_JAR));
        sql("UPDATE extramode SET score = " + std::to_string(c.stored) + " WHERE id = 1");
        // Cleared after the host start and before the battle, so the submission found below must
        // come from this battle.
        platform::ModuleRecord::clear();
        ExtraGameScene* extra = quickWipe(c.attack);
        ASSERT_NE(extra, nullptr);

        for (const std::string& line : c.lines) EXPECT_NE(d().findLabel(line, extra), nullptr) << line;
        EXPECT_EQ(one("SELECT score FROM extramode WHERE id = 1"), std::to_string(c.storedAfter));
        // The total is submitted for course 1 whether or not it was stored: "below stored" sends
        // 300 while the database keeps 500, and a negative total is sent as it is.
        EXPECT_TRUE(contains(platform::ModuleRecord::lines(), "playscoresubmit(1," + std::to_string(c.total) + ")"));
        // The party, the monster and its bar are gone; the settings no longer open.
        for (int tag : {7, 10, 32}) EXPECT_EQ(extra->getChildByTag(tag), nullptr) << tag;
        EXPECT_TRUE(extra->isPaused());
        d().tap(kSettings);
        EXPECT_EQ(std::count_if(extra->getChildren().begin(), extra->getChildren().end(),
                                [](Node* n) { return dynamic_cast<ConfigLayer*>(n) != nullptr; }),
                  0);
    }
}

TEST_F(ExtraTest, ExtraFinalRoundEndsTheCourse) {
    const struct {
        const char* id;
        // In SQL the comparison (stageid = 2) is 1 for round 2 and 0 for the others, so this one
        // statement sets the flag there and clears it on the remaining rounds of the course.
        const char* data;
        bool logsGap;
    } cases[] = {
        {"end flag on round 2", "UPDATE extramonster SET endflg = (stageid = 2) WHERE mode = 1", false},
        {"no row for round 2", "DELETE FROM extramonster WHERE mode = 1 AND stageid = 2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        start(LanguageType::ENGLISH);
        sql(c.data);
        // With 1 HP each monster of the course falls at the first contact, since the least damage
        // is 1. It comes after the row's own statement, so a deleted round 2 stays deleted.
        sql("UPDATE extramonster SET hp = 1 WHERE mode = 1");
        setUnit(1, {100, 50, 100});
        ExtraGameScene* extra = startBattle(1, 1, 0, 0);
        ASSERT_NE(extra, nullptr);
        ASSERT_GT(stepUntil([&] { return extra->getChildByTag(ExtraGameScene::kTagResult) != nullptr; }, 900), 0);
        // Both ways of ending leave the round at 2. Even when round 2 has no monster it counts for
        // the bonus, 2 * 100 = 200.
        EXPECT_EQ(extra->getRound(), 2);
        EXPECT_NE(d().findLabel("Round bonus  200pt", extra), nullptr);
        EXPECT_EQ(contains(LogCapture::gameLines(), "ExtraModeMonster: no monster for course 1 round 2"), c.logsGap);
        EXPECT_FALSE(contains(LogCapture::gameLines(), "round 3"));
    }
}

TEST_F(ExtraTest, ExtraVideoRewardFinishedOnce) {
    const struct {
        const char* id;
        // Watched and Failed play out by themselves after the dialog, while Manual does nothing
        // until the test fires the events.
        ADFMovieReward::Script script;
        const char* before;
        int souls;
        // The reward is 3 souls with a ceiling of 9999: 5 becomes 8, and 9997 + 3 stops at 9999.
        // The toast names 3 even when the ceiling swallowed part or all of it.
        int soulsAfter;
        std::vector<std::string> toasts;
    } cases[] = {
        {"watched, foreground then close", ADFMovieReward::Script::Watched, "", 5, 8, {"Get the soul 3 ."}},
        {"watched, close only", ADFMovieReward::Script::Manual, "", 9997, 9999, {"Get the soul 3 ."}},
        {"at the cap", ADFMovieReward::Script::Manual, "", 9999, 9999, {"Get the soul 3 ."}},
        {"failed", ADFMovieReward::Script::Failed, "", 5, 5, {}},
        {"souls unreadable", ADFMovieReward::Script::Manual, "DELETE FROM user", -1, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        start(LanguageType::ENGLISH);
        sql("UPDATE user SET soulA = " + std::to_string(c.souls));
        // Script and readiness are set before the battle is created, so the offer menu can already
        // be there, hidden, in its first frames.
        ADFMovieReward::setScript(kVideo, c.script);
        ADFMovieReward::setPrepared(kVideo, true);
        // The same one-contact defeat as in quickWipe(), written out here because the offer has to
        // be examined while the battle is still going.
        setUnit(1, {1, 10, 1});
        setMonster(1, 1, {100000, 201, 0});
        ExtraGameScene* extra = startBattle(1, 1, 0, 0);
        ASSERT_NE(extra, nullptr);

        // Ready during the battle: there, but neither seen nor pressable.
        d().frames(1);
        auto* offer = dynamic_cast<Menu*>(extra->getChildByTag(ExtraGameScene::kTagOfferMenu));
        ASSERT_NE(offer, nullptr);
        EXPECT_FALSE(offer->isVisible());
        EXPECT_FALSE(offer->isEnabled());
        EXPECT_EQ(std::count_if(extra->getChildren().begin(), extra->getChildren().end(),
                                [](Node* n) { return n->getTag() == ExtraGameScene::kTagOfferMenu; }),
                  1);
        ASSERT_GT(stepUntil([&] { return extra->getChildByTag(ExtraGameScene::kTagResult) != nullptr; }, 600), 0);
        EXPECT_TRUE(offer->isVisible());
        EXPECT_TRUE(offer->isEnabled());
        // The user row is removed only now, with the board up, so that just the reward step meets
        // a missing row.
        if (*c.before) sql(c.before);

        d().tap(kOfferButton);
        auto* dialog = dynamic_cast<ConfilmLayer*>(extra->getChildren().back());
        ASSERT_NE(dialog, nullptr);
        EXPECT_NE(d().findLabel("Look at the video ad .", dialog), nullptr);
        d().tap(kDialogYes);
        if (c.script == ADFMovieReward::Script::Manual) {
            // No return to the foreground is fired in this sequence, so the close alone has to
            // complete the reward.
            for (auto event : {ADFMovieReward::Event::StartPlaying, ADFMovieReward::Event::FinishedPlaying,
                               ADFMovieReward::Event::AdClose}) {
                ADFMovieReward::fire(kVideo, event);
                d().frames(1);
            }
        }
        d().frames(20);

        // A value of -1 marks the case whose user row was deleted, where there is nothing to read
        // back.
        if (c.souls >= 0) {
            EXPECT_EQ(one("SELECT soulA FROM user"), std::to_string(c.soulsAfter));
        }
        EXPECT_EQ(d().prefGet("pref_shokai_douga_flg"), 0);
        // Comparing the whole list also proves that the reward is given once: in the Watched case
        // both the foreground return and the close arrive, yet there is one toast and 5 souls
        // become 8, not 11.
        EXPECT_EQ(toasts(extra), c.toasts);
        if (c.script == ADFMovieReward::Script::Watched) {
            // The return to the foreground finished the reward before the close came.
            const std::vector<std::string>& log = LogCapture::gameLines();
            // A missing line gives the log's size as its position. The last comparison below
            // requires the close line to be present, and through the chain of less-than checks the
            // two before it must then be present too.
            auto at = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
            EXPECT_LT(at("finishedPlaying " + std::string(kVideo)), at("バックグラウンドから復活しました！！"));
            EXPECT_LT(at("バックグラウンドから復活しました！！"), at("adClose " + std::string(kVideo)));
            EXPECT_LT(at("adClose " + std::string(kVideo)), static_cast<long>(log.size()));
        }
        // The offer goes away after one attempt, also when the video failed, and the director must
        // be running again or the board would no longer react.
        EXPECT_EQ(extra->getChildByTag(ExtraGameScene::kTagOfferMenu), nullptr);
        EXPECT_FALSE(Director::getInstance()->isPaused());
        EXPECT_FALSE(Director::getInstance()->isAnimationStopped());
    }
}

TEST_F(ExtraTest, ExtraRetireFromSettings) {
    ExtraGameScene* extra = startBattle(1, 1, 2, 0);
    ASSERT_NE(extra, nullptr);
    // Long enough to be past the countdown, so Retire is tried in a running round.
    d().frames(100);
    const size_t depth = Director::getInstance()->getStackDepth();

    d().tap(kSettings);
    ASSERT_NE(dynamic_cast<ConfigLayer*>(extra->getChildren().back()), nullptr);
    EXPECT_TRUE(extra->isRunning());
    d().tap(kConfigThird);
    d().frames(2);

    // Retire empties the battle and pushes the title on top of it, so the stack grows by one. With
    // a depth of 2 before, the last two entries read 1 "ExtraGameScene" and 2 "TopScene".
    EXPECT_TRUE(extra->isStopped());
    EXPECT_EQ(extra->getChildrenCount(), 0u);
    EXPECT_EQ(Director::getInstance()->getStackDepth(), depth + 1);
    const std::vector<std::string> stack = d().stack();
    ASSERT_GE(stack.size(), 2u);
    EXPECT_EQ(stack[stack.size() - 2], std::to_string(depth - 1) + " \"ExtraGameScene\"");
    EXPECT_EQ(stack.back(), std::to_string(depth) + " \"TopScene\"");
}

TEST_F(ExtraTest, ExtraResultRankingThenTop) {
    start(LanguageType::JAPANESE);
    ASSERT_TRUE(platform::DesktopHost::start(MORVEL_JAR));
    ExtraGameScene* extra = quickWipe(10);
    ASSERT_NE(extra, nullptr);
    // A nonzero id means that the board has asked for a native ad. The id is kept to deliver the
    // ad to this request and to recognise its removal later.
    const int viewId = extra->getNativeAdViewId();
    ASSERT_NE(viewId, 0);
    ASSERT_TRUE(ImobileModule::deliverNativeAd(viewId, "Morvel ad", "Sponsored"));
    d().frames(1);
    EXPECT_NE(d().findLabel("[PR]Morvel ad", extra), nullptr);
    EXPECT_NE(d().findLabel("sponsored by  Sponsored", extra), nullptr);

    platform::ModuleRecord::clear();
    d().tap(kRankingButton);
    EXPECT_TRUE(contains(platform::ModuleRecord::lines(), "playshowranking(0)"));
    EXPECT_EQ(d().screenLayer(), extra);
    // Back from the board: the result stays, and the bonus check's notice comes up over it.
    platform::AppCover::uncover();
    d().frames(2);
    EXPECT_EQ(d().prefGet("pref_show_ranking"), 0);
    ASSERT_NE(dynamic_cast<ConfilmLayer*>(extra->getChildren().back()), nullptr);
    // The notice lies over the result board, so it is closed before TOP is tapped.
    d().tap(kDialogOk);
    d().frames(1);

    const size_t depth = Director::getInstance()->getStackDepth();
    d().tap(kTopButton);
    EXPECT_TRUE(contains(platform::ModuleRecord::lines(), "ImobileModule::removeNativeAdCallback(" + std::to_string(viewId) + ")"));
    d().wait(0.5);
    // TOP replaces the battle, so the depth stays the same, whereas Retire pushes the title and
    // leaves the emptied battle beneath it.
    EXPECT_EQ(Director::getInstance()->getStackDepth(), depth);
    EXPECT_EQ(d().stack().back(), std::to_string(depth - 1) + " \"TopScene\"");
    EXPECT_TRUE(contains(platform::ModuleRecord::lines(), std::string("ADFMovieReward::detachDelegate(") + kVideo + ")"));
}

// A video module that starts playing and then never reports (no finish, failure or close): once
// the app is back the battle's result runs again, so the bonus notice closes and TOP works.
TEST_F(ExtraTest, ExtraVideoThatNeverReportsEndsOnTheReturn) {
    ADFMovieReward::setScript(kVideo, ADFMovieReward::Script::Manual);
    ADFMovieReward::setPrepared(kVideo, true);
    ExtraGameScene* extra = quickWipe(10);
    ASSERT_NE(extra, nullptr);
    d().tap(kOfferButton);
    d().tap(kDialogYes);
    ADFMovieReward::fire(kVideo, ADFMovieReward::Event::StartPlaying);
    d().frames(1);
    // Playing pauses the director, and with no finish, failure or close to come, only the return
    // to the app can resume it. This check makes sure the test really starts from the paused
    // state.
    ASSERT_TRUE(Director::getInstance()->isPaused());
    ADFMovieReward::fire(kVideo, ADFMovieReward::Event::Background);
    d().frames(2);
    d().clockAdvance(1800);
    ADFMovieReward::fire(kVideo, ADFMovieReward::Event::Foreground);
    d().frames(2);

    EXPECT_FALSE(Director::getInstance()->isPaused());
    EXPECT_EQ(extra->getChildByTag(ExtraGameScene::kTagOfferMenu), nullptr);
    auto* notice = dynamic_cast<ConfilmLayer*>(extra->getChildren().back());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getLocalZOrder(), 100);
    d().tap(kDialogOk);
    d().frames(1);
    // The OK tap has to remove the notice; while one is still the last child, TOP below it would
    // not get the tap.
    EXPECT_EQ(dynamic_cast<ConfilmLayer*>(extra->getChildren().back()), nullptr);

    const size_t depth = Director::getInstance()->getStackDepth();
    d().tap(kTopButton);
    d().wait(0.5);
    EXPECT_EQ(d().stack().back(), std::to_string(depth - 1) + " \"TopScene\"");
}

// Only a request's view id is unregistered; a host that never asked (no result yet, or not a
// Japanese device) unregisters nothing, on Retire as in its teardown.
TEST_F(ExtraTest, ExtraUnregistersOnlyARequestedNativeAd) {
    const struct {
        const char* id;
        LanguageType language;
    } cases[] = {{"japanese", LanguageType::JAPANESE}, {"english", LanguageType::ENGLISH}};
    // The title's own notices hold requests of their own; only the battle's (none) matters here.
    const char* const kUnregisterNone = "ImobileModule::removeNativeAdCallback(0)";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        start(c.language);
        ExtraGameScene* extra = startBattle(1, 1, 0, 0);
        ASSERT_NE(extra, nullptr);
        // Ten frames are still within the countdown, so there is no result board and hence no ad
        // request in either language.
        d().frames(10);
        platform::ModuleRecord::clear();
        d().tap(kSettings);
        d().tap(kConfigThird);
        d().frames(2);
        ASSERT_TRUE(extra->isStopped());
        EXPECT_FALSE(contains(platform::ModuleRecord::lines(), kUnregisterNone)) << "on Retire";

        // Back down the stack past the battle, which is destroyed.
        Director::getInstance()->popScene();
        d().frames(2);
        // The first pop removes the title that Retire pushed, and this one removes the emptied
        // battle itself.
        Director::getInstance()->popScene();
        d().frames(2);
        // The detach line shows that the battle's teardown has really run. Without it the missing
        // unregister line below would prove nothing.
        ASSERT_TRUE(contains(platform::ModuleRecord::lines(), std::string("ADFMovieReward::detachDelegate(") + kVideo + ")"));
        EXPECT_FALSE(contains(platform::ModuleRecord::lines(), kUnregisterNone)) << "in its teardown";
    }
}
