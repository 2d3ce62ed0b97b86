// The title screen: layout, buttons, back key and the checks its set-up runs.
#include "TopScene.h"

#include "Ad_Banner.h"
#include "AppSettings.h"
#include "BonusNotice.h"
#include "BrowserLauncher.h"
#include "ConfigLayer.h"
#include "ConfilmLayer.h"
#include "CreateDB.h"
#include "DBRows.h"
#include "Device.h"
#include "HelpScene.h"
#include "ImobileModule.h"
#include "KeikokuLayer.h"
#include "MainScene.h"
#include "ModeSelectScene.h"
#include "ScreenLayout.h"
#include "ScreenSetUp.h"
#include "ScreenTeardown.h"
#include "SelectDB.h"
#include "StoredNumber.h"
#include "UtilClass.h"

#include "Director.h"
#include "Label.h"
#include "Log.h"
#include "Menu.h"
#include "MenuItem.h"
#include "Scene.h"
#include "SimpleAudioEngine.h"
#include "Sprite.h"
#include "SpriteFrame.h"
#include "TextureCache.h"
#include "Transition.h"

#include <cstdlib>
#include <new>
#include <vector>

using namespace engine;

namespace {

constexpr int kTagBg = 1;
constexpr int kTagTitle = 2;
constexpr int kTagMenu = 6;
constexpr int kTagTyosaku = 14;
constexpr int kTagCaption = 15;
constexpr int kTagDataNotice = 30;

// TopSceneButtonTag (kTagBtnStart is declared in the class)
constexpr int kTagBtnRanking = 4;
constexpr int kTagBtnConfig = 5;
constexpr int kTagBtnAppInfo = 7;
constexpr int kTagBtnExtra = 19;
constexpr int kTagBtnHelp = 21;

const int kConfigModeTitle = 1;
const int kZDialog = 10;

const char* kCaptionFont = "fonts/HiraginoKakuGoStdNW8.otf";
const char* kTitleMusic = "res/BGM/bgm_RPG_tail2_01_Mugen.mp3";

}  // namespace

TopScene* TopScene::create() { return ScreenSetUp::create(new (std::nothrow) TopScene()); }

Scene* TopScene::createScene() { return ScreenSetUp::scene<TopScene>(); }

bool TopScene::init() {
    if (!ScreenSetUp::begin(this, "TopScene", visibleSize)) return false;
    setKeyboardEnabled(true);
    fnc_SetLayout();
    // The database must exist and hold the shipped data before the bonus check reads it.
    dataReady = CreateDB::fnc_dbverChk();
    ScreenSetUp::playMusic(kTitleMusic);
    const bool japanese = Device::isJapaneseDevice();
    fnc_SetAd();
    if (japanese) {
        ImobileModule::addObserver(this, AdNotficationType::Close, AppSettings::kImobileFullScreenSpotId,
                                   &TopScene::observerEventActionClose);
        observing = true;
    }
    // A save that cannot be read or written grants no bonus; the player is told instead.
    if (dataReady) {
        fnc_timechk();
    } else {
        fnc_dataNotice();
    }
    return true;
}

TopScene::~TopScene() {
    if (observing) {
        ImobileModule::removeObserver(this, AdNotficationType::Close, AppSettings::kImobileFullScreenSpotId);
    }
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::allAfterChildren);
}

void TopScene::fnc_SetLayout() {
    const bool japanese = Device::isJapaneseDevice();
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    if (Sprite* bg = Sprite::create("res/top/top_bg.png")) {
        bg->setPosition(w / 2, h / 2);
        addChild(bg, 0, kTagBg);
    }
    if (Sprite* tyosaku = Sprite::create("res/top/top_tyosaku.png")) {
        tyosaku->setPosition(390, h - 700);
        addChild(tyosaku, 1, kTagTyosaku);
    }
    if (Sprite* title = Sprite::create(japanese ? "res/top/top_title.png" : "res/top/top_title_eng.png")) {
        title->setPosition(240, h - 130);
        addChild(title, 1, kTagTitle);
    }

    struct Button {
        int tag;
        const char* normal;
        const char* selected;
        Vec2 position;
    };
    // The menu's order: start, ranking, extra, settings, app info, help.
    const Button buttons[] = {
        {kTagBtnStart, "res/top/top_start.png", "res/top/top_start_on.png", Vec2(250, h - 440)},
        {kTagBtnRanking, "res/top/top_util_btn.png", "res/top/top_util_btn_on.png", Vec2(125, h - 560)},
        {kTagBtnExtra, "res/top/top_util_btn.png", "res/top/top_util_btn_on.png", Vec2(350, h - 560)},
        {kTagBtnConfig, "res/top/top_config.png", "res/top/top_config_on.png", Vec2(410, h - 290)},
        {kTagBtnAppInfo, japanese ? "res/top/top_appinfo.png" : "res/top/top_appinfo_eng.png",
         japanese ? "res/top/top_appinfo_on.png" : "res/top/top_appinfo_eng_on.png", Vec2(110, h - 290)},
        {kTagBtnHelp, "res/HeaderLayer/header_btn_help_off.png", "res/HeaderLayer/header_btn_help_on.png",
         Vec2(310, h - 290)},
    };
    auto press = [this](Ref* sender) { fnc_PushBtn(sender, static_cast<Node*>(sender)->getTag()); };
    std::vector<MenuItem*> items;
    for (const Button& button : buttons) {
        MenuItemImage* item = MenuItemImage::create(button.normal, button.selected, press);
        if (item == nullptr) continue;
        item->setTag(button.tag);
        item->setPosition(button.position);
        items.push_back(item);
    }
    Menu* menu = Menu::createWithArray(items);
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagMenu);

    struct Caption {
        const char* text;
        float size;
        Vec2 position;
    };
    const Caption captions[] = {
        {japanese ? "スタート" : "START", 36, Vec2(250, h - 450)},
        {japanese ? "ランキング" : "Ranking", 32, Vec2(125, h - 565)},
        {"Extra", japanese ? 32.f : 22.f, Vec2(350, h - 565)},
    };
    for (const Caption& caption : captions) {
        Label* label = Label::createWithTTF("", kCaptionFont, caption.size, Size(210, 60), TextHAlignment::CENTER,
                                            TextVAlignment::CENTER);
        label->setColor(Color3B(0, 0, 0));
        label->setString(caption.text);
        label->setPosition(caption.position);
        addChild(label, 2, kTagCaption);
    }
}

void TopScene::fnc_PushBtn(Ref*, int tag) {
    Device::fnc_playEffect("res/SE/Select.mp3");
    // Without a readable, writable save both games would start empty and lose what is played.
    if ((tag == kTagBtnStart || tag == kTagBtnExtra) && !dataReady) {
        fnc_dataNotice();
        return;
    }
    switch (tag) {
        case kTagBtnStart:
            leaveForPushedScene(&MainScene::createScene);
            return;
        case kTagBtnRanking: {
            // Set first, so the return from the leaderboard skips the bonus check.
            UtilClass::fnc_set_pref(0, "pref_show_ranking", "1");
            log("pref_show_ranking:1");
            user_row user;
            user[user_col::stage_id] = "0";
            SelectDB::fnc_user001(user);
            const int stage = stored::integer(user[user_col::stage_id], "user.stage_id", stored::kStageId);
            BrowserLauncher::playscoresubmit(0, stage);
            BrowserLauncher::playshowranking(0);
            return;
        }
        case kTagBtnExtra:
            leaveForPushedScene(&ModeSelectScene::createScene);
            return;
        case kTagBtnConfig: {
            ConfigLayer* config = ConfigLayer::create(kConfigModeTitle);
            ScreenLayout::fnc_addCentred(this, config, kZDialog);
            return;
        }
        case kTagBtnHelp: {
            SimpleAudioEngine::getInstance()->stopBackgroundMusic();
            Director* director = Director::getInstance();
            director->replaceScene(TransitionMoveInL::create(0.1f, HelpScene::createScene()));
            director->purgeCachedData();
            return;
        }
        case kTagBtnAppInfo:
            BrowserLauncher::launchUrl(AppSettings::kMakerWebPage);
            return;
        default:
            return;
    }
}

void TopScene::leaveForPushedScene(Scene* (*factory)()) {
    SimpleAudioEngine::getInstance()->stopBackgroundMusic();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    Director* director = Director::getInstance();
    director->getTextureCache()->removeUnusedTextures();
    // Released after this callback: nothing of the layer is touched below.
    removeFromParent(true);
    director->getTextureCache()->removeAllTextures();
    director->purgeCachedData();
    director->pushScene(factory());
}

void TopScene::fnc_SetAd() {
    if (Ad_Banner* banner = Ad_Banner::create()) {
        ScreenLayout::fnc_addCentred(this, banner, 3);
    }
}

void TopScene::fnc_dataNotice() {
    if (auto* old = dynamic_cast<ConfilmLayer*>(getChildByTag(kTagDataNotice))) {
        old->fnc_remove_nativeAd();
        old->removeFromParent(true);
    }
    log("the saved game cannot be read or written; START waits");
    // On the two lines of the notice's one (smaller) text size; the other two stay empty.
    ConfilmLayer* notice =
        Device::isJapaneseDevice()
            ? ConfilmLayer::create(KeikokuLayer::fnc_saveFailedText(), "空き容量と保存先を確かめ、再起動してください。", "",
                                   "", ConfilmMode::Info)
            : ConfilmLayer::create(KeikokuLayer::fnc_saveFailedText(), "Check free space and folder, then restart .", "",
                                   "", ConfilmMode::Info);
    ScreenLayout::fnc_addCentred(this, notice, kZDialog, kTagDataNotice);
}

void TopScene::fnc_timechk() { BonusNotice::fnc_bonusCheck(this, visibleSize.width, visibleSize.height, kZDialog); }

void TopScene::onKeyReleased(int keyCode) {
    if (keyCode != KEY_BACK) return;
    if (Device::isJapaneseDevice()) {
        ImobileModule::show(AppSettings::kImobileFullScreenSpotId);
    } else {
        Director::getInstance()->end();
    }
}

void TopScene::observerEventActionClose(Ref*) { Director::getInstance()->end(); }
