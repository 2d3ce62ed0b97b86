// The unit list inside the unit list screen's scroll view: the six rows of the page stored in
// "pref_unit_page", the page label and arrows, and the swipes that turn the page.
#pragma once

#include "Layer.h"
#include "Types.h"

namespace engine {
class Ref;
}

// The arrow buttons' tags: right shows the next page, left the previous one.
constexpr int int_tag_btn_right = 2;
constexpr int int_tag_btn_left = 3;
// The first row's tag; row i has int_TAG_UnitLayer + i(i+1)/2.
constexpr int int_TAG_UnitLayer = 100;

// Owned by the scroll view's container; it owns its rows, label and arrow menu, and its gesture
// listener is held by the event dispatcher while the list runs.
class UnitScrollLayer : public engine::Layer {
public:
    // Null when the set-up fails.
    static UnitScrollLayer* create();
    bool init() override;
    ~UnitScrollLayer() override;

    // Rows, label and arrows of the stored page (a stored page outside 0-5 counts as 0).
    void fnc_SetLayout();
    // Removes the page's rows.
    void fnc_UnsetUnit();
    // Next page; nothing at all on the last one.
    void fnc_pageLeft();
    // Previous page; nothing at all on the first one.
    void fnc_pageRight();
    // 2 next page, 3 previous page, others nothing.
    void fnc_PushBtn(engine::Ref* sender, int tag);

protected:
    UnitScrollLayer() = default;

private:
    // Stores the page, rebuilds the list and scrolls the screen back to the top.
    void showPage(int page);

    engine::Size visibleSize;
};
