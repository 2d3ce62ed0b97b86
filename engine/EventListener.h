// Touch and keyboard listeners, registered with scene-graph priority on a node.
#pragma once

#include "Ref.h"

#include <functional>

namespace engine {

class Node;
class Touch;

class EventListener : public Ref {
public:
    // Runs at registration; false refuses the listener.
    virtual bool checkAvailable() { return true; }
    virtual EventListener* clone() = 0;
    Node* getSceneGraphNode() const { return m_node; }
    bool isRegistered() const { return m_registered; }
    // Active while its node is running and not paused.
    bool isActive() const;

protected:
    EventListener() = default;

private:
    friend class EventDispatcher;
    Node* m_node = nullptr;
    bool m_registered = false;
    unsigned long long m_order = 0;  // registration order; the latest on one node comes first
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    // Began returns whether the listener claims the touch.
    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;
    // A swallowing claim stops the offer to the listeners behind.
    void setSwallowTouches(bool on) { m_swallow = on; }
    bool isSwallowTouches() const { return m_swallow; }
    bool checkAvailable() override { return static_cast<bool>(onTouchBegan); }
    EventListener* clone() override;
    // Subclasses run this from their own init.
    bool init() { return true; }

protected:
    EventListenerTouchOneByOne() = default;

private:
    bool m_swallow = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(int keyCode)> onKeyPressed;
    std::function<void(int keyCode)> onKeyReleased;
    EventListener* clone() override;

protected:
    EventListenerKeyboard() = default;
};

}  // namespace engine
