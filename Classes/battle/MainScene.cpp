// The main screen: layout, buttons, back key, restart, notices and the rewarded video.
#include "MainScene.h"

#include "Ad_Banner.h"
#include "AppSettings.h"
#include "BonusNotice.h"
#include "BtnLayer.h"
#include "ConfigLayer.h"
#include "ConfilmLayer.h"
#include "CurrentScreenLayer.h"
#include "DBRows.h"
#include "DBTransaction.h"
#include "Device.h"
#include "GameLayer.h"
#include "KeikokuLayer.h"
#include "MainCharacterIcon.h"
#include "MainCharacterLayer.h"
#include "MainCollectionLayer.h"
#include "MoneyLayer.h"
#include "ScreenLayout.h"
#include "ScreenSetUp.h"
#include "ScreenTeardown.h"
#include "SelectDB.h"
#include "Souls.h"
#include "StoredNumber.h"
#include "TopScene.h"
#include "UpdateDB.h"
#include "UtilClass.h"

#include "Action.h"
#include "Clock.h"
#include "Director.h"
#include "Log.h"
#include "Menu.h"
#include "MenuItem.h"
#include "Scene.h"
#include "SimpleAudioEngine.h"
#include "Sprite.h"
#include "SpriteFrame.h"
#include "TextureCache.h"
#include "Transition.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

using namespace engine;

namespace {

// MainSceneChildTag (kTagBattle and kTagCollection are declared in the class)
constexpr int kTagBtnLayer = 9;
// Tags of the screen's direct children. The fnc_Reset methods and the battle hooks find their
// targets through them, so each must stay unique among these children.
constexpr int kTagButtonMenu = 14;
constexpr int kTagMoney = 15;
constexpr int kTagBg = 16;
constexpr int kTagArrowMenu = 17;
constexpr int kTagStrip = 20;
constexpr int kTagNotice = 23;
constexpr int kTagOfferMenu = 24;
// The five strip slots use 101 to 105, whatever page is showing.
constexpr int kTagSlotBase = 100;

// MainSceneButtonTag
constexpr int kTagBtnConfig = 10;
// These tags belong to the menu items, and fnc_PushBtn chooses its action by them.
constexpr int kTagBtnPageLeft = 18;
constexpr int kTagBtnPageRight = 19;
constexpr int kTagBtnRestart = 22;
constexpr int kTagBtnOffer = 25;

// Seven pages of five slots cover rows 0 to 30; the last page therefore shows row 30 alone.
const int kLastPage = 6;
const int kLastUnitRow = 30;
// The offer dialog and the reward toast spell out the 3 in their texts, so they must be changed
// together with this number.
const int kVideoSouls = 3;

const char* kBattleMusic = "res/BGM/bgm_RPG_tail2_02_Sentou.mp3";
const char* kVideoAppId = AppSettings::kVideoAppId;

// The strip's page, 0 to the last.
int stripPage() { return static_cast<int>(stored::pref("pref_main_unit_page", {0, kLastPage, 0})); }

}  // namespace

MainScene* MainScene::create() { return ScreenSetUp::create(new (std::nothrow) MainScene()); }

Scene* MainScene::createScene() { return ScreenSetUp::scene<MainScene>(); }

bool MainScene::init() {
    // Has to succeed before anything else: fnc_SetLayout places the children from visibleSize.
    if (!ScreenSetUp::begin(this, "MainScene", visibleSize)) return false;
    setKeyboardEnabled(true);
    fnc_SetLayout();
    startBattleMusic();
    // Last: with a video already prepared the module calls prepareSuccess from inside, and the
    // offer belongs on the finished layout.
    ADFMovieReward::setDelegate(kVideoAppId, this);
    return true;
}

MainScene::~MainScene() {
    // The registered delegate is this object, so it is detached first, before the rest is torn
    // down.
    ADFMovieReward::detachDelegate(kVideoAppId);
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::allAfterChildren);
}

void MainScene::startBattleMusic() {
    // Shared by init, fnc_setGame and the two ways back from a video, since the dialogs and videos
    // may leave the music stopped.
    ScreenSetUp::playMusic(kBattleMusic);
}

// --- layout -------------------------------------------------------------------------------

void MainScene::fnc_SetLayout() {
    const float h = visibleSize.height;
    if (Sprite* bg = Sprite::create("res/main/main_bg.png")) {
        bg->setPosition(visibleSize.width / 2, h / 2);
        addChild(bg, 0, kTagBg);
    }

    // One callback serves both buttons; the tag of the pressed item tells them apart.
    auto press = [this](Ref* sender) { fnc_PushBtn(sender, static_cast<Node*>(sender)->getTag()); };
    std::vector<MenuItem*> items;
    if (MenuItemImage* config = MenuItemImage::create("res/main/main_stage_btn_config_off.png",
                                                      "res/main/main_stage_btn_config_on.png", press)) {
        config->setTag(kTagBtnConfig);
        config->setPosition(415, h - 65);
        items.push_back(config);
    }
    if (MenuItemImage* restart =
            MenuItemImage::create("res/Util/icon_reset_btn_off.png", "res/Util/icon_reset_btn_on.png", press)) {
        restart->setTag(kTagBtnRestart);
        restart->setPosition(315, h - 65);
        items.push_back(restart);
    }
    Menu* menu = Menu::createWithArray(items);
    menu->setPosition(0, 0);
    addChild(menu, 2, kTagButtonMenu);

    // The battle and the button bar lie at depth 1, the menu and the money at 2, the power-up bar
    // and the strip background at 3, and the slots at 4 with the arrows above them at 5.
    fnc_ResetStage();
    fnc_ResetMainBtn();
    fnc_ResetMoney();
    fnc_ResetUnit();
    fnc_ResetCollection();
    fnc_SetAd();
    // Clearing the preference afterwards makes this a one-time request: the bonus check runs once
    // for each time the value is set to 1, not at every visit to the screen.
    if (stored::pref("pref_set_timechk", stored::kFlag) == 1) fnc_timechk();
    UtilClass::fnc_set_pref(0, "pref_set_timechk", "0");
}

void MainScene::fnc_ResetStage() {
    // Unlike the other resets, this one removes no earlier battle. The caller must have taken
    // kTagBattle off the old one, as fnc_stage_reset does, or lookups by that tag would be
    // ambiguous.
    if (GameLayer* battle = GameLayer::create()) ScreenLayout::fnc_addCentred(this, battle, 1, kTagBattle);
}

void MainScene::fnc_ResetMainBtn() {
    if (BtnLayer* bar = BtnLayer::create()) ScreenLayout::fnc_addCentred(this, bar, 1, kTagBtnLayer);
}

void MainScene::fnc_ResetMoney() {
    // Replaces the whole layer. To bring just the amount up to date, fnc_ResetlabrlMoney is
    // enough.
    removeChildByTag(kTagMoney, true);
    ScreenLayout::fnc_addCentred(this, MoneyLayer::create(0), 2, kTagMoney);
}

void MainScene::fnc_ResetlabrlMoney() {
    // Refreshes the existing layer in place; used after purchases, restarts and videos.
    if (auto* money = dynamic_cast<MoneyLayer*>(getChildByTag(kTagMoney))) money->fnc_SetGold();
}

void MainScene::fnc_ResetCollection() {
    // A new bar starts with its four running flags at 0, so this also forgets which kinds were
    // counting down.
    removeChildByTag(kTagCollection, true);
    if (MainCollectionLayer* bar = MainCollectionLayer::create()) ScreenLayout::fnc_addCentred(this, bar, 3, kTagCollection);
}

void MainScene::fnc_SetAd() {
    if (Ad_Banner* banner = Ad_Banner::create()) {
        ScreenLayout::fnc_addCentred(this, banner, 3);
    }
}

void MainScene::fnc_timechk() { BonusNotice::fnc_bonusCheck(this, visibleSize.width, visibleSize.height, 100); }

// Rebuilds the strip for the stored page, so changing page means writing the preference and
// calling this. The old background, arrows and slots are all removed first, because the new page
// may have fewer slots.
void MainScene::fnc_ResetUnit() {
    removeChildByTag(kTagStrip, true);
    removeChildByTag(kTagArrowMenu, true);
    for (int j = 0; j < 5; ++j) removeChildByTag(kTagSlotBase + 1 + j, true);

    if (MainCharacterLayer* strip = MainCharacterLayer::create()) ScreenLayout::fnc_addCentred(this, strip, 3, kTagStrip);

    unit_list_row rows[32];
    SelectDB::fnc_unit002(rows, 32);
    const int page = stripPage();
    for (int j = 0; j < 5; ++j) {
        // Page 2 shows rows 10 to 14. On page 6 the first slot takes row 30 and the second would
        // be 31, so the loop ends there and the list's 32 entries are not overrun.
        const int row = page * 5 + j;
        if (row > kLastUnitRow) break;
        if (MainCharacterIcon* slot = MainCharacterIcon::create(stored::integer(rows[row][unit_list_col::id], "unit.id", stored::kId), j)) {
            ScreenLayout::fnc_addCentred(this, slot, 4, kTagSlotBase + 1 + j);
        }
    }

    const float y = visibleSize.height - 410;
    auto press = [this](Ref* sender) { fnc_PushBtn(sender, static_cast<Node*>(sender)->getTag()); };
    std::vector<MenuItem*> arrows;
    // There is no left arrow on the first page and no right arrow on the last.
    if (page > 0) {
        if (Sprite* image = Sprite::create("res/Util/left_arrow.png")) {
            image->setScale(0.7f);
            MenuItemSprite* left = MenuItemSprite::create(image, image, press);
            left->setTag(kTagBtnPageLeft);
            left->setPosition(25, y);
            // Here the image sways inside its button, from -10 to 10, while the button itself
            // stays at 25. The right arrow instead moves the whole button, so its targets are menu
            // positions from 460 to 475.
            image->runAction(RepeatForever::create(
                Sequence::create(MoveTo::create(0.4f, Vec2(-10, 0)), MoveTo::create(0.4f, Vec2(10, 0)))));
            arrows.push_back(left);
        }
    }
    if (page < kLastPage) {
        if (Sprite* image = Sprite::create("res/Util/right_arrow.png")) {
            image->setScale(0.7f);
            MenuItemSprite* right = MenuItemSprite::create(image, image, press);
            right->setTag(kTagBtnPageRight);
            right->setPosition(460, y);
            right->runAction(RepeatForever::create(
                Sequence::create(MoveTo::create(0.4f, Vec2(475, y)), MoveTo::create(0.4f, Vec2(460, y)))));
            arrows.push_back(right);
        }
    }
    Menu* menu = Menu::createWithArray(arrows);
    menu->setPosition(0, 0);
    addChild(menu, 5, kTagArrowMenu);
}

void MainScene::fnc_pageRight() {
    // Held at the last page: from page 6 the result is 6 again, and the strip is merely rebuilt.
    UtilClass::fnc_set_pref(0, "pref_main_unit_page", std::to_string(std::min(stripPage() + 1, kLastPage)));
    fnc_ResetUnit();
}

void MainScene::fnc_pageLeft() {
    const int page = stripPage();
    if (page == 0) return;
    UtilClass::fnc_set_pref(0, "pref_main_unit_page", std::to_string(page - 1));
    fnc_ResetUnit();
}

// --- buttons and back key -----------------------------------------------------------------

void MainScene::fnc_PushBtn(Ref*, int tag) {
    // Every press sounds, even one whose tag matches no case.
    Device::fnc_playEffect("res/SE/Select.mp3");
    const bool japanese = Device::isJapaneseDevice();
    switch (tag) {
        case kTagBtnConfig:
            // The battle runs on behind the settings.
            ScreenLayout::fnc_addCentred(this, ConfigLayer::create(ConfigMode::Main), 10, -1);
            return;
        case kTagBtnPageRight: fnc_pageRight(); return;
        case kTagBtnPageLeft: fnc_pageLeft(); return;
        // The one button that stops the game before its dialog opens. A standing notice is taken
        // away first, and the director stays paused until the dialog's answer, or the back key,
        // resumes it.
        case kTagBtnRestart: {
            removeNotice();
            fnc_stopGame();
            ConfilmLayer* dialog =
                japanese ? ConfilmLayer::create("消費魂 :", "Stage1から再スタートしますか？", "", "", ConfilmMode::StageRestart)
                         : ConfilmLayer::create("Consumption soul :", "Are you sure you want to", "re-start from Stage1 ? ",
                                                "", ConfilmMode::StageRestart);
            ScreenLayout::fnc_addCentred(this, dialog, 10, -1);
            return;
        }
        // The battle goes on behind this dialog; it is stopped in startPlaying, once a video
        // really begins.
        case kTagBtnOffer: {
            ConfilmLayer* dialog =
                japanese ? ConfilmLayer::create("動画広告を見て魂3を獲得します。", "", "", "", ConfilmMode::VideoOfferMain)
                         : ConfilmLayer::create("Look at the video ad .", "Get the soul 3 .", "", "",
                                                ConfilmMode::VideoOfferMain);
            ScreenLayout::fnc_addCentred(this, dialog, 10, -1);
            return;
        }
        default:
            return;
    }
}

void MainScene::onKeyReleased(int keyCode) {
    if (keyCode != KEY_BACK) return;
    Director* director = Director::getInstance();
    // A restart dialog paused the director: left paused, the title's transition would never run.
    if (director->isPaused()) fnc_startGame();
    // Must precede the removal of the children: the save finds the battle by its tag.
    fnc_SaveGame();
    SimpleAudioEngine::getInstance()->stopBackgroundMusic();
    removeAllChildren(true);
    // Released after this callback: nothing of the layer is touched below.
    removeFromParent(true);
    // The caches are emptied after the children are gone and before the title is created, which
    // then loads its own images.
    director->getTextureCache()->removeAllTextures();
    director->purgeCachedData();
    director->replaceScene(TransitionMoveInL::create(0.1f, TopScene::createScene()));
}

// --- the battle -----------------------------------------------------------------------------

void MainScene::fnc_SaveGame() {
    log("ゲームデータ保存");
    // Without a battle under the tag the cast gives null and nothing is saved. That is also the
    // case while an old battle fades out after a restart.
    if (auto* battle = dynamic_cast<GameLayer*>(getChildByTag(kTagBattle))) battle->fnc_SaveGame();
}

// The fuller way to resume: besides what fnc_startGame does, it restarts the music and the
// director's animation and refreshes the money.
void MainScene::fnc_setGame() {
    startBattleMusic();
    Director::getInstance()->resume();
    Director::getInstance()->startAnimation();
    fnc_ResetlabrlMoney();
    if (auto* battle = dynamic_cast<GameLayer*>(getChildByTag(kTagBattle))) battle->fnc_set_update();
}

// Stops the battle's own step as well as the director. fnc_startGame undoes both, and
// onKeyReleased recognises this state by the director being paused.
void MainScene::fnc_stopGame() {
    if (auto* battle = dynamic_cast<GameLayer*>(getChildByTag(kTagBattle))) battle->fnc_unset_update();
    Director::getInstance()->pause();
}

void MainScene::fnc_startGame() {
    if (auto* battle = dynamic_cast<GameLayer*>(getChildByTag(kTagBattle))) battle->fnc_set_update();
    Director::getInstance()->resume();
}

bool MainScene::fnc_stage_reset(int souls) {
    // Paid for and reset together: no souls go without the restart, nor the other way round.
    DBTransaction restart;
    // The argument is the balance left after paying, not the price: the power-up purchase calls
    // the same update with souls minus price.
    UpdateDB::fnc_upd_user003(souls);
    UpdateDB::fnc_upd_user001(1);
    UpdateDB::fnc_del_temp_enemy001();
    UpdateDB::fnc_del_temp_unit001();
    for (int kind = 1; kind <= 4; ++kind) UpdateDB::fnc_upd_temp_collection001(kind, 0);
    // Nothing on the screen has been touched up to here, so a failed commit leaves the running
    // battle as it was, and false tells the caller so.
    if (!restart.commit()) {
        log("restart not stored; the battle goes on");
        return false;
    }

    if (auto* battle = dynamic_cast<GameLayer*>(getChildByTag(kTagBattle))) {
        // The old battle must not reach a stage clear while it fades: that would write its next
        // stage over the restart. Its frame step stays stopped and, untagged, the dialog's
        // fnc_startGame and the save hooks leave it alone; its own actions run the fade.
        battle->fnc_unset_update();
        battle->resume();
        battle->setTag(-1);
        // The new battle and the new bar are built after the half-second fade, not before it. The
        // fresh bar lets kinds that were counting down be bought again.
        battle->runAction(Sequence::create(FadeOut::create(0.5f), RemoveSelf::create(), CallFunc::create([this] {
            fnc_ResetStage();
            fnc_ResetCollection();
        })));
    }
    fnc_ResetlabrlMoney();
    return true;
}

// The way from the battle to the bar: the battle reports each countdown here, and the bar changes
// its label and running flag.
void MainScene::fnc_SetCollectionLbl(int kind, float seconds, int active) {
    if (auto* bar = dynamic_cast<MainCollectionLayer*>(getChildByTag(kTagCollection))) {
        bar->fnc_SetCollectionLbl(kind, seconds, active);
    }
}

// The opposite way: the bar calls this after a paid purchase, and the battle starts the power-up.
void MainScene::fnc_Game_setCollection(int kind) {
    if (auto* battle = dynamic_cast<GameLayer*>(getChildByTag(kTagBattle))) battle->fnc_setCollection(kind);
}

// --- notices --------------------------------------------------------------------------------

void MainScene::removeNotice() {
    // The notice's ad is removed while the notice still exists, then the notice itself. Dialogs
    // opened by the buttons carry tag -1 and are not affected.
    if (auto* notice = dynamic_cast<ConfilmLayer*>(getChildByTag(kTagNotice))) {
        notice->fnc_remove_nativeAd();
        notice->removeFromParent(true);
    }
}

void MainScene::fnc_kakunin(const std::string& text1, const std::string& text2, const std::string& text3,
                            const std::string& text4) {
    // At most one notice stands at a time; a new one replaces the old.
    removeNotice();
    ScreenLayout::fnc_addCentred(this, ConfilmLayer::create(text1, text2, text3, text4, ConfilmMode::Info), 15, kTagNotice);
}

void MainScene::fnc_SetKeikoku(const std::string& message) {
    // The toast is added to the current screen's layer, which need not be this one. At depth 12 it
    // lies over the dialogs at 10 and under the notices at 15.
    Node* screen = CurrentScreenLayer();
    if (screen == nullptr) return;
    KeikokuLayer* toast = KeikokuLayer::create(message);
    ScreenLayout::fnc_addCentred(screen, toast, 12);
}

// --- rewarded video -------------------------------------------------------------------------

void MainScene::prepareSuccess(const char* appID) {
    log("prepareSuccess %s", appID);
    const int64_t lastReward = stored::pref("pref_prev_ad_douga_time", stored::kTime);
    // Whole minutes, rounded down: 3599 seconds after the last reward give 59 and no offer, 3600
    // give 60 and the offer appears.
    const int64_t minutes = (Clock::now() - lastReward) / 60;
    // One offer at most: a second would stay after the first is used, past the hour's limit.
    if (minutes <= 59 || getChildByTag(kTagOfferMenu) != nullptr) return;
    MenuItemImage* offer = MenuItemImage::create("res/Util/icon_pr_off.png", "res/Util/icon_pr_on.png",
                                                 [this](Ref* sender) { fnc_PushBtn(sender, kTagBtnOffer); });
    if (offer == nullptr) return;
    offer->setTag(kTagBtnOffer);
    offer->setPosition(80, visibleSize.height - 125);
    Menu* menu = Menu::create(offer);
    menu->setPosition(0, 0);
    addChild(menu, 3, kTagOfferMenu);
}

void MainScene::fnc_ad_douga_saisei() {
    // Nothing is paused here, so when no video is ready the battle and its music simply go on.
    if (ADFMovieReward::isPrepared(kVideoAppId)) {
        ADFMovieReward::play(kVideoAppId);
        SimpleAudioEngine::getInstance()->stopBackgroundMusic();
    } else {
        log("広告の取得が未完了です。(もしくは通信が無い)");
    }
}

void MainScene::startPlaying(const char* appID, const char* adnetworkKey) {
    log("startPlaying %s %s", appID, adnetworkKey);
    // Battle step, director and animation are all stopped for the video; failedPlaying and
    // fnc_ad_douga_finish start all three again.
    if (auto* battle = dynamic_cast<GameLayer*>(getChildByTag(kTagBattle))) battle->fnc_unset_update();
    Director::getInstance()->pause();
    Director::getInstance()->stopAnimation();
}

void MainScene::finishedPlaying(const char* appID) {
    log("finishedPlaying %s", appID);
    // No reward written, no reward to announce.
    if (!Souls::fnc_addSoul(kVideoSouls)) return;
    // The flag carries the reward over to fnc_ad_douga_finish, which announces it once the ad is
    // closed. The time written next starts the hour's wait that prepareSuccess checks.
    UtilClass::fnc_set_pref(0, "pref_shokai_douga_flg", "1");
    UtilClass::fnc_set_pref(0, "pref_prev_ad_douga_time", std::to_string(Clock::now()));
}

void MainScene::failedPlaying(const char* appID) {
    log("failedPlaying %s", appID);
    // Undoes startPlaying without touching the reward flag or the time, so a failed video does not
    // start a new hour's wait.
    Director::getInstance()->resume();
    Director::getInstance()->startAnimation();
    // The offer is used up either way; another appears when prepareSuccess is called again and the
    // wait is over.
    removeChildByTag(kTagOfferMenu, true);
    startBattleMusic();
    if (auto* battle = dynamic_cast<GameLayer*>(getChildByTag(kTagBattle))) battle->fnc_set_update();
}

void MainScene::adClose(const char* appID) {
    log("adClose %s", appID);
    // Closing comes with or without a reward, so the decision is left to the flag.
    fnc_ad_douga_finish();
}

void MainScene::fnc_ad_douga_finish() {
    startBattleMusic();
    Director::getInstance()->resume();
    Director::getInstance()->startAnimation();
    fnc_ResetlabrlMoney();
    const bool pending = stored::pref("pref_shokai_douga_flg", stored::kVideoReward) == 1;
    // Cleared as soon as it is read, so one reward is announced once. When the souls could not be
    // added the flag was not set, and the game resumes without a toast.
    if (pending) UtilClass::fnc_set_pref(0, "pref_shokai_douga_flg", "0");
    removeChildByTag(kTagOfferMenu, true);
    if (pending) fnc_SetKeikoku(Device::isJapaneseDevice() ? "魂3を獲得しました" : "Get the soul 3 .");
    // The battle's step starts last, after the money, the offer and the toast are settled.
    if (auto* battle = dynamic_cast<GameLayer*>(getChildByTag(kTagBattle))) battle->fnc_set_update();
}
