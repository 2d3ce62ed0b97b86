// The main screen as far as the battle needs it: the battle layer and the calls into the screen.
#include "MainScene.h"

#include "Director.h"
#include "GameLayer.h"
#include "Log.h"
#include "Scene.h"
#include "SimpleAudioEngine.h"
#include "UtilClass.h"

using namespace engine;

namespace {
const int kTagGameLayer = 8;
}

MainScene* MainScene::create() {
    auto* layer = new MainScene();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Scene* MainScene::createScene() {
    Scene* scene = Scene::create();
    if (MainScene* layer = MainScene::create()) scene->addChild(layer);
    return scene;
}

bool MainScene::init() {
    if (!Layer::init()) return false;
    visibleSize = Director::getInstance()->getVisibleSize();
    setName("MainScene");
    fnc_ResetStage();
    return true;
}

void MainScene::fnc_ResetStage() {
    GameLayer* battle = GameLayer::create();
    if (!battle) return;
    // Child layers cover the window: centred with their anchor honoured.
    battle->setIgnoreAnchorPointForPosition(false);
    battle->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    addChild(battle, 1, kTagGameLayer);
}

void MainScene::fnc_SaveGame() {
    log("ゲームデータ保存");
    if (auto* battle = static_cast<GameLayer*>(getChildByTag(kTagGameLayer))) battle->fnc_SaveGame();
}

void MainScene::fnc_setGame() {
    if (UtilClass::isSoundOn()) {
        SimpleAudioEngine::getInstance()->playBackgroundMusic("res/BGM/bgm_RPG_tail2_02_Sentou.mp3", true);
    }
    Director::getInstance()->resume();
    Director::getInstance()->startAnimation();
    // The screen also refreshes its money bar here.
    if (auto* battle = static_cast<GameLayer*>(getChildByTag(kTagGameLayer))) battle->fnc_set_update();
}

void MainScene::fnc_Game_setCollection(int kind) {
    if (auto* battle = static_cast<GameLayer*>(getChildByTag(kTagGameLayer))) battle->fnc_setCollection(kind);
}

// The screen forwards this to its power-up bar (tag 21).
void MainScene::fnc_SetCollectionLbl(int kind, float seconds, int active) {
    m_calls.collectionLbl.push_back({kind, seconds, active});
}

// The screen rebuilds its unit strip here.
void MainScene::fnc_ResetUnit() { ++m_calls.resetUnit; }

// The screen rebuilds its money bar (tag 15) here.
void MainScene::fnc_ResetMoney() { ++m_calls.resetMoney; }

// The screen shows the notice dialog (confirmation mode 4, tag 23, z 15) here.
void MainScene::fnc_kakunin(const std::string& text1, const std::string& text2, const std::string& text3,
                            const std::string& text4) {
    m_calls.kakunin.push_back({text1, text2, text3, text4});
}

// The screen shows the warning toast on the current screen at z 12 here.
void MainScene::fnc_SetKeikoku(const std::string& message) { m_calls.keikoku.push_back(message); }
