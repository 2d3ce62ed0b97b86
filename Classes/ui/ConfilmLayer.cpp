// The confirmation dialog: layout, buttons with their YES actions, and the native ad panel.
#include "ConfilmLayer.h"

#include "CreateDB.h"
#include "CurrentScreenLayer.h"
#include "DBRows.h"
#include "Device.h"
#include "ExtraGameScene.h"
#include "KeikokuLayer.h"
#include "MainScene.h"
#include "ScreenLayout.h"
#include "ScreenTeardown.h"
#include "SelectDB.h"
#include "StoredNumber.h"

#include "ImobileModule.h"

#include "Action.h"
#include "Director.h"
#include "Label.h"
#include "Log.h"
#include "Menu.h"
#include "MenuItem.h"
#include "Sprite.h"

#include <cstdlib>
#include <new>
#include <vector>

using namespace engine;

// Shows up to four lines of text with either YES and NO or a single OK, and carries out what YES
// stands for in the given mode. create lays the dialog out, panel included, and then on a Japanese
// device requests an ad, whose answer arrives in onNativeAdReceiveCompleted and fills that panel.
// Every press goes through fnc_PushBtn: it reads the souls, lets fnc_PushYes act when the tag is
// YES, and closes the dialog unless fnc_PushYes returned false. The view id kept from the ad
// request is what the destructor unregisters.
const int int_TAG_btn_ok = 7;
const int int_TAG_btn_yes = 8;
const int int_TAG_btn_no = 9;

namespace {

constexpr int kTagBg = 1;
constexpr int kTagLine1 = 2;
constexpr int kTagLine2 = 3;
constexpr int kTagLine3 = 4;
constexpr int kTagLine4 = 5;
constexpr int kTagMenu = 6;

const char* const kFont = "fonts/HiraginoKakuGoStdNW3.otf";

// A mode missing from this list gets the OK button alone, so a new question needs an entry here
// and a case in fnc_PushYes.
bool hasYesNo(int mode) {
    return mode == ConfilmMode::DataReset || mode == ConfilmMode::StageRestart || mode == ConfilmMode::VideoOfferMain ||
           mode == ConfilmMode::VideoOfferExtra;
}

Label* makeLabel(const std::string& text, float size, const Size& box, TextHAlignment align) {
    Label* label = Label::createWithTTF("", kFont, size, box, align, TextVAlignment::CENTER);
    label->setColor(Color3B::BLACK);
    label->setString(text);
    return label;
}

// The toast sits centred on its host, above the host's dialogs.
void showToast(Node* host, const std::string& message) {
    // Without a host the message is dropped and no toast is created.
    if (host != nullptr) ScreenLayout::fnc_addCentred(host, KeikokuLayer::create(message), 11);
}

}  // namespace

ConfilmLayer* ConfilmLayer::create(const std::string& line1, const std::string& line2, const std::string& line3,
                                   const std::string& line4, int mode) {
    auto* dialog = new (std::nothrow) ConfilmLayer();
    if (dialog == nullptr) return nullptr;
    dialog->initWithTexts(line1, line2, line3, line4, mode);
    dialog->autorelease();
    if (Device::isJapaneseDevice()) {
        // Requested after initWithTexts, which builds the panel that the answer fills.
        dialog->setNativeAdViewId(NativeAdPanel::request(dialog, &ConfilmLayer::onNativeAdReceiveCompleted));
    }
    return dialog;
}

bool ConfilmLayer::initWithTexts(const std::string& line1, const std::string& line2, const std::string& line3,
                                 const std::string& line4, int dialogMode) {
    if (!Layer::init()) return false;
    visibleSize = Director::getInstance()->getVisibleSize();
    fnc_SetLayout(line1, line2, line3, line4, dialogMode);
    fnc_nativeAd();
    return true;
}

ConfilmLayer::~ConfilmLayer() {
    // Set before anything is torn down: an ad answer that comes in from here on returns at once
    // instead of filling a panel that is going away.
    destroying = 1;
    fnc_remove_nativeAd();
    setAds(nullptr);
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::allBeforeChildren);
}

void ConfilmLayer::fnc_SetLayout(const std::string& line1, const std::string& line2, const std::string& line3,
                                 const std::string& line4, int dialogMode) {
    mode = dialogMode;
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    if (Sprite* bg = Sprite::create("res/Util/Confilm_bg.png")) {
        bg->setPosition(w / 2, h / 2);
        addChild(bg, 0, kTagBg);
    }

    // Info shrinks the first two lines; the third shrinks in StageRestart instead, and the fourth
    // stays at 24.
    const float textSize = mode == ConfilmMode::Info ? 18 : 24;
    // Every line is centred at x 240, so a box 390 wide runs from 45 to 435 and the left-aligned
    // texts start together.
    const Size box(390, 40);
    Label* label1 = makeLabel(line1, textSize, box, TextHAlignment::LEFT);
    label1->setPosition(240, h - 150);
    addChild(label1, 1, kTagLine1);
    Label* label2 = makeLabel(line2, textSize, box, TextHAlignment::LEFT);
    label2->setPosition(240, h - 190);
    addChild(label2, 1, kTagLine2);
    Label* label3 = makeLabel(line3, mode == ConfilmMode::StageRestart ? 18 : 24, box, TextHAlignment::LEFT);
    label3->setPosition(240, h - 230);
    addChild(label3, 1, kTagLine3);
    // A fourth text passed in StageRestart is not shown; it just reaches the log.
    if (mode != ConfilmMode::StageRestart) {
        Label* label4 = makeLabel(line4, 24, box, TextHAlignment::LEFT);
        label4->setPosition(240, h - 270);
        addChild(label4, 1, kTagLine4);
    }
    log("str_label1:%s", line1.c_str());
    log("str_label2:%s", line2.c_str());
    log("str_label3:%s", line3.c_str());
    log("str_label4:%s", line4.c_str());

    if (mode == ConfilmMode::StageRestart) {
        // The cost follows the first line's text, which is longer in English.
        const bool japanese = Device::isJapaneseDevice();
        if (Sprite* soul = Sprite::create("res/Status/Status_bonus_soul.png")) {
            soul->setScale(0.9f);
            soul->setPosition(japanese ? 160 : 300, h - 145);
            addChild(soul, 2);
        }
        // This text is separate from the price fnc_PushYes checks and takes off, so the two must
        // change together.
        Label* cost = makeLabel("3", 24, Size(80, 40), TextHAlignment::LEFT);
        cost->setPosition(japanese ? 220 : 360, h - 150);
        addChild(cost, 2);
    }

    auto push = [this](Ref* sender) { fnc_PushBtn(sender, static_cast<Node*>(sender)->getTag()); };
    auto button = [&push](const char* normal, const char* pressed, int tag, float x, float y) {
        MenuItemImage* item = MenuItemImage::create(normal, pressed, push);
        if (item != nullptr) {
            item->setTag(tag);
            item->setPosition(x, y);
        }
        return item;
    };
    std::vector<MenuItem*> candidates;
    if (hasYesNo(mode)) {
        // YES and NO lie 105 to either side of x 240.
        candidates.push_back(button("res/Util/Confilm_btn_yes_off.png", "res/Util/Confilm_btn_yes_on.png",
                                    int_TAG_btn_yes, 345, h - 345));
        candidates.push_back(button("res/Util/Confilm_btn_no_off.png", "res/Util/Confilm_btn_no_on.png",
                                    int_TAG_btn_no, 135, h - 345));
    } else {
        candidates.push_back(button("res/Util/Confilm_btn_ok_off.png", "res/Util/Confilm_btn_ok_on.png",
                                    int_TAG_btn_ok, 235, h - 345));
    }
    std::vector<MenuItem*> items;
    for (MenuItem* item : candidates) {
        if (item != nullptr) items.push_back(item);
    }
    Menu* menu = Menu::createWithArray(items);
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagMenu);

    // Modal: every touch stops here; the dialog's own menus, drawn above it, still come first.
    ScreenLayout::fnc_swallowTouches(this);
}

void ConfilmLayer::fnc_nativeAd() {
    // The same test guards the request in create; the two have to agree, or an ad could arrive
    // with no panel built for it.
    if (!Device::isJapaneseDevice()) return;
    adPanel.build(this, visibleSize, 4, 3);
}

void ConfilmLayer::onNativeAdReceiveCompleted(ImobileNativeAds* ads) {
    if (destroying != 0) return;
    adPanel.fill(ads, visibleSize, visibleSize.height - 530);
}

void ConfilmLayer::fnc_remove_nativeAd() { NativeAdPanel::unregister(NativeAdViewId); }

void ConfilmLayer::fnc_PushBtn(Ref*, int tag) {
    user_row user;
    // If the query leaves the row as it is, the souls read as 0 and a restart is refused.
    for (auto& field : user) field = "0";
    SelectDB::fnc_user001(user);
    const int souls = stored::integer(user[user_col::soulA], "user.soulA", stored::kSouls);
    const std::string refusal = Device::isJapaneseDevice() ? "魂が足りません" : "Soul is not enough";

    Device::fnc_playEffect(tag == int_TAG_btn_no ? "res/SE/Cancel.mp3" : "res/SE/Select.mp3");
    // NO and OK skip the action and go on to the closing below.
    if (tag == int_TAG_btn_yes && !fnc_PushYes(souls, refusal)) return;
    // Reached after NO as well as after an accepted YES, so fnc_startGame is called either way; a
    // refused YES has already returned.
    if (mode == ConfilmMode::StageRestart) {
        if (auto* main = static_cast<MainScene*>(CurrentScreenLayer("MainScene"))) main->fnc_startGame();
    }
    runAction(RemoveSelf::create());
}

// False when the dialog stays open (the screen it acts on is not showing, or souls are short).
bool ConfilmLayer::fnc_PushYes(int souls, const std::string& refusal) {
    const bool japanese = Device::isJapaneseDevice();
    const std::string completion = japanese ? "完了しました" : "Completion";
    switch (mode) {
        // The toast hangs on the screen, not on this dialog, which closes next whether or not the
        // reset worked.
        case ConfilmMode::DataReset:
            // The toast tells the truth: a failed reset has changed nothing.
            showToast(CurrentScreenLayer(),
                      CreateDB::fnc_dbReset() ? completion
                                              : (japanese ? "初期化できませんでした" : "The game data could not be initialized ."));
            return true;
        case ConfilmMode::StageRestart: {
            auto* main = static_cast<MainScene*>(CurrentScreenLayer("MainScene"));
            if (main == nullptr) return false;
            // Exactly 3 souls are enough and leave 0.
            if (souls < 3) {
                main->fnc_SetKeikoku(refusal);
                return false;
            }
            // Takes the souls that remain, not the price: 5 souls pass 2. When the reset reports
            // failure there is no toast, yet the dialog still closes.
            if (main->fnc_stage_reset(souls - 3)) showToast(main, completion);
            return true;
        }
        case ConfilmMode::VideoOfferMain: {
            auto* main = static_cast<MainScene*>(CurrentScreenLayer("MainScene"));
            if (main == nullptr) return false;
            main->fnc_ad_douga_saisei();
            return true;
        }
        case ConfilmMode::VideoOfferExtra: {
            Layer* screen = CurrentScreenLayer("ExtraGameScene");
            if (screen == nullptr) return false;
            // A screen of this name but another type starts no video, and the dialog closes all
            // the same.
            if (auto* extra = dynamic_cast<ExtraGameScene*>(screen)) extra->fnc_ad_douga_saisei();
            return true;
        }
        // Reached by a mode that has no case above: YES then does nothing but close the dialog.
        default:
            return true;
    }
}
