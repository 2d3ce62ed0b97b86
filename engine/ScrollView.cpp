// The scroll view: a container moved by vertical drags within [view h - inner h, 0], and a clip
// of the drawing to the view's window.
#include "ScrollView.h"

#include "EventDispatcher.h"
#include "EventListener.h"
#include "Renderer.h"
#include "Touch.h"

#include <algorithm>

namespace engine {

ScrollView* ScrollView::create() {
    auto* view = new ScrollView();
    if (!view->init()) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool ScrollView::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.f, 0.f));
    m_container = Node::create();
    m_container->setAnchorPoint(Vec2(0.f, 0.f));
    // The qualified call matters: this class's addChild forwards to m_container, so an unqualified
    // one would add the container to itself.
    Node::addChild(m_container);

    m_listener = EventListenerTouchOneByOne::create();
    // This reference is released in the destructor; it keeps m_listener usable while it is not
    // registered, so onEnter can register it again.
    m_listener->retain();
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
    m_listener->onTouchMoved = [this](Touch* t) { onTouchMoved(t); };
    return true;
}

// The node's destructor unregisters the listener; this drops the view's own reference.
ScrollView::~ScrollView() {
    if (m_listener) m_listener->release();
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    // The inner size never drops below the view in either direction. With a 300x400 view, a
    // request for 200x1000 gives 300x1000, and topAlign then sets y to 400 - 1000 = -600.
    m_container->setContentSize(Size(std::max(size.width, view.width), std::max(size.height, view.height)));
    topAlign();
}

const Size& ScrollView::getInnerContainerSize() const { return m_container->getContentSize(); }

void ScrollView::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // Runs the container's current size through the minimum again, so a larger view can grow it
    // but a smaller one does not shrink it. The scroll position returns to the top. m_container
    // must already exist, so init comes first.
    setInnerContainerSize(m_container->getContentSize());
}

void ScrollView::addChild(Node* child) { m_container->addChild(child); }

void ScrollView::addChild(Node* child, int localZOrder) { m_container->addChild(child, localZOrder); }

void ScrollView::addChild(Node* child, int localZOrder, int tag) { m_container->addChild(child, localZOrder, tag); }

void ScrollView::jumpToTop() { topAlign(); }

float ScrollView::getContainerOffsetY() const { return m_container->getPositionY(); }

void ScrollView::topAlign() {
    m_container->setPosition(0.f, getContentSize().height - m_container->getContentSize().height);
}

void ScrollView::onEnter() {
    Node::onEnter();
    if (!m_listener->isRegistered())
        EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(m_listener, this);
}

bool ScrollView::onTouchBegan(Touch* touch) {
    return isActive() && isVisibleInTree() && getWorldBoundingBox().containsPoint(touch->getLocation());
}

void ScrollView::onTouchMoved(Touch* touch) {
    // The top of the list is at y = bottom and its end at y = 0. Sizes set through
    // setInnerContainerSize keep bottom at or below 0, as std::clamp requires. With bottom = -600,
    // a drag of +50 from the top gives -550, while a drag of -30 stays at -600.
    const float bottom = getContentSize().height - m_container->getContentSize().height;
    const float y = m_container->getPositionY() + touch->getDelta().y;
    m_container->setPositionY(std::clamp(y, bottom, 0.f));
}

void ScrollView::visit(Renderer& renderer, const Affine& parentToWorld, uint8_t parentOpacity) {
    if (!isVisible()) return;
    const Size& view = getContentSize();
    // Pushed after the visibility return and popped after the subtree is drawn, so each push has
    // its pop and later siblings are not clipped.
    renderer.pushClip((parentToWorld * getNodeToParentTransform()).applyRect(Rect(0.f, 0.f, view.width, view.height)));
    Node::visit(renderer, parentToWorld, parentOpacity);
    renderer.popClip();
}

}  // namespace engine
