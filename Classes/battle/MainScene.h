// The main screen: the battle layer with the money bar, bottom bar, unit strip, power-up bar,
// banner, settings and restart buttons and the video offer around it; the main game's listener
// of the rewarded-video module, and the one way other code reaches the running battle.
#pragma once

#include "ADFMovieReward.h"
#include "Layer.h"
#include "Types.h"

#include <string>

namespace engine {
class Ref;
class Scene;
}  // namespace engine

// Owned by its scene (child 1); it owns the battle layer, the bars, the strip and its dialogs.
// Every operation that works on a child does nothing when that child is absent.
class MainScene : public engine::Layer, public ADFMovieRewardDelegate {
public:
    // The children that other code looks up; the others are the .cpp's own.
    static constexpr int kTagBattle = 8;
    static constexpr int kTagCollection = 21;

    // Null when the set-up fails.
    static MainScene* create();
    // A new scene whose child 1 is a new main screen (the scene alone when the screen fails).
    static engine::Scene* createScene();
    bool init() override;
    ~MainScene() override;
    // The back key: the battle saved (a dialog's pause undone first), a new title slides in.
    void onKeyReleased(int keyCode) override;

    // --- the rewarded-video listener -------------------------------------------------------
    // Adds the offer more than 59 whole minutes after the last reward, unless one shows.
    void prepareSuccess(const char* appID) override;
    void startPlaying(const char* appID, const char* adnetworkKey) override;
    // Pays 3 souls (at most 9999), stores the reward flag 1 and the reward time.
    void finishedPlaying(const char* appID) override;
    void failedPlaying(const char* appID) override;
    void adClose(const char* appID) override;

    // --- called by the lifecycle, the battle, the bars and the dialogs ---------------------
    // Logs "ゲームデータ保存" and saves (and stops) the battle.
    void fnc_SaveGame();
    // Return to the foreground: music, director resumed, money refreshed, battle running.
    void fnc_setGame();
    // The restart dialog's pause of the battle and the director, and its end.
    void fnc_stopGame();
    void fnc_startGame();
    // Restart from stage 1, paid for: the souls become `souls` and the database is reset in one
    // transaction, then the old battle fades out over 0.5 s (once the director runs) and a new
    // one on stage 1 takes its place. False, with nothing stored and the battle as it was, when
    // the writes failed.
    bool fnc_stage_reset(int souls);
    // The notice dialog (z 15), replacing an earlier one.
    void fnc_kakunin(const std::string& text1, const std::string& text2, const std::string& text3,
                     const std::string& text4);
    // The warning toast on the screen now showing (z 12); nothing when no screen shows.
    void fnc_SetKeikoku(const std::string& message);
    void fnc_ResetMoney();
    void fnc_ResetlabrlMoney();
    // Rebuilds the strip background, the five slots of the page and the page arrows.
    void fnc_ResetUnit();
    void fnc_ResetCollection();
    void fnc_SetCollectionLbl(int kind, float seconds, int active);
    void fnc_Game_setCollection(int kind);
    // Plays the prepared video; without one only a log line.
    void fnc_ad_douga_saisei();
    // Ends a video reward: music, director and battle running again, money refreshed, offer
    // removed. The toast and the flag's return to 0 happen only while the flag is still 1, so
    // the close and the foreground return, whichever comes second, do not repeat them.
    void fnc_ad_douga_finish();

    // --- the screen's own parts ------------------------------------------------------------
    void fnc_SetLayout();
    // Sound when on; 10 settings, 18 / 19 unit page, 22 restart dialog, 25 video-offer dialog.
    void fnc_PushBtn(engine::Ref* sender, int tag);
    void fnc_pageRight();
    // Nothing on page 0.
    void fnc_pageLeft();
    void fnc_ResetStage();
    void fnc_ResetMainBtn();
    void fnc_SetAd();
    // The login and idle bonus check; its notice goes onto this layer at z 100.
    void fnc_timechk();

protected:
    MainScene() = default;

private:
    void removeNotice();
    void startBattleMusic();

    engine::Size visibleSize;
};
