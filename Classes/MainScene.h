// The main screen: hosts the battle layer (tag 8, z 1) and the operations the battle and the
// lifecycle call on it. The bars, strip and dialogs around the battle are added by the screen.
#pragma once

#include "Layer.h"
#include "Types.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

// What the battle asked of the screen parts that are not built here yet (read by tests).
struct MainSceneCalls {
    struct CollectionLbl {
        int kind;
        float seconds;
        int active;
    };
    std::vector<CollectionLbl> collectionLbl;
    int resetUnit = 0;
    int resetMoney = 0;
    std::vector<std::array<std::string, 4>> kakunin;
    std::vector<std::string> keikoku;
};

// Owned by its scene (child 1); it owns the battle layer as its child.
class MainScene : public engine::Layer {
public:
    // Null when the set-up fails.
    static MainScene* create();
    // A new scene whose child 1 is a new main screen (the scene alone when the screen fails).
    static engine::Scene* createScene();
    bool init() override;

    // Logs "ゲームデータ保存" and saves the battle; nothing without a battle layer.
    void fnc_SaveGame();
    // Return to the foreground: battle music when sound is on, director resumed, battle running.
    void fnc_setGame();
    // Starts a 30 s power-up of kind 1-4 in the battle.
    void fnc_Game_setCollection(int kind);
    // A new battle layer under tag 8 at z 1 (nothing when it cannot be built).
    void fnc_ResetStage();

    void fnc_SetCollectionLbl(int kind, float seconds, int active);
    void fnc_ResetUnit();
    void fnc_ResetMoney();
    void fnc_kakunin(const std::string& text1, const std::string& text2, const std::string& text3,
                     const std::string& text4);
    void fnc_SetKeikoku(const std::string& message);

    const MainSceneCalls& calls() const { return m_calls; }

protected:
    MainScene() = default;

private:
    engine::Size visibleSize;
    MainSceneCalls m_calls;
};
