// The line node: capsules in node space, in call order.
#include "DrawNode.h"

#include "Renderer.h"

namespace engine {

// Records capsule segments in a list and replays them through the renderer on each draw. Segments
// stay until clear is called, so drawSegment adds to the picture, and radius and colour are stored
// as given.
DrawNode* DrawNode::create() {
    DrawNode* n = new DrawNode();
    if (!n->init()) {
        delete n;
        return nullptr;
    }
    n->autorelease();
    return n;
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    m_segments.push_back({from, to, radius, color});
}

void DrawNode::draw(Renderer& renderer, const Affine& nodeToWorld, uint8_t displayedOpacity) {
    for (const Segment& s : m_segments) renderer.drawSegment(nodeToWorld, s.from, s.to, s.radius, s.color, displayedOpacity);
}

}  // namespace engine
