// The settings and confirmation dialogs, the gesture listener and the login and idle bonus check,
// hosted in test screens and driven by taps, holds and swipes under a fixed clock.
#include "BonusNotice.h"
#include "ConfigLayer.h"
#include "ConfilmLayer.h"
#include "DBRows.h"
#include "EventListenerGesture.h"
#include "MainScene.h"
#include "SelectDB.h"
#include "UtilClass.h"

#include "Application.h"
#include "Clock.h"
#include "Director.h"
#include "Driver.h"
#include "FileUtils.h"
#include "EventDispatcher.h"
#include "EventListener.h"
#include "ImobileModule.h"
#include "Label.h"
#include "Layer.h"
#include "Log.h"
#include "Menu.h"
#include "MenuItem.h"
#include "ModuleRecord.h"
#include "Scene.h"
#include "Sprite.h"
#include "Texture.h"

#include <gtest/gtest.h>

#include "DbCheck.h"
#include "DesignPoints.h"
#include "GameTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

using testsupport::contains;
using namespace testsupport::points;

// Entries expected in the driver's audio record. Select goes with YES, OK and the sound switch,
// Cancel with NO and with closing the settings.
const char* const kSelect = "effect res/SE/Select.mp3 loop=0 pitch=1 pan=0 gain=1";
const char* const kCancel = "effect res/SE/Cancel.mp3 loop=0 pitch=1 pan=0 gain=1";
// The settings window restarts one of these when sound is switched back on: the title piece in
// title mode, the battle piece in the other modes.
const char* const kTitleMusic = "music play res/BGM/bgm_RPG_tail2_01_Mugen.mp3 loop=1";
const char* const kBattleMusic = "music play res/BGM/bgm_RPG_tail2_02_Sentou.mp3 loop=1";


// Runs the game under a test driver. SetUp starts it in Japanese, and the table tests call start()
// again for each row, so every row begins with a new game, fresh records and its own language.
class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override { start(LanguageType::JAPANESE); }

    void TearDown() override {
        // The driver goes first, so that whatever its shutdown still records in the ad module, the
        // module record and the log is wiped by the lines after it.
        m_driver.reset();
        ImobileModule::reset();
        platform::ModuleRecord::clear();
        LogCapture::clear();
    }

    void start(LanguageType language) {
        // The old driver is destroyed before the new one is built. Assigning over it would
        // construct the second while the first was still alive, and both use the same process-wide
        // singletons.
        m_driver.reset();
        LogCapture::clear();
        ImobileModule::reset();
        DriverConfig config;
        config.assetDir = MORVEL_ASSET_DIR;
        config.clock = testsupport::kStartClock;
        config.language = language;
        m_driver = std::make_unique<Driver>(config);
        // A failed launch ends only start(), not the test that called it, because an ASSERT
        // returns from the function it stands in.
        ASSERT_TRUE(m_driver->launch([] { return std::make_unique<testsupport::HostApp>("dialogs"); }));
        m_driver->frames(1);
    }

    Driver& d() { return *m_driver; }

    Layer* pushScreen(const std::string& name) { return testsupport::pushNamedScreen(d(), name); }

    // Builds the real main screen, for tests that need its behaviour, while pushScreen() makes a
    // screen from a name alone. The cast relies on the frame just run having made the pushed scene
    // the current one.
    MainScene* pushMainScene() {
        Director::getInstance()->pushScene(MainScene::createScene());
        d().frames(1);
        return static_cast<MainScene*>(d().screenLayer());
    }

    // Hosts centre the dialogs with their anchor honoured.
    template <class T>
    T* addCentred(Node* host, T* dialog, int z) {
        // Without this the position would place the dialog's lower left corner. With the anchor
        // honoured, (240, 400) is the middle of the 480 by 800 screen, which the button points
        // used by the tests rely on.
        dialog->setIgnoreAnchorPointForPosition(false);
        dialog->setPosition(240, 400);
        host->addChild(dialog, z);
        d().frames(1);
        // Reading the audio record also empties it, so what opening the dialog played is not
        // counted by the test's next look.
        d().audio();
        return dialog;
    }

    // Searches depth first and tests a child before its descendants, never the root itself. A
    // confirmation inside the settings window is therefore found from the screen too, and nullptr
    // means that no such node is left anywhere below.
    template <class T>
    static T* findChild(Node* root) {
        for (Node* child : root->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
            if (auto* found = findChild<T>(child)) return found;
        }
        return nullptr;
    }

    // Reads the stored value through the game's own query, with soulA at index 5, so it shows what
    // was written and not what a label says.
    int souls() {
        user_row user;
        SelectDB::fnc_user001(user);
        return std::atoi(user[5].c_str());
    }

    // Changes the game's database directly, past the game's write functions, to set up states that
    // would take long to play to.
    void sql(const std::string& statement) { testsupport::sqlExec(testsupport::gameDb(d()), statement); }

    void expectIntact() { testsupport::expectIntact(testsupport::gameDb(d())); }

    std::unique_ptr<Driver> m_driver;
};

// --- confirmation dialog ------------------------------------------------------------------------

TEST_F(DialogsTest, ConfilmLayoutByMode) {
    // size12 is the font size of the first two lines and size3 that of the third. line4 says
    // whether a fourth line exists, yesNo whether the dialog asks or only informs, and soulCost
    // whether the price is shown.
    struct Row {
        const char* id;
        int mode;
        float size12, size3;
        bool line4, yesNo, soulCost;
    };
    // Restart, mode 2, is the odd one out: no fourth line, a smaller third line and the price. A
    // mode without a case of its own, here 9, gets the plain layout with a single OK.
    const Row rows[] = {
        {"reset", 1, 24, 24, true, true, false},   {"restart", 2, 24, 18, false, true, true},
        {"bonus", 3, 24, 24, true, false, false},  {"info", 4, 18, 24, true, false, false},
        {"video", 5, 24, 24, true, true, false},   {"videoExtra", 6, 24, 24, true, true, false},
        {"other", 9, 24, 24, true, false, false},
    };
    Layer* screen = pushScreen("TopScene");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        auto* dialog = addCentred(screen, ConfilmLayer::create("a", "b", "c", "d", row.mode), 10);
        // The text lines carry tags 2 to 5 in order, and tag 6 is the menu that holds the buttons.
        EXPECT_EQ(static_cast<Label*>(dialog->getChildByTag(2))->getFontSize(), row.size12);
        EXPECT_EQ(static_cast<Label*>(dialog->getChildByTag(3))->getFontSize(), row.size12);
        EXPECT_EQ(static_cast<Label*>(dialog->getChildByTag(4))->getFontSize(), row.size3);
        EXPECT_EQ(dialog->getChildByTag(5) != nullptr, row.line4);
        Node* menu = dialog->getChildByTag(6);
        EXPECT_EQ(menu->getChildByTag(int_TAG_btn_yes) != nullptr, row.yesNo);
        EXPECT_EQ(menu->getChildByTag(int_TAG_btn_no) != nullptr, row.yesNo);
        // OK and the YES/NO pair exclude each other, hence the reversed test: in mode 3 OK exists,
        // so "is null" is false and equals yesNo.
        EXPECT_EQ(menu->getChildByTag(int_TAG_btn_ok) == nullptr, row.yesNo);
        // The price shown is the one ConfilmButtons sees taken: a restart brings 5 souls down to
        // 2.
        EXPECT_EQ(d().findLabel("3", dialog) != nullptr, row.soulCost);
        EXPECT_TRUE(contains(LogCapture::gameLines(), "str_label3:c"));
        dialog->fnc_remove_nativeAd();
        // All rows share one screen, so each dialog has to go before the next row opens its own.
        dialog->removeFromParent();
    }
}

// YES and NO (or OK) pressed at the buttons, per mode and language, on the screen each belongs to.
TEST_F(DialogsTest, ConfilmButtons) {
    // closes tells whether the tap takes the dialog away. A dialog that stays open has turned the
    // request down, or belongs to another screen.
    struct Row {
        const char* id;
        LanguageType language;
        int mode;
        const char* screen;
        int soulsBefore;
        Vec2 tap;
        bool closes;
        int soulsAfter;
        const char* toast;  // "" for none
        const char* sound;
    };
    const LanguageType ja = LanguageType::JAPANESE;
    const LanguageType en = LanguageType::ENGLISH;
    // A restart costs 3 souls: 3 leaves 0, 5 leaves 2, and 2 is refused. On UnitScene even 5 souls
    // buy nothing and the dialog stays, because each mode acts only on its own screen. NO closes
    // without any change.
    const Row rows[] = {
        {"restart_yes_ja", ja, 2, "MainScene", 3, kDialogYes, true, 0, "完了しました", kSelect},
        {"restart_yes_en", en, 2, "MainScene", 5, kDialogYes, true, 2, "Completion", kSelect},
        {"restart_short_ja", ja, 2, "MainScene", 2, kDialogYes, false, 2, "", kSelect},
        {"restart_short_en", en, 2, "MainScene", 2, kDialogYes, false, 2, "", kSelect},
        {"restart_no", ja, 2, "MainScene", 2, kDialogNo, true, 2, "", kCancel},
        {"restart_elsewhere", ja, 2, "UnitScene", 5, kDialogYes, false, 5, "", kSelect},
        {"video_yes", ja, 5, "MainScene", 0, kDialogYes, true, 0, "", kSelect},
        {"video_elsewhere", ja, 5, "TopScene", 0, kDialogYes, false, 0, "", kSelect},
        {"video_no", en, 5, "MainScene", 0, kDialogNo, true, 0, "", kCancel},
        {"extra_yes_no_extra", ja, 6, "MainScene", 0, kDialogYes, false, 0, "", kSelect},
        {"extra_no", en, 6, "MainScene", 0, kDialogNo, true, 0, "", kCancel},
        {"bonus_ok", ja, 3, "TopScene", 0, kDialogOk, true, 0, "", kSelect},
        {"info_ok", en, 4, "MainScene", 0, kDialogOk, true, 0, "", kSelect},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        start(row.language);
        const bool main = std::string(row.screen) == "MainScene";
        Layer* screen = main ? pushMainScene() : pushScreen(row.screen);
        // Stage 7 is a marker: a restart that was paid for sets the stage back to 1, so any other
        // outcome must still show 7.
        sql("UPDATE user SET soulA = " + std::to_string(row.soulsBefore) + ", stage_id = 7");
        // The restart question is put over a halted game. Starting paused lets the check below
        // tell whether the answer resumed it.
        if (row.mode == 2) Director::getInstance()->pause();
        addCentred(screen, ConfilmLayer::create("l1", "l2", "", "", row.mode), 10);
        d().tap(row.tap);
        // One more frame, so that the removal of the dialog and the toast have taken effect before
        // they are looked for.
        d().frames(1);
        EXPECT_EQ(findChild<ConfilmLayer>(screen) == nullptr, row.closes);
        EXPECT_EQ(souls(), row.soulsAfter);
        EXPECT_TRUE(contains(d().audio(), row.sound));
        if (*row.toast) {
            EXPECT_NE(d().findLabel(row.toast, screen), nullptr);
        }
        if (main && row.mode == 2) {
            // On the main screen a YES that leaves the dialog open can only be a refusal for lack
            // of souls. It alone keeps the game paused and shows the message; a paid restart and
            // NO both resume.
            const bool refused = row.tap == kDialogYes && !row.closes;
            EXPECT_EQ(Director::getInstance()->isPaused(), refused);
            EXPECT_EQ(d().findLabel(row.language == ja ? "魂が足りません" : "Soul is not enough", screen) != nullptr,
                      refused);
            user_row user;
            SelectDB::fnc_user001(user);
            // Index 1 is stage_id. Souls that changed mean the restart was paid for, so the stage
            // must be 1.
            EXPECT_EQ(user[1], row.soulsAfter != row.soulsBefore ? "1" : "7");
        }
        // No video has been fetched in the test, so YES ends in the log line saying that the ad is
        // not ready or there is no connection, and the dialog closes all the same.
        if (row.mode == 5 && row.closes && row.tap == kDialogYes) {
            EXPECT_TRUE(contains(LogCapture::gameLines(), "広告の取得が未完了です。(もしくは通信が無い)"));
        }
        expectIntact();
    }
}


// The settings dialog's data reset: its confirmation above the window, the reset, the toast.
TEST_F(DialogsTest, ConfigDataReset) {
    struct Row {
        const char* id;
        LanguageType language;
        bool broken;  // the master data cannot be read, so the reset fails
        const char* line1;
        const char* line2;
        const char* toast;
    };
    const Row rows[] = {
        {"ja", LanguageType::JAPANESE, false, "ゲームデータを初期化します。", "よろしいですか？", "完了しました"},
        {"en", LanguageType::ENGLISH, false, "Initialize the game data .", "Is it OK ?", "Completion"},
        {"failed_ja", LanguageType::JAPANESE, true, "ゲームデータを初期化します。", "よろしいですか？", "初期化できませんでした"},
        {"failed_en", LanguageType::ENGLISH, true, "Initialize the game data .", "Is it OK ?",
         "The game data could not be initialized ."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        start(row.language);
        Layer* screen = pushScreen("TopScene");
        // 77 serves as a marker: a finished reset replaces it with the start value, and a failed
        // one has to leave it in place.
        sql("UPDATE user SET soulA = 77");
        auto* config = addCentred(screen, ConfigLayer::create(ConfigMode::Title), 10);
        d().tap(kConfigThird);
        // The confirmation is looked for below the settings window and not below the screen,
        // because the window itself owns it.
        auto* confirm = findChild<ConfilmLayer>(config);
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->getParent(), config);
        EXPECT_EQ(confirm->getLocalZOrder(), 10);
        EXPECT_NE(d().findLabel(row.line1, confirm), nullptr);
        EXPECT_NE(d().findLabel(row.line2, confirm), nullptr);

        // Without the master data the re-import fails and the reset rolls back.
        FileUtils* files = FileUtils::getInstance();
        const std::string assets = files->getAssetRoot();
        // Points the assets at a folder that does not exist, for the time of the YES tap only. The
        // real root is back before the next frame, so the toast and the rows that follow can load
        // their files.
        if (row.broken) files->setAssetRoot(d().dataDir() + "none/");
        d().tap(kDialogYes);
        files->setAssetRoot(assets);
        d().frames(1);
        EXPECT_EQ(findChild<ConfilmLayer>(config), nullptr);
        // Only the confirmation closes. The settings window stays open, and it is the same object
        // as before.
        EXPECT_EQ(findChild<ConfigLayer>(screen), config);
        EXPECT_NE(d().findLabel(row.toast, screen), nullptr);
        EXPECT_EQ(d().findLabel(row.broken ? "完了しました" : "初期化できませんでした", screen), nullptr);
        // The marker survives exactly when the reset failed, so the comparison yields true for the
        // broken rows and false for the others.
        EXPECT_EQ(souls() == 77, row.broken) << souls();
        expectIntact();
    }
}

// The three modes' third button, caption and order, and the sound switch's music per mode.
TEST_F(DialogsTest, ConfigModesAndSoundSwitch) {
    // thirdTag and caption identify the button whose job changes with the mode, and music is what
    // must start when sound is switched back on.
    struct Row {
        const char* id;
        LanguageType language;
        int mode;
        int thirdTag;
        const char* caption;
        float fontSize;
        float captionY;
        const char* music;
    };
    const LanguageType ja = LanguageType::JAPANESE;
    const LanguageType en = LanguageType::ENGLISH;
    // Mode 1 is the title, 2 the main screen and 3 the extra battle. A mode with no case of its
    // own, here 0, gets the button and the music of the main screen.
    const Row rows[] = {
        {"title_ja", ja, 1, 7, "データリセット", 30, 405, kTitleMusic},
        {"title_en", en, 1, 7, "DataReset", 30, 405, kTitleMusic},
        {"main_ja", ja, 2, 9, "TOP", 28, 406, kBattleMusic},
        {"main_en", en, 2, 9, "TOP", 28, 406, kBattleMusic},
        {"extra_ja", ja, 3, 10, "あきらめる", 28, 406, kBattleMusic},
        {"extra_en", en, 3, 10, "Retire", 28, 406, kBattleMusic},
        {"other", en, 0, 9, "TOP", 28, 406, kBattleMusic},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        start(row.language);
        Layer* screen = pushScreen("TopScene");
        auto* config = addCentred(screen, ConfigLayer::create(row.mode), 10);
        auto* caption = static_cast<Label*>(config->getChildByTag(5));
        EXPECT_EQ(caption->getString(), row.caption);
        EXPECT_EQ(caption->getFontSize(), row.fontSize);
        EXPECT_EQ(caption->getFontFile(), "fonts/HiraginoKakuGoStdNW8.otf");
        EXPECT_EQ(caption->getPositionY(), row.captionY);
        Node* menu = config->getChildByTag(3);
        ASSERT_EQ(menu->getChildrenCount(), 2u);
        // The title mode puts the changing button before the one tagged 8; the other modes add
        // them the other way round.
        EXPECT_EQ(menu->getChildAt(row.mode == 1 ? 0 : 1)->getTag(), row.thirdTag);
        EXPECT_EQ(menu->getChildAt(row.mode == 1 ? 1 : 0)->getTag(), 8);

        Node* soundMenu = config->getChildByTag(4);
        d().tap(kConfigSound);
        std::vector<std::string> audio = d().audio();
        // Switching off plays the button sound first and stops the music after it, so the order of
        // the two entries matters as well as their number.
        ASSERT_EQ(audio.size(), 2u);
        EXPECT_TRUE(contains({audio[0]}, kSelect));
        EXPECT_TRUE(contains({audio[1]}, "music stop"));
        // The stored value reads the other way round from what one may expect: 1 means silent and
        // 0 means sound on.
        EXPECT_EQ(d().prefGet("pref_sound"), 1);
        Node* rebuilt = config->getChildByTag(4);
        ASSERT_NE(rebuilt, nullptr);
        // The switch replaces its menu instead of changing the picture in place. A pointer to the
        // old menu must not be used after the tap; here its address is only compared.
        EXPECT_NE(rebuilt, soundMenu);
        EXPECT_EQ(rebuilt->getChildByTag(6)->getInspectText(), "res/top/top_config_sound_off.png");

        d().tap(kConfigSound);
        audio = d().audio();
        ASSERT_EQ(audio.size(), 2u);
        // Switching on reverses the order: the music starts first, and the button sound follows
        // once sound is allowed again.
        EXPECT_TRUE(contains({audio[0]}, row.music));
        EXPECT_TRUE(contains({audio[1]}, kSelect));
        EXPECT_EQ(d().prefGet("pref_sound"), 0);
        EXPECT_EQ(config->getChildByTag(4)->getChildByTag(6)->getInspectText(), "res/top/top_config_sound_on.png");
    }
}

// Runs once with sound on (0) and once with sound off (1). The window closes either way, but the
// Cancel effect may be heard only with sound on.
TEST_F(DialogsTest, ConfigClose) {
    for (int sound : {0, 1}) {
        SCOPED_TRACE(sound);
        start(LanguageType::JAPANESE);
        // The setting has to be stored before the window is created, as the window picks its sound
        // icon while it is being built.
        d().prefSet("pref_sound", sound);
        Layer* screen = pushScreen("TopScene");
        addCentred(screen, ConfigLayer::create(ConfigMode::Title), 10);
        EXPECT_EQ(static_cast<MenuItemSprite*>(findChild<ConfigLayer>(screen)->getChildByTag(4)->getChildByTag(6))
                      ->getInspectText(),
                  sound == 0 ? "res/top/top_config_sound_on.png" : "res/top/top_config_sound_off.png");
        d().tap(kConfigClose);
        d().frames(1);
        EXPECT_EQ(findChild<ConfigLayer>(screen), nullptr);
        EXPECT_EQ(contains(d().audio(), kCancel), sound == 0);
    }
}

// "TOP" on the main screen saves, stores the leave time and goes to a new title.
TEST_F(DialogsTest, ConfigTop) {
    MainScene* main = pushMainScene();
    addCentred(main, ConfigLayer::create(ConfigMode::Main), 10);
    // Moves the clock after the window is open, so the leave time checked below can only come from
    // the moment of the press.
    d().clockSet(1700000500);
    d().tap(kConfigThird);
    d().frames(30);
    EXPECT_TRUE(contains(LogCapture::gameLines(), "ゲームデータ保存"));
    EXPECT_EQ(d().prefGet("pref_prev_time"), 1700000500);
    ASSERT_NE(d().screenLayer(), nullptr);
    EXPECT_EQ(d().screenLayer()->getName(), "TopScene");
    // The depth is still 2, the host's first scene and one more: the title took the place of the
    // main screen. Retire, tested next, pushes its title on top instead.
    EXPECT_EQ(Director::getInstance()->getStackDepth(), 2u);
}

// Retire acts only on the extra battle: it empties it and pushes a new title over it.
TEST_F(DialogsTest, ConfigRetire) {
    // Both screens get the same window in extra mode and the same tap. Only the name of the screen
    // decides whether the button does anything.
    for (const char* name : {"MainScene", "ExtraGameScene"}) {
        SCOPED_TRACE(name);
        start(LanguageType::JAPANESE);
        Layer* screen = pushScreen(name);
        // With this sprite and the window the screen has two children. Retire must remove both,
        // and on the other screen both must remain, the open window included.
        screen->addChild(Sprite::create("res/Util/util_bg.png"), 0);
        addCentred(screen, ConfigLayer::create(ConfigMode::Extra), 11);
        const size_t depth = Director::getInstance()->getStackDepth();
        d().tap(kConfigThird);
        d().frames(2);
        const bool acts = std::string(name) == "ExtraGameScene";
        EXPECT_EQ(Director::getInstance()->getStackDepth(), depth + (acts ? 1 : 0));
        EXPECT_EQ(screen->getChildrenCount(), acts ? 0u : 2u);
    }
}

// Nothing below a modal dialog gets a touch outside the dialog's buttons; its buttons still work.
TEST_F(DialogsTest, ModalSwallow) {
    // Kind 0 puts the settings window over the screen, kind 1 a confirmation with a single OK.
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        start(LanguageType::ENGLISH);
        Layer* screen = pushScreen("TopScene");
        // One counter for both receivers under the dialog, the menu item and the plain touch
        // listener, so any touch that leaks through is noticed whichever of them gets it.
        int below = 0;
        auto* item = MenuItemImage::create("res/top/top_start.png", "res/top/top_start_on.png", [&below](Ref*) { ++below; });
        item->setPosition(240, 150);
        Menu* menu = Menu::create(item);
        menu->setPosition(0, 0);
        screen->addChild(menu, 1);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [&below](Touch*) { ++below; return true; };
        EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(listener, screen);
        // A control tap before the dialog opens: it proves that the point is live, and it must
        // count once, not once for each receiver.
        d().tap({240, 150});
        ASSERT_EQ(below, 1);
        below = 0;
        if (kind == 0) {
            addCentred(screen, ConfigLayer::create(ConfigMode::Title), 10);
        } else {
            addCentred(screen, ConfilmLayer::create("a", "", "", "", ConfilmMode::BonusNotice), 10);
        }
        d().tap({240, 150});
        // A point near the corner, away from the menu item, where only the screen's own listener
        // could answer.
        d().tap({20, 780});
        EXPECT_EQ(below, 0);
        d().tap(kind == 0 ? kConfigClose : kDialogOk);
        d().frames(1);
        EXPECT_EQ(findChild<ConfigLayer>(screen), nullptr);
        EXPECT_EQ(findChild<ConfilmLayer>(screen), nullptr);
        // With the dialog gone the same point has to work again, so its block on touches ended
        // with it.
        d().tap({240, 150});
        EXPECT_EQ(below, 1);
    }
}

// The native ad on a Japanese device: request, panel, click; none elsewhere; late and empty answers.
TEST_F(DialogsTest, ConfilmNativeAd) {
    Layer* screen = pushScreen("TopScene");
    auto* dialog = addCentred(screen, ConfilmLayer::create("a", "", "", "", ConfilmMode::BonusNotice), 10);
    // An id of 0 stands for "no ad asked for", which is what the English dialog at the end must
    // report.
    const int viewId = dialog->getNativeAdViewId();
    ASSERT_NE(viewId, 0);
    EXPECT_EQ(ImobileModule::pendingNativeAdViewIds(), std::vector<int>{viewId});
    EXPECT_EQ(dialog->getTitle()->getString(), "");
    EXPECT_EQ(dialog->getClickMask()->getChildrenCount(), 0u);

    // No ad object, or an ad without an image: the panel stays as it was.
    auto* empty = new ImobileNativeAds({});
    dialog->onNativeAdReceiveCompleted(empty);
    std::vector<std::unique_ptr<ImobileNativeAdObject>> noImage;
    // A title and a sponsor but no picture. Such an ad counts as no ad: the title stays empty and
    // the dialog does not keep it.
    noImage.push_back(std::make_unique<ImobileNativeAdObject>(viewId, "T", "S", nullptr));
    auto* imageless = new ImobileNativeAds(std::move(noImage));
    dialog->onNativeAdReceiveCompleted(imageless);
    EXPECT_EQ(dialog->getTitle()->getString(), "");
    EXPECT_EQ(dialog->getAds(), nullptr);
    empty->release();
    imageless->release();

    ASSERT_TRUE(ImobileModule::deliverNativeAd(viewId, "Title", "Maker", 200, 108));
    d().frames(2);
    EXPECT_EQ(dialog->getTitle()->getString(), "[PR]Title");
    EXPECT_EQ(dialog->getSponsored()->getString(), "sponsored by  Maker");
    EXPECT_NE(dialog->getAds(), nullptr);
    // The picture is stretched to fit the panel: 200 by 108 scaled by 2 gives 400 by 216.
    EXPECT_EQ(dialog->getImageSprite()->getScaleX(), 2.f);
    EXPECT_EQ(dialog->getImageSprite()->getScaleY(), 2.f);
    // The click area has a child only once an ad has arrived, so before that a tap on the panel
    // has nothing to report.
    ASSERT_EQ(dialog->getClickMask()->getChildrenCount(), 1u);
    d().tap({240, 250});
    EXPECT_TRUE(contains(platform::ModuleRecord::lines(), "onClickNativeAd(" + std::to_string(viewId) + ")"));

    // A dialog that goes before its answer leaves no callback behind.
    auto* second = addCentred(screen, ConfilmLayer::create("b", "", "", "", ConfilmMode::BonusNotice), 20);
    const int secondId = second->getNativeAdViewId();
    second->removeFromParent();
    d().frames(1);
    // False means that no one is waiting for this id any more: the dialog withdrew its request as
    // it went. Had it not, the answer would call into a freed object.
    EXPECT_FALSE(ImobileModule::deliverNativeAd(secondId, "Late", "Maker"));
    d().frames(1);

    // A new start also clears the ad module, so the empty list of pending requests at the end
    // speaks for the English dialog alone.
    start(LanguageType::ENGLISH);
    Layer* english = pushScreen("TopScene");
    auto* plain = addCentred(english, ConfilmLayer::create("a", "", "", "", ConfilmMode::BonusNotice), 10);
    EXPECT_EQ(plain->getNativeAdViewId(), 0);
    EXPECT_EQ(plain->getTitle(), nullptr);
    EXPECT_TRUE(ImobileModule::pendingNativeAdViewIds().empty());
}

// --- gesture listener ---------------------------------------------------------------------------

// What a listener reported, in order: "tap", "longBegan", "longEnded", "swipe N".
struct GestureLog {
    // The two lists grow together: at[i] is the time of events[i].
    std::vector<std::string> events;
    std::vector<uint64_t> at;  // monotonic micros of each event
};

// Hooks up all four callbacks to write into one log. They hold a reference to out, so the log has
// to stay alive for as long as the listener can still be called.
EventListenerGesture* attachGesture(Node* host, float seconds, float distance, GestureLog& out) {
    EventListenerGesture* gesture = EventListenerGesture::create();
    gesture->setLongTapThreshouldSeconds(seconds);
    gesture->setSwipeThreshouldDistance(distance);
    auto note = [&out](const std::string& what) {
        out.events.push_back(what);
        out.at.push_back(Clock::monotonicMicros());
    };
    gesture->onTap = [note](Vec2) { note("tap"); };
    gesture->onLongTapBegan = [note](Vec2) { note("longBegan"); };
    gesture->onLongTapEnded = [note](Vec2) { note("longEnded"); };
    gesture->onSwipe = [note](SwipeDirection dir) { note("swipe " + std::to_string(static_cast<int>(dir))); };
    EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(gesture, host);
    return gesture;
}

// Each row attaches its own listener, plays one gesture and compares everything reported, in
// order. Directions appear as numbers: 1 up, 2 down, 3 left, 4 right.
TEST_F(DialogsTest, GestureTable) {
    enum Kind { Tap, Hold, Swipe };
    struct Row {
        const char* id;
        float seconds, distance;
        Kind kind;
        // For a hold this is its length. For a swipe it matters only above 0.5, where it adds a
        // second stroke that stays down for that long.
        double holdSeconds;
        Vec2 to;
        std::vector<std::string> events;
    };
    const Vec2 at(240, 400);
    // The distance must be exceeded, not just reached: from x 240 to 361 is 121 and a swipe, while
    // 360 is exactly 120 and still a tap. With the limit at 60, 179 is 61 away and counts, 300
    // does not. A stroke of 130 both ways is a tie, and the horizontal direction wins it.
    const std::vector<Row> rows = {
        {"tap", 0.7f, 120, Tap, 0, at, {"tap"}},
        {"hold_short_list", 0.7f, 120, Hold, 0.6, at, {"tap"}},
        {"long_list", 0.7f, 120, Hold, 0.8, at, {"longBegan", "longEnded"}},
        {"long_party", 0.5f, 60, Hold, 0.6, at, {"longBegan", "longEnded"}},
        {"right_121", 0.7f, 120, Swipe, 0.2, {361, 400}, {"swipe 4"}},
        {"right_120_is_no_swipe", 0.7f, 120, Swipe, 0.2, {360, 400}, {"tap"}},
        {"left_121", 0.7f, 120, Swipe, 0.2, {119, 400}, {"swipe 3"}},
        {"left_party_61", 0.5f, 60, Swipe, 0.2, {179, 400}, {"swipe 3"}},
        {"right_party_60", 0.5f, 60, Swipe, 0.2, {300, 400}, {"tap"}},
        {"up", 0.7f, 120, Swipe, 0.2, {240, 530}, {"swipe 1"}},
        {"down", 0.7f, 120, Swipe, 0.2, {240, 270}, {"swipe 2"}},
        {"diagonal_tie", 0.7f, 120, Swipe, 0.2, {370, 530}, {"swipe 4"}},
        {"swipe_then_hold", 0.5f, 60, Swipe, 1.0, {100, 400}, {"swipe 3"}},
    };
    Layer* screen = pushScreen("UnitScene");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        GestureLog log;
        EventListenerGesture* gesture = attachGesture(screen, row.seconds, row.distance, log);
        const uint64_t down = Clock::monotonicMicros();
        if (row.kind == Tap) d().tap(at);
        if (row.kind == Hold) d().hold(at, row.holdSeconds);
        if (row.kind == Swipe) {
            d().swipe(at, row.to, 0.1);
            d().press(row.to);  // a fresh touch afterwards is recognised afresh
            d().release(row.to);
            // The stroke moves 240 points to the left, then rests for a second, twice the 0.5 s
            // long-tap limit. Only the swipe may be reported: once it is recognised, holding still
            // or letting go must add nothing.
            if (row.holdSeconds > 0.5) {
                d().press(at);
                d().move({0, 400});
                d().wait(row.holdSeconds);
                d().release({0, 400});
            }
        }
        std::vector<std::string> expected = row.events;
        // Every swipe row ends with a separate short touch, so "tap" is added to what the row
        // lists. swipe_then_hold thus expects "swipe 3", "tap", "swipe 3", and a stroke that is
        // too short expects "tap" twice.
        if (row.kind == Swipe) expected.push_back("tap");
        if (row.kind == Swipe && row.holdSeconds > 0.5) expected.push_back("swipe 3");
        EXPECT_EQ(log.events, expected);
        if (row.events[0] == "longBegan") {
            // At the first 0.05 s poll after the threshold.
            const double after = static_cast<double>(log.at[0] - down) / 1e6;
            EXPECT_GT(after, row.seconds);
            // The upper bound allows one poll interval and a little over 0.036 s for frames: with
            // a limit of 0.7 s the report must fall between 0.7 and about 0.786 s.
            EXPECT_LT(after, row.seconds + 0.05 + 2.0 / 55);
        }
        // Otherwise this listener would answer the next row's touches too, and write into a log
        // that ends with the loop pass.
        EventDispatcher::getInstance()->removeEventListener(gesture);
    }
}

TEST_F(DialogsTest, GestureSecondFingerCancelAndThresholds) {
    Layer* screen = pushScreen("UnitScene");
    GestureLog log;
    EventListenerGesture* gesture = attachGesture(screen, 0.7f, 120, log);
    // The second finger comes and goes while the first is down. It must neither count as a tap of
    // its own nor disturb the first, so exactly one tap is left.
    d().touch(TouchPhase::Began, 0, {100, 400});
    d().touch(TouchPhase::Began, 1, {300, 400});
    d().touch(TouchPhase::Ended, 1, {300, 400});
    d().touch(TouchPhase::Ended, 0, {100, 400});
    d().frames(1);
    EXPECT_EQ(log.events, std::vector<std::string>{"tap"});

    log.events.clear();
    d().touch(TouchPhase::Began, 0, {100, 400});
    d().frames(1);
    d().touch(TouchPhase::Cancelled, 0, {100, 400});
    // Waits past the 0.7 s limit: a cancelled touch must also stop the running long-tap check, or
    // a "longBegan" would still turn up.
    d().wait(1.0);
    EXPECT_TRUE(log.events.empty());
    // The cancel must not leave the listener stuck. The next touch goes through the full long tap.
    d().hold({100, 400}, 0.8);
    EXPECT_EQ(log.events, (std::vector<std::string>{"longBegan", "longEnded"}));

    LogCapture::clear();
    // Limits have to be above zero. Both calls are refused with a log line each, and the earlier
    // values, 0.7 and 120, stay in force.
    gesture->setLongTapThreshouldSeconds(0.f);
    gesture->setSwipeThreshouldDistance(-1.f);
    EXPECT_EQ(gesture->getLongTapThreshouldSeconds(), 0.7f);
    EXPECT_EQ(gesture->getSwipeThreshouldDistance(), 120.f);
    EXPECT_EQ(LogCapture::gameLines(),
              (std::vector<std::string>{
                  "setLongTapThreshouldSeconds : EventListenerGesture::LongTapThreshouldTime can set over 0.0f!",
                  "setSwipeThreshouldDistance : EventListenerGesture::setSwipeThreshouldDistance can set over 0.0f!"}));

    // A clone has to carry over the limits and the callbacks, or it would be a listener that
    // recognises gestures and tells no one.
    EventListenerGesture* copy = gesture->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getLongTapThreshouldSeconds(), 0.7f);
    EXPECT_TRUE(copy->onTap != nullptr);
}

// A host torn down while its finger is down: the poll stops and no callback reaches the
// freed host (the address sanitizer watches the callback's host pointer).
TEST_F(DialogsTest, GestureHostTornDownWhileTouching) {
    Layer* screen = pushScreen("UnitScene");
    Layer* host = Layer::create();
    // The host is a layer of its own below the screen, so it can be torn down while the screen
    // goes on receiving touches.
    screen->addChild(host);
    int calls = 0;
    EventListenerGesture* gesture = EventListenerGesture::create();
    // The callbacks keep a bare pointer to the host and write through it, so a call made after the
    // teardown would touch freed memory as well as raise the count.
    gesture->onLongTapBegan = [host, &calls](Vec2) { ++calls; host->setTag(1); };
    gesture->onTap = [host, &calls](Vec2) { ++calls; host->setTag(2); };
    gesture->onLongTapEnded = gesture->onTap;
    EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(gesture, host);
    d().press({100, 400});
    host->removeFromParent();
    // Gives a long-tap check that was left running the time to fire, and the release after it
    // gives a late tap its chance. Neither may arrive.
    d().wait(0.5);
    d().release({100, 400});
    d().frames(2);
    EXPECT_EQ(calls, 0);
}

// --- login and idle bonus -----------------------------------------------------------------------

int64_t localEpoch(int year, int month, int day, int hour, int minute, int second) {
    // struct tm counts years from 1900 and months from 0, so March 2027 is stored as 127 and 2.
    // The result depends on the process's time zone, which has to be set before the call.
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A value of -1 leaves it to mktime to find out whether daylight saving time applies on that
    // date. The Berlin row in July needs it: with 0 the moment would be an hour off.
    t.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&t));
}

// Calendar fields as people write them, with the full year and months from 1 to 12; localEpoch()
// does the conversion.
struct LocalTime {
    int year, month, day, hour, minute, second;
};

TEST_F(DialogsTest, BonusCheckTable) {
    // Marks a row without a stored leave time, so -1 cannot be used as a real idle time. Other
    // negative values can: -600 is a leave time ten minutes ahead of the clock.
    const int kNoPrev = -1;
    const int64_t kMax = std::numeric_limits<int32_t>::max();
    struct Row {
        const char* id;
        const char* zone;
        LanguageType language;
        LocalTime now;
        int64_t idleSeconds;  // kNoPrev: no leave time stored
        int nextOffset;       // 0: never stored; else next = now + offset
        int soulsBefore;
        int64_t price;  // keikenti of level 2 for the one unlocked unit (price = this + 5)
        const char* line1;
        const char* line2;
        const char* line4;
        int soulsAfter;
        LocalTime next;  // the next moment expected afterwards
        const char* flagLog;
    };
    const LanguageType ja = LanguageType::JAPANESE;
    const LanguageType en = LanguageType::ENGLISH;
    const char* tokyo = "Asia/Tokyo";
    const char* berlin = "Europe/Berlin";
    const LocalTime morning{2027, 3, 5, 9, 30, 0};
    const LocalTime noonNext{2027, 3, 5, 12, 0, 0};
    const LocalTime midnightNext{2027, 3, 6, 0, 0, 0};
    // The login bonus runs in half days: 11:59:59 leads to noon, and 12:00:00 already to the next
    // midnight. It pays 3 souls, up to 9999. Idle pay counts from a full minute: with a price of
    // 400, 59 s pay nothing, 60 s pay 5 gold and 90 minutes 450.
    const std::vector<Row> rows = {
        {"first_start", tokyo, ja, morning, kNoPrev, 0, 10, 395, "", "ログインボーナス : 3魂獲得!", "2027/03/05 12:00",
         13, noonNext, "Top:soul_flg1:1"},
        {"first_start_en", tokyo, en, morning, kNoPrev, 0, 10, 395, "", "Play bonus : 3Soul get!",
         "05/03/2027 12:00", 13, noonNext, "Top:soul_flg1:1"},
        {"not_due", tokyo, ja, morning, kNoPrev, 3600, 10, 395, "", "", "2027/03/05 12:00", 10, noonNext,
         "Top:soul_flg3:0"},
        {"due_at_noon", tokyo, ja, {2027, 3, 5, 12, 0, 0}, kNoPrev, -5, 10, 395, "", "ログインボーナス : 3魂獲得!",
         "2027/03/06 00:00", 13, midnightNext, "Top:soul_flg2:1"},
        {"before_noon", tokyo, ja, {2027, 3, 5, 11, 59, 59}, kNoPrev, -5, 10, 395, "", "ログインボーナス : 3魂獲得!",
         "2027/03/05 12:00", 13, noonNext, "Top:soul_flg2:1"},
        {"idle_59s", tokyo, ja, morning, 59, 3600, 10, 395, "", "", "2027/03/05 12:00", 10, noonNext,
         "Top:soul_flg3:0"},
        {"idle_60s", tokyo, ja, morning, 60, 3600, 10, 395, "放置ボーナス : 5Gold獲得!", "", "2027/03/05 12:00", 10,
         noonNext, "Top:soul_flg3:0"},
        {"idle_90min_en", tokyo, en, morning, 90 * 60, -1, 10, 395, "Waiting bonus : 450Gold get!",
         "Play bonus : 3Soul get!", "05/03/2027 12:00", 13, noonNext, "Top:soul_flg2:1"},
        {"leave_in_future", tokyo, ja, morning, -600, 3600, 10, 395, "", "", "2027/03/05 12:00", 10, noonNext,
         "Top:soul_flg3:0"},
        {"souls_cap", tokyo, ja, morning, kNoPrev, -1, 9998, 395, "", "ログインボーナス : 3魂獲得!",
         "2027/03/05 12:00", 9999, noonNext, "Top:soul_flg2:1"},
        {"year_end_ja", tokyo, ja, {2026, 12, 31, 23, 59, 0}, kNoPrev, 0, 0, 395, "", "ログインボーナス : 3魂獲得!",
         "2027/01/01 00:00", 3, {2027, 1, 1, 0, 0, 0}, "Top:soul_flg1:1"},
        {"year_end_en", berlin, en, {2026, 12, 31, 23, 59, 0}, kNoPrev, 0, 0, 395, "", "Play bonus : 3Soul get!",
         "01/01/2027 00:00", 3, {2027, 1, 1, 0, 0, 0}, "Top:soul_flg1:1"},
        {"berlin_summer", berlin, ja, {2027, 7, 10, 13, 0, 0}, 60, -1, 0, 395, "放置ボーナス : 5Gold獲得!",
         "ログインボーナス : 3魂獲得!", "2027/07/11 00:00", 3, {2027, 7, 11, 0, 0, 0}, "Top:soul_flg2:1"},
        {"clamped_to_32_bits", tokyo, ja, morning, 90 * 60, 3600, 10, 2000000000,
         "放置ボーナス : 2147483647Gold獲得!", "", "2027/03/05 12:00", 10, noonNext, "Top:soul_flg3:0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        // Set before the game starts and before any local time is worked out, because both the
        // expected moments and the game's own depend on it.
        testsupport::ScopedTimeZone zone(row.zone);
        start(row.language);
        const LocalTime& t = row.now;
        const int64_t now = localEpoch(t.year, t.month, t.day, t.hour, t.minute, t.second);
        d().clockSet(now);
        // Leaves exactly one unlocked unit, at level 1, so the idle pay depends only on the price
        // set for level 2. The purse is emptied so that whatever it holds afterwards is what was
        // paid.
        sql("UPDATE unit SET lock_flg = 1; UPDATE unit SET lock_flg = 0, lv = 1 WHERE id = 1; UPDATE lvup SET keikenti = " +
            std::to_string(row.price) + " WHERE lv = 2; UPDATE user SET soulA = " + std::to_string(row.soulsBefore) +
            ", moneyA = 0, moneyB = 0, moneyC = 0, moneyD = 0");
        if (row.idleSeconds != kNoPrev) d().prefSet("pref_prev_time", static_cast<int32_t>(now - row.idleSeconds));
        if (row.nextOffset != 0) {
            // A moment stored earlier: today's noon, whatever the offset says about being due.
            d().prefSet("pref_next_time", static_cast<int32_t>(now + row.nextOffset));
            // The date to show is stored in parts, counted as in struct tm: 127 is 2027 and 2 is
            // March. While no bonus is due, the notice shows these parts and not pref_next_time,
            // so not_due reads 12:00 although its stored moment is 10:30.
            d().prefSet("pref_next_year", 127);
            d().prefSet("pref_next_month", 2);
            d().prefSet("pref_next_day", 5);
            d().prefSet("pref_next_hour", 12);
            d().prefSet("pref_next_min", 0);
        }
        Layer* screen = pushScreen("TopScene");
        // Cleared directly before the check, since the lines are compared by index from 0 further
        // down.
        LogCapture::clear();
        BonusNotice::fnc_bonusCheck(screen, 480, 800, 10);
        d().frames(1);

        auto* notice = findChild<ConfilmLayer>(screen);
        // The notice opens on every check, even with nothing to pay, because it also tells when
        // the next login bonus is due.
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->getLocalZOrder(), 10);
        EXPECT_EQ(static_cast<Label*>(notice->getChildByTag(2))->getString(), row.line1);
        EXPECT_EQ(static_cast<Label*>(notice->getChildByTag(3))->getString(), row.line2);
        EXPECT_EQ(static_cast<Label*>(notice->getChildByTag(4))->getString(),
                  row.language == ja ? "次回ログインボーナス時間 : " : "The next Play bonus time: ");
        EXPECT_EQ(static_cast<Label*>(notice->getChildByTag(5))->getString(), row.line4);
        EXPECT_NE(notice->getChildByTag(6)->getChildByTag(int_TAG_btn_ok), nullptr);
        EXPECT_EQ(souls(), row.soulsAfter);
        // The leave time moves to now in every case, also when nothing was paid or the old one lay
        // in the future, so no idle time is counted twice.
        EXPECT_EQ(d().prefGet("pref_prev_time"), static_cast<int32_t>(now));
        const LocalTime& n = row.next;
        // A moment still ahead is kept as stored. Otherwise the next noon or midnight is expected,
        // on the full minute.
        const int64_t expectedNext = row.nextOffset > 0 ? now + row.nextOffset
                                                        : localEpoch(n.year, n.month, n.day, n.hour, n.minute, 0);
        EXPECT_EQ(d().prefGet("pref_next_time"), static_cast<int32_t>(expectedNext));

        user_row user;
        SelectDB::fnc_user002(user);
        // The purse is kept in steps of four digits: the first column holds units, the second ten
        // thousands, the third hundred millions. The largest payment, 2147483647, fits in these
        // three.
        int64_t gold = std::atoll(user[2].c_str()) + std::atoll(user[3].c_str()) * 10000 +
                       std::atoll(user[4].c_str()) * 100000000;
        const std::string line1 = row.line1;
        // Takes the amount from the text the player sees: after ": " comes "450Gold get!", and the
        // conversion stops at the first letter. Notice and purse therefore have to agree.
        const int64_t paid = line1.empty() ? 0 : std::atoll(line1.substr(line1.find(": ") + 2).c_str());
        EXPECT_EQ(gold, paid);
        EXPECT_LE(paid, kMax);

        const std::vector<std::string>& logs = LogCapture::gameLines();
        // Fatal on purpose, as the checks below read up to index 6.
        ASSERT_GE(logs.size(), 7u);
        // The first line gives the stored moment the check worked from, with 0 when none was ever
        // stored.
        EXPECT_EQ(logs[0], "Top:chk_bonusTime:" + std::to_string(row.nextOffset == 0 ? 0 : now + row.nextOffset));
        EXPECT_EQ(logs[1], "Top:now:" + std::to_string(now));
        EXPECT_EQ(logs[2], row.flagLog);
        EXPECT_EQ(logs[3], std::string("Top:str_label1:") + row.line1);
        EXPECT_EQ(logs[4], std::string("Top:str_label2:") + row.line2);
        EXPECT_EQ(logs[6], std::string("Top:str_label4:") + row.line4);
        expectIntact();
    }
}

// Times and prices far past any real game are still paid at most the cap, and a leave time far
// ahead of the clock pays nothing.
TEST_F(DialogsTest, IdleBonusSaturates) {
    // 2 to the power of 62. Its negative as the clock, against the largest 64-bit number as the
    // leave time, gives a difference that does not fit into 64 bits, so a plain subtraction would
    // overflow.
    const int64_t kFar = int64_t{1} << 62;
    const std::string capped = "放置ボーナス : 2147483647Gold獲得!";
    const struct {
        const char* id;
        int64_t leftAt;
        int64_t now;
        int64_t price;  // keikenti of level 31, the next level of both units; 0: the shipped one
        std::string line1;
    } rows[] = {
        {"away_for_ever", 1700000000, 1700000000 + 4611686016000000000, 0, capped},
        {"prices_past_32_bits", 1700000000, 1700000000 + 90 * 60, 2000000000, capped},
        {"leave_time_past_the_clock", std::numeric_limits<int64_t>::max(), -kFar, 395, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        start(LanguageType::JAPANESE);
        d().clockSet(row.now);
        // Two units at level 30 are unlocked, so two prices are added up. At 2000000000 each, the
        // sum alone is already past the 32-bit limit.
        sql("UPDATE unit SET lock_flg = 1; UPDATE unit SET lock_flg = 0, lv = 30 WHERE id IN (1, 2); UPDATE user SET "
            "moneyA = 0, moneyB = 0, moneyC = 0, moneyD = 0");
        if (row.price != 0) sql("UPDATE lvup SET keikenti = " + std::to_string(row.price) + " WHERE lv = 31");
        // Written as text because these leave times need all 64 bits, while BonusCheckTable stores
        // its times as 32-bit numbers.
        UtilClass::fnc_set_pref(0, "pref_prev_time", std::to_string(row.leftAt));
        Layer* screen = pushScreen("TopScene");
        BonusNotice::fnc_bonusCheck(screen, 480, 800, 10);
        d().frames(1);
        auto* notice = findChild<ConfilmLayer>(screen);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(static_cast<Label*>(notice->getChildByTag(2))->getString(), row.line1);
        user_row user;
        SelectDB::fnc_user002(user);
        // The cap split over the purse: 21 hundred millions, 4748 ten thousands and 3647 make
        // 2147483647.
        EXPECT_EQ(user[2] + "/" + user[3] + "/" + user[4], row.line1.empty() ? "0/0/0" : "3647/4748/21");
    }
}

// The foreground copy puts its notice on whatever screen shows, at z 100; with no screen it waits.
TEST_F(DialogsTest, BonusCheckForeground) {
    // The time check reaches the bonus through this registered function, so without it
    // fnc_timechk() would have nothing to run here.
    UtilClass::fnc_setBonusCheck(BonusNotice::fnc_bonusCheck);
    sql("UPDATE user SET soulA = 0");
    UtilClass::fnc_timechk();
    d().frames(1);
    // The call without a game screen must use nothing up: no souls are paid and no leave time is
    // stored, so the bonus is still due when a screen appears.
    EXPECT_EQ(souls(), 0);
    EXPECT_EQ(d().prefGet("pref_prev_time"), 0);

    Layer* screen = pushScreen("UnitScene");
    // An open settings window at z 10 shows that the notice, at 100, lies above it and gets the
    // tap on OK.
    addCentred(screen, ConfigLayer::create(ConfigMode::Main), 10);
    UtilClass::fnc_timechk();
    d().frames(1);
    auto* notice = findChild<ConfilmLayer>(screen);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getParent(), screen);
    EXPECT_EQ(notice->getLocalZOrder(), 100);
    // The first bonus is paid only now, 3 souls on top of 0, and just once over the two calls.
    EXPECT_EQ(souls(), 3);
    d().tap(kDialogOk);
    d().frames(1);
    EXPECT_EQ(findChild<ConfilmLayer>(screen), nullptr);
    // Closing the notice must leave the window that was open under it in place.
    EXPECT_NE(findChild<ConfigLayer>(screen), nullptr);
}

}  // namespace
