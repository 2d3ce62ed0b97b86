// The main screen's automatic battle: stage map, party, monsters, meteor, HP bars and damage
// numbers, driven by one per-frame step, saved to and resumed from the temp tables.
#pragma once

#include "Layer.h"
#include "Types.h"

#include <string>
#include <vector>

namespace engine {
class Node;
class Touch;
}  // namespace engine

// Owned by the main screen (z 1); it owns every battle sprite as a child.
class GameLayer : public engine::Layer {
public:
    // The children that tests look up; the others are the .cpp's own.
    static constexpr int kTagStageMap = 1;
    static constexpr int kTagMonster = 4;

    // Null (and a log line) when the current stage cannot be read.
    static GameLayer* create();
    ~GameLayer() override;
    bool init() override;
    void update(float dt) override;

    // Starts a 30 s power-up of kind 1-4 and gives it to every party unit on the field.
    void fnc_setCollection(int kind);
    // Stops the battle (actions go on) and writes the monsters and power-up seconds.
    void fnc_SaveGame();
    // Stop / resume the frame step together with the layer's own actions and touch.
    void fnc_unset_update();
    void fnc_set_update();

    void fnc_SetLayout();
    void fnc_SetEnamy();
    void fnc_SetUnit();
    void fnc_SetUnitChk(float dt);
    void fnc_BattleChk();
    void fnc_SetDamege(int toUnit, int toMonster, int x, int y);
    void fnc_SetCollectionChk(float dt);
    void fnc_StageClear();
    void fnc_SaveCollection();
    void fnc_reset_stage();

    // The stage being fought, and whether the frame step works (read by the screen and tests).
    int getStageId() const { return stageId; }
    bool isBattleRunning() const { return running; }

protected:
    GameLayer() = default;

private:
    struct unit_player {
        int id;
        float wait;
        int x;
        int yOff;
        int z;
    };
    struct collection_set {
        int kind;
        float remaining;
    };

    bool onTouchBegan(engine::Touch* touch);
    void addStageMap(const std::string& mapFile);
    void loadCollections();
    // The power-up call of `kind` with `on` (1 start, 0 end) on every party unit child.
    void applyCollectionToUnits(int kind, int on);
    std::vector<engine::Node*> childrenWithTag(int tag) const;

    engine::Size visibleSize;
    int stageId = 0;
    bool running = true;
    int laneCount = 0;
    std::vector<unit_player> unitQueue;
    std::vector<collection_set> collectionList;
    engine::Node* stageMap = nullptr;  // a child; null when the map file is missing
};
