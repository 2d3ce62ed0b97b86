// Full-screen layers and their single forwarding keyboard listener.
#include "Layer.h"

#include "Director.h"
#include "EventDispatcher.h"
#include "EventListener.h"

namespace engine {
namespace {

// Sets up screen-sized layers and turns key events into virtual calls. setKeyboardEnabled owns the
// listener, whose callbacks forward to onKeyPressed and onKeyReleased of the layer. This counter
// is shared by all layers: each init consumes one armed failure before it does any other work.
int g_failingInits = 0;

}  // namespace

Layer* Layer::create() {
    Layer* l = new Layer();
    if (!l->init()) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool Layer::init() {
    if (g_failingInits > 0) {
        --g_failingInits;
        return false;
    }
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getVisibleSize());
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(true);
    return true;
}

Layer::~Layer() {
    if (m_keyListener) m_keyListener->release();
}

bool Layer::isKeyboardEnabled() const { return m_keyListener && m_keyListener->isRegistered(); }

void Layer::setKeyboardEnabled(bool enabled) {
    EventDispatcher* dispatcher = EventDispatcher::getInstance();
    if (enabled == isKeyboardEnabled()) return;
    // The listener may have been unregistered from outside and still be held here. Enabling then
    // gets past the comparison above, and the old reference must be dropped before a fresh
    // listener replaces it.
    if (m_keyListener) {
        dispatcher->removeEventListener(m_keyListener);
        m_keyListener->release();
        m_keyListener = nullptr;
    }
    if (!enabled) return;
    m_keyListener = EventListenerKeyboard::create();
    m_keyListener->retain();
    m_keyListener->onKeyPressed = [this](int code) { onKeyPressed(code); };
    m_keyListener->onKeyReleased = [this](int code) { onKeyReleased(code); };
    dispatcher->addEventListenerWithSceneGraphPriority(m_keyListener, this);
}

void Layer::onKeyPressed(int) {}

void Layer::onKeyReleased(int) {}

void Layer::failNextInits(int n) { g_failingInits = n; }

}  // namespace engine
