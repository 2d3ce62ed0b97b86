// The course choice: layout, course buttons and back key.
#include "ModeSelectScene.h"

#include "Ad_Banner.h"
#include "DBRows.h"
#include "Device.h"
#include "HeaderLayer.h"
#include "ModeUnitSelect.h"
#include "ScreenLayout.h"
#include "ScreenSetUp.h"
#include "ScreenSwitch.h"
#include "ScreenTeardown.h"
#include "SelectDB.h"
#include "UtilClass.h"

#include "Director.h"
#include "Label.h"
#include "Menu.h"
#include "MenuItem.h"
#include "Scene.h"
#include "SimpleAudioEngine.h"
#include "Sprite.h"
#include "SpriteFrame.h"
#include "TextureCache.h"

#include <new>
#include <string>
#include <vector>

using namespace engine;

// Offers the three extra courses and passes the chosen one to the party choice. init draws the
// background, texts, buttons and course labels, then starts the music, adds banner and header and
// turns the keys on. A button's tag leads fnc_PushBtn to a course number, which is stored as a
// preference before this scene is torn down and ModeUnitSelect takes its place. The back key
// leaves for the top screen without storing anything.
const int int_tag_btn_extra1 = 6;
const int int_tag_btn_extra2 = 7;
// The extern declarations in the header give these constants external linkage; without that
// include a const at this level would be local to the file.
const int int_tag_btn_extra3 = 8;

namespace {

// The layer's own child tags leave out 6 to 8, which the course buttons carry.
constexpr int kTagBg = 1;
constexpr int kTagHeader = 2;
constexpr int kTagIntro1 = 3;
constexpr int kTagIntro2 = 4;
constexpr int kTagMenu = 5;
constexpr int kTagPrompt = 9;

const int kHeaderTypeCourse = 4;
const char* kMusic = "res/BGM/bgm_RPG_tail2_01_Mugen.mp3";

}  // namespace

ModeSelectScene* ModeSelectScene::create() { return ScreenSetUp::create(new (std::nothrow) ModeSelectScene()); }

Scene* ModeSelectScene::createScene() { return ScreenSetUp::scene<ModeSelectScene>(); }

bool ModeSelectScene::init() {
    // visibleSize is handed over here and every position in fnc_SetLayout is worked out from it,
    // so this has to come first; on failure nothing is drawn.
    if (!ScreenSetUp::begin(this, "ModeSelectScene", visibleSize)) return false;
    fnc_SetLayout();
    ScreenSetUp::playMusic(kMusic);
    fnc_SetAd();
    fnc_ResetHeader();
    // Without this the layer gets no key events and onKeyReleased is not called.
    setKeyboardEnabled(true);
    return true;
}

ModeSelectScene::~ModeSelectScene() {
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::allAfterChildren);
}

void ModeSelectScene::fnc_SetLayout() {
    const bool japanese = Device::isJapaneseDevice();
    const char* font = Device::fnc_languageFont();
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    if (Sprite* bg = Sprite::create("res/Extra/Extra_bg.png")) {
        bg->setPosition(w / 2, h / 2);
        addChild(bg, 0, kTagBg);
    }

    struct Line {
        int tag;
        const char* text;
        float size;
        Size box;
        TextHAlignment align;
        Vec2 position;
    };
    // Heights are measured down from the top edge, so the texts keep their distance from it on
    // taller windows; x is fixed. Each label's tag is its handle for a later lookup.
    const Line lines[] = {
        {kTagIntro1, japanese ? "Extraでは育成した勇者で" : "In Extra brave in the nurture", 20, Size(250, 40),
         TextHAlignment::LEFT, Vec2(305, h - 590)},
        {kTagIntro2, japanese ? "ステージ攻略に挑みます。" : "and challenge the stage capture .", 20, Size(250, 40),
         TextHAlignment::LEFT, Vec2(305, h - 630)},
        {kTagPrompt, japanese ? "ゲームモードを選択してください。" : "Select Game Mode", 26, Size(480, 40),
         TextHAlignment::CENTER, Vec2(240, h - 120)},
    };
    for (const Line& line : lines) {
        Label* label = Label::createWithTTF("", font, line.size, line.box, line.align, TextVAlignment::CENTER);
        label->setColor(Color3B(255, 255, 255));
        label->enableOutline(Color3B(0, 0, 0), 1);
        label->setString(line.text);
        label->setPosition(line.position);
        addChild(label, 1, line.tag);
    }

    auto press = [this](Ref* sender) { fnc_PushBtn(sender, static_cast<Node*>(sender)->getTag()); };
    const int tags[] = {int_tag_btn_extra1, int_tag_btn_extra2, int_tag_btn_extra3};
    std::vector<MenuItem*> items;
    for (int n = 1; n <= 3; ++n) {
        MenuItemImage* item =
            MenuItemImage::create("res/Extra/Extra_bg_cell.png", "res/Extra/Extra_bg_cell_on.png", press);
        // A button whose images fail to load is left out. The others keep their place and course,
        // because both tag and position come from n and not from the length of the list.
        if (item == nullptr) continue;
        item->setTag(tags[n - 1]);
        // With a height of 800 the three buttons sit at y 600, 490 and 380.
        item->setPosition(240, h - 90 - 110 * n);
        items.push_back(item);
    }
    Menu* menu = Menu::createWithArray(items);
    // A menu starts at the centre of the window; at the origin, the items' positions count as
    // positions in the layer.
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagMenu);

    fnc_btnlbl(1);
    fnc_btnlbl(2);
    fnc_btnlbl(3);
}

void ModeSelectScene::fnc_btnlbl(int course) {
    const bool japanese = Device::isJapaneseDevice();
    const float h = visibleSize.height;
    extramode_row row;
    SelectDB::fnc_extramode001(row, course);

    struct CourseLabel {
        std::string text;
        Size box;
        Vec2 position;
    };
    // The labels follow the same 110-point step as the buttons. For course 2 and a height of 800,
    // top is 580: number and name at 510, description at 485 and score at 460, around the button
    // at 490.
    const float top = h - 110 * course;
    const CourseLabel labels[] = {
        {"Extra" + row[extramode_col::id], Size(60, 30), Vec2(70, top - 70)},
        {japanese ? row[extramode_col::name] : row[extramode_col::name_eng], Size(200, 30), Vec2(205, top - 70)},
        {japanese ? row[extramode_col::setumei] : row[extramode_col::setumei_eng], Size(480, 30), Vec2(280, top - 95)},
        {"Best Score " + row[extramode_col::score] + "pt", Size(250, 30), Vec2(168, top - 120)},
    };
    for (const CourseLabel& entry : labels) {
        Label* label =
            Label::createWithTTF("", Device::fnc_languageFont(), 18, entry.box, TextHAlignment::LEFT, TextVAlignment::CENTER);
        label->setColor(Color3B(0, 0, 0));
        label->setString(entry.text);
        label->setPosition(entry.position);
        // The labels are children of the layer at z 2, over the menu at z 1, and not of the
        // button, so a change to the button's position must be repeated in the numbers above.
        addChild(label, 2);
    }
}

void ModeSelectScene::fnc_PushBtn(Ref*, int tag) {
    int course = 0;
    if (tag == int_tag_btn_extra1) course = 1;
    if (tag == int_tag_btn_extra2) course = 2;
    if (tag == int_tag_btn_extra3) course = 3;
    // An unknown tag ends here, before the sound, the stored preference and the scene change.
    if (course == 0) return;

    Device::fnc_playEffect("res/SE/Select.mp3");
    // Stored before the next screen is created, since this preference is the only way the choice
    // reaches it.
    UtilClass::fnc_set_pref(0, "pref_extra_mode", std::to_string(course));
    SimpleAudioEngine::getInstance()->stopBackgroundMusic();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    // Kept in a local variable, so the steps after the layer's removal need no member.
    Director* director = Director::getInstance();
    director->getTextureCache()->removeUnusedTextures();
    // Released after this callback: nothing of the layer is touched below.
    removeFromParent(true);
    // Comes after the layer's removal, so that its sprites have let go of their textures before
    // the cache is emptied.
    director->getTextureCache()->removeAllTextures();
    director->purgeCachedData();
    // Pop and push together swap the top of the scene stack: its depth stays the same and a later
    // pop does not return to this course choice.
    director->popScene();
    director->pushScene(ModeUnitSelect::createScene());
}

void ModeSelectScene::fnc_SetAd() {
    // Without a banner the screen simply goes on with none.
    if (Ad_Banner* banner = Ad_Banner::create()) {
        ScreenLayout::fnc_addCentred(this, banner, 3);
    }
}

void ModeSelectScene::fnc_ResetHeader() {
    HeaderLayer* header = HeaderLayer::create(kHeaderTypeCourse);
    ScreenLayout::fnc_addCentred(this, header, 3, kTagHeader);
}

void ModeSelectScene::onKeyReleased(int keyCode) {
    if (keyCode == KEY_BACK) ScreenSwitch(this, ScreenTarget::topScene, false);
}
