// The scene-tree node: sorted children, transforms, cascading opacity, enter/exit, cleanup and
// the node side of actions, updates and timers.
#include "Node.h"

#include "Action.h"
#include "EventDispatcher.h"
#include "Log.h"
#include "Scheduler.h"

#include <algorithm>

namespace engine {
namespace {

// Keeps the scene tree consistent while handlers may change it. Adding a child links it, sorts it
// by z and lets it enter if the parent runs; detaching goes through exit, optional cleanup,
// unlinking and release, in that order. The tree walks for enter, exit and cleanup loop over a
// copy of the child list and recheck each child's parent. Drawing carries transform and opacity
// down the tree, while the getters rebuild the same values by climbing the parents. One counter
// stamps arrivals for all nodes, so a later stamp means a later arrival under whichever parent.
uint64_t g_arrivalCounter = 0;

}  // namespace

Node::Node() = default;

// The new node starts with one reference, which passes to the autorelease pool. The caller must
// add it to a parent or retain it before the pool drains, or it is destroyed there.
Node* Node::create() {
    Node* n = new Node();
    if (!n->init()) {
        delete n;
        return nullptr;
    }
    n->autorelease();
    return n;
}

bool Node::init() { return true; }

// Children may outlive this node through other references, so their parent pointer is cleared
// before the release. No exit handler runs here. Actions, timers, updates and listeners filed
// under this address are dropped even if cleanup was never called.
Node::~Node() {
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
    ActionManager::removeAllFromTarget(this);
    Scheduler::unscheduleAll(this);
    Scheduler::unscheduleUpdate(this);
    EventDispatcher::getInstance()->removeEventListenersForTarget(this);
}

// --- tree -------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    ENGINE_CHECK(child, "Node::addChild: null child");
    addChildImpl(child, child->m_localZ, child->m_tag);
}

void Node::addChild(Node* child, int localZOrder) {
    ENGINE_CHECK(child, "Node::addChild: null child");
    addChildImpl(child, localZOrder, child->m_tag);
}

void Node::addChild(Node* child, int localZOrder, int tag) { addChildImpl(child, localZOrder, tag); }

// The parent check means a node sits in one child list at most, matching the single reference
// taken here. Z must be stored before insertSorted, which reads it, and onEnter comes last so the
// handler finds the child fully linked.
void Node::addChildImpl(Node* child, int localZOrder, int tag) {
    ENGINE_CHECK(child, "Node::addChild: null child");
    ENGINE_CHECK(!child->m_parent, ("Node::addChild: " + child->getDescription() + " '" + child->m_name +
                                    "' already has a parent")
                                       .c_str());
    ENGINE_CHECK(child != this, "Node::addChild: a node cannot be its own child");
    child->retain();
    child->m_parent = this;
    child->m_localZ = localZOrder;
    child->m_tag = tag;
    child->m_arrival = ++g_arrivalCounter;
    insertSorted(child);
    onChildrenChanged();
    if (m_running) child->onEnter();
}

// Needs a list that is already sorted and does not hold the child. With z values 0, 0, 5, a new
// child of z 0 lands at index 2, just before the 5.
void Node::insertSorted(Node* child) {
    // The newest arrival goes after every child of equal z.
    auto it = std::upper_bound(m_children.begin(), m_children.end(), child->m_localZ,
                               [](int z, const Node* n) { return z < n->m_localZ; });
    m_children.insert(it, child);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : m_children)
        if (c->m_tag == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : m_children)
        if (c->m_name == name) return c;
    return nullptr;
}

Node* Node::getChildAt(size_t index) const {
    ENGINE_CHECK(index < m_children.size(), ("Node::getChildAt: index " + std::to_string(index) +
                                             " out of range on " + getDescription() + " '" + m_name + "' with " +
                                             std::to_string(m_children.size()) + " children")
                                                .c_str());
    return m_children[index];
}

void Node::removeFromParent(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->m_parent != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) detachChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // detachChild erases from m_children, which would invalidate a loop running over the list
    // itself.
    const std::vector<Node*> snapshot = m_children;
    for (Node* c : snapshot)
        if (c->m_parent == this) detachChild(c, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // The child may be the caller's own node: keep it alive until this returns.
    CallbackScope scope;
    // Exit and cleanup run while the child is still linked, so their handlers can still reach the
    // parent.
    if (child->m_running) child->onExit();
    if (cleanup) child->cleanup();
    // The search waits until the handlers have run, because they may change the list and make an
    // earlier iterator stale.
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;  // an exit handler already removed it
    m_children.erase(it);
    child->m_parent = nullptr;
    onChildrenChanged();
    child->release();
}

// Moves the node within its parent without exit, enter or a change of reference count. An
// unchanged z returns early and keeps the place among equals. Without a parent the value is just
// stored, and addChild without a z uses it later.
void Node::setLocalZOrder(int z) {
    if (z == m_localZ) return;
    m_localZ = z;
    m_arrival = ++g_arrivalCounter;
    if (!m_parent) return;
    auto& siblings = m_parent->m_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    m_parent->insertSorted(this);
    m_parent->onChildrenChanged();
}

// --- geometry ---------------------------------------------------------------------------------

Affine Node::getNodeToParentTransform() const {
    // The rightmost factor applies first. With position (100, 50), scale 2, anchor (0.5, 0.5) and
    // size 40x20, the local origin shifts to (-20, -10), scales to (-40, -20) and ends at (60,
    // 30).
    Affine t = Affine::translation(m_position.x, m_position.y) * Affine::scaling(m_scaleX, m_scaleY);
    if (m_ignoreAnchor) return t;
    return t * Affine::translation(-m_anchor.x * m_contentSize.width, -m_anchor.y * m_contentSize.height);
}

Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    // Each ancestor multiplies from the left, so its transform applies after those of the nodes
    // below it.
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const { return getNodeToWorldTransform().inverse().apply(world); }

Vec2 Node::convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

Rect Node::getWorldBoundingBox() const {
    return getNodeToWorldTransform().applyRect(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

// --- display ----------------------------------------------------------------------------------

static uint8_t cascade(uint8_t own, uint8_t parentDisplayed) {
    // Integer division rounds down: 128 under 128 gives 16384 / 255 = 64. A parent at 255 leaves
    // the child's own value unchanged.
    return static_cast<uint8_t>(static_cast<unsigned>(own) * parentDisplayed / 255u);
}

uint8_t Node::getDisplayedOpacity() const {
    uint8_t parent = m_parent ? m_parent->getDisplayedOpacity() : 255;
    return cascade(m_opacity, parent);
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->m_parent)
        if (!n->m_visible) return false;
    return true;
}

// --- lifecycle --------------------------------------------------------------------------------

void Node::onEnter() {
    CallbackScope scope;
    // Set before the children enter, so a child added by one of their handlers enters at once
    // through addChildImpl; the m_running test keeps it from entering twice.
    m_running = true;
    const std::vector<Node*> snapshot = m_children;
    for (Node* c : snapshot)
        if (c->m_parent == this && !c->m_running) c->onEnter();
}

void Node::onExit() {
    CallbackScope scope;
    const std::vector<Node*> snapshot = m_children;
    for (Node* c : snapshot)
        if (c->m_parent == this && c->m_running) c->onExit();
    // Cleared last, so children still see a running parent while they exit.
    m_running = false;
}

// Leaves the child list and the running flag alone. A node kept for reuse must register its
// listeners, timers and actions again.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    EventDispatcher::getInstance()->removeEventListenersForTarget(this);
    const std::vector<Node*> snapshot = m_children;
    for (Node* c : snapshot)
        if (c->m_parent == this) c->cleanup();
}

// Only flips the flag that isActive reads; nothing is unregistered, so resume needs no set-up.
void Node::pause() { m_paused = true; }

void Node::resume() { m_paused = false; }

// --- actions ----------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    ENGINE_CHECK(action, "Node::runAction: null action");
    ActionManager::add(action, this);
    return action;
}

void Node::stopAllActions() { ActionManager::removeAllFromTarget(this); }

size_t Node::getNumberOfRunningActions() const { return ActionManager::countForTarget(this); }

// --- scheduling -------------------------------------------------------------------------------

void Node::scheduleUpdate() {
    m_updateScheduled = true;
    Scheduler::scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    // The flag keeps repeated calls, such as those from cleanup, away from the Scheduler.
    if (!m_updateScheduled) return;
    m_updateScheduled = false;
    Scheduler::unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    Scheduler::schedule(this, key, interval, callback, false);
}

void Node::unschedule(const std::string& key) { Scheduler::unschedule(this, key); }

void Node::unscheduleAllCallbacks() {
    Scheduler::unscheduleAll(this);
    unscheduleUpdate();
}

// --- drawing ----------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const Affine& parentToWorld, uint8_t parentOpacity) {
    if (!m_visible) return;
    const Affine world = parentToWorld * getNodeToParentTransform();
    const uint8_t opacity = cascade(m_opacity, parentOpacity);
    // The index carries over between the two loops, which works because the list is sorted: with z
    // -1, 0, 3 the first loop stops at 1 and the second draws the rest.
    size_t i = 0;
    // Negative z draws behind the parent; the rest after it.
    for (; i < m_children.size() && m_children[i]->m_localZ < 0; ++i) m_children[i]->visit(renderer, world, opacity);
    draw(renderer, world, opacity);
    for (; i < m_children.size(); ++i) m_children[i]->visit(renderer, world, opacity);
}

void Node::draw(Renderer&, const Affine&, uint8_t) {}

}  // namespace engine
