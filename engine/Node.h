// The scene-tree node: children kept in (z, arrival) order, geometry, opacity that cascades,
// running and paused state, actions, updates and timers.
#pragma once

#include "Ref.h"
#include "Types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class Renderer;

// A node owns its children (one reference each); it refers to its parent without owning it.
class Node : public Ref {
public:
    static Node* create();
    // Overridable set-up run by create; false makes create return null.
    virtual bool init();
    ~Node() override;

    // --- tree ---------------------------------------------------------------------------
    // A null child or one that already has a parent is a hard check. Without a z or tag the
    // child keeps its own. A child added to a running node enters at once.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    // First child with the tag in child order, or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Always sorted by local z, then by arrival. Copy it before removing children in a loop.
    const std::vector<Node*>& getChildren() const { return m_children; }
    size_t getChildrenCount() const { return m_children.size(); }
    // Index out of range is a hard check.
    Node* getChildAt(size_t index) const;
    Node* getParent() const { return m_parent; }

    // No-op without a parent. Cleanup stops actions, updates, timers and listeners of the subtree.
    void removeFromParent(bool cleanup = true);
    void removeChild(Node* child, bool cleanup = true);
    // Removes the first child with the tag; nothing when there is none.
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);

    // Changing z renews the arrival stamp, so the node goes last among its new equals.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZ; }
    uint64_t getArrival() const { return m_arrival; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }

    // --- geometry -------------------------------------------------------------------------
    void setPosition(const Vec2& p) { m_position = p; }
    void setPosition(float x, float y) { m_position = Vec2(x, y); }
    const Vec2& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { m_position.x = x; }
    void setPositionY(float y) { m_position.y = y; }
    void setAnchorPoint(const Vec2& a) { m_anchor = a; }
    const Vec2& getAnchorPoint() const { return m_anchor; }
    // On: the position is the lower-left corner, whatever the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore) { m_ignoreAnchor = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchor; }
    virtual void setContentSize(const Size& s) { m_contentSize = s; }
    const Size& getContentSize() const { return m_contentSize; }
    void setScale(float s) { m_scaleX = m_scaleY = s; }
    void setScale(float sx, float sy) { m_scaleX = sx; m_scaleY = sy; }
    void setScaleX(float sx) { m_scaleX = sx; }
    void setScaleY(float sy) { m_scaleY = sy; }
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }

    // translate(position) * scale * translate(-anchor * content size)
    Affine getNodeToParentTransform() const;
    Affine getNodeToWorldTransform() const;
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    // (0,0)-content size in the parent's space.
    Rect getBoundingBox() const;
    // (0,0)-content size in world space.
    Rect getWorldBoundingBox() const;

    // --- display --------------------------------------------------------------------------
    // Opacity cascades: displayed = own * parent displayed / 255.
    virtual void setOpacity(uint8_t o) { m_opacity = o; }
    uint8_t getOpacity() const { return m_opacity; }
    uint8_t getDisplayedOpacity() const;
    // Colour tints this node's own drawing (sprite texture, label text) and does not cascade.
    virtual void setColor(const Color3B& c) { m_color = c; }
    const Color3B& getColor() const { return m_color; }
    // Accepted for compatibility; it has no visual effect here.
    void setOpacityModifyRGB(bool on) { m_opacityModifyRGB = on; }
    void setVisible(bool v) { m_visible = v; }
    bool isVisible() const { return m_visible; }
    // True when this node and every ancestor are visible.
    bool isVisibleInTree() const;

    // --- lifecycle ------------------------------------------------------------------------
    // Parents enter before their children; children exit before their parents.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return m_running; }
    // Stops actions, updates and timers and unregisters listeners, recursively.
    virtual void cleanup();
    // Pauses this node's own update, timers, actions and listeners; not its children's.
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    // Running and not paused: the node steps actions and receives updates and events.
    bool isActive() const { return m_running && !m_paused; }

    // --- actions --------------------------------------------------------------------------
    // Takes ownership of the action; it first steps at the next action step.
    Action* runAction(Action* action);
    void stopAllActions();
    size_t getNumberOfRunningActions() const;

    // --- scheduling -----------------------------------------------------------------------
    // update(dt) every tick while active, in opt-in order, after the action step.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // Interval timer keyed by (this, key); re-scheduling the key only changes its interval.
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void unschedule(const std::string& key);
    // Timers and the per-frame update.
    void unscheduleAllCallbacks();

    // --- drawing and inspection -----------------------------------------------------------
    // Draws this node and its visible subtree in child order (children after their parent).
    virtual void visit(Renderer& renderer, const Affine& parentToWorld, uint8_t parentOpacity);
    // Draws this node's own content; nothing for a plain node.
    virtual void draw(Renderer& renderer, const Affine& nodeToWorld, uint8_t displayedOpacity);
    // Class name shown by the scene dump ("Node", "Sprite", "Label", ...).
    virtual std::string getDescription() const { return "Node"; }
    // The label text or image file shown by the scene dump; "" for a plain node.
    virtual std::string getInspectText() const { return ""; }

protected:
    Node();
    // Called when the child list changed, so subclasses (menus) can react; nothing by default.
    virtual void onChildrenChanged() {}

private:
    void addChildImpl(Node* child, int localZOrder, int tag);
    void insertSorted(Node* child);
    void detachChild(Node* child, bool cleanup);

    Node* m_parent = nullptr;
    std::vector<Node*> m_children;
    int m_localZ = 0;
    uint64_t m_arrival = 0;
    int m_tag = -1;
    std::string m_name;

    Vec2 m_position;
    Vec2 m_anchor;
    bool m_ignoreAnchor = false;
    Size m_contentSize;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;

    uint8_t m_opacity = 255;
    Color3B m_color;
    bool m_opacityModifyRGB = false;
    bool m_visible = true;

    bool m_running = false;
    bool m_paused = false;
    bool m_updateScheduled = false;
};

}  // namespace engine
