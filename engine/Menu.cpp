// The menu's touch handling: claim on a hit item, follow the finger, fire on release over it.
#include "Menu.h"

#include "Director.h"
#include "EventDispatcher.h"
#include "EventListener.h"
#include "MenuItem.h"
#include "Touch.h"

#include <algorithm>

namespace engine {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (!menu->init()) {
        menu->release();
        return nullptr;
    }
    for (MenuItem* item : items) menu->addChild(item);
    menu->autorelease();
    return menu;
}

bool Menu::init() {
    if (!Node::init()) return false;
    Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(visible);
    setPosition(visible.width / 2, visible.height / 2);

    m_listener = EventListenerTouchOneByOne::create();
    m_listener->retain();
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
    m_listener->onTouchMoved = [this](Touch* t) { onTouchMoved(t); };
    m_listener->onTouchEnded = [this](Touch* t) { onTouchEnded(t); };
    m_listener->onTouchCancelled = [this](Touch* t) { onTouchCancelled(t); };
    return true;
}

// The node's destructor unregisters the listener; this drops the menu's own reference.
Menu::~Menu() {
    if (m_listener) m_listener->release();
}

void Menu::onEnter() {
    Node::onEnter();
    if (!m_listener->isRegistered())
        EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(m_listener, this);
}

void Menu::onChildrenChanged() {
    // A pressed item removed mid-touch (remove-all on the menu) must not be touched again.
    const auto& children = getChildren();
    if (m_selectedItem && std::find(children.begin(), children.end(), m_selectedItem) == children.end())
        m_selectedItem = nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    if (m_trackedTouch >= 0 || !m_enabled || !isActive() || !isVisibleInTree()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;  // a miss passes the touch on to the listeners behind
    m_trackedTouch = touch->getId();
    m_selectedItem = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (touch->getId() != m_trackedTouch) return;
    MenuItem* item = itemForTouch(touch);
    if (item == m_selectedItem) return;
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = item;
    if (item) item->selected();
}

void Menu::onTouchEnded(Touch* touch) {
    if (touch->getId() != m_trackedTouch) return;
    MenuItem* item = m_selectedItem;
    const bool fire = item && itemForTouch(touch) == item;
    endTracking();
    // Last: the callback may remove this menu, which then stays alive until the handler returns.
    if (fire) item->activate();
}

void Menu::onTouchCancelled(Touch* touch) {
    if (touch->getId() == m_trackedTouch) endTracking();
}

void Menu::endTracking() {
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = nullptr;
    m_trackedTouch = -1;
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    const Vec2 world = touch->getLocation();
    const auto& children = getChildren();
    // Front-most first: later children draw over earlier ones.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible()) continue;
        const Size& size = item->getContentSize();
        if (Rect(0.f, 0.f, size.width, size.height).containsPoint(item->convertToNodeSpace(world))) return item;
    }
    return nullptr;
}

}  // namespace engine
