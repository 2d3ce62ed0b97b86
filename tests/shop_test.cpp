// The power-up shop and the achievement list played through the driver: reached by the bottom
// bar, Lv Up presses checked in the database and the texts shown, the lists' scroll windows,
// the achievement rows, the logged gestures and the ways back to the main screen.
#include <gtest/gtest.h>

#include "DbCheck.h"
#include "DesignPoints.h"
#include "GameTestSupport.h"
#include "Labels.h"

#include "AchivmentScene.h"
#include "CollectionScene.h"
#include "Director.h"
#include "Driver.h"
#include "ImobileModule.h"
#include "Label.h"
#include "Log.h"
#include "ModuleRecord.h"
#include "Node.h"
#include "ScrollView.h"
#include "Sprite.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

using namespace testsupport::points;

// The log line that the driver's audio list holds for a button press, with its file and playback
// values, so a press that plays another sound or volume does not match.
const char* const kSelect = "effect res/SE/Select.mp3 loop=0 pitch=1 pan=0 gain=1";

using testsupport::contains;

// Only lines that start with "effect " count, so music lines such as "music stop" leave the number
// alone.
int countEffects(const std::vector<std::string>& lines) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("effect ", 0) == 0; }));
}

using testsupport::labelText;

}  // namespace

// Holds the running game for one test. startMain must come first, since the other helpers use `d`
// without a check; open then moves from the main screen to a list, where scroll, row and drag have
// something to work on.
class ShopTest : public ::testing::Test {
protected:
    // The driver goes first, so that what the game logs or records while it closes is cleared too
    // and does not reach the next test.
    void TearDown() override {
        d.reset();
        ImobileModule::reset();
        platform::ModuleRecord::clear();
        LogCapture::clear();
    }

    // A fresh install on the title, `setup` applied to its database, then to the main screen.
    void startMain(LanguageType language, const std::string& setup = "") {
        // A fatal failure inside launchGame only leaves that helper. The macro makes startMain
        // return as well, instead of tapping on a game that did not start.
        ASSERT_NO_FATAL_FAILURE(testsupport::launchGame(d, language));
        d->frames(1);
        // Runs after the launch, when the tables exist, and before the taps that lead to the main
        // screen, so the screens opened later meet the changed rows.
        if (!setup.empty()) exec(setup);
        d->tap(kDialogOk);
        d->tap(kTitleStart);
        d->frames(1);
        ASSERT_EQ(screenName(), "MainScene");
    }
    void open(const Vec2& barButton, const std::string& name) {
        d->tap(barButton);
        d->frames(1);
        ASSERT_EQ(screenName(), name);
    }

    // Reads the stored value rather than what a label shows, so a test can tell a purchase that
    // was only drawn from one that was saved.
    std::string sql(const std::string& query) const { return testsupport::sqlOne(testsupport::gameDb(*d), query); }
    void exec(const std::string& statements) const { testsupport::sqlExec(testsupport::gameDb(*d), statements); }

    std::string screenName() const { return d->screenLayer() ? d->screenLayer()->getName() : ""; }
    // Both list screens keep their scroll view under tag 5. The result is null on a screen without
    // one, and row does not check for that.
    ScrollView* scroll() const { return dynamic_cast<ScrollView*>(d->findByTagPath({5})); }
    // Row `index` of the list inside the scroll view.
    Node* row(size_t index) const { return scroll()->getInnerContainer()->getChildAt(0)->getChildAt(index); }
    // Drags the list by `dy` points from the middle of its window.
    void drag(float dy) { d->swipe(Vec2(240, 300), Vec2(240, 300 + dy), 0.3); }

    std::unique_ptr<Driver> d;
};

// --- power-up shop ------------------------------------------------------------------------------

TEST_F(ShopTest, ShopLvUpPaysOrRefuses) {
    // A level costs 3 * (lv + 1) souls, and the stored cost is half the level, at least 1. From
    // level 9 with 30 souls the price is 30, so the player ends with 0 souls at level 10, cost 5,
    // and the row shows 33. A refused press leaves souls, level and cost as they were.
    const struct {
        const char* id;
        LanguageType language;
        int powerUp;
        int souls;
        int lv;
        const char* toast;  // "" when the level is bought
        int soulsAfter;
        int lvAfter;
        int costAfter;
        const char* priceAfter;
    } cases[] = {
        {"one soul short", LanguageType::ENGLISH, 1, 2, 0, "Soul is not enough", 2, 0, 1, "3Soul"},
        {"short, Japanese", LanguageType::JAPANESE, 3, 5, 1, "魂が足りません", 5, 1, 1, "6魂"},
        {"exact price", LanguageType::ENGLISH, 1, 3, 0, "", 0, 1, 1, "6Soul"},
        {"level 2", LanguageType::JAPANESE, 2, 100, 1, "", 94, 2, 1, "9魂"},
        {"level 3", LanguageType::ENGLISH, 3, 100, 2, "", 91, 3, 1, "12Soul"},
        {"level 4", LanguageType::ENGLISH, 2, 100, 3, "", 88, 4, 2, "15Soul"},
        {"to the cap", LanguageType::ENGLISH, 5, 30, 9, "", 0, 10, 5, "33Soul"},
        {"at the cap", LanguageType::ENGLISH, 4, 500, 10, "Lv is max", 500, 10, 5, "33Soul"},
        {"at the cap, Japanese", LanguageType::JAPANESE, 5, 500, 10, "Lv上限を超えています", 500, 10, 5, "33魂"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const std::string id = std::to_string(c.powerUp);
        // Seeds the cost that belongs to the starting level, so a refused row can expect it
        // unchanged: level 10 gives 5, while levels 0 and 1 give 1.
        const int cost = std::max(c.lv / 2, 1);
        startMain(c.language, "UPDATE user SET soulA = " + std::to_string(c.souls) + "; UPDATE collection SET lv = " +
                                  std::to_string(c.lv) + ", cost = " + std::to_string(cost) + " WHERE id = " + id);
        open(kBarCollection, "CollectionScene");
        // Rows 4 and 5 lie below the window until the list is dragged up to its end.
        if (c.powerUp >= 4) drag(400);
        // Ids start at 1 and rows at 0. The same node is read again after the press, so the row
        // must update its labels in place.
        Node* cell = row(c.powerUp - 1);
        // Called to empty the list: the sounds of the way here would otherwise be counted with the
        // press.
        d->audio();

        d->tapNode(cell->getChildByTag(2)->getChildAt(0));

        const std::vector<std::string> audio = d->audio();
        EXPECT_TRUE(contains(audio, kSelect));
        EXPECT_EQ(countEffects(audio), 1) << "only the press sounds";
        // A refusal must show its text in the chosen language, and a purchase must show no toast.
        EXPECT_EQ(d->findLabel(c.toast) != nullptr, *c.toast != '\0');
        EXPECT_EQ(sql("SELECT soulA FROM user"), std::to_string(c.soulsAfter));
        EXPECT_EQ(sql("SELECT lv || ',' || cost FROM collection WHERE id = " + id),
                  std::to_string(c.lvAfter) + "," + std::to_string(c.costAfter));
        EXPECT_EQ(labelText(cell->getChildByTag(5)), "Lv" + std::to_string(c.lvAfter));
        EXPECT_EQ(labelText(cell->getChildByTag(6)), "cost" + std::to_string(c.costAfter));
        EXPECT_EQ(labelText(cell->getChildByTag(7)), c.priceAfter);
        // The souls in the money bar, which must follow the purchase at once, without the screen
        // being opened again.
        EXPECT_EQ(labelText(d->findByTagPath({4, 3})), std::to_string(c.soulsAfter));
        testsupport::expectIntact(testsupport::gameDb(*d));
    }
}

TEST_F(ShopTest, ShopRowsAndRepeatedPresses) {
    startMain(LanguageType::ENGLISH, "UPDATE user SET soulA = 9999");
    open(kBarCollection, "CollectionScene");
    // The list is 800 high in a window of 450, so a view that starts at its top has the offset 450
    // - 800 = -350.
    EXPECT_EQ(scroll()->getContainerOffsetY(), -350);
    EXPECT_EQ(scroll()->getInnerContainerSize().height, 800);
    d->screenshot(d->dataDir() + "shop.png");

    const char* descriptions[] = {"Increase for 30 seconds HP", "Increase for 30 seconds ATK", "Increase for 30 seconds DEF",
                                  "Increase for 30 seconds SPD", "It gives a fixed damage in tap operation"};
    const char* names[] = {"HP Up", "ATK Up", "DEF Up", "Speed Up", "Meteor"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(names[i]);
        Node* cell = row(i);
        EXPECT_EQ(labelText(cell->getChildByTag(4)), names[i]);
        EXPECT_EQ(labelText(cell->getChildByTag(8)), descriptions[i]);
        EXPECT_EQ(labelText(cell->getChildByTag(9)), "Lv Up");
        // Rows are 150 apart and run downwards: the first is at 725 and the fifth at 125.
        EXPECT_EQ(cell->getChildByTag(1)->getPositionY(), 725 - 150 * i);
    }

    // Each press removes the menu it came from: the row keeps one button, and ten levels cost 165.
    Node* cell = row(0);
    // Ten presses buy levels 1 to 10 for 3 + 6 + ... + 30 = 165 souls, and the eleventh meets the
    // cap. The button is looked up anew for each press because the node from the last one is gone.
    for (int press = 0; press < 11; ++press) d->tapNode(cell->getChildByTag(2)->getChildAt(0));
    // Counts the children with tag 2 one by one, as a lookup by tag gives a single node and would
    // not show a second menu left in the row.
    int menus = 0;
    for (Node* child : cell->getChildren()) menus += child->getTag() == 2 ? 1 : 0;
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(cell->getChildByTag(2)->getChildrenCount(), 1u);
    EXPECT_EQ(sql("SELECT lv || ',' || cost FROM collection WHERE id = 1"), "10,5");
    EXPECT_EQ(sql("SELECT soulA FROM user"), std::to_string(9999 - 165));
    EXPECT_NE(d->findLabel("Lv is max"), nullptr);
    testsupport::expectIntact(testsupport::gameDb(*d));
}

// Level and souls must be saved together or not at all. The trigger aborts every update of the
// collection table, and 10 souls are more than the price of 3, so the failed save is the only
// reason left for the press to buy nothing.
TEST_F(ShopTest, ShopLevelNotStoredTakesNoSouls) {
    startMain(LanguageType::ENGLISH,
              "UPDATE user SET soulA = 10; CREATE TRIGGER jam BEFORE UPDATE ON collection BEGIN SELECT RAISE(ABORT, 'jam'); END");
    open(kBarCollection, "CollectionScene");
    d->audio();
    d->tapNode(row(0)->getChildByTag(2)->getChildAt(0));
    EXPECT_EQ(sql("SELECT soulA FROM user"), "10");
    EXPECT_EQ(sql("SELECT lv FROM collection WHERE id = 1"), "0");
    EXPECT_EQ(labelText(row(0)->getChildByTag(5)), "Lv0");
    // The player is told the save failed, with the press's own sound and no refusal's.
    EXPECT_EQ(testsupport::toastTexts(d->screenLayer()), std::vector<std::string>{"The saved game cannot be read or written ."});
    const std::vector<std::string> audio = d->audio();
    EXPECT_TRUE(contains(audio, kSelect));
    EXPECT_EQ(countEffects(audio), 1) << "only the press sounds";
    testsupport::expectIntact(testsupport::gameDb(*d));
}

// --- achievement list ---------------------------------------------------------------------------

TEST_F(ShopTest, AchivmentRowsLockedAndOpen) {
    // A locked row shows nothing but its unlock condition, while an open one shows number, name
    // and bonus. Some cases set the values they expect, and the others rely on those a fresh
    // install stores, such as stage 5 for row 2.
    const struct {
        const char* id;
        LanguageType language;
        int achivment;
        const char* setup;
        std::vector<std::string> shown;
        const char* card;
    } cases[] = {
        {"locked, English", LanguageType::ENGLISH, 8, "UPDATE achivment SET lockflg = 1, unlockstage = 8 WHERE id = 8",
         {"Unlock the stage 8 clear"}, "res/Util/Archivment_cell_lock.png"},
        {"locked, Japanese", LanguageType::JAPANESE, 2, "UPDATE achivment SET lockflg = 1 WHERE id = 2",
         {"Stage 5 クリアでロック解除"}, "res/Util/Archivment_cell_lock.png"},
        {"open, Japanese", LanguageType::JAPANESE, 3, "UPDATE achivment SET lockflg = 0, hp = 5, atk = 2, def = 0 WHERE id = 3",
         {"No.3", "森の探索者", "ステータスボーナス : HP+5  ATK+2  DEF+0"}, "res/Util/Archivment_cell.png"},
        {"open, English", LanguageType::ENGLISH, 1, "UPDATE achivment SET lockflg = 0 WHERE id = 1",
         {"No.1", "First Victory", "Status bonus : HP+5  ATK+1  DEF+1"}, "res/Util/Archivment_cell.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        startMain(c.language, c.setup);
        open(kBarAchivment, "AchivmentScene");
        Node* cell = row(c.achivment - 1);
        // Compares all texts of the row in order, so a locked row that also gave away its name
        // would fail.
        EXPECT_EQ(d->texts(cell), c.shown);
        auto* card = dynamic_cast<Sprite*>(cell->getChildAt(0));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getFileName(), c.card);
        // Cards are 100 apart from the top down: number 1 is at 1160 and number 8 at 460.
        EXPECT_EQ(card->getPositionY(), 1260 - 100 * c.achivment);
        // Three texts mark an open row; a locked row has no number label whose font could be
        // checked.
        if (c.shown.size() == 3) {
            EXPECT_EQ(d->findLabel(c.shown[0], cell)->getFontFile(), "fonts/Times New Roman.ttf");
            d->screenshot(d->dataDir() + "achivment.png");
        }
    }
}

TEST_F(ShopTest, AchivmentWindowAndGestures) {
    startMain(LanguageType::ENGLISH);
    open(kBarAchivment, "AchivmentScene");
    ASSERT_EQ(scroll()->getInnerContainer()->getChildAt(0)->getChildrenCount(), 12u);
    // Twelve rows of 100 make 1200 points, and the window shows 450 of them, so the top of the
    // list is at 450 - 1200 = -750.
    EXPECT_EQ(scroll()->getContainerOffsetY(), -750);

    // Swipes and long presses are logged and move nothing sideways.
    LogCapture::clear();
    d->swipe(Vec2(400, 400), Vec2(200, 400), 0.3);
    d->swipe(Vec2(100, 400), Vec2(300, 400), 0.3);
    d->hold(Vec2(240, 400), 1.0);
    const std::vector<std::string> expected = {"Swipe 左 LEFT.", "Swipe 右 RIGHT.", "onLongTapBegan called.", "onLongTapEnded called."};
    // An exact comparison in order: each gesture logs its own lines and nothing else, so a swipe
    // must not also count as a long press.
    EXPECT_EQ(LogCapture::gameLines(), expected);
    EXPECT_EQ(scroll()->getContainerOffsetY(), -750);
    EXPECT_EQ(screenName(), "AchivmentScene");

    // Dragged up to the end, the last row shows inside the window (y 200 to 650).
    drag(400);
    // One drag only gets from -750 to -350. The second would pass the end by 50 points, and the
    // list must stop at 0.
    drag(400);
    EXPECT_EQ(scroll()->getContainerOffsetY(), 0);
    const float lastY = Driver::centreOf(row(11)->getChildAt(0)).y;
    EXPECT_GT(lastY, 200);
    EXPECT_LT(lastY, 650);
}

// --- both screens -------------------------------------------------------------------------------

TEST_F(ShopTest, ForegroundRefreshesMoneyBar) {
    // The souls label has tag 3 inside the money bar on both screens, but the bar itself has tag 4
    // in the shop and 3 in the achievement list.
    const struct {
        const char* id;
        Vec2 barButton;
        const char* screen;
        int moneyTag;
    } cases[] = {
        {"shop", kBarCollection, "CollectionScene", 4},
        {"achievements", kBarAchivment, "AchivmentScene", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        startMain(LanguageType::ENGLISH);
        open(c.barButton, c.screen);
        d->background();
        // Written while the game is in the background, so 77 can only appear if the return to the
        // foreground reads the database again.
        exec("UPDATE user SET soulA = 77");
        d->foreground();
        d->frames(1);
        EXPECT_EQ(labelText(d->findByTagPath({c.moneyTag, 3})), "77");
    }
}

// --- leaving ------------------------------------------------------------------------------------

TEST_F(ShopTest, BackKeyAndHeaderBackGoToMain) {
    const struct {
        const char* id;
        Vec2 barButton;
        const char* screen;
        bool header;
    } cases[] = {
        {"shop, back key", kBarCollection, "CollectionScene", false},
        {"shop, header", kBarCollection, "CollectionScene", true},
        {"achievements, back key", kBarAchivment, "AchivmentScene", false},
        {"achievements, header", kBarAchivment, "AchivmentScene", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        startMain(LanguageType::JAPANESE);
        open(c.barButton, c.screen);
        // Besides checking the list's music, this call empties the audio list, so the check for
        // "music stop" below sees only what leaving adds.
        EXPECT_TRUE(contains(d->audio(), "music play res/BGM/bgm_RPG_tail2_03_Eiga.mp3 loop=1"));
        // Taken on the list screen and compared after leaving: going back has to replace the
        // scene, as pushing a new main screen would make the stack one deeper.
        const size_t depth = Director::getInstance()->getStackDepth();

        if (c.header) {
            d->tap(kHeaderBack);
        } else {
            d->keyBack();
        }
        d->frames(1);

        EXPECT_EQ(screenName(), "MainScene");
        EXPECT_EQ(Director::getInstance()->getStackDepth(), depth);
        // Only the header's back stops the music before the switch.
        EXPECT_EQ(contains(d->audio(), "music stop"), c.header);
    }
}
