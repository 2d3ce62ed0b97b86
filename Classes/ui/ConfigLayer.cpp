// The settings dialog and its buttons.
#include "ConfigLayer.h"

#include "ConfilmLayer.h"
#include "CurrentScreenLayer.h"
#include "Device.h"
#include "ExtraGameScene.h"
#include "MainScene.h"
#include "ScreenLayout.h"
#include "ScreenTeardown.h"
#include "TopScene.h"
#include "UtilClass.h"

#include "Action.h"
#include "Clock.h"
#include "Director.h"
#include "Label.h"
#include "Log.h"
#include "Menu.h"
#include "MenuItem.h"
#include "SimpleAudioEngine.h"
#include "Sprite.h"
#include "Transition.h"

#include <new>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Lays out the settings window with two menus: one for the close button and a third button whose
// meaning follows the mode, and a separate one for the sound button, which can then be rebuilt
// alone. Presses from both menus meet in fnc_PushBtn, which plays the effect first and then
// dispatches by tag. The mode kept at layout time is read again later to pick the music. The two
// ways back to the title shut down what the host screen runs, purge the caches and only then ask
// the director for the new scene.
constexpr int kTagWindow = 1;
constexpr int kTagSoundCaption = 2;
constexpr int kTagMenu = 3;
constexpr int kTagSoundMenu = 4;
constexpr int kTagCaption = 5;

// These continue the numbering of the child tags above, so a button and a child of the dialog do
// not share a number.
constexpr int kTagBtnSound = 6;
constexpr int kTagBtnDataReset = 7;
constexpr int kTagBtnClose = 8;
constexpr int kTagBtnTop = 9;
constexpr int kTagBtnRetire = 10;

const char* const kTitleMusic = "res/BGM/bgm_RPG_tail2_01_Mugen.mp3";
const char* const kBattleMusic = "res/BGM/bgm_RPG_tail2_02_Sentou.mp3";

}  // namespace

ConfigLayer* ConfigLayer::create(int mode) {
    auto* layer = new (std::nothrow) ConfigLayer();
    // The one case that returns null; the result of initWithMode is not looked at.
    if (layer == nullptr) return nullptr;
    layer->initWithMode(mode);
    layer->autorelease();
    return layer;
}

bool ConfigLayer::initWithMode(int configMode) {
    if (!Layer::init()) return false;
    visibleSize = Director::getInstance()->getVisibleSize();
    fnc_SetLayout(configMode);
    return true;
}

ConfigLayer::~ConfigLayer() {
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::allBeforeChildren);
}

void ConfigLayer::fnc_SetLayout(int configMode) {
    mode = configMode;
    const bool soundOn = Device::isSoundOn();
    const float h = visibleSize.height;

    if (Sprite* window = Sprite::create("res/top/top_configwin.png")) {
        window->setPosition(240, h / 2);
        addChild(window, 2, kTagWindow);
    }
    if (Sprite* caption = Sprite::create("res/top/top_config_sound_lbl.png")) {
        caption->setPosition(140, h - 255);
        addChild(caption, 3, kTagSoundCaption);
    }

    const bool japanese = Device::isJapaneseDevice();
    // These defaults serve Main and any unknown mode; Title replaces all three values, Extra keeps
    // the size of 28.
    int thirdTag = kTagBtnTop;
    std::string thirdText = "TOP";
    float thirdFontSize = 28;
    if (mode == ConfigMode::Title) {
        thirdTag = kTagBtnDataReset;
        thirdText = japanese ? "データリセット" : "DataReset";
        thirdFontSize = 30;
    } else if (mode == ConfigMode::Extra) {
        thirdTag = kTagBtnRetire;
        thirdText = japanese ? "あきらめる" : "Retire";
    }

    auto push = [this](Ref* sender) { fnc_PushBtn(sender, static_cast<Node*>(sender)->getTag()); };
    MenuItemImage* third = MenuItemImage::create("res/top/top_util_btn.png", "res/top/top_util_btn_on.png", push);
    if (third != nullptr) {
        third->setTag(thirdTag);
        third->setPosition(240, h - 390);
    }
    MenuItemImage* close =
        MenuItemImage::create("res/top/top_config_close.png", "res/top/top_config_close_on.png", push);
    if (close != nullptr) {
        close->setTag(kTagBtnClose);
        close->setPosition(410, h - 180);
    }
    // The title lists its reset button first; the other screens the close button.
    std::vector<MenuItem*> items;
    for (MenuItem* item : mode == ConfigMode::Title ? std::vector<MenuItem*>{third, close}
                                                    : std::vector<MenuItem*>{close, third}) {
        if (item != nullptr) items.push_back(item);
    }
    Menu* menu = Menu::createWithArray(items);
    menu->setPosition(0, 0);
    addChild(menu, 3, kTagMenu);

    fnc_SetSoundMenu(soundOn);

    // The caption is a child of the dialog laid over the third button, because all three modes
    // share one button image.
    Label* caption = Label::createWithTTF("", "fonts/HiraginoKakuGoStdNW8.otf", thirdFontSize, Size(210, 60),
                                          TextHAlignment::CENTER, TextVAlignment::CENTER);
    caption->setColor(Color3B::BLACK);
    caption->setPosition(240, mode == ConfigMode::Title ? h - 395 : h - 394);
    caption->setString(thirdText);
    addChild(caption, 4, kTagCaption);

    // Modal: every touch stops here; the dialog's own menus, drawn above it, still come first.
    ScreenLayout::fnc_swallowTouches(this);
}

// Adds a menu without removing an earlier one: a caller that rebuilds takes the old one away
// first, or two would share the tag.
void ConfigLayer::fnc_SetSoundMenu(bool soundOn) {
    const char* image = soundOn ? "res/top/top_config_sound_on.png" : "res/top/top_config_sound_off.png";
    Sprite* sprite = Sprite::create(image);
    std::vector<MenuItem*> items;
    if (sprite != nullptr) {
        auto* item = MenuItemSprite::create(sprite, sprite, [this](Ref* sender) { fnc_PushBtn(sender, kTagBtnSound); });
        item->setTag(kTagBtnSound);
        item->setPosition(300, visibleSize.height - 250);
        items.push_back(item);
    }
    Menu* menu = Menu::createWithArray(items);
    menu->setPosition(0, 0);
    addChild(menu, 3, kTagSoundMenu);
}

void ConfigLayer::fnc_PushBtn(Ref*, int tag) {
    Device::fnc_playEffect(tag == kTagBtnClose ? "res/SE/Cancel.mp3" : "res/SE/Select.mp3");
    switch (tag) {
        case kTagBtnDataReset: fnc_PushDataReset(); break;
        // The dialog leaves by an action instead of being removed inside its own item's callback.
        case kTagBtnClose: runAction(RemoveSelf::create()); break;
        case kTagBtnSound: fnc_PushSound(); break;
        case kTagBtnTop: fnc_PushTop(); break;
        case kTagBtnRetire: fnc_PushRetire(); break;
        default: break;
    }
}

void ConfigLayer::fnc_PushDataReset() {
    const bool japanese = Device::isJapaneseDevice();
    ConfilmLayer* confirm = ConfilmLayer::create(japanese ? "ゲームデータを初期化します。" : "Initialize the game data .",
                                                 japanese ? "よろしいですか？" : "Is it OK ?", "", "",
                                                 ConfilmMode::DataReset);
    // Z 10 puts the question above everything this dialog adds itself, which stays between 2 and
    // 4.
    ScreenLayout::fnc_addCentred(this, confirm, 10);
}

void ConfigLayer::fnc_PushSound() {
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    // The call flips the stored switch as well as reporting it, so it may run just once per press.
    // A stored 1 (off) becomes 0, which makes soundOn true.
    const bool soundOn = UtilClass::fnc_sound_setting() == 0;
    if (soundOn) {
        // Every mode but Title gets the battle track.
        audio->playBackgroundMusic(mode == ConfigMode::Title ? kTitleMusic : kBattleMusic, true);
        // The effect requested in fnc_PushBtn still fell under the off setting, so it is requested
        // again now that the sound is on.
        Device::fnc_playEffect("res/SE/Select.mp3");
    } else {
        audio->stopBackgroundMusic();
    }
    // The pressed button goes with its menu; the engine keeps both alive until this returns.
    if (Node* menu = getChildByTag(kTagSoundMenu)) {
        removeChild(menu, true);
        fnc_SetSoundMenu(soundOn);
    }
}

void ConfigLayer::fnc_PushTop() {
    SimpleAudioEngine::getInstance()->stopBackgroundMusic();
    // The save needs the main screen still in place, so it precedes the purge and the scene
    // change; with another screen showing the lookup finds none and the save is skipped.
    if (auto* main = static_cast<MainScene*>(CurrentScreenLayer("MainScene"))) main->fnc_SaveGame();
    // The idle bonus counts whole minutes from this moment: leaving at 1000 and checking at 1300
    // gives 300 / 60 = 5.
    UtilClass::fnc_set_pref(0, "pref_prev_time", std::to_string(Clock::now()));
    // The next screen starts from a clean slate. This dialog is one of the screen's children:
    // nothing of it is touched afterwards.
    ScreenTeardown::fnc_purgeCaches(CurrentScreenLayer(), ScreenTeardown::PurgeTextures::unusedOnly);
    Director::getInstance()->replaceScene(TransitionCrossFade::create(0.2f, TopScene::createScene()));
}

void ConfigLayer::fnc_PushRetire() {
    Layer* extra = CurrentScreenLayer("ExtraGameScene");
    // Without the extra battle on screen the press does nothing more and the dialog stays open.
    if (extra == nullptr) return;
    if (auto* battle = dynamic_cast<ExtraGameScene*>(extra)) {
        battle->fnc_stop_game();
        battle->fnc_remove_nativeAd();
    }
    ScreenTeardown::fnc_purgeCaches(extra, ScreenTeardown::PurgeTextures::unusedOnly);
    Director::getInstance()->pushScene(TopScene::createScene());
}
