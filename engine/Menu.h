// A menu: layer-like holder of items with one swallowing touch listener. It claims a touch only
// when it is active, enabled, visible in the tree, not tracking another touch, and the point
// hits a visible item; the item fires on release over it.
#pragma once

#include "Node.h"

#include <vector>

namespace engine {

class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

// The menu owns its items as children and holds one reference to its touch listener.
class Menu : public Node {
public:
    // Content size = the visible size, ignore-anchor on, at (W/2, H/2) until placed.
    static Menu* create();
    // Items in the given order; a null item is a hard check.
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    template <class... I>
    static Menu* create(I*... items) { return createWithArray(std::vector<MenuItem*>{items...}); }
    bool init() override;
    ~Menu() override;

    // A disabled menu claims no new touch; one already pressed still completes.
    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }
    std::string getDescription() const override { return "Menu"; }
    // Registers the listener, again after a cleanup removed it.
    void onEnter() override;

protected:
    Menu() = default;
    void onChildrenChanged() override;

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    // The front-most visible item whose (0,0)-content size holds the touch, or null.
    MenuItem* itemForTouch(Touch* touch) const;
    void endTracking();

    bool m_enabled = true;
    MenuItem* m_selectedItem = nullptr;
    int m_trackedTouch = -1;
    EventListenerTouchOneByOne* m_listener = nullptr;
};

}  // namespace engine
