// The title, help and main screens played through the driver as a player would: taps at the
// buttons' positions, the back key, the lifecycle and the video module's events, checked in the
// database, the preferences, the scene stack and the texts shown.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "DesignPoints.h"
#include "DbCheck.h"
#include "GameTestSupport.h"
#include "Labels.h"

#include "ADFMovieReward.h"
#include "AppCover.h"
#include "AppSettings.h"
#include "CollectionScene.h"
#include "ConfilmLayer.h"
#include "Director.h"
#include "Driver.h"
#include "GameLayer.h"
#include "ImobileModule.h"
#include "Label.h"
#include "Log.h"
#include "ModeSelectScene.h"
#include "ModuleRecord.h"
#include "Node.h"
#include "Scene.h"
#include "Sprite.h"
#include "TopScene.h"
#include "UnitScene.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

const int64_t kStart = testsupport::kStartClock;
const char* kVideo = AppSettings::kVideoAppId;

using namespace testsupport::points;

// Button centres of the main and help screens on the 480 x 800 design area.
const Vec2 kMainRestart(315, 735);
const Vec2 kMainOffer(80, 675);
const Vec2 kMainHpUp(75, 265);
const Vec2 kHelpTab2(355, 145);

using Lines = testsupport::DialogLines;

}  // namespace

class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override { start(LanguageType::ENGLISH); }

    void TearDown() override {
        d.reset();
        ImobileModule::reset();
        ADFMovieReward::reset();
        platform::AppCover::reset();
        platform::ModuleRecord::clear();
        LogCapture::clear();
    }

    // A fresh install on the title: the first return to the foreground already happened, so
    // every later one runs the whole foreground handler.
    void start(LanguageType language) {
        ASSERT_NO_FATAL_FAILURE(testsupport::launchGame(d, language));
        d->frames(1);
    }

    std::string dbFile() const { return testsupport::gameDb(*d); }

    // One value of a query on its own connection ("" when no row).
    std::string sql(const std::string& query) const { return testsupport::sqlOne(dbFile(), query); }
    void exec(const std::string& statements) const { testsupport::sqlExec(dbFile(), statements); }
    void expectIntact() const { testsupport::expectIntact(dbFile()); }

    Node* screen() const { return d->screenLayer(); }
    std::string screenName() const { return screen() ? screen()->getName() : ""; }
    GameLayer* battle() const { return screen() ? dynamic_cast<GameLayer*>(screen()->getChildByTag(8)) : nullptr; }

    // The confirmation dialogs on the screen at z, with their lines.
    std::vector<Lines> dialogs(int z) const { return testsupport::dialogsAt(screen(), z); }
    std::vector<std::string> toasts() const { return testsupport::toastTexts(screen()); }
    std::string labelText(const std::vector<int>& path) const { return testsupport::labelText(d->findByTagPath(path)); }
    bool logged(const std::string& line) const {
        const auto& lines = LogCapture::gameLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // A new title, through the help screen: its build runs the database check and its repairs.
    void reopenTitle() {
        d->tap(kDialogOk);
        d->tap(kTitleHelp);
        d->wait(0.2);
        d->tap(kHelpClose);
        d->wait(0.2);
    }

    // From the title (its bonus notice closed) to the main screen.
    void startMain() {
        d->tap(kDialogOk);
        d->tap(kTitleStart);
        d->frames(1);
        ASSERT_EQ(screenName(), "MainScene");
    }

    // Taps the meteor once a second until `done` holds; false after `seconds`.
    bool playUntil(const std::function<bool()>& done, int seconds) {
        for (int s = 0; s < seconds; ++s) {
            if (done()) return true;
            d->tap(kField);
            d->wait(1.0);
        }
        return done();
    }

    std::unique_ptr<Driver> d;
};

TEST_F(ScreensTest, ScreensTitleFirstStartShowsTheLoginBonus) {
    struct Row {
        const char* id;
        LanguageType language;
        const char* titleImage;
        float extraSize;
        Lines notice;
    };
    const Row table[] = {
        {"english", LanguageType::ENGLISH, "res/top/top_title_eng.png", 22,
         {"", "Play bonus : 3Soul get!", "The next Play bonus time: ", ""}},
        {"japanese", LanguageType::JAPANESE, "res/top/top_title.png", 32,
         {"", "ログインボーナス : 3魂獲得!", "次回ログインボーナス時間 : ", ""}},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.id);
        start(row.language);
        EXPECT_EQ(d->stack(), std::vector<std::string>{"0 \"TopScene\""});
        // The database was created and filled before the bonus check paid into it.
        EXPECT_EQ(sql("SELECT soulA FROM user"), "3");
        EXPECT_EQ(sql("SELECT count(*) FROM unit"), "31");
        const std::vector<Lines> notices = dialogs(10);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0][0], row.notice[0]);
        EXPECT_EQ(notices[0][1], row.notice[1]);
        EXPECT_EQ(notices[0][2], row.notice[2]);
        EXPECT_EQ(d->prefGet("pref_prev_time"), kStart);
        auto* title = dynamic_cast<Sprite*>(screen()->getChildByTag(2));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getFileName(), row.titleImage);
        Label* extra = d->findLabel("Extra");
        ASSERT_NE(extra, nullptr);
        EXPECT_EQ(extra->getFontSize(), row.extraSize);
        const std::vector<std::string> audio = d->audio();
        EXPECT_NE(std::find(audio.begin(), audio.end(), "music play res/BGM/bgm_RPG_tail2_01_Mugen.mp3 loop=1 frame=0"),
                  audio.end());
        expectIntact();
    }
}

// The screens start their music through one set-up, which the sound switch silences.
TEST_F(ScreensTest, ScreensMusicFollowsTheSoundSwitch) {
    const struct {
        const char* id;
        Scene* (*create)();
    } screens[] = {
        {"title", &TopScene::createScene},
        {"units", &UnitScene::createScene},
        {"collection", &CollectionScene::createScene},
        {"extra mode", &ModeSelectScene::createScene},
    };
    for (bool soundOn : {true, false}) {
        d->prefSet("pref_sound", soundOn ? 0 : 1);
        for (const auto& screen : screens) {
            SCOPED_TRACE(std::string(screen.id) + (soundOn ? ", sound on" : ", sound off"));
            d->audio();
            Director::getInstance()->pushScene(screen.create());
            d->frames(1);
            const std::vector<std::string> audio = d->audio();
            EXPECT_EQ(std::any_of(audio.begin(), audio.end(),
                                  [](const std::string& a) { return a.rfind("music play ", 0) == 0; }),
                      soundOn);
        }
    }
}

TEST_F(ScreensTest, ScreensStartClearsStageOneAndMovesOn) {
    startMain();
    // The title's scene stays under the pushed main screen, emptied.
    EXPECT_EQ(d->stack(), (std::vector<std::string>{"0 \"\"", "1 \"MainScene\""}));
    const std::string soul = sql("SELECT soul FROM stage WHERE id = 1");
    ASSERT_TRUE(playUntil([&] { return sql("SELECT stage_id FROM user") == "2"; }, 90));
    EXPECT_EQ(sql("SELECT soulA FROM user"), std::to_string(3 + std::stoi(soul)));
    const std::vector<Lines> notices = dialogs(15);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0][1], "Stage clear bonus : " + soul + "Soul Get!");
    d->frames(2);
    ASSERT_NE(battle(), nullptr);
    EXPECT_EQ(battle()->getStageId(), 2);
    expectIntact();
}

TEST_F(ScreensTest, ScreensBoostSellsForSoulsAndCountsDown) {
    // A monster nobody beats: no stage-clear souls come in between.
    exec("UPDATE collection SET lv = 1, cost = 2 WHERE id = 1; UPDATE monster SET hp = 100000 WHERE id = 1;");
    startMain();
    EXPECT_EQ(labelText({21, 11}), "cost 2");
    EXPECT_EQ(labelText({21, 15}), "Lv 1");
    // Locked kinds show the lock image and no price.
    EXPECT_EQ(d->findByTagPath({21, 12}), nullptr);

    d->tap(kMainHpUp);
    EXPECT_EQ(sql("SELECT soulA FROM user"), "1");
    EXPECT_EQ(labelText({15, 3}), "1");
    EXPECT_EQ(labelText({21, 11}), "time 29");
    d->wait(10.0);
    EXPECT_EQ(labelText({21, 11}), "time 19");
    // A running boost cannot be bought again.
    d->tap(kMainHpUp);
    EXPECT_EQ(sql("SELECT soulA FROM user"), "1");
    d->wait(20.5);
    EXPECT_EQ(labelText({21, 11}), "cost 2");

    // One soul short: refused with the toast, nothing taken.
    d->tap(kMainHpUp);
    EXPECT_EQ(sql("SELECT soulA FROM user"), "1");
    EXPECT_EQ(toasts(), std::vector<std::string>{"Soul is not enough"});
    EXPECT_EQ(labelText({21, 11}), "cost 2");
    expectIntact();
}

TEST_F(ScreensTest, ScreensBackgroundSavesAndForegroundResumesWithIdleGold) {
    startMain();
    d->wait(2.0);
    ASSERT_NE(battle(), nullptr);
    const std::string goldBefore = sql("SELECT moneyA + 10000 * moneyB FROM user");
    d->background();
    EXPECT_TRUE(logged("ゲームデータ保存"));
    EXPECT_FALSE(battle()->isBattleRunning());
    EXPECT_EQ(sql("SELECT count(*) FROM temp_enemy WHERE stage_id = 1"), "1");
    EXPECT_EQ(d->prefGet("pref_prev_time"), kStart);

    d->clockAdvance(600);
    d->foreground();
    EXPECT_TRUE(battle()->isBattleRunning());
    EXPECT_FALSE(Director::getInstance()->isAnimationStopped());
    // Ten idle minutes at the price of the unlocked units' next levels.
    const std::vector<Lines> notices = dialogs(100);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0][0].rfind("Waiting bonus : ", 0), 0u);
    EXPECT_GT(std::stoll(sql("SELECT moneyA + 10000 * moneyB FROM user")), std::stoll(goldBefore));
    EXPECT_EQ(d->prefGet("pref_prev_time"), kStart + 600);
    expectIntact();
}

TEST_F(ScreensTest, ScreensRestartFromStageOneForThreeSouls) {
    struct Row {
        const char* id;
        int souls;
        bool restarts;
    };
    for (const Row& row : {Row{"three-souls", 3, true}, Row{"two-souls", 2, false}}) {
        SCOPED_TRACE(row.id);
        start(LanguageType::ENGLISH);
        exec("UPDATE user SET stage_id = 5, soulA = " + std::to_string(row.souls) + ";");
        startMain();
        GameLayer* old = battle();
        ASSERT_NE(old, nullptr);
        EXPECT_EQ(old->getStageId(), 5);

        d->tap(kMainRestart);
        EXPECT_TRUE(Director::getInstance()->isPaused());
        ASSERT_EQ(dialogs(10).size(), 1u);
        EXPECT_EQ(dialogs(10)[0][1], "Are you sure you want to");
        d->tap(kDialogYes);
        if (row.restarts) {
            EXPECT_EQ(sql("SELECT stage_id || '|' || soulA FROM user"), "1|0");
            EXPECT_EQ(sql("SELECT sum(active_time) FROM temp_collection"), "0");
            EXPECT_EQ(labelText({15, 3}), "0");
            EXPECT_EQ(toasts(), std::vector<std::string>{"Completion"});
            EXPECT_TRUE(dialogs(10).empty());
            EXPECT_FALSE(Director::getInstance()->isPaused());
            d->wait(0.6);
            ASSERT_NE(battle(), nullptr);
            EXPECT_NE(battle(), old);
            EXPECT_EQ(battle()->getStageId(), 1);
            EXPECT_TRUE(battle()->isBattleRunning());
        } else {
            EXPECT_EQ(sql("SELECT stage_id || '|' || soulA FROM user"), "5|2");
            EXPECT_EQ(toasts(), std::vector<std::string>{"Soul is not enough"});
            EXPECT_EQ(dialogs(10).size(), 1u);
            EXPECT_TRUE(Director::getInstance()->isPaused());
            d->tap(kDialogNo);
            EXPECT_TRUE(dialogs(10).empty());
            EXPECT_FALSE(Director::getInstance()->isPaused());
            EXPECT_EQ(battle(), old);
            EXPECT_TRUE(old->isBattleRunning());
        }
        expectIntact();
    }
}

TEST_F(ScreensTest, ScreensHelpOpensSwitchesAndCloses) {
    d->tap(kDialogOk);
    d->tap(kTitleHelp);
    d->wait(0.2);
    EXPECT_EQ(d->stack(), std::vector<std::string>{"0 \"HelpScene\""});
    EXPECT_NE(d->findLabel("Basic"), nullptr);
    EXPECT_EQ(d->findLabel("Reincarnation")->getFontSize(), 22);
    d->tap(kHelpTab2);
    d->tap(kHelpTab2);
    std::vector<Node*> pages;
    for (Node* child : screen()->getChildren()) {
        if (child->getTag() == 1) pages.push_back(child);
    }
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(static_cast<Sprite*>(pages[0])->getFileName(), "res/help/help2.png");

    d->audio();
    d->tap(kHelpClose);
    d->wait(0.2);
    EXPECT_EQ(d->stack(), std::vector<std::string>{"0 \"TopScene\""});
    // A new title: its bonus check ran again (nothing due, so only the next time shows).
    ASSERT_EQ(dialogs(10).size(), 1u);
    EXPECT_EQ(dialogs(10)[0][1], "");
    const std::vector<std::string> audio = d->audio();
    ASSERT_GE(audio.size(), 2u);
    EXPECT_EQ(audio[1].rfind("music stop", 0), 0u);
}

TEST_F(ScreensTest, ScreensMainReturnsToANewTitle) {
    struct Row {
        const char* id;
        std::vector<Vec2> taps;  // none: the back key
    };
    const Row table[] = {{"back-key", {}}, {"settings-top", {kSettings, kConfigThird}}};
    for (const Row& row : table) {
        SCOPED_TRACE(row.id);
        start(LanguageType::ENGLISH);
        startMain();
        LogCapture::clear();
        if (row.taps.empty()) d->keyBack();
        for (const Vec2& p : row.taps) d->tap(p);
        EXPECT_TRUE(logged("ゲームデータ保存"));
        d->wait(0.3);
        EXPECT_EQ(d->stack(), (std::vector<std::string>{"0 \"\"", "1 \"TopScene\""}));
        EXPECT_EQ(dialogs(10).size(), 1u);
    }
}

TEST_F(ScreensTest, ScreensTitleBackKeyEndsTheApp) {
    // Elsewhere at once.
    d->keyBack();
    EXPECT_TRUE(d->ended());

    // On a Japanese device through the full-screen ad, when it closes.
    start(LanguageType::JAPANESE);
    d->keyBack();
    EXPECT_FALSE(d->ended());
    EXPECT_EQ(ImobileModule::getFullScreenShowing(), AppSettings::kImobileFullScreenSpotId);
    ASSERT_TRUE(ImobileModule::fireClose(AppSettings::kImobileFullScreenSpotId));
    d->frames(2);
    EXPECT_TRUE(d->ended());
}

TEST_F(ScreensTest, ScreensTitleRankingAndExtra) {
    d->tap(kDialogOk);
    d->tap(kTitleRanking);
    EXPECT_EQ(d->prefGet("pref_show_ranking"), 1);
    EXPECT_TRUE(logged("pref_show_ranking:1"));
    // The course choice is pushed over the emptied title.
    d->tap(kTitleExtra);
    d->frames(1);
    EXPECT_EQ(d->stack(), (std::vector<std::string>{"0 \"\"", "1 \"ModeSelectScene\""}));
}

TEST_F(ScreensTest, ScreensUnitSlotOpensTheStatusScreen) {
    startMain();
    // Unit 3 is locked on a new install: its slot is the lock icon alone.
    Node* locked = screen()->getChildByTag(103);
    ASSERT_NE(locked, nullptr);
    EXPECT_NE(locked->getChildByTag(1), nullptr);
    EXPECT_EQ(locked->getChildByTag(500), nullptr);
    EXPECT_EQ(locked->getChildByTag(300), nullptr);
    EXPECT_EQ(locked->getChildByTag(200), nullptr);

    LogCapture::clear();
    d->audio();
    d->tap(Vec2(80, 378));
    EXPECT_EQ(d->prefGet("pref_status_page"), 1);
    EXPECT_TRUE(logged("ゲームデータ保存"));
    const std::vector<std::string> audio = d->audio();
    EXPECT_TRUE(std::any_of(audio.begin(), audio.end(), [](const std::string& a) { return a.rfind("music stop", 0) == 0; }));
    d->wait(0.6);
    EXPECT_TRUE(Director::getInstance()->isTransitionRunning());
    d->wait(0.2);
    EXPECT_EQ(d->stack(), (std::vector<std::string>{"0 \"\"", "1 \"StatusScene\""}));
}

TEST_F(ScreensTest, ScreensUnitStripPages) {
    struct Row {
        const char* id;
        int page;
        int slots;
        bool left, right;
    };
    const Row table[] = {{"first", 0, 5, false, true}, {"middle", 3, 5, true, true}, {"last", 6, 1, true, false}};
    for (const Row& row : table) {
        SCOPED_TRACE(row.id);
        start(LanguageType::ENGLISH);
        exec("UPDATE unit SET lock_flg = 0, lv = 12;");
        d->prefSet("pref_main_unit_page", row.page);
        startMain();
        for (int j = 0; j < 5; ++j) {
            SCOPED_TRACE(j);
            EXPECT_EQ(screen()->getChildByTag(101 + j) != nullptr, j < row.slots);
            if (j < row.slots) {
                EXPECT_EQ(labelText({101 + j, 200}), "Lv 12");
            }
        }
        EXPECT_EQ(d->findByTagPath({17, 18}) != nullptr, row.left);
        EXPECT_EQ(d->findByTagPath({17, 19}) != nullptr, row.right);
    }
    // The left arrow turns the page back and keeps it.
    d->tap(Vec2(25, 390));
    EXPECT_EQ(d->prefGet("pref_main_unit_page"), 5);
    EXPECT_NE(d->findByTagPath({17, 19}), nullptr);
    EXPECT_NE(screen()->getChildByTag(105), nullptr);
}

// A stored page no page turn can store (below 0, or one whose rows wrap past 32 bits) shows the
// first page, with a line naming the key.
TEST_F(ScreensTest, ScreensUnitStripBadStoredPageShowsTheFirst) {
    for (int page : {-1, 1288490189}) {
        SCOPED_TRACE(page);
        start(LanguageType::ENGLISH);
        exec("UPDATE unit SET lock_flg = 0, lv = 12;");
        d->prefSet("pref_main_unit_page", page);
        LogCapture::clear();
        startMain();
        for (int j = 0; j < 5; ++j) EXPECT_EQ(labelText({101 + j, 200}), "Lv 12");
        EXPECT_EQ(d->findByTagPath({17, 18}), nullptr);
        EXPECT_NE(d->findByTagPath({17, 19}), nullptr);
        EXPECT_TRUE(testsupport::contains(LogCapture::gameLines(), "pref_main_unit_page: stored value '" +
                                                                         std::to_string(page) + "'"));
        // The right arrow turns to the second page from there.
        d->tap(Vec2(460, 390));
        EXPECT_EQ(d->prefGet("pref_main_unit_page"), 1);
    }
}

// Souls or gold that cannot be read are set to 0 by the title's repair and stored, so the next
// stage clear and the next gold drop are stored again; the rest of the save stays.
TEST_F(ScreensTest, ScreensTitleRepairsUnreadableSoulsAndGold) {
    const struct {
        const char* column;
        const char* value;
        const char* check;  // after the clear of stage 1
        const char* want;
    } table[] = {
        {"soulA", "NULL", "SELECT soulA = (SELECT soul FROM stage WHERE id = 1) FROM user", "1"},
        {"soulA", "10000", "SELECT soulA = (SELECT soul FROM stage WHERE id = 1) FROM user", "1"},
        {"moneyA", "NULL", "SELECT moneyA = (SELECT SUM(money) FROM monster WHERE stage_id = 1) FROM user", "1"},
        {"moneyD", "'abc'", "SELECT moneyD FROM user", "0"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(std::string(row.column) + " " + row.value);
        start(LanguageType::ENGLISH);
        exec("UPDATE user SET soulA = 0, moneyA = 0; UPDATE unit SET lv = 7 WHERE id = 1;");
        exec(std::string("UPDATE user SET ") + row.column + " = " + row.value);
        LogCapture::clear();
        // A new title runs the repair.
        reopenTitle();
        EXPECT_TRUE(
            logged(std::string("GameDate.db: user.") + row.column + " is not a number from 0 to 9999; 0 is stored"));
        EXPECT_EQ(sql(std::string("SELECT typeof(") + row.column + ") FROM user"), "integer");
        startMain();
        ASSERT_TRUE(playUntil([&] { return sql("SELECT stage_id FROM user") == "2"; }, 90));
        EXPECT_FALSE(logged("stage 1 clear not stored; the stage starts again"));
        EXPECT_EQ(sql(row.check), row.want);
        EXPECT_EQ(sql("SELECT lv FROM unit WHERE id = 1"), "7");
        expectIntact();
    }
}

// A power-up time that is no number of seconds ends that power-up; the battle comes back whole.
TEST_F(ScreensTest, ScreensBadPowerUpTimeKeepsTheBattle) {
    for (const char* value : {"'abc'", "2147483648", "-5", "NULL"}) {
        SCOPED_TRACE(value);
        start(LanguageType::ENGLISH);
        exec(std::string("UPDATE temp_collection SET active_time = ") + value + " WHERE id = 1;"
             "UPDATE temp_collection SET active_time = 12 WHERE id = 2; UPDATE collection SET lv = 1 WHERE id = 2;");
        LogCapture::clear();
        startMain();
        ASSERT_NE(battle(), nullptr);
        EXPECT_NE(battle()->getChildByTag(GameLayer::kTagStageMap), nullptr);
        EXPECT_NE(battle()->getChildByTag(GameLayer::kTagMonster), nullptr);
        EXPECT_EQ(labelText({21, 12}).rfind("time 1", 0), 0u) << labelText({21, 12});
        if (std::string(value) != "NULL") {
            EXPECT_TRUE(testsupport::contains(LogCapture::gameLines(), "temp_collection.active_time: stored value"));
        }
    }
}

// The back key while the restart dialog has paused the director still reaches the title.
TEST_F(ScreensTest, ScreensBackKeyOverThePausedRestartDialog) {
    startMain();
    d->tap(kMainRestart);
    ASSERT_TRUE(Director::getInstance()->isPaused());
    d->keyBack();
    d->wait(0.2);
    EXPECT_FALSE(Director::getInstance()->isPaused());
    EXPECT_EQ(d->stack(), (std::vector<std::string>{"0 \"\"", "1 \"TopScene\""}));
    EXPECT_EQ(sql("SELECT stage_id || '|' || soulA FROM user"), "1|3");
}

// The old battle, fading out after a restart, reaches a stage clear: it must not write its next
// stage over the restart.
TEST_F(ScreensTest, ScreensStageClearDuringTheRestartFadeIsIgnored) {
    startMain();
    GameLayer* old = battle();
    d->tap(kMainRestart);
    for (Node* child : std::vector<Node*>(old->getChildren())) {
        if (child->getTag() == 4) child->removeFromParent();
    }
    d->tap(kDialogYes);
    d->wait(0.6);
    EXPECT_EQ(sql("SELECT stage_id FROM user"), "1");
    ASSERT_NE(battle(), nullptr);
    EXPECT_EQ(battle()->getStageId(), 1);
    EXPECT_TRUE(dialogs(15).empty());
    expectIntact();
}

TEST_F(ScreensTest, ScreensVideoOfferOnceAnHour) {
    struct Row {
        const char* id;
        int64_t minutesSinceReward;  // -1: never rewarded
        bool offered;
    };
    const Row table[] = {{"fresh", -1, true}, {"59-minutes", 59, false}, {"60-minutes", 60, true}};
    for (const Row& row : table) {
        SCOPED_TRACE(row.id);
        start(LanguageType::ENGLISH);
        if (row.minutesSinceReward >= 0) {
            d->prefSet("pref_prev_ad_douga_time", static_cast<int32_t>(kStart - row.minutesSinceReward * 60 - 59));
        }
        startMain();
        ADFMovieReward::fire(kVideo, ADFMovieReward::Event::PrepareSuccess);
        ADFMovieReward::fire(kVideo, ADFMovieReward::Event::PrepareSuccess);
        d->frames(2);
        int offers = 0;
        for (Node* child : screen()->getChildren()) offers += child->getTag() == 24 ? 1 : 0;
        // A second offer never joins the first.
        EXPECT_EQ(offers, row.offered ? 1 : 0);
    }
}

// The video paid on the main screen: the return to the foreground and the module's close both
// finish it, but the toast and the flag's reset happen once.
TEST_F(ScreensTest, ScreensVideoRewardIsFinishedOnce) {
    startMain();
    ADFMovieReward::setPrepared(kVideo, true);
    d->frames(1);
    d->tap(kMainOffer);
    ASSERT_EQ(dialogs(10).size(), 1u);
    EXPECT_EQ(dialogs(10)[0][0], "Look at the video ad .");
    d->tap(kDialogYes);
    // StartPlaying, Background, FinishedPlaying, Foreground, AdClose: one a frame.
    d->frames(8);
    EXPECT_EQ(sql("SELECT soulA FROM user"), "6");
    EXPECT_EQ(d->prefGet("pref_shokai_douga_flg"), 0);
    EXPECT_EQ(d->prefGet("pref_prev_ad_douga_time"), kStart);
    EXPECT_TRUE(logged("adClose " + std::string(kVideo)));
    EXPECT_EQ(toasts(), std::vector<std::string>{"Get the soul 3 ."});
    EXPECT_EQ(screen()->getChildByTag(24), nullptr);
    EXPECT_FALSE(Director::getInstance()->isPaused());
    EXPECT_FALSE(Director::getInstance()->isAnimationStopped());
    ASSERT_NE(battle(), nullptr);
    EXPECT_TRUE(battle()->isBattleRunning());
    EXPECT_EQ(labelText({15, 3}), "6");
    expectIntact();
}

// A reward whose souls cannot be written is not announced: no toast, no pending flag.
TEST_F(ScreensTest, ScreensVideoRewardNotWrittenIsNotAnnounced) {
    startMain();
    ADFMovieReward::setScript(kVideo, ADFMovieReward::Script::Manual);
    ADFMovieReward::setPrepared(kVideo, true);
    d->frames(1);
    d->tap(kMainOffer);
    d->tap(kDialogYes);
    ADFMovieReward::fire(kVideo, ADFMovieReward::Event::StartPlaying);
    d->frames(1);
    // Another connection holds the write lock: reads work, the reward's write cannot commit.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(dbFile().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ADFMovieReward::fire(kVideo, ADFMovieReward::Event::FinishedPlaying);
    d->frames(1);
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    ADFMovieReward::fire(kVideo, ADFMovieReward::Event::AdClose);
    d->frames(2);
    EXPECT_EQ(sql("SELECT soulA FROM user"), "3");
    EXPECT_EQ(d->prefGet("pref_shokai_douga_flg"), 0);
    EXPECT_TRUE(toasts().empty());
    EXPECT_FALSE(Director::getInstance()->isPaused());
    EXPECT_TRUE(battle()->isBattleRunning());
    expectIntact();
}

TEST_F(ScreensTest, ScreensVideoFailedPlaybackResumesAndDropsTheOffer) {
    startMain();
    ADFMovieReward::setScript(kVideo, ADFMovieReward::Script::Failed);
    ADFMovieReward::setPrepared(kVideo, true);
    d->frames(1);
    d->tap(kMainOffer);
    d->tap(kDialogYes);
    d->audio();
    // StartPlaying, FailedPlaying: one a frame.
    d->frames(3);
    EXPECT_EQ(screen()->getChildByTag(24), nullptr);
    EXPECT_FALSE(Director::getInstance()->isPaused());
    EXPECT_FALSE(Director::getInstance()->isAnimationStopped());
    EXPECT_TRUE(battle()->isBattleRunning());
    const std::vector<std::string> audio = d->audio();
    EXPECT_TRUE(std::any_of(audio.begin(), audio.end(), [](const std::string& a) {
        return a.rfind("music play res/BGM/bgm_RPG_tail2_02_Sentou.mp3", 0) == 0;
    }));
    EXPECT_EQ(sql("SELECT soulA FROM user"), "3");
    EXPECT_EQ(d->prefGet("pref_prev_ad_douga_time"), 0);
}

// A save that cannot be read or written: the new title says so in its notice, in the device's
// language, grants no bonus, and START and Extra stay on the title. Once the cause is gone the
// next title plays as before.
TEST_F(ScreensTest, ScreensTitleTellsWhenTheSaveCannotBeUsed) {
    struct Row {
        const char* id;
        LanguageType language;
        const char* damage;  // SQL run before the new title; "" for the lock
        const char* repair;
        Lines notice;
    };
    const Lines english = {"The saved game cannot be read or written .", "Check free space and folder, then restart .",
                           "", ""};
    const Row table[] = {
        {"unwritable", LanguageType::ENGLISH,
         "CREATE TRIGGER ro BEFORE UPDATE ON user BEGIN SELECT RAISE(ABORT, 'read-only'); END", "DROP TRIGGER ro",
         english},
        {"failed import", LanguageType::JAPANESE,
         "UPDATE dbver SET dbver = 0; CREATE TRIGGER bad BEFORE INSERT ON unit BEGIN SELECT RAISE(ABORT, 'full'); END",
         "DROP TRIGGER bad",
         {"セーブデータを読み書きできません。", "空き容量と保存先を確かめ、再起動してください。", "", ""}},
        {"locked by another program", LanguageType::ENGLISH, "", "", english},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.id);
        start(r.language);
        d->tap(kDialogOk);
        exec("UPDATE user SET soulA = 40, stage_id = 4");
        sqlite3* holder = nullptr;
        if (*r.damage) {
            exec(r.damage);
        } else {
            ASSERT_EQ(sqlite3_open(dbFile().c_str(), &holder), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        // A day later, so a bonus would be due.
        d->clockAdvance(86400);
        d->tap(kTitleHelp);
        d->wait(0.2);
        d->tap(kHelpClose);
        d->wait(0.2);
        ASSERT_EQ(screenName(), "TopScene");
        std::vector<Lines> notices = dialogs(10);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0], r.notice);
        for (const Vec2& button : {kTitleStart, kTitleExtra}) {
            d->tap(kDialogOk);
            d->tap(button);
            d->frames(1);
            EXPECT_EQ(d->stack(), std::vector<std::string>{"0 \"TopScene\""});
            ASSERT_EQ(dialogs(10).size(), 1u);
            EXPECT_EQ(dialogs(10)[0], r.notice);
        }
        if (holder != nullptr) {
            sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(holder);
        } else {
            exec(r.repair);
        }
        EXPECT_EQ(sql("SELECT soulA || '|' || stage_id FROM user"), "40|4");

        reopenTitle();
        notices = dialogs(10);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0][1], "") << "the bonus notice, with the bonus paid";
        EXPECT_EQ(sql("SELECT soulA FROM user"), "43");
        d->tap(kDialogOk);
        d->tap(kTitleStart);
        d->frames(1);
        ASSERT_EQ(screenName(), "MainScene");
        ASSERT_NE(battle(), nullptr);
        EXPECT_EQ(battle()->getStageId(), 4);
        expectIntact();
    }
}

// A save without its user row, or on a stage that is no stage, starts again on the first stage;
// the units stay as they were.
TEST_F(ScreensTest, ScreensTitleRepairsTheUserRow) {
    for (const char* damage : {"DELETE FROM user", "UPDATE user SET stage_id = 9999"}) {
        SCOPED_TRACE(damage);
        start(LanguageType::ENGLISH);
        exec("UPDATE unit SET lv = 7 WHERE id = 1");
        exec(damage);
        LogCapture::clear();
        reopenTitle();
        EXPECT_TRUE(testsupport::contains(LogCapture::gameLines(), "GameDate.db: "));
        d->tap(kDialogOk);
        d->tap(kTitleStart);
        d->frames(1);
        ASSERT_EQ(screenName(), "MainScene");
        ASSERT_NE(battle(), nullptr);
        EXPECT_EQ(battle()->getStageId(), 1);
        EXPECT_EQ(sql("SELECT count(*) || '|' || stage_id FROM user"), "1|1");
        EXPECT_EQ(sql("SELECT lv FROM unit WHERE id = 1"), "7");
        expectIntact();
    }
}

// A user row whose id was damaged gets it back with everything it holds; no second row is made.
TEST_F(ScreensTest, ScreensTitleGivesTheUserRowItsIdBack) {
    for (const char* id : {"NULL", "'abc'", "-1", "2147483648"}) {
        SCOPED_TRACE(id);
        start(LanguageType::ENGLISH);
        exec(std::string("UPDATE user SET stage_id = 3, moneyA = 777, soulA = 12, id = ") + id);
        LogCapture::clear();
        reopenTitle();
        EXPECT_TRUE(logged("GameDate.db: user.id is not 1; 1 is stored"));
        EXPECT_EQ(sql("SELECT count(*) || '|' || id || '|' || stage_id || '|' || moneyA || '|' || soulA FROM user"),
                  "1|1|3|777|12");
        expectIntact();
    }
}

// A restart whose writes fail part-way stores nothing: the souls, the stage and the power-ups
// stay, no completion is shown and the battle goes on.
TEST_F(ScreensTest, ScreensRestartNotStoredKeepsTheSouls) {
    exec("UPDATE user SET stage_id = 5, soulA = 7; UPDATE temp_collection SET active_time = 9 WHERE id = 2;");
    startMain();
    GameLayer* old = battle();
    ASSERT_NE(old, nullptr);
    exec("CREATE TRIGGER fail BEFORE UPDATE ON temp_collection BEGIN SELECT RAISE(ABORT, 'refused'); END");
    d->tap(kMainRestart);
    d->tap(kDialogYes);
    exec("DROP TRIGGER fail");
    EXPECT_EQ(sql("SELECT stage_id || '|' || soulA FROM user"), "5|7");
    EXPECT_EQ(sql("SELECT active_time FROM temp_collection WHERE id = 2"), "9");
    EXPECT_TRUE(toasts().empty());
    EXPECT_TRUE(dialogs(10).empty());
    EXPECT_FALSE(Director::getInstance()->isPaused());
    d->wait(0.6);
    EXPECT_EQ(battle(), old);
    EXPECT_EQ(old->getStageId(), 5);
    EXPECT_TRUE(old->isBattleRunning());
    expectIntact();
}

// A bonus check with no user row to pay into announces no bonus and keeps the next bonus time,
// so the bonus is paid once the row is back.
TEST_F(ScreensTest, ScreensBonusWithoutAUserRowIsNotAnnounced) {
    startMain();
    const int64_t next = d->prefGet("pref_next_time");
    exec("DELETE FROM user");
    d->background();
    d->clockAdvance(86400);
    d->foreground();
    const std::vector<Lines> notices = dialogs(100);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0][0], "");
    EXPECT_EQ(notices[0][1], "");
    EXPECT_EQ(d->prefGet("pref_next_time"), next);
    EXPECT_EQ(sql("SELECT count(*) FROM user"), "0");
    expectIntact();
}
