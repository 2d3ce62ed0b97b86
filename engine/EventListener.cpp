// Touch and keyboard listeners.
#include "EventListener.h"

#include "Node.h"

namespace engine {

// Builds autoreleased listeners whose handlers are plain function members filled in by the caller.
// Their activity is read live from the node, so pausing a node silences its listeners without
// unregistering them.
bool EventListener::isActive() const { return m_registered && m_node && m_node->isActive(); }

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

// Copies the handlers and the swallow flag but not the node or registration, so the clone must be
// registered itself.
EventListener* EventListenerTouchOneByOne::clone() {
    EventListenerTouchOneByOne* l = create();
    l->onTouchBegan = onTouchBegan;
    l->onTouchMoved = onTouchMoved;
    l->onTouchEnded = onTouchEnded;
    l->onTouchCancelled = onTouchCancelled;
    l->m_swallow = m_swallow;
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

EventListener* EventListenerKeyboard::clone() {
    EventListenerKeyboard* l = create();
    l->onKeyPressed = onKeyPressed;
    l->onKeyReleased = onKeyReleased;
    return l;
}

}  // namespace engine
