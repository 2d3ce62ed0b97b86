// The extra mode's score-attack battle and its result: one monster per round until the party is
// wiped or the course's last monster falls; the total is stored when it beats the best score and
// always submitted. Also the extra mode's video listener and the result's native-ad holder.
#pragma once

#include "ADFMovieReward.h"
#include "Layer.h"
#include "NativeAdPanel.h"
#include "Types.h"

#include <string>

namespace engine {
class Label;
class Menu;
class Ref;
class Scene;
class Sprite;
class Touch;
}  // namespace engine
class ImobileNativeAds;

// Owned by its scene (child 1); it owns every battle sprite, panel, bar and dialog as a child,
// and holds one reference to the native-ad result it shows.
class ExtraGameScene : public engine::Layer, public ADFMovieRewardDelegate {
public:
    // The children that tests look up; the others are the .cpp's own.
    static constexpr int kTagOfferMenu = 3;
    static constexpr int kTagStageMap = 6;
    static constexpr int kTagUnit1 = 7;  // party slots 1-3: 7-9
    static constexpr int kTagMonster = 10;
    static constexpr int kTagPanel1 = 11;
    static constexpr int kTagPortrait1 = 14;
    static constexpr int kTagName1 = 17;
    static constexpr int kTagHp1 = 20;
    static constexpr int kTagResult = 36;
    static constexpr int kTagRoundBanner = 40;
    static constexpr int kTagMeteor = 41;

    // A new scene whose child 1 is a new battle (the scene alone when the battle fails). The
    // course and party come from "pref_extra_mode" and "pref_extra_unit1".."3".
    static engine::Scene* createScene();
    // Null when the set-up fails.
    static ExtraGameScene* create();
    bool init() override;
    ~ExtraGameScene() override;
    // Countdown, then the battle check and the round check of every frame.
    void update(float dt) override;
    // A touch launches the meteor when it is ready; every touch is claimed.
    virtual bool onTouchBegan(engine::Touch* touch);
    virtual void onTouchMoved(engine::Touch* touch);
    virtual void onTouchEnded(engine::Touch* touch);

    // --- the rewarded-video listener -------------------------------------------------------
    // Adds the offer, hidden until the result shows it; nothing while one exists.
    void prepareSuccess(const char* appID) override;
    void startPlaying(const char* appID, const char* adnetworkKey) override;
    // Pays 3 souls (at most 9999) and stores the reward flag 2; a soul row that cannot be read
    // or written pays nothing and leaves the flag.
    void finishedPlaying(const char* appID) override;
    void failedPlaying(const char* appID) override;
    void adClose(const char* appID) override;
    // The app is back over a video that paused the battle and never reported its end: it ends as
    // a failed one does (director running, music, offer removed), with nothing paid. Nothing
    // when no video is playing.
    void fnc_endUnreportedVideo();

    // --- the native ad of the result -------------------------------------------------------
    virtual int getNativeAdViewId() const { return NativeAdViewId; }
    virtual void setNativeAdViewId(int viewId) { NativeAdViewId = viewId; }
    virtual engine::Label* getTitle() const { return adPanel.Title; }
    virtual void setTitle(engine::Label* label) { adPanel.Title = label; }
    virtual engine::Label* getSponsored() const { return adPanel.Sponsored; }
    virtual void setSponsored(engine::Label* label) { adPanel.Sponsored = label; }
    virtual engine::Sprite* getImageSprite() const { return adPanel.ImageSprite; }
    virtual void setImageSprite(engine::Sprite* sprite) { adPanel.ImageSprite = sprite; }
    virtual engine::Menu* getClickMask() const { return adPanel.ClickMask; }
    virtual void setClickMask(engine::Menu* menu) { adPanel.ClickMask = menu; }
    virtual ImobileNativeAds* getAds() const { return adPanel.getAds(); }
    // Retains the new result (null allowed) and releases the old one.
    virtual void setAds(ImobileNativeAds* ads) { adPanel.setAds(ads); }

    // --- called by the settings, the confirmation dialog and the lifecycle -------------------
    // Retire: the battle never resolves a contact or ends again.
    void fnc_stop_game();
    // Drops the pending native-ad request (Japanese devices; nothing elsewhere).
    void fnc_remove_nativeAd();
    // The money bar re-reads gold and souls; nothing without it.
    void fnc_ResetlabrlMoney();
    // Plays the prepared video; without one only a log line.
    void fnc_ad_douga_saisei();
    // Ends a video reward: music, director running, money refreshed, offer removed. The toast
    // and the flag's return to 0 happen only while the flag still reads 2, so the close and the
    // foreground return, whichever comes second, do not repeat them.
    void fnc_ad_douga_finish();
    // The warning toast on the screen now showing (z 12); nothing when no screen shows.
    void fnc_SetKeikoku(const std::string& text);

    // --- the screen's own parts ------------------------------------------------------------
    void fnc_SetLayout();
    void fnc_set_stage();
    // Replaces the round's monster and its HP bar; without a monster row the course ends at
    // the next round check.
    void fnc_set_monster();
    void fnc_set_status();
    void fnc_ResetMoney();
    void fnc_SetAd();
    void game_start();
    void fnc_BattleChk();
    void stage_chk();
    void game_clear();
    void game_round();
    // The result: scores shown, best score stored when beaten, total submitted.
    void game_over();
    void fnc_SetDamege(int x, int y, int damage);
    // Sound when on; the video offer, the settings, "TOP" and the ranking buttons.
    void fnc_PushBtn(engine::Ref* sender, int tag);
    // The empty ad panel on a Japanese device; nothing elsewhere.
    void fnc_nativeAd();
    // Fills the panel. Ignored while the layer is going; a result without an ad or without an
    // image leaves the panel empty.
    void onNativeAdReceiveCompleted(ImobileNativeAds* ads);

    // The battle's state, for tests.
    int getRound() const { return round; }
    bool isRunning() const { return running; }
    bool isStopped() const { return stopped; }
    int getDamageDealt() const { return damageDealt; }
    int getDamageTaken() const { return damageTaken; }

protected:
    ExtraGameScene() = default;

private:
    void fnc_SetHpBar();
    void startBattleMusic();
    void endVideoWithoutReward();

    int NativeAdViewId = 0;
    NativeAdPanel adPanel;  // Title, Sponsored, ImageSprite, ClickMask and the held Ads
    engine::Size visibleSize;
    engine::Node* stageMap = nullptr;  // a child; null when the map file is missing
    int mode = 0;
    int unitId1 = 0;
    int unitId2 = 0;
    int unitId3 = 0;
    int round = 1;
    bool running = false;
    bool stopped = false;
    float countdown = 1.2f;
    bool videoPlaying = false;  // from startPlaying until the video's end, reported or not
    int destroying = 0;
    int damageDealt = 0;
    int damageTaken = 0;
};
