// The vertical scroll view: children go into an inner container; drags move it between the top
// and the bottom of the list, no inertia, no bounce. Drawing is clipped to the view; hit tests are not.
#pragma once

#include "Node.h"

namespace engine {

class EventListenerTouchOneByOne;
class Touch;

// Owns its inner container (a child) and holds one reference to its touch listener.
class ScrollView : public Node {
public:
    enum class Direction { VERTICAL };
    // Anchor (0,0): the position is the lower-left corner.
    static ScrollView* create();
    bool init() override;
    ~ScrollView() override;
    void setDirection(Direction d) { m_direction = d; }
    void setBounceEnabled(bool on) { m_bounce = on; }
    // Both sizes top-align the container: y = view h - inner h. The inner size is at least the view size.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    // The view size.
    void setContentSize(const Size& size) override;
    Node* getInnerContainer() const { return m_container; }
    // Added children go into the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    // At once; the arguments are accepted for compatibility and ignored.
    void jumpToTop();
    void scrollToTop(float seconds, bool attenuated) { (void)seconds; (void)attenuated; jumpToTop(); }
    float getContainerOffsetY() const;

    // Registers the listener, again after a cleanup removed it.
    void onEnter() override;
    void visit(Renderer& renderer, const Affine& parentToWorld, uint8_t parentOpacity) override;
    std::string getDescription() const override { return "ScrollView"; }

protected:
    ScrollView() = default;

private:
    void topAlign();
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    Node* m_container = nullptr;
    Direction m_direction = Direction::VERTICAL;
    bool m_bounce = false;
    EventListenerTouchOneByOne* m_listener = nullptr;
};

}  // namespace engine
