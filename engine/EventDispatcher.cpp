// Front-most-first dispatch of touches and keys over the running scene. The priority order is
// the reverse of the draw traversal, rebuilt for every event; each dispatch runs over a retained
// snapshot, so listeners removed meanwhile are skipped and ones added meanwhile wait.
#include "EventDispatcher.h"

#include "Director.h"
#include "EventListener.h"
#include "Log.h"
#include "Node.h"
#include "Scene.h"
#include "Touch.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// Queues input and hands it to listeners in the running scene. Each batch runs in queue order: a
// press or key asks priorityOrder for the current listeners, while a move or release goes straight
// to those that claimed the finger. Claims live in g_touches by finger id; like g_listeners and
// g_queue it is file-wide state without a lock, so calls belong on the thread that runs the
// frames. Callbacks may remove listeners or end touches, so the loops over claimers walk copies
// and look the finger up again.
struct QueuedInput {
    bool isKey;
    TouchPhase phase;
    int id;
    Vec2 location;
    int keyCode;
    bool pressed;
};

// A finger that went down and was claimed; one reference on the touch and on each claimer.
struct ActiveTouch {
    Touch* touch = nullptr;
    std::vector<EventListenerTouchOneByOne*> claimers;  // in the order they claimed
};

std::vector<EventListener*> g_listeners;  // one reference each, in registration order
std::map<int, ActiveTouch> g_touches;
std::vector<QueuedInput> g_queue;
unsigned long long g_registrations = 0;

// Walks the tree in draw order: children with a negative z, the node itself, then the rest. With
// children at z -1, 0 and 2 the order is -1, node, 0, 2. The first loop stops at the first child
// not below zero, so it relies on getChildren being sorted by z.
void collect(Node* node, const std::unordered_map<Node*, std::vector<EventListener*>>& byNode,
             std::vector<EventListener*>& out) {
    const std::vector<Node*>& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collect(children[i], byNode, out);
    auto it = byNode.find(node);
    if (it != byNode.end()) out.insert(out.end(), it->second.begin(), it->second.end());
    for (; i < children.size(); ++i) collect(children[i], byNode, out);
}

// Listeners of one kind on nodes of the running scene, front-most first, each retained.
template <class L>
std::vector<L*> priorityOrder() {
    Scene* root = Director::getInstance()->getRunningScene();
    if (!root) return {};
    std::unordered_map<Node*, std::vector<EventListener*>> byNode;
    for (EventListener* l : g_listeners)
        if (dynamic_cast<L*>(l)) byNode[l->getSceneGraphNode()].push_back(l);
    std::vector<EventListener*> drawOrder;
    collect(root, byNode, drawOrder);
    std::vector<L*> out;
    // Reading backwards turns draw order into front-most first, and puts the latest listener
    // registered on a node ahead of earlier ones. The caller gives the references back through
    // releaseAll.
    for (auto it = drawOrder.rbegin(); it != drawOrder.rend(); ++it) {
        (*it)->retain();
        out.push_back(static_cast<L*>(*it));
    }
    return out;
}

template <class L>
void releaseAll(const std::vector<L*>& list) {
    for (L* l : list) l->release();
}

void dropTouch(std::map<int, ActiveTouch>::iterator it) {
    // Copied and erased before anything is released, so code run by a last release no longer finds
    // the finger.
    ActiveTouch t = it->second;
    g_touches.erase(it);
    releaseAll(t.claimers);
    t.touch->release();
}

// Tells the claimers without asking isActive, so paused ones hear it too, then drops the finger.
// An unknown id does nothing.
void cancelClaims(int id) {
    auto it = g_touches.find(id);
    if (it == g_touches.end()) return;
    const ActiveTouch t = it->second;
    for (EventListenerTouchOneByOne* l : t.claimers) {
        if (!l->isRegistered() || !l->onTouchCancelled) continue;
        CallbackScope scope;
        l->onTouchCancelled(t.touch);
    }
    it = g_touches.find(id);
    if (it != g_touches.end()) dropTouch(it);
}

void touchBegan(int id, const Vec2& location) {
    cancelClaims(id);  // a second "down" of one finger ends the first
    auto* touch = new Touch(id, location);
    std::vector<EventListenerTouchOneByOne*> claimers;
    const std::vector<EventListenerTouchOneByOne*> order = priorityOrder<EventListenerTouchOneByOne>();
    for (EventListenerTouchOneByOne* l : order) {
        if (!l->isActive() || !l->onTouchBegan) continue;
        bool claimed;
        {
            CallbackScope scope;
            claimed = l->onTouchBegan(touch);
        }
        if (!claimed) continue;
        // A listener that removed itself in its callback is not kept as a claimer, yet its swallow
        // below still stops the offer. If it was the only one, the touch is released and later
        // moves find no entry.
        if (l->isRegistered()) {
            l->retain();
            claimers.push_back(l);
        }
        if (l->isSwallowTouches()) break;
    }
    releaseAll(order);
    if (claimers.empty()) {
        touch->release();
        return;
    }
    g_touches[id] = ActiveTouch{touch, claimers};
}

void touchFollows(TouchPhase phase, int id, const Vec2& location) {
    auto it = g_touches.find(id);
    if (it == g_touches.end()) return;
    ActiveTouch t = it->second;
    t.touch->moveTo(location);
    // Keep everything alive through the callbacks, whatever they remove.
    t.touch->retain();
    for (EventListenerTouchOneByOne* l : t.claimers) l->retain();
    for (EventListenerTouchOneByOne* l : t.claimers) {
        // A callback that cancelled this touch ended it for the claimers still to come.
        auto held = g_touches.find(id);
        // The touch is compared as well as the id, since the id may by now stand for another
        // touch. The reference taken above keeps the old address from being reused.
        if (held == g_touches.end() || held->second.touch != t.touch) break;
        if (!l->isRegistered()) continue;
        TouchPhase delivered = phase;
        if (!l->isActive()) {
            // A claimer paused while the finger was down still hears that the touch is over,
            // so it stops tracking it; it gets no moves while paused.
            if (phase == TouchPhase::Moved) continue;
            delivered = TouchPhase::Cancelled;
        }
        const std::function<void(Touch*)>& cb = delivered == TouchPhase::Moved   ? l->onTouchMoved
                                                : delivered == TouchPhase::Ended ? l->onTouchEnded
                                                                                 : l->onTouchCancelled;
        if (!cb) continue;
        CallbackScope scope;
        cb(t.touch);
    }
    if (phase != TouchPhase::Moved) {
        it = g_touches.find(id);
        if (it != g_touches.end() && it->second.touch == t.touch) dropTouch(it);
    }
    releaseAll(t.claimers);
    t.touch->release();
}

// Keys have no claims and no swallowing: each active listener with a matching callback gets the
// key.
void key(int code, bool pressed) {
    const std::vector<EventListenerKeyboard*> order = priorityOrder<EventListenerKeyboard>();
    for (EventListenerKeyboard* l : order) {
        if (!l->isActive()) continue;
        const std::function<void(int)>& cb = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (!cb) continue;
        CallbackScope scope;
        cb(code);
    }
    releaseAll(order);
}

bool inSubtree(const Node* node, const Node* root) {
    for (; node; node = node->getParent())
        if (node == root) return true;
    return false;
}

}  // namespace

EventDispatcher* EventDispatcher::getInstance() {
    static EventDispatcher instance;
    return &instance;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    ENGINE_CHECK(listener && node, "EventDispatcher: null listener or node");
    ENGINE_CHECK(!listener->m_registered, "EventDispatcher: listener is already registered");
    if (!listener->checkAvailable()) return;
    listener->retain();
    listener->m_node = node;
    listener->m_registered = true;
    listener->m_order = ++g_registrations;
    g_listeners.push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    auto it = std::find(g_listeners.begin(), g_listeners.end(), listener);
    if (it == g_listeners.end()) return;
    g_listeners.erase(it);
    // Loops over claimers test this flag, because a claim in g_touches can outlive the
    // registration. It is cleared before the release below, which may be the last.
    listener->m_registered = false;
    listener->m_node = nullptr;
    listener->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    // Collected first, because removeEventListener erases from g_listeners and would upset a loop
    // over it.
    std::vector<EventListener*> gone;
    for (EventListener* l : g_listeners)
        if (l->m_node == node) gone.push_back(l);
    for (EventListener* l : gone) removeEventListener(l);
}

void EventDispatcher::queueTouch(TouchPhase phase, int id, const Vec2& location) {
    g_queue.push_back({false, phase, id, location, 0, false});
}

void EventDispatcher::queueKey(int keyCode, bool pressed) {
    g_queue.push_back({true, TouchPhase::Began, 0, Vec2(), keyCode, pressed});
}

void EventDispatcher::processQueuedInput(bool dropAll) {
    std::vector<QueuedInput> batch;
    // Input queued by a handler lands in the emptied queue and waits for the next call.
    batch.swap(g_queue);
    if (dropAll) return;
    for (const QueuedInput& in : batch) {
        // A handler may stop the animation; what is left of the batch is dropped with it.
        if (Director::getInstance()->isAnimationStopped()) return;
        if (in.isKey)
            key(in.keyCode, in.pressed);
        else if (in.phase == TouchPhase::Began)
            touchBegan(in.id, in.location);
        else
            touchFollows(in.phase, in.id, in.location);
    }
}

void EventDispatcher::cancelTouchesInScene(Node* scene) {
    std::vector<int> ids;
    for (const auto& [id, t] : g_touches) ids.push_back(id);
    for (int id : ids) {
        auto it = g_touches.find(id);
        if (it == g_touches.end()) continue;
        ActiveTouch t = it->second;
        std::vector<EventListenerTouchOneByOne*> keep;
        std::vector<EventListenerTouchOneByOne*> cancel;
        for (EventListenerTouchOneByOne* l : t.claimers) {
            // The registered test matters: a removed listener has no node, so inSubtree alone
            // would keep it. It lands in cancel instead, where its reference is freed without a
            // callback.
            if (l->isRegistered() && !inSubtree(l->getSceneGraphNode(), scene))
                keep.push_back(l);
            else
                cancel.push_back(l);
        }
        if (cancel.empty()) continue;
        // Narrowed before the callbacks, so a nested cancel does not reach these claimers again.
        // With A inside the scene and B outside, the entry keeps B and goes on; with A alone it is
        // left empty and dropped below.
        it->second.claimers = keep;
        t.touch->retain();
        for (EventListenerTouchOneByOne* l : cancel) {
            if (!l->isRegistered() || !l->onTouchCancelled) continue;
            CallbackScope scope;
            l->onTouchCancelled(t.touch);
        }
        releaseAll(cancel);
        it = g_touches.find(id);
        if (it != g_touches.end() && it->second.claimers.empty()) dropTouch(it);
        t.touch->release();
    }
}

void EventDispatcher::cancelAllTouches() {
    std::vector<int> ids;
    for (const auto& [id, t] : g_touches) ids.push_back(id);
    // Each call can erase entries, hence the ids taken beforehand; one already gone is ignored.
    for (int id : ids) cancelClaims(id);
}

void EventDispatcher::reset() {
    g_queue.clear();
    while (!g_touches.empty()) dropTouch(g_touches.begin());
    std::vector<EventListener*> all;
    // Swapped out first, so a removeEventListener call made during a release finds nothing to
    // erase. The touches above were dropped without a cancel callback.
    all.swap(g_listeners);
    for (EventListener* l : all) {
        l->m_registered = false;
        l->m_node = nullptr;
        l->release();
    }
}

}  // namespace engine
