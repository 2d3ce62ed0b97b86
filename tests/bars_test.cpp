// The shared bars hosted in a test screen and driven by taps: header and bottom bar switches,
// the money text, the toast's life, the banner, the touch shield, the unit icon and a failed layer's create.
#include "Ad_Banner.h"
#include "AppSettings.h"
#include "BtnLayer.h"
#include "CurrentScreenLayer.h"
#include "DummyLayer.h"
#include "HeaderLayer.h"
#include "KeikokuLayer.h"
#include "LayerCreate.h"
#include "MainScene.h"
#include "MoneyLayer.h"
#include "ScreenSwitch.h"
#include "UnitIcon.h"

#include "Action.h"
#include "Animation.h"
#include "Application.h"
#include "Director.h"
#include "DesktopHost.h"
#include "Driver.h"
#include "ImobileModule.h"
#include "Label.h"
#include "Layer.h"
#include "Log.h"
#include "Menu.h"
#include "MenuItem.h"
#include "ModuleRecord.h"
#include "Scene.h"
#include "Sprite.h"
#include "SpriteFrame.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "DbCheck.h"
#include "DesignPoints.h"
#include "GameTestSupport.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

using testsupport::contains;

// The text looked for in the driver's audio log after a press. Header cases with pref_sound at 1
// expect it to be absent.
const char* const kSelectEffect = "effect res/SE/Select.mp3 loop=0 pitch=1 pan=0 gain=1";

// Gives each test a freshly launched driver before its body runs. Tests whose cases would disturb
// one another call start() again inside their loop, so each case begins from a new launch.
class BarsTest : public ::testing::Test {
protected:
    void SetUp() override { start(DriverConfig()); }

    // The driver goes first and the static records are cleared after it, so whatever its shutdown
    // records is wiped too and cannot reach the next test.
    void TearDown() override {
        m_driver.reset();
        ImobileModule::reset();
        platform::ModuleRecord::clear();
        LogCapture::clear();
    }

    // Takes the config by value and fills in the asset folder, the clock and, if unset, the
    // language. The one frame at the end lets the launched app settle before a test pushes its
    // screen.
    void start(DriverConfig config) {
        // The old driver must be gone before the next is built. Assigning make_unique straight to
        // the pointer would construct the new one while the old was still alive.
        m_driver.reset();
        LogCapture::clear();
        ImobileModule::reset();
        config.assetDir = MORVEL_ASSET_DIR;
        // A fixed start time keeps the results independent of the day and hour of the run.
        config.clock = testsupport::kStartClock;
        // Japanese is a default and not forced, so the banner test can ask for an English device
        // through its config.
        if (!config.language) config.language = LanguageType::JAPANESE;
        m_driver = std::make_unique<Driver>(config);
        ASSERT_TRUE(m_driver->launch([] { return std::make_unique<testsupport::HostApp>("bars"); }));
        m_driver->frames(1);
    }

    Driver& d() { return *m_driver; }

    Layer* pushScreen(const std::string& name) { return testsupport::pushNamedScreen(d(), name); }

    void pushMainScene() {
        Director::getInstance()->pushScene(MainScene::createScene());
        d().frames(1);
    }

    // The bars' hosts centre them with their anchor honoured.
    static void addCentred(Node* screen, Node* bar, int z) {
        const Size visible = Director::getInstance()->getVisibleSize();
        // With this flag left on, the position would mean the bar's lower left corner, and its
        // buttons would lie half a screen away from the points the tests tap.
        bar->setIgnoreAnchorPointForPosition(false);
        bar->setPosition(visible.width / 2, visible.height / 2);
        screen->addChild(bar, z);
    }

    void sql(const std::string& statement) { testsupport::sqlExec(testsupport::gameDb(d()), statement); }

    void expectIntact() { testsupport::expectIntact(testsupport::gameDb(d())); }

    // Saves a picture in the driver's data directory and checks that saving worked. The picture
    // itself is compared with nothing.
    void shot(const std::string& name) { EXPECT_TRUE(d().screenshot(d().dataDir() + name + ".png")); }

    // Gives an empty name when there is no current screen, so a comparison fails with a readable
    // message instead of the test following a null pointer.
    static std::string screenName() {
        Node* screen = CurrentScreenLayer();
        return screen ? screen->getName() : "";
    }

    // Held by pointer because start() replaces it in the middle of a test. References obtained
    // through d() before such a call must not be used after it.
    std::unique_ptr<Driver> m_driver;
};

// --- header -----------------------------------------------------------------------------------

TEST_F(BarsTest, HeaderBackButtonByType) {
    // Types 0 to 5 each lead to a screen. The values just outside that range, 6 and -1, must give
    // an empty title and a press that goes nowhere.
    const struct {
        const char* id;
        int type;
        bool soundOn;
        const char* title;
        const char* target;  // the screen shown after the press; "" when the press stays
    } cases[] = {
        {"unit list", 0, true, "Unit", "MainScene"},
        {"status to unit list", 1, true, "Status", "UnitScene"},
        {"collection", 2, true, "Collection", "MainScene"},
        {"achievements, sound off", 3, false, "Achivment", "MainScene"},
        {"course choice to title", 4, true, "Extra", "TopScene"},
        {"party choice", 5, true, "Extra", "ModeSelectScene"},
        {"unknown type", 6, true, "", ""},
        {"negative type", -1, true, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        start(DriverConfig());
        // The preference is inverted: 0 means sound on and 1 means sound off.
        d().prefSet("pref_sound", c.soundOn ? 0 : 1);
        Layer* screen = pushScreen("HostScreen");
        // A weak reference can tell whether the screen was freed without itself keeping the screen
        // alive.
        WeakRef<Layer> screenRef(screen);
        HeaderLayer* header = HeaderLayer::create(c.type);
        screen->addChild(header, 3);
        ASSERT_NE(d().findLabel(c.title, header), nullptr);
        d().frames(1);
        if (c.type == 0) shot("header");
        const size_t depth = Director::getInstance()->getStackDepth();
        // The result is dropped on purpose: sounds from setting up the screen must not count as
        // sounds of the tap.
        d().audio();
        LogCapture::clear();

        const float h = Director::getInstance()->getVisibleSize().height;
        // The y axis runs upwards, so the button is addressed from the top edge: with a visible
        // height of 800 the tap lands at y 765.
        d().tap(Vec2(45, h - 35));
        d().frames(1);

        const std::vector<std::string> audio = d().audio();
        EXPECT_EQ(contains(audio, kSelectEffect), c.soundOn);
        // An unchanged depth, also where the target differs, shows that the old screen is replaced
        // and not left underneath the new one.
        EXPECT_EQ(Director::getInstance()->getStackDepth(), depth);
        if (*c.target) {
            EXPECT_EQ(screenName(), c.target);
            EXPECT_TRUE(contains(audio, "music stop"));
            EXPECT_EQ(screenRef.get(), nullptr);  // the screen left is freed
        } else {
            EXPECT_EQ(screenName(), "HostScreen");
            EXPECT_FALSE(contains(audio, "music stop"));
            EXPECT_NE(screenRef.get(), nullptr);
            // The raw header pointer may be used here because the check above covers the case
            // where its screen stayed. After a switch it would point at a freed node.
            EXPECT_NE(header->getChildByTag(2), nullptr);  // the header's menu is untouched
            // Types 6 and -1 are the ones that reach this branch, so the right side is false here:
            // a press that goes nowhere must not log a SCREEN: line.
            EXPECT_EQ(contains(LogCapture::diagLines(), "SCREEN:"), c.type >= 0 && c.type <= 5);
        }
    }
}

// --- bottom bar -------------------------------------------------------------------------------

TEST_F(BarsTest, BottomBarButtons) {
    // The x value picks the button: 52 main, 146 unit list, 239 collection, 427 achievements. The
    // music stops exactly in the rows where the screen changes, so pressing the button of the
    // screen already shown must leave it playing.
    const struct {
        const char* id;
        const char* host;  // "MainScene" hosts the real main screen
        float x;
        const char* after;
        bool musicStop;
    } cases[] = {
        {"main from unit list", "UnitScene", 52, "MainScene", true},
        {"main from achievements", "AchivmentScene", 52, "MainScene", true},
        {"main on main", "MainScene", 52, "MainScene", false},
        {"unit list on unit list", "UnitScene", 146, "UnitScene", false},
        {"collection on collection", "CollectionScene", 239, "CollectionScene", false},
        {"achievements on achievements", "AchivmentScene", 427, "AchivmentScene", false},
        {"collection from unit list", "UnitScene", 239, "CollectionScene", true},
        {"unit list from main", "MainScene", 146, "UnitScene", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        start(DriverConfig());
        if (std::string(c.host) == "MainScene") {
            pushMainScene();
        } else {
            pushScreen(c.host);
        }
        BtnLayer* bar = BtnLayer::create();
        ASSERT_NE(bar, nullptr);
        addCentred(CurrentScreenLayer(), bar, 3);
        // Taken after the host is pushed and before the tap, so it measures the press alone.
        const size_t depth = Director::getInstance()->getStackDepth();
        d().frames(1);
        // Matches the first row alone, so one picture is taken for the whole table.
        if (c.x == 52 && std::string(c.host) == "UnitScene") shot("bottombar");
        d().audio();
        LogCapture::clear();

        d().tap(Vec2(c.x, 130));
        d().frames(1);

        const std::vector<std::string> audio = d().audio();
        // The press sound is expected in all rows, also where the button leads to the screen
        // already shown.
        EXPECT_TRUE(contains(audio, kSelectEffect));
        EXPECT_EQ(contains(audio, "music stop"), c.musicStop);
        EXPECT_EQ(Director::getInstance()->getStackDepth(), depth);
        EXPECT_EQ(screenName(), c.after);
        // Only leaving the main screen saves its battle.
        EXPECT_EQ(contains(LogCapture::gameLines(), "ゲームデータ保存"),
                  std::string(c.host) == "MainScene" && std::string(c.after) != "MainScene");
    }
}

TEST_F(BarsTest, BottomBarRankingSubmitsStageThenShowsBoard) {
    ASSERT_TRUE(platform::DesktopHost::start(MORVEL_JAR));
    // A stage set by hand makes the submitted score recognisable: the 7 must come back as the
    // second argument of playscoresubmit.
    sql("UPDATE user SET stage_id = 7");
    pushScreen("CollectionScene");
    addCentred(CurrentScreenLayer(), BtnLayer::create(), 3);
    d().frames(1);
    // Forgets the calls made while the screen was set up, since the comparison below is with the
    // full list.
    platform::ModuleRecord::clear();

    d().tap(testsupport::points::kBarRanking);

    EXPECT_EQ(d().prefGet("pref_show_ranking"), 1);
    // Comparing the whole list also fixes the order, the score before the board, and rules out
    // further calls.
    EXPECT_EQ(platform::ModuleRecord::lines(), (std::vector<std::string>{"playscoresubmit(0,7)", "playshowranking(0)"}));
    EXPECT_EQ(screenName(), "CollectionScene");
    expectIntact();
}

// --- money bar ---------------------------------------------------------------------------------

TEST_F(BarsTest, MoneyBarTexts) {
    // Gold is stored in four parts of four decimal digits, moneyA lowest: A + B x 10^4 + C x 10^8
    // + D x 10^12. Parts below the highest non-zero one must be padded with zeros, so A 7, B 0, C
    // 3 reads 3 0000 0007, shown as 300000007G. Zero parts above it are not shown, so A 5 alone
    // reads 5G.
    const struct {
        const char* id;
        const char* a;
        const char* b;
        const char* c;
        const char* dd;
        const char* souls;
        const char* gold;
    } cases[] = {
        {"zero", "0", "0", "0", "0", "0", "0G"},
        {"lowest part only", "5", "0", "0", "0", "3", "5G"},
        {"ten thousand", "0", "1", "0", "0", "12", "10000G"},
        {"zero middle part", "7", "0", "3", "0", "9999", "300000007G"},
        {"highest part", "0", "0", "0", "1", "1", "1000000000000G"},
        {"sixteen nines", "9999", "9999", "9999", "9999", "9999", "9999999999999999G"},
    };
    Layer* screen = pushScreen("CollectionScene");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The row must be written before the bar is created, because the labels are checked right
        // after create with no refresh in between.
        sql(std::string("UPDATE user SET moneyA = ") + c.a + ", moneyB = " + c.b + ", moneyC = " + c.c +
            ", moneyD = " + c.dd + ", soulA = " + c.souls);
        MoneyLayer* bar = MoneyLayer::create(1);
        screen->addChild(bar, 2, 5);
        auto* gold = dynamic_cast<Label*>(bar->getChildByTag(2));
        auto* souls = dynamic_cast<Label*>(bar->getChildByTag(3));
        ASSERT_TRUE(gold && souls);
        EXPECT_EQ(gold->getString(), c.gold);
        EXPECT_EQ(souls->getString(), c.souls);
        if (std::string(c.id) == "zero middle part") {
            d().frames(1);
            shot("moneybar");
        }
        // All rows share one screen, so each bar is taken off before the next is added. The two
        // label pointers must not be used after this.
        bar->removeFromParent();
    }
    expectIntact();
}

// Type 0 puts its texts 320 below the top and type 1 puts them 100 below: y 480 and y 700 on a
// screen 800 high.
TEST_F(BarsTest, MoneyBarHeightByTypeAndRefresh) {
    Layer* screen = pushScreen("MainScene");
    const float h = Director::getInstance()->getVisibleSize().height;
    MoneyLayer* main = MoneyLayer::create(0);
    MoneyLayer* list = MoneyLayer::create(1);
    screen->addChild(main, 2);
    screen->addChild(list, 2);
    EXPECT_EQ(main->getChildByTag(2)->getPositionY(), h - 320);
    EXPECT_EQ(list->getChildByTag(3)->getPositionY(), h - 100);

    sql("UPDATE user SET moneyA = 42, moneyB = 0, moneyC = 0, moneyD = 0, soulA = 8");
    // The bar was created before the update, so the new texts can come only from this call reading
    // the row again.
    main->fnc_SetGold();
    EXPECT_EQ(static_cast<Label*>(main->getChildByTag(2))->getString(), "42G");
    EXPECT_EQ(static_cast<Label*>(main->getChildByTag(3))->getString(), "8");
}

// --- toast ------------------------------------------------------------------------------------

TEST_F(BarsTest, ToastFadesThenLeavesItsHost) {
    // The empty message is a case of its own: the toast must still build both its children and
    // live just as long.
    for (const char* message : {"Goldが足りません", ""}) {
        SCOPED_TRACE(message);
        start(DriverConfig());
        Layer* screen = pushScreen("UnitScene");
        KeikokuLayer* toast = KeikokuLayer::create(message);
        WeakRef<KeikokuLayer> toastRef(toast);
        addCentred(screen, toast, 10);
        ASSERT_NE(toast->getChildByTag(1), nullptr);
        EXPECT_EQ(static_cast<Label*>(toast->getChildByTag(2))->getString(), message);
        d().frames(1);
        if (*message) shot("toast");

        // Half of the toast's 3.5 s life. A linear fade from 255 stands near 127 here, and the
        // bounds of 100 and 155 leave room for the frame already run and for rounding to whole
        // frames.
        d().wait(1.75);
        // The raw pointer is used on the next line, so the test has to stop here if the toast is
        // already gone.
        ASSERT_NE(toastRef.get(), nullptr);
        const int halfway = toast->getChildByTag(1)->getOpacity();
        EXPECT_GT(halfway, 100);
        EXPECT_LT(halfway, 155);

        // 1.75 s and 1.7 s make 3.45 s, so the toast must still be there with both its children.
        d().wait(1.7);  // just short of 3.5 s
        ASSERT_NE(toastRef.get(), nullptr);
        EXPECT_EQ(toast->getChildrenCount(), 2u);

        d().frames(5);
        EXPECT_EQ(toastRef.get(), nullptr);
        // The toast was the screen's one child, so an empty screen shows that it removed itself
        // and left nothing behind.
        EXPECT_EQ(screen->getChildrenCount(), 0u);
    }
}

// The host is popped one second into the fade, while the toast's actions are still running. They
// must not keep the toast alive once its screen is gone.
TEST_F(BarsTest, ToastGoesWithItsHost) {
    Layer* screen = pushScreen("UnitScene");
    KeikokuLayer* toast = KeikokuLayer::create("Completion");
    WeakRef<KeikokuLayer> toastRef(toast);
    screen->addChild(toast, 4);
    d().wait(1.0);
    Director::getInstance()->popScene();
    d().frames(2);
    EXPECT_EQ(toastRef.get(), nullptr);
    d().wait(3.0);  // its stopped fades do not come back
}

// --- banner -----------------------------------------------------------------------------------

TEST_F(BarsTest, BannerOnJapaneseDevicesOnly) {
    const struct {
        const char* id;
        LanguageType language;
        bool shown;
    } cases[] = {{"japanese", LanguageType::JAPANESE, true}, {"english", LanguageType::ENGLISH, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        DriverConfig config;
        config.language = c.language;
        start(config);
        // Cleared after the launch, so that the list compared below holds just what the banner
        // layer caused. On an English device that list must be empty.
        platform::ModuleRecord::clear();
        Layer* screen = pushScreen("MainScene");
        Ad_Banner* banner = Ad_Banner::create();
        ASSERT_NE(banner, nullptr);
        addCentred(screen, banner, 3);
        d().frames(1);
        // The layer adds no nodes of its own. What it shows is held by the banner module, which is
        // why the banner can outlast the layer.
        EXPECT_EQ(banner->getChildrenCount(), 0u);
        const ImobileModule::Banner state = ImobileModule::getBanner();
        EXPECT_EQ(state.visible, c.shown);
        const std::string spot = AppSettings::kImobileBannerSpotId;
        const std::vector<std::string> calls =
            c.shown ? std::vector<std::string>{std::string("ImobileModule::registerSpotInline(") +
                                                   AppSettings::kImobilePublisherId + "," + AppSettings::kImobileMediaId +
                                                   "," + spot + ")",
                                               "ImobileModule::show(" + spot + ",1,1,0)"}
                    : std::vector<std::string>{};
        EXPECT_EQ(platform::ModuleRecord::lines(), calls);
        if (c.shown) {
            EXPECT_EQ(state.align, AdAlignPosition::Center);
            EXPECT_EQ(state.valign, AdValignPosition::Bottom);
            // Leaving for a screen without a banner layer keeps the banner.
            screen->removeFromParent();
            d().frames(1);
            EXPECT_TRUE(ImobileModule::getBanner().visible);
        }
    }
}

// --- touch shield -----------------------------------------------------------------------------

TEST_F(BarsTest, ShieldSwallowsTapsInsideOnly) {
    Layer* screen = pushScreen("UnitScene");
    const Size visible = Director::getInstance()->getVisibleSize();
    const int w = static_cast<int>(visible.width);
    const int h = static_cast<int>(visible.height);

    // A full-screen button under the shields counts what reaches it.
    int reached = 0;
    Sprite* face = Sprite::create();
    // The sprite has no image, so its rectangle is what gives the button a size to tap on.
    face->setTextureRect(Rect(0, 0, visible.width, visible.height));
    auto* below = MenuItemSprite::create(face, face, [&reached](Ref*) { ++reached; });
    below->setPosition(visible.width / 2, visible.height / 2);
    Menu* menu = Menu::create(below);
    // With the menu at the origin, the item's position is in screen coordinates and the button
    // covers the whole visible area.
    menu->setPosition(0, 0);
    screen->addChild(menu, 1);
    // The arguments are centre x, centre y, width and height. This band runs from h - 172 to h -
    // 4, so a tap at h - 170 is swallowed and one at h - 174 reaches the button. The next one runs
    // from h - 795 to h - 605. Both lie at z 2, above the menu at z 1.
    screen->addChild(DummyLayer::create(w / 2, h - 88, w, 168), 2);
    screen->addChild(DummyLayer::create(w / 2, h - 700, w, 190), 2);
    d().frames(1);

    const struct {
        const char* id;
        Vec2 at;
        int reached;
    } cases[] = {
        {"upper band", Vec2(240, h - 20), 0},   {"upper band edge", Vec2(10, h - 170), 0},
        {"between", Vec2(240, h - 300), 1},     {"just below upper", Vec2(240, h - 174), 1},
        {"lower band", Vec2(400, h - 700), 0},  {"lower band bottom", Vec2(240, h - 792), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The button and the shields serve all the cases, so the count has to start again for each
        // tap.
        reached = 0;
        d().tap(c.at);
        EXPECT_EQ(reached, c.reached);
    }
}

// --- unit icon --------------------------------------------------------------------------------

TEST_F(BarsTest, UnitIconWalksRowZero) {
    Layer* screen = pushScreen("UnitScene");
    UnitIcon* icon = UnitIcon::create("1", 240, 400);
    icon->setScale(1.3f);
    screen->addChild(icon, 1);

    std::string actionA;
    {
        // The sheet name is read from the database instead of being written here, so the test
        // still holds when unit 1 is given another sheet. The inner block keeps this separate
        // connection short.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((d().dataDir() + "GameDate.db").c_str(), &db), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT actionA FROM unit WHERE id = 1", -1, &stmt, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        // Copied into a string now, because SQLite's text pointer is no longer valid once the
        // statement is finalized.
        actionA = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    AnimationCache* cache = AnimationCache::getInstance();
    // The cache key is the sheet's file name followed by a row suffix. Each walk has three frames
    // of 0.2 s, hence the 0.6 s.
    for (const char* suffix : {"FF", "LL", "RR", "BB"}) {
        SCOPED_TRACE(suffix);
        Animation* walk = cache->getAnimation(actionA + suffix);
        ASSERT_NE(walk, nullptr);
        EXPECT_EQ(walk->getFrames().size(), 3u);
        EXPECT_FLOAT_EQ(walk->getDuration(), 0.6f);
    }
    // BB is the fourth row of 32 high cells: 3 x 32 = 96.
    EXPECT_EQ(cache->getAnimation(actionA + "BB")->getFrames()[2]->getRect().origin.y, 96.f);
    EXPECT_EQ(icon->getNumberOfRunningActions(), 1u);

    // Frames at x 0, 32, 64 of the top row, 0.2 s each, again after 0.6 s.
    std::vector<float> seen;
    // Each step samples one frame after a 0.2 s wait, so the samples fall just past 0, 0.2, 0.4
    // and 0.6 s, clear of the moment the picture changes. The fourth is back at x 0, which shows
    // that the walk repeats.
    for (int step = 0; step < 4; ++step) {
        d().frames(1);
        seen.push_back(icon->getTextureRect().origin.x);
        EXPECT_EQ(icon->getTextureRect().origin.y, 0.f);
        d().wait(0.2);
    }
    EXPECT_EQ(seen, (std::vector<float>{0, 32, 64, 0}));
    shot("uniticon");
}

// A sheet that does not exist and a unit without a row must end the same way: the default picture,
// with no action running.
TEST_F(BarsTest, UnitIconWithoutSheetStaysStill) {
    sql("UPDATE unit SET actionA = 'no_such_sheet.png' WHERE id = 2");
    const struct {
        const char* id;
        const char* unit;
    } cases[] = {{"missing sheet", "2"}, {"no such unit", "999"}};
    Layer* screen = pushScreen("UnitScene");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        UnitIcon* icon = UnitIcon::create(c.unit, 100, 100);
        screen->addChild(icon, 1);
        d().frames(3);
        EXPECT_EQ(icon->getFileName(), "res/actor/def.png");
        EXPECT_EQ(icon->getNumberOfRunningActions(), 0u);
    }
    // The failed load must not leave an animation in the cache, where a later icon with the same
    // sheet name would find it.
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("no_such_sheet.pngFF"), nullptr);
}

// --- the switch itself ------------------------------------------------------------------------

TEST_F(BarsTest, SwitchTearsDownAndKeepsDepth) {
    Layer* screen = pushScreen("CollectionScene");
    WeakRef<Layer> screenRef(screen);
    Node* child = Node::create();
    WeakRef<Node> childRef(child);
    screen->addChild(child);
    // The action outlasts the test, so the child is still busy when its screen goes. A running
    // action must not hold it back from being freed.
    child->runAction(DelayTime::create(10));
    const size_t depth = Director::getInstance()->getStackDepth();

    // With false as the last argument the music must play on, which the audio check at the end
    // confirms.
    EXPECT_TRUE(ScreenSwitch(screen, ScreenTarget::mainScene, false));
    // Checked before a frame has run: the depth is already right when the call returns, while the
    // old screen is checked for release after the next frame.
    EXPECT_EQ(Director::getInstance()->getStackDepth(), depth);
    d().frames(1);
    EXPECT_EQ(screenRef.get(), nullptr);
    EXPECT_EQ(childRef.get(), nullptr);
    EXPECT_EQ(screenName(), "MainScene");
    EXPECT_FALSE(contains(d().audio(), "music stop"));
}

// A layer whose set-up fails, after something else took a reference to it when `held`.
class FailingLayer : public Layer {
public:
    bool initFailing(bool held) {
        // The extra reference is taken before the failure is reported, so the failed create still
        // finds two references and may drop just its own.
        if (held) retain();
        return false;
    }
};

// A failed create drops its own reference the engine's way: at once outside a callback, at the
// callback's end inside one, and never the reference something else still holds.
TEST(LayerCreateTest, AFailedLayerIsReleasedNotDeleted) {
    struct Case {
        bool inCallback;
        bool held;
        bool aliveAfterCreate;
        bool aliveAfterCallback;
    };
    // First, outside a callback, the one reference is dropped and the layer is gone at once.
    // Second, inside a callback, it lives until the scope ends. Third, with two references, one
    // remains after create and the layer outlives both checks.
    for (const Case& c : {Case{false, false, false, false}, Case{true, false, true, false},
                          Case{false, true, true, true}}) {
        SCOPED_TRACE(testing::Message() << "in callback " << c.inCallback << ", held " << c.held);
        // Starts with one reference, which createLayer takes over. From then on the layer is
        // looked at through the weak reference, since this pointer may be dangling.
        auto* fresh = new FailingLayer();
        WeakRef<FailingLayer> weak(fresh);
        {
            // The pointer makes the scope optional, and the enclosing braces end it before the
            // second check, which is when a release put off by the callback has to happen.
            std::unique_ptr<CallbackScope> scope(c.inCallback ? new CallbackScope() : nullptr);
            EXPECT_EQ(createLayer(fresh, &FailingLayer::initFailing, c.held), nullptr);
            EXPECT_EQ(weak.get() != nullptr, c.aliveAfterCreate);
        }
        EXPECT_EQ(weak.get() != nullptr, c.aliveAfterCallback);
        // Gives back the reference that initFailing took in the held case, so the layer does not
        // leak.
        if (FailingLayer* kept = weak.get()) kept->release();
    }
}

}  // namespace
