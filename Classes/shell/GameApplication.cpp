// The application object: start-up in its fixed order, and the lifecycle handlers that reach the
// screen showing only through child 1 of the running scene, checked by its name.
#include "GameApplication.h"

#include "ADFMovieReward.h"
#include "AchivmentScene.h"
#include "AppSettings.h"
#include "Clock.h"
#include "CollectionScene.h"
#include "CurrentScreenLayer.h"
#include "Director.h"
#include "ExtraGameScene.h"
#include "GLView.h"
#include "ImobileModule.h"
#include "Layer.h"
#include "Log.h"
#include "MainScene.h"
#include "StatusScene.h"
#include "StoredNumber.h"
#include "TopScene.h"
#include "UnitScene.h"
#include "UtilClass.h"

#include <cstdlib>
#include <string>

using namespace engine;

namespace {

// Values of "pref_shokai_douga_flg": a video reward paid on that screen but not yet shown.
enum class VideoRewardFlag : int { none = 0, main = 1, extra = 2 };

template <class Screen, void (Screen::*Refresh)()>
void refreshOn(Layer* layer) {
    if (auto* screen = dynamic_cast<Screen*>(layer)) (screen->*Refresh)();
}

// The money refresh of each screen with a money bar, compared in this order. A screen not built
// yet has no row, so its name matches nothing here; it adds its one row when it lands.
struct MoneyRefresh {
    const char* screenName;
    void (*refresh)(Layer*);
};
const MoneyRefresh kMoneyRefreshes[] = {
    {"MainScene", refreshOn<MainScene, &MainScene::fnc_ResetlabrlMoney>},
    {"ExtraGameScene", refreshOn<ExtraGameScene, &ExtraGameScene::fnc_ResetlabrlMoney>},
    {"CollectionScene", refreshOn<CollectionScene, &CollectionScene::fnc_ResetlabrlMoney>},
    {"AchivmentScene", refreshOn<AchivmentScene, &AchivmentScene::fnc_ResetlabrlMoney>},
    {"UnitScene", refreshOn<UnitScene, &UnitScene::fnc_ResetMoney>},
    {"StatusScene", refreshOn<StatusScene, &StatusScene::fnc_ResetlabrlMoney>},
};

void storeLeaveTime() { UtilClass::fnc_set_pref(0, "pref_prev_time", std::to_string(Clock::now())); }

MainScene* mainScreen() { return dynamic_cast<MainScene*>(CurrentScreenLayer("MainScene")); }

ExtraGameScene* extraScreen() {
    return dynamic_cast<ExtraGameScene*>(CurrentScreenLayer("ExtraGameScene"));
}

// The screen showing runs again: the main screen's battle, or the extra battle frozen by a video
// that covered it and never reported its end (the video is gone once the app is back).
void resumeScreen() {
    if (MainScene* main = mainScreen()) main->fnc_setGame();
    if (ExtraGameScene* extra = extraScreen()) extra->fnc_endUnreportedVideo();
}

// Finishes a pending reward on the screen that earned it. False when that screen is not showing.
bool finishVideoReward(int flag) {
    if (flag == static_cast<int>(VideoRewardFlag::main)) {
        MainScene* screen = mainScreen();
        if (!screen) return false;
        screen->fnc_ad_douga_finish();
        screen->fnc_ResetlabrlMoney();
        return true;
    }
    if (flag == static_cast<int>(VideoRewardFlag::extra)) {
        ExtraGameScene* screen = extraScreen();
        if (!screen) return false;
        screen->fnc_ad_douga_finish();
        return true;
    }
    return false;
}

}  // namespace

void GameApplication::initGLContextAttrs() { setGLContextAttrs({8, 8, 8, 8, 24, 8}); }

bool GameApplication::applicationDidFinishLaunching() {
    ADFMovieReward::initializeWithAppID(AppSettings::kVideoAppId);

    Director* director = Director::getInstance();
    if (!director->getOpenGLView()) director->setOpenGLView(GLView::create("Morvel"));
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0f / 55);
    director->getOpenGLView()->setDesignResolutionSize(480, 800, ResolutionPolicy::SHOW_ALL);
    director->setContentScaleFactor(480 / director->getWinSize().width);

    ImobileModule::setTestMode(false);
    ImobileModule::registerSpotFullScreen(AppSettings::kImobilePublisherId, AppSettings::kImobileMediaId,
                                          AppSettings::kImobileFullScreenSpotId);

    director->runWithScene(TopScene::createScene());
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    log("バックグラウンドに移動");
    if (!CurrentScreenLayer()) return;
    // The battle is written before the leave time, so the next bonus check counts from a saved state.
    if (MainScene* screen = mainScreen()) screen->fnc_SaveGame();
    storeLeaveTime();
}

void GameApplication::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    log("バックグラウンドから復活しました！！");

    if (stored::pref("pref_shokai_kidou", stored::kFlag) == 0) {
        UtilClass::fnc_set_pref(0, "pref_shokai_kidou", "1");
        // The first return skips everything else, but the screen showing must not stay frozen.
        resumeScreen();
        return;
    }

    const int flag = static_cast<int>(stored::pref("pref_shokai_douga_flg", stored::kVideoReward));
    if (flag == static_cast<int>(VideoRewardFlag::main) || flag == static_cast<int>(VideoRewardFlag::extra)) {
        if (finishVideoReward(flag)) return;
        // Left over from another screen (a killed process, say): no screen may take it, so it goes.
        diag("APP", "video reward flag %d without its screen showing: cleared", flag);
        UtilClass::fnc_set_pref(0, "pref_shokai_douga_flg", "0");
    }

    Node* screen = CurrentScreenLayer();
    const std::string name = screen ? screen->getName() : std::string();
    resumeScreen();

    const int64_t ranking = stored::pref("pref_show_ranking", stored::kFlag);
    log("pref_show_ranking:%d", static_cast<int>(ranking));
    if (ranking == 1) {
        UtilClass::fnc_set_pref(0, "pref_show_ranking", "0");
        log("pref_show_ranking:%d", static_cast<int>(ranking));
        return;
    }

    // In a transition no screen can take the notice or a refresh. The leave time stays as it was,
    // so the next check still pays the minutes away.
    if (!screen) return;
    UtilClass::fnc_timechk();
    for (const MoneyRefresh& row : kMoneyRefreshes) {
        if (name != row.screenName) continue;
        if (Layer* layer = CurrentScreenLayer(name)) row.refresh(layer);
        break;
    }
    storeLeaveTime();
}
