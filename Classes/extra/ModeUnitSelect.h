// The extra mode's party choice: a paged grid of the units, up to three chosen for the sortie
// (kept in "pref_extra_unit1".."3"), and the sortie button that starts the extra battle.
#pragma once

#include "Layer.h"
#include "Ref.h"
#include "Types.h"

namespace engine {
class Scene;
class TMXTiledMap;
}  // namespace engine

// The sortie button's tag and the first grid cell's tag, exported for the cells and tests.
extern const int int_tag_btn_syutugeki;
extern const int int_tag_UnitLayer;

// Owned by its scene (child 1); it owns the map, bars, labels, slot icons and grid cells.
class ModeUnitSelect : public engine::Layer {
public:
    // Null when the set-up fails.
    static ModeUnitSelect* create();
    // A new scene whose child 1 is a new party choice (the scene alone when the screen fails).
    static engine::Scene* createScene();
    bool init() override;
    ~ModeUnitSelect() override;
    // The back key (6): back to a new course choice, the music left playing.
    void onKeyReleased(int keyCode) override;

    // Background, prompt, the course's stage map, the sortie button and its caption.
    void fnc_SetLayout();
    void fnc_SetAd();
    void fnc_ResetHeader();
    // Rebuilds the grid cells, the page label and the arrows for the stored page.
    void fnc_set_select_unit();
    // The party count label for n chosen units.
    void fnc_SetShutugekiUnitLbl(int count);
    // Sortie (5) and the page arrows (11 left, 12 right).
    void fnc_PushBtn(engine::Ref* sender, int tag);
    // A cell's tap: requested 1 adds the unit to the first empty slot, 0 frees its slot. A
    // refused change (no free slot) shows a toast and leaves slots, preferences and cell as they were.
    void fnc_select(int unitId, int cellTag, int requested);

protected:
    ModeUnitSelect() = default;

private:
    // The stored page, 0-2; a stored value outside that range reads as page 0.
    int storedPage() const;
    void storePage(int page);
    void showToast(const char* japanese, const char* english);

    engine::Size visibleSize;
    int mode = 1;
    // Weak: the back key removes every child before the layer itself goes.
    engine::WeakRef<engine::TMXTiledMap> map;
    int sortieUnit1 = 0;
    int sortieUnit2 = 0;
    int sortieUnit3 = 0;
};
