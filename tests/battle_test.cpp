// The main battle driven frame by frame on a headless director: contacts, the meteor, the stage
// clear, save and resume through the temp tables, and the hardened edge cases.
#include "db_fixture.h"

#include "Application.h"
#include "ColectiomFire.h"
#include "CreateDB.h"
#include "Director.h"
#include "DrawNode.h"
#include "EventDispatcher.h"
#include "GameLayer.h"
#include "GameUnitEnamy.h"
#include "GameUnitPlayer.h"
#include "DesignPoints.h"
#include "HeadlessView.h"
#include "Labels.h"
#include "ImobileModule.h"
#include "Label.h"
#include "MainScene.h"
#include "ADFMovieReward.h"
#include "Renderer.h"
#include "Scene.h"
#include "SimpleAudioEngine.h"
#include "UserDefault.h"

#include <algorithm>
#include <functional>

using namespace engine;
using namespace testsupport::points;

namespace {

// The language query needs an application object; the battle only asks it for the language.
struct BattleTestApp : Application {
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// One step of game time: 55 frames make one second, so a frame count in these tests divided by 55
// gives seconds (22 frames are 0.4 s, 550 are 10 s).
const float kFrame = 1.f / 55;

}  // namespace

class BattleTest : public DbTest {
protected:
    // The order matters: the base set-up comes first because the preferences path is built from
    // m_root, and fnc_dbverChk has to succeed before the UPDATE statements have tables to work on.
    void SetUp() override {
        DbTest::SetUp();
        UserDefault::getInstance()->setFilePath(m_root + "/UserDefault.xml");
        Application::setLanguage(LanguageType::ENGLISH);
        startDirector();
        ASSERT_TRUE(CreateDB::fnc_dbverChk());
        // A known field: nobody deployed, every unit unlocked, every achievement locked out of
        // reach (so a clear unlocks nothing and stats are the stored ones), no power-up level.
        exec("UPDATE unit SET syutugeki_flg = 0, lock_flg = 0; UPDATE achivment SET lockflg = 1, unlockstage = 99;"
             "UPDATE collection SET lv = 0;");
        // Takes whatever was recorded so far and drops it, so a test starts with an empty sound
        // record.
        SimpleAudioEngine::getInstance()->takeRecord();
    }

    // The engine singletons outlive a single test, so the scene, the ad modules and the language
    // are put back here. The director goes first, which ends the battle before the database is
    // checked and the base class tears its part down.
    void TearDown() override {
        Director::getInstance()->reset();
        ImobileModule::reset();
        ADFMovieReward::reset();
        Application::useLocaleLanguage();
        expectIntact();
        DbTest::TearDown();
    }

    // No view: frames run the logic only (the sizes are still the design size), which keeps the
    // long battles fast; the picture test attaches a headless view.
    static void startDirector() { Director::getInstance()->setAnimationInterval(kFrame); }

    static void attachView() { testsupport::attachHeadlessView(); }

    // Drops the running screen and everything the engine holds, as leaving the app would.
    void restartDirector() {
        // The reset destroys the scene, so the screen pointer is cleared before anyone can follow
        // it, and the frame interval is set again. The database is left alone, which is what lets
        // a test save, restart and resume.
        Director::getInstance()->reset();
        screen = nullptr;
        startDirector();
    }

    // A main screen (so the battle's calls reach its bars and dialogs) running its first frame.
    GameLayer* startMain() {
        // The main screen is taken from child index 1 of its scene, so a change in the order of
        // the scene's children would break the unchecked cast. Table changes and preferences a
        // test wants the battle to load must be written before this call.
        Scene* scene = MainScene::createScene();
        screen = static_cast<MainScene*>(scene->getChildAt(1));
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->runFrame();
        return battle();
    }

    // The battle layer alone as the scene's screen layer: no "MainScene" is found.
    GameLayer* startPlain() {
        // Leaves the screen pointer unset, so helpers that go through it (battle, notices, toasts,
        // powerUpLabel, slotHasButton) must not be used after this start.
        Scene* scene = Scene::create();
        GameLayer* layer = GameLayer::create();
        scene->addChild(layer);
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->runFrame();
        return layer;
    }

    // Needs startMain to have run, since it follows the screen pointer without a check.
    GameLayer* battle() const { return static_cast<GameLayer*>(screen->getChildByTag(8)); }

    // Runs frames without looking at the result; zero frames is valid and leaves the battle where
    // it stands.
    static void step(int frames) {
        for (int i = 0; i < frames; ++i) Director::getInstance()->runFrame();
    }

    // Frames run until `done` holds (checked after each frame), or -1 after `limit` frames.
    static int stepUntil(const std::function<bool()>& done, int limit) {
        // The frame runs before the check, so a condition that already holds still costs one frame
        // and returns 1, never 0. Callers can therefore test for success with "greater than 0" and
        // also use the result as a duration in frames.
        for (int i = 1; i <= limit; ++i) {
            Director::getInstance()->runFrame();
            if (done()) return i;
        }
        return -1;
    }

    // Keeps the layer's child order, which is why back() gives the newest HP bar. The pointers are
    // only good until a later frame removes the node.
    static std::vector<Node*> tagged(Node* layer, int tag) {
        std::vector<Node*> out;
        for (Node* child : layer->getChildren())
            if (child->getTag() == tag) out.push_back(child);
        return out;
    }

    static std::vector<std::string> texts(Node* layer, int tag) {
        std::vector<std::string> out;
        for (Node* node : tagged(layer, tag)) out.push_back(testsupport::labelText(node));
        return out;
    }

    // A dying monster is still found while it fades out; null comes back only once it has left the
    // layer or was never there. Tests that dereference the result directly count on the monster
    // still being present.
    static GameUnitEnamy* monster(Node* layer, int id) {
        for (Node* node : tagged(layer, 4))
            if (static_cast<GameUnitEnamy*>(node)->getid() == id) return static_cast<GameUnitEnamy*>(node);
        return nullptr;
    }

    static void tapAt(const Vec2& p) {
        EventDispatcher::getInstance()->queueTouch(TouchPhase::Began, 0, p);
        Director::getInstance()->runFrame();
        EventDispatcher::getInstance()->queueTouch(TouchPhase::Ended, 0, p);
        Director::getInstance()->runFrame();
    }
    // On the battle field, clear of the screen's buttons.
    static void tap() { tapAt(kField); }

    // std::stoi throws when the value does not start with a number, so a NULL or empty result ends
    // the test instead of passing as 0.
    int intOf(const std::string& sql) const { return std::stoi(one(sql)); }

    // What the main screen shows of the battle's calls: the notice dialogs (tag 23) with their
    // four lines, the toasts' messages, a power-up's price label and a unit slot's button.
    std::vector<std::array<std::string, 4>> notices() const {
        std::vector<std::array<std::string, 4>> out;
        for (Node* notice : tagged(screen, 23)) out.push_back(testsupport::dialogLines(notice));
        return out;
    }
    std::vector<std::string> toasts() const { return testsupport::toastTexts(screen); }
    std::string powerUpLabel(int kind) const {
        return testsupport::labelText(screen->getChildByTag(21), 10 + kind);
    }
    bool slotHasButton(int slot) const {
        Node* icon = screen->getChildByTag(101 + slot);
        return icon && icon->getChildByTag(500);
    }

    // Not owned: the scene keeps the object alive. It is valid from startMain until the next
    // director reset.
    MainScene* screen = nullptr;
};

// A walking unit meets monster 1 of stage 1; stats are the stored ones (level cap 10, no bonus).
TEST_F(BattleTest, BattleContactDamageBothWays) {
    struct Row {
        const char* id;
        int unitHp, unitAtk, unitDef;
        int monsterHp, monsterAtk, monsterDef;
        std::vector<std::string> red, black;
        int unitHpAfter, unitState;
        int monsterHpAfter, monsterState;
    };
    const std::vector<Row> rowsTable = {
        {"trade", 46, 10, 3, 40, 8, 2, {"5"}, {"8"}, 41, GameUnitPlayerState::damage, 32, GameUnitEnamyState::alive},
        {"defence-above-attack", 46, 10, 20, 40, 8, 2, {}, {"8"}, 46, GameUnitPlayerState::damage, 32,
         GameUnitEnamyState::alive},
        {"nothing-gets-through", 46, 1, 20, 40, 8, 5, {}, {"0"}, 46, GameUnitPlayerState::damage, 40,
         GameUnitEnamyState::alive},
        {"unit-falls", 5, 10, 5, 40, 10, 2, {"5"}, {"8"}, 0, GameUnitPlayerState::dead, 32, GameUnitEnamyState::alive},
        {"monster-falls", 46, 10, 3, 8, 8, 2, {"5"}, {"8"}, 41, GameUnitPlayerState::damage, 0,
         GameUnitEnamyState::dead},
    };
    for (const Row& row : rowsTable) {
        SCOPED_TRACE(row.id);
        restartDirector();
        exec("UPDATE user SET stage_id = 1, moneyA = 50; UPDATE unit SET syutugeki_flg = 1, lock_flg = 0, lv_max = 10, "
             "hp = " + std::to_string(row.unitHp) + ", atk = " + std::to_string(row.unitAtk) +
             ", def = " + std::to_string(row.unitDef) + " WHERE id = 1; UPDATE monster SET hp = " +
             std::to_string(row.monsterHp) + ", atk = " + std::to_string(row.monsterAtk) +
             ", def = " + std::to_string(row.monsterDef) + " WHERE id = 1;");
        GameLayer* layer = startMain();
        ASSERT_NE(layer, nullptr);
        SimpleAudioEngine::getInstance()->takeRecord();

        ASSERT_GT(stepUntil([&] { return !tagged(layer, 7).empty(); }, 400), 0);
        auto* unit = static_cast<GameUnitPlayer*>(tagged(layer, 3).at(0));
        GameUnitEnamy* target = monster(layer, 1);
        EXPECT_EQ(texts(layer, 6), row.red);
        EXPECT_EQ(texts(layer, 7), row.black);
        EXPECT_EQ(tagged(layer, 5).size(), 1u);
        EXPECT_EQ(unit->gethp(), row.unitHpAfter);
        EXPECT_EQ(unit->getState(), row.unitState);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->gethp(), row.monsterHpAfter);
        EXPECT_EQ(target->getState(), row.monsterState);
        // The contact is at the unit's front edge: the monster's left edge reached it.
        EXPECT_LE(target->getPos_X(), unit->getPos_X());
        EXPECT_EQ(tagged(layer, 7).at(0)->getPositionX(), static_cast<float>(unit->getPos_X()));
        const std::vector<std::string> sound = SimpleAudioEngine::getInstance()->takeRecord();
        EXPECT_TRUE(std::any_of(sound.begin(), sound.end(),
                                [](const std::string& call) { return call.rfind("effect res/SE/atk.mp3 ", 0) == 0; }));
        if (row.monsterState == GameUnitEnamyState::dead) {
            EXPECT_EQ(intOf("SELECT moneyA FROM user"), 50 + 25);
            // The money bar was rebuilt with the new gold.
            auto* gold = static_cast<Label*>(screen->getChildByTag(15)->getChildByTag(2));
            EXPECT_EQ(gold->getString(), "75G");
        }
        if (row.unitState == GameUnitPlayerState::damage && row.monsterState == GameUnitEnamyState::alive) {
            // Bounced 60 points back, then walking again.
            const float contactX = unit->getPositionX();
            step(22);
            EXPECT_EQ(unit->getState(), GameUnitPlayerState::moving);
            EXPECT_NEAR(unit->getPositionX(), contactX - 60.f, 2.f);
        }
    }
}

TEST_F(BattleTest, BattleFallenUnitRespawnsAtHomeWithFullHp) {
    // With 5 HP and no defence against 50 attack the unit falls at the first contact, while 1000
    // HP keep the monster standing. The wait of 1.0 is the time in seconds the unit stays away.
    exec("UPDATE unit SET syutugeki_flg = 1, lock_flg = 0, lv_max = 10, hp = 5, def = 0, wait = 1.0 WHERE id = 1;"
         "UPDATE monster SET hp = 1000, atk = 50 WHERE id = 1;");
    GameLayer* layer = startMain();
    ASSERT_GT(stepUntil([&] { return !tagged(layer, 7).empty(); }, 400), 0);
    auto* unit = static_cast<GameUnitPlayer*>(tagged(layer, 3).at(0));
    EXPECT_EQ(unit->getState(), GameUnitPlayerState::dead);

    // The states run dead, remove, appear on the same object, so the unit pointer stays valid
    // through the whole respawn. The remove state is caught in its first frame, when the unit is
    // already home with full HP but invisible.
    ASSERT_GT(stepUntil([&] { return unit->getState() == GameUnitPlayerState::remove; }, 40), 0);
    EXPECT_EQ(unit->getPosition(), Vec2(0, 800 - 275));
    EXPECT_EQ(unit->gethp(), 5);
    EXPECT_EQ(unit->getOpacity(), 0);
    const int hidden = stepUntil([&] { return unit->getState() == GameUnitPlayerState::appear; }, 100);
    // A wait of 1.0 s at 55 frames a second gives 55 frames, with two frames of tolerance for
    // where the state changes fall.
    EXPECT_NEAR(hidden, 55, 2);
}

TEST_F(BattleTest, BattleUnitsEnterInCyclingLanes) {
    exec("UPDATE unit SET syutugeki_flg = 1, lock_flg = 0 WHERE id IN (1, 2, 3, 4);");
    GameLayer* layer = startMain();
    struct Entry {
        int frame;
        Vec2 at;
        int z;
    };
    std::vector<Entry> entered;
    // Counts from the frame after startMain. The 160 frames are enough for the fourth entry at
    // about 138, and the loop ends early once four are recorded.
    for (int frame = 1; frame <= 160 && entered.size() < 4; ++frame) {
        step(1);
        std::vector<Node*> units = tagged(layer, 3);
        // Units enter with different z orders, so the last child need not be the newest one.
        // Sorting by arrival puts the latest unit at the back.
        std::sort(units.begin(), units.end(), [](Node* a, Node* b) { return a->getArrival() < b->getArrival(); });
        if (units.size() > entered.size()) {
            Node* unit = units.back();
            // Position and z order are copied in the entry frame, before the unit walks away from
            // x = 0. This relies on no more than one unit entering per frame.
            entered.push_back({frame, unit->getPosition(), unit->getLocalZOrder()});
            EXPECT_FLOAT_EQ(unit->getScale(), 1.3f);
        }
    }
    ASSERT_EQ(entered.size(), 4u);
    // The first unit enters after 1 s and the next ones every 0.5 s: 1.5 s x 55 = 82.5, seen in
    // frame 83, then 110 and 137.5, seen in frame 138. The lane height cycles through 525, 555 and
    // 575, and a higher lane has a lower z order, so it is drawn behind. The fourth unit is back
    // in the first lane.
    const Entry expected[4] = {{55, Vec2(0, 525), 5}, {83, Vec2(0, 555), 4}, {110, Vec2(0, 575), 3},
                               {138, Vec2(0, 525), 5}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(entered[k].frame, expected[k].frame, 2);
        EXPECT_EQ(entered[k].at, expected[k].at);
        EXPECT_EQ(entered[k].z, expected[k].z);
    }
}

// Stage 2 holds monsters 2 and 3; nobody is deployed, so only the meteor fights.
class BattleMeteorTest : public BattleTest {
protected:
    // Level 7 gives the meteor 70 attack. The defence of 50 is there to show that it is not
    // subtracted, and 1000 HP let the monsters survive several hits. Monster 2 stands at 300,
    // ahead of monster 3 at 400 on the meteor's way.
    void SetUp() override {
        BattleTest::SetUp();
        exec("UPDATE user SET stage_id = 2; UPDATE collection SET lv = 7 WHERE id = 5;"
             "UPDATE monster SET hp = 1000, def = 50 WHERE id IN (2, 3);"
             "UPDATE monster SET pos_x = 300 WHERE id = 2; UPDATE monster SET pos_x = 400 WHERE id = 3;");
    }
};

TEST_F(BattleMeteorTest, BattleMeteorHitsFirstMonsterOncePerFlight) {
    GameLayer* layer = startMain();
    auto* meteor = static_cast<ColectiomFire*>(layer->getChildByTag(9));
    ASSERT_NE(meteor, nullptr);
    EXPECT_EQ(meteor->getatk(), 70);
    EXPECT_FLOAT_EQ(meteor->getScale(), 0.7f);

    // Two flights take monster 2 from 1000 to 930 and then to 860. The second one shows that the
    // meteor can hit again after it has been ready.
    for (int flight = 1; flight <= 2; ++flight) {
        SCOPED_TRACE(flight);
        tap();
        // Still flying after the two frames of the tap, well before the first monster is reached.
        EXPECT_EQ(meteor->getState(), ColectiomFireState::flying);
        ASSERT_GT(stepUntil([&] { return meteor->getState() == ColectiomFireState::spent; }, 200), 0);
        // Full attack through 50 defence, on the first monster in child order only.
        EXPECT_EQ(monster(layer, 2)->gethp(), 1000 - 70 * flight);
        EXPECT_EQ(monster(layer, 3)->gethp(), 1000);
        // Exactly one number: neither a second hit in this flight nor a label left over from the
        // flight before.
        EXPECT_EQ(texts(layer, 7), std::vector<std::string>{"70"});
        EXPECT_TRUE(texts(layer, 6).empty());
        // A new flight needs the ready state, so the loop waits for it before the next tap. The
        // further 120 frames show that no damage arrives late.
        ASSERT_GT(stepUntil([&] { return meteor->getState() == ColectiomFireState::ready; }, 40), 0);
        step(120);
        EXPECT_EQ(monster(layer, 2)->gethp(), 1000 - 70 * flight);
    }
    // With no party only the meteor can win: 10 s later nobody has entered or been hurt.
    step(550);
    EXPECT_TRUE(tagged(layer, 3).empty());
    EXPECT_EQ(monster(layer, 3)->gethp(), 1000);
    EXPECT_EQ(layer->getStageId(), 2);
}

TEST_F(BattleMeteorTest, BattleMeteorPassesADyingMonster) {
    GameLayer* layer = startMain();
    auto* meteor = static_cast<ColectiomFire*>(layer->getChildByTag(9));
    GameUnitEnamy* first = monster(layer, 2);
    tap();
    // Just before the meteor reaches the first monster, that one starts dying.
    ASSERT_GT(stepUntil([&] { return meteor->getPos_X() >= first->getPos_X() - 12; }, 200), 0);
    // 1000 damage equals the monster's full HP. It stays on the layer while it dies, so the meteor
    // really does meet it and has to pass over it.
    first->getActionDamage(1000);
    EXPECT_EQ(first->getState(), GameUnitEnamyState::dead);
    ASSERT_GT(stepUntil([&] { return meteor->getState() != ColectiomFireState::flying; }, 200), 0);
    // Monster 3 takes the full 70, which shows that the dying monster did not use up the flight's
    // one hit.
    EXPECT_EQ(monster(layer, 3)->gethp(), 1000 - 70);
}

TEST_F(BattleMeteorTest, BattleLastStageRepeatsAndPaysAgainCapped) {
    exec("UPDATE user SET stage_id = 40, soulA = 9997; UPDATE unit SET lock_flg = 1 WHERE id = 31;"
         "UPDATE achivment SET unlockstage = 40 WHERE id = 12;"
         "DELETE FROM monster WHERE stage_id = 40 AND id <> (SELECT MIN(id) FROM monster WHERE stage_id = 40);"
         "UPDATE monster SET hp = 1, pos_x = 300 WHERE stage_id = 40;");
    ASSERT_EQ(one("SELECT soul FROM stage WHERE id = 40"), "5");
    // The strip's last page shows unit 31 in slot 0.
    UserDefault::getInstance()->setIntegerForKey("pref_main_unit_page", 6);
    GameLayer* layer = startMain();
    EXPECT_FALSE(slotHasButton(0));
    const std::vector<std::array<std::string, 4>> expected = {
        {"New unit unlock !", "Stage clear bonus : 5Soul Get!", "", ""},
        {"", "Stage clear bonus : 5Soul Get!", "", ""}};
    for (size_t clear = 1; clear <= 2; ++clear) {
        SCOPED_TRACE(clear);
        auto* meteor = static_cast<ColectiomFire*>(layer->getChildByTag(9));
        ASSERT_GT(stepUntil([&] { return meteor->getState() == ColectiomFireState::ready; }, 100), 0);
        // The notice of the first clear takes every touch until its OK closes it.
        if (clear == 2) tapAt(kDialogOk);
        tap();
        ASSERT_GT(stepUntil([&] { return notices() == decltype(notices()){expected[clear - 1]}; }, 300), 0);
        EXPECT_EQ(one("SELECT stage_id || '|' || soulA FROM user"), "40|9999");
        EXPECT_EQ(layer->getStageId(), 40);
        EXPECT_TRUE(layer->isBattleRunning());
        EXPECT_EQ(tagged(layer, 4).size(), 1u);
        EXPECT_EQ(static_cast<Label*>(layer->getChildByTag(2))->getString(), "Stage：40");
    }
    EXPECT_TRUE(slotHasButton(0));
    EXPECT_EQ(toasts(), std::vector<std::string>{"Achievement Unlock"});
    EXPECT_EQ(one("SELECT lock_flg FROM unit WHERE id = 31"), "0");
    EXPECT_EQ(one("SELECT lockflg FROM achivment WHERE id = 12"), "0");
}

TEST_F(BattleTest, BattleStageClearNotices) {
    // The dialogs are matched against kakunin and the toasts against keikoku. An empty list means
    // that nothing of that kind may appear.
    struct Row {
        const char* id;
        bool japanese;
        int soul, soulsBefore;
        bool lockedUnit, lockedAchievement;
        std::vector<std::array<std::string, 4>> kakunin;
        std::vector<std::string> keikoku;
        int soulsAfter;
    };
    // The dialog opens when there is a bonus or a unit unlock, and a bonus of 0 leaves its line
    // blank. An achievement alone gives just a toast. In "bonus-capped" 9998 + 3 = 10001 is stored
    // as 9999.
    const std::vector<Row> table = {
        {"bonus", false, 3, 10, false, false, {{"", "Stage clear bonus : 3Soul Get!", "", ""}}, {}, 13},
        {"bonus-capped", false, 3, 9998, false, false, {{"", "Stage clear bonus : 3Soul Get!", "", ""}}, {}, 9999},
        {"unlock", false, 0, 10, true, false, {{"New unit unlock !", "", "", ""}}, {}, 10},
        {"nothing", false, 0, 10, false, false, {}, {}, 10},
        {"achievement-only", false, 0, 10, false, true, {}, {"Achievement Unlock"}, 10},
        {"japanese", true, 3, 10, true, true,
         {{"ユニットのロックが解除されました!", "ステージクリアボーナス : 3魂Get!", "", ""}}, {"実績が解除されました"}, 13},
    };
    BattleTestApp app;
    for (const Row& row : table) {
        SCOPED_TRACE(row.id);
        restartDirector();
        // Set in every row, so one row's language never carries over to the next, and before
        // startMain so that the screen is built in it.
        Application::setLanguage(row.japanese ? LanguageType::JAPANESE : LanguageType::ENGLISH);
        // Each clear leaves the player on stage 2 and may unlock things, so the stage, the souls
        // and all locks are put back for every row.
        exec("UPDATE user SET stage_id = 1, soulA = " + std::to_string(row.soulsBefore) +
             "; UPDATE stage SET soul = " + std::to_string(row.soul) + " WHERE id = 1;"
             "UPDATE unit SET lock_flg = 0; UPDATE achivment SET lockflg = 1, unlockstage = 99;");
        if (row.lockedUnit) exec("UPDATE unit SET lock_flg = 1, unlock = 1 WHERE id = 31;");
        if (row.lockedAchievement) exec("UPDATE achivment SET unlockstage = 1 WHERE id = 12;");
        UserDefault::getInstance()->setIntegerForKey("pref_main_unit_page", 6);
        GameLayer* layer = startMain();
        EXPECT_EQ(slotHasButton(0), !row.lockedUnit);
        // Called directly, without a fight, so the result depends only on the row's tables and not
        // on battle timing.
        layer->fnc_StageClear();
        EXPECT_EQ(notices(), row.kakunin);
        EXPECT_EQ(toasts(), row.keikoku);
        // The strip was rebuilt when the clear unlocked unit 31.
        EXPECT_TRUE(slotHasButton(0));
        EXPECT_EQ(one("SELECT stage_id || '|' || soulA FROM user"), "2|" + std::to_string(row.soulsAfter));
        EXPECT_EQ(one("SELECT count(*) FROM unit WHERE lock_flg = 1"), "0");
        EXPECT_EQ(layer->getStageId(), 2);
        EXPECT_TRUE(layer->isBattleRunning());
    }
}

// The clear's writes go together: whichever of them fails, nothing of the clear is stored, nothing
// is announced and the same stage is played again (its bonus still to be won once).
TEST_F(BattleTest, BattleStageClearFailingPartStoresNothing) {
    struct Row {
        const char* id;
        const char* trigger;  // the statement that fails
    };
    const Row table[] = {
        {"unlock", "BEFORE UPDATE ON unit"},
        {"souls", "BEFORE UPDATE OF soulA ON user"},
        {"achievement", "BEFORE UPDATE ON achivment"},
        {"next stage", "BEFORE UPDATE OF stage_id ON user"},
        {"power-up timers", "BEFORE UPDATE ON temp_collection"},
        {"saved enemies", "BEFORE DELETE ON temp_enemy"},
    };
    BattleTestApp app;
    for (const Row& row : table) {
        SCOPED_TRACE(row.id);
        restartDirector();
        exec("UPDATE user SET stage_id = 1, soulA = 10; UPDATE stage SET soul = 3 WHERE id = 1;"
             "UPDATE unit SET lock_flg = 0; UPDATE unit SET lock_flg = 1, unlock = 1 WHERE id = 31;"
             "UPDATE achivment SET lockflg = 1, unlockstage = 99; UPDATE achivment SET unlockstage = 1 WHERE id = 12;"
             "DELETE FROM temp_enemy;");
        GameLayer* layer = startMain();
        exec("INSERT INTO temp_enemy VALUES(1, 5, 1); CREATE TRIGGER fail " + std::string(row.trigger) +
             " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        engine::LogCapture::clear();
        layer->fnc_StageClear();
        exec("DROP TRIGGER fail");
        EXPECT_TRUE(logged("stage 1 clear not stored; the stage starts again"));
        EXPECT_EQ(one("SELECT stage_id || '|' || soulA FROM user"), "1|10");
        EXPECT_EQ(one("SELECT lock_flg FROM unit WHERE id = 31"), "1");
        EXPECT_EQ(one("SELECT lockflg FROM achivment WHERE id = 12"), "1");
        EXPECT_EQ(one("SELECT count(*) FROM temp_enemy"), "1");
        EXPECT_TRUE(notices().empty());
        EXPECT_TRUE(toasts().empty());
        EXPECT_EQ(layer->getStageId(), 1);
        EXPECT_TRUE(layer->isBattleRunning());
        // The next clear of the same stage pays once.
        layer->fnc_StageClear();
        EXPECT_EQ(one("SELECT stage_id || '|' || soulA FROM user"), "2|13");
    }
}

TEST_F(BattleTest, BattleClearAwayFromMainScreenStaysStopped) {
    exec("UPDATE stage SET soul = 3 WHERE id = 1;");
    GameLayer* layer = startPlain();
    // The clear stores the new stage first and then needs the main screen to go on. Without one
    // the player's row says 2 while the layer stays on stage 1, paused.
    layer->fnc_StageClear();
    EXPECT_FALSE(layer->isBattleRunning());
    EXPECT_TRUE(layer->isPaused());
    EXPECT_EQ(layer->getStageId(), 1);
    EXPECT_EQ(one("SELECT stage_id FROM user"), "2");
}

TEST_F(BattleTest, BattleSavedPowerUpComesBackWithWholeSeconds) {
    // A monster with 100000 HP and no attack, and nobody deployed, keeps the stage from being
    // cleared while the timer runs.
    exec("UPDATE monster SET hp = 100000, atk = 0 WHERE id = 1; UPDATE collection SET lv = 1 WHERE id = 2;");
    startMain();
    screen->fnc_Game_setCollection(2);
    step(951);
    // 30 s less 950 steps of 1/55 s (the first step is 0 s long): 12.7 s left.
    EXPECT_EQ(powerUpLabel(2), "time 12");
    screen->fnc_SaveGame();
    EXPECT_TRUE(logged("ゲームデータ保存"));
    // Only whole seconds are stored: the 12.7 s left become 12. Power-ups that are not running are
    // saved as 0.
    EXPECT_EQ(rows("SELECT id, active_time FROM temp_collection ORDER BY id"),
              (std::vector<std::string>{"1|0", "2|12", "3|0", "4|0"}));
    EXPECT_EQ(rows("SELECT id, hp, stage_id FROM temp_enemy"), std::vector<std::string>{"1|100000|1"});

    // A new main screen runs ATK for those 12 s; a unit entering meanwhile gets +30 attack.
    restartDirector();
    // The unit is deployed only now, after the save, so it enters while the restored power-up is
    // already running.
    exec("UPDATE unit SET syutugeki_flg = 1, lock_flg = 0, lv_max = 10, atk = 10 WHERE id = 1;");
    GameLayer* layer = startMain();
    ASSERT_GT(stepUntil([&] { return !tagged(layer, 3).empty(); }, 100), 0);
    auto* unit = static_cast<GameUnitPlayer*>(tagged(layer, 3).at(0));
    EXPECT_EQ(unit->getatk(), 40);
    EXPECT_EQ(powerUpLabel(2).rfind("time ", 0), 0u);
    // The label going back to the price is the visible sign that the power-up has ended.
    const std::string price = "cost " + one("SELECT cost FROM collection WHERE id = 2");
    const int ended = stepUntil([&] { return powerUpLabel(2) == price; }, 800);
    // 12 s are 660 frames. The unit entered after about 1 s, so 55 of them are already gone and
    // about 605 remain.
    EXPECT_NEAR(ended, 12 * 55 - 55, 3);
    // The end takes the bonus off a unit already on the field: 40 goes back to 10.
    EXPECT_EQ(unit->getatk(), 10);
}

// Stage 2: monster 2 is hurt and monster 3 falls just before the save, either still fading out
// (saved with HP 0) or already gone.
TEST_F(BattleTest, BattleResumeBringsBackTheLivingSavedMonsters) {
    struct Row {
        const char* id;
        int framesAfterFall;
        std::vector<std::string> saved;
    };
    const std::vector<Row> table = {{"dying-at-save", 0, {"2|35|2", "3|0|2"}}, {"gone-at-save", 30, {"2|35|2"}}};
    for (const Row& row : table) {
        SCOPED_TRACE(row.id);
        restartDirector();
        exec("UPDATE user SET stage_id = 2, moneyA = 0; DELETE FROM temp_enemy;");
        GameLayer* layer = startMain();
        monster(layer, 2)->getActionDamage(10);
        monster(layer, 3)->getActionDamage(1000);
        step(row.framesAfterFall);
        screen->fnc_SaveGame();
        EXPECT_EQ(rows("SELECT id, hp, stage_id FROM temp_enemy"), row.saved);
        EXPECT_EQ(one("SELECT moneyA FROM user"), "20");

        restartDirector();
        layer = startMain();
        ASSERT_EQ(tagged(layer, 4).size(), 1u);
        EXPECT_EQ(monster(layer, 2)->gethp(), 35);
        EXPECT_EQ(monster(layer, 2)->getmaxhp(), 45);
        step(2);
        // The HP bar shows the loss at once: red from the HP left to the right end.
        // The newest bar; the previous frame's one goes at the next action step.
        std::vector<Node*> bars = tagged(layer, 8);
        ASSERT_FALSE(bars.empty());
        const auto& segments = static_cast<DrawNode*>(bars.back())->getSegments();
        ASSERT_EQ(segments.size(), 2u);
        const int right = static_cast<int>(monster(layer, 2)->getContentSize().width / 4);
        EXPECT_EQ(segments[1].from.x, static_cast<float>(static_cast<int>(2 * right * (35.f / 45.f)) - right));
        EXPECT_EQ(segments[1].to.x, static_cast<float>(right));
        EXPECT_TRUE(tagged(layer, 3).empty());
        step(60);
        EXPECT_EQ(one("SELECT moneyA FROM user"), "20");
    }
}

TEST_F(BattleTest, BattleResumeWithOnlyDeadMonstersClearsAtOnce) {
    exec("UPDATE user SET stage_id = 2, moneyA = 0;");
    GameLayer* layer = startMain();
    monster(layer, 2)->getActionDamage(1000);
    monster(layer, 3)->getActionDamage(1000);
    screen->fnc_SaveGame();
    EXPECT_EQ(rows("SELECT id, hp FROM temp_enemy"), (std::vector<std::string>{"2|0", "3|0"}));

    restartDirector();
    layer = startMain();
    EXPECT_TRUE(tagged(layer, 4).empty());
    step(2);
    EXPECT_EQ(one("SELECT stage_id FROM user"), "3");
    EXPECT_EQ(layer->getStageId(), 3);
    // Gold of the two falls only, paid once.
    EXPECT_EQ(one("SELECT moneyA FROM user"), "40");
    EXPECT_EQ(one("SELECT count(*) FROM temp_enemy"), "0");
}

TEST_F(BattleTest, BattleRebuildEndsPowerUpsThatDoNotComeBack) {
    // At the clear 30 / 55 = 0.55 s have gone by. Power-up 2 then has 0.45 s left, which is stored
    // as 0 and so ends early, while power-up 3 has 19.45 s left and goes on with 19. One frame
    // later it is just under 19 and shows 18.
    exec("UPDATE collection SET lv = 1 WHERE id IN (2, 3);"
         "UPDATE temp_collection SET active_time = 1 WHERE id = 2;"
         "UPDATE temp_collection SET active_time = 20 WHERE id = 3;");
    GameLayer* layer = startMain();
    step(30);
    layer->fnc_StageClear();
    EXPECT_EQ(rows("SELECT id, active_time FROM temp_collection ORDER BY id"),
              (std::vector<std::string>{"1|0", "2|0", "3|19", "4|0"}));
    EXPECT_EQ(powerUpLabel(2), "cost " + one("SELECT cost FROM collection WHERE id = 2"));
    step(1);
    EXPECT_EQ(powerUpLabel(3), "time 18");
}

TEST_F(BattleTest, BattleAbsentPiecesAreSkipped) {
    // No map file, and a monster whose maximum HP is 0: an empty bar, no division.
    exec("UPDATE stage SET map_file = 'missing.tmx' WHERE id = 1; UPDATE monster SET hp = 0 WHERE id = 1;");
    GameLayer* layer = startPlain();
    EXPECT_EQ(layer->getChildByTag(1), nullptr);
    step(2);
    std::vector<Node*> bars = tagged(layer, 8);
    ASSERT_FALSE(bars.empty());
    const auto& segments = static_cast<DrawNode*>(bars.back())->getSegments();
    ASSERT_EQ(segments.size(), 2u);
    // Both segments start at the left end, so the filled part has no length and the red covers the
    // whole bar.
    EXPECT_EQ(segments[1].from.x, segments[0].from.x);
    // A monster with 0 HP from the table does not make the stage count as cleared by itself.
    EXPECT_TRUE(layer->isBattleRunning());
}

TEST_F(BattleTest, BattleFailedRebuildIsLoggedAndStopsTheLayer) {
    // The next stage has no row, so the rebuild cannot read it.
    exec("DELETE FROM stage WHERE id = 2;");
    GameLayer* layer = startMain();
    // The clear has already stored stage 2 and shown its notice by the time the rebuild fails, so
    // both are still there afterwards.
    layer->fnc_StageClear();
    EXPECT_TRUE(logged("fnc_reset_stage:"));
    EXPECT_FALSE(layer->isBattleRunning());
    EXPECT_TRUE(layer->isPaused());
    EXPECT_EQ(one("SELECT stage_id FROM user"), "2");
    // The stopped layer must not clear the stage again in later frames, which would open a second
    // notice.
    step(10);
    EXPECT_EQ(notices().size(), 1u);
}

// A long battle with the whole party, power-ups starting and ending, units falling and
// respawning, monsters removing themselves and stages being rebuilt (run under ASan in CI).
TEST_F(BattleTest, BattleLongFightStaysSound) {
    exec("UPDATE unit SET syutugeki_flg = 1, lock_flg = 0; UPDATE collection SET lv = 3;"
         "UPDATE monster SET hp = 400 WHERE stage_id = 1;");
    GameLayer* layer = startMain();
    // All four power-ups start at once, and number 2 is asked for again ten rounds later.
    for (int kind = 1; kind <= 4; ++kind) screen->fnc_Game_setCollection(kind);
    int cleared = 0;
    int lastStage = layer->getStageId();
    for (int second = 0; second < 45; ++second) {
        if (second == 10) screen->fnc_Game_setCollection(2);
        tap();
        // Together with the two frames of the tap this makes 55 frames, so each round is one
        // second and the battle lasts 45.
        step(53);
        // Looks at the stage once per round, so several clears within one second would count as
        // one.
        if (layer->getStageId() != lastStage) {
            ++cleared;
            lastStage = layer->getStageId();
        }
    }
    EXPECT_GE(cleared, 1);
    // A fallen unit comes back as the same node, so the number of units must not grow with each
    // respawn.
    EXPECT_LE(tagged(layer, 3).size(), 31u);
    EXPECT_TRUE(layer->isBattleRunning());
}

TEST_F(BattleTest, BattleScreenshotShowsTheHpBar) {
    attachView();
    GameLayer* layer = startMain();
    step(2);
    const Renderer& renderer = Director::getInstance()->drawFrame();
    ASSERT_TRUE(renderer.savePng(m_root + "/battle.png"));
    GameUnitEnamy* target = monster(layer, 1);
    const Size size = target->getContentSize();
    const int x = static_cast<int>(target->getPositionX()) - static_cast<int>(size.width / 4) + 2;
    const int y = static_cast<int>(target->getPositionY()) + static_cast<int>(size.height / 2 + 20);
    EXPECT_EQ(renderer.pixelAt(x, y) & 0xFFFFFFu, 0x0000FFu);
}

TEST_F(BattleTest, BattleSpritesPowerUpsShakeAndMeteorLevels) {
    struct MeteorRow {
        int level, attack;
    };
    for (const MeteorRow& row : {MeteorRow{0, 3}, MeteorRow{1, 10}, MeteorRow{7, 70}}) {
        SCOPED_TRACE(row.level);
        exec("UPDATE collection SET lv = " + std::to_string(row.level) + " WHERE id = 5;");
        ColectiomFire* meteor = ColectiomFire::create();
        ASSERT_NE(meteor, nullptr);
        EXPECT_EQ(meteor->getatk(), row.attack);
    }

    exec("UPDATE unit SET lv_max = 10, hp = 40 WHERE id = 1; UPDATE collection SET lv = 1 WHERE id = 1;");
    GameLayer* layer = startPlain();
    Node* scene = layer->getParent();
    // The HP power-up is extra HP above the maximum; its end only cuts what is still above.
    GameUnitPlayer* unit = GameUnitPlayer::create(1, 0, 500);
    ASSERT_NE(unit, nullptr);
    scene->addChild(unit);
    unit->setCollectionHP(1);
    EXPECT_EQ(unit->gethp(), 70);
    unit->getActionDamage(20);
    EXPECT_EQ(unit->gethp(), 50);
    unit->setCollectionHP(0);
    EXPECT_EQ(unit->gethp(), 40);

    // Two hits 0.2 s apart shake the monster once; after the shake the next hit shakes again.
    GameUnitEnamy* target = GameUnitEnamy::create("1");
    ASSERT_NE(target, nullptr);
    scene->addChild(target);
    const Vec2 home = target->getPosition();
    target->getActionDamage(1);
    step(11);
    EXPECT_NE(target->getColor(), Color3B(255, 255, 255));
    target->getActionDamage(1);
    // The first shake goes on to its second, higher jump; a second shake would hold it at 10.
    float highest = 0;
    for (int i = 0; i < 12; ++i) {
        step(1);
        highest = std::max(highest, target->getPositionY() - home.y);
    }
    EXPECT_GT(highest, 15.f) << "the second hit started a shake of its own";
    EXPECT_EQ(target->gethp(), 28);
    EXPECT_EQ(target->getColor(), Color3B(255, 255, 255));
    EXPECT_EQ(target->getPosition(), home);
    target->getActionDamage(0);
    step(3);
    EXPECT_NE(target->getPosition(), home);
}
