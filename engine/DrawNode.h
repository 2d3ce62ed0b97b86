// The line-drawing node: capsule segments in node space, drawn in call order.
#pragma once

#include "Node.h"

#include <vector>

namespace engine {

class DrawNode : public Node {
public:
    // Default line width 2, anchor (0,0), content size 0.
    static DrawNode* create();
    struct Segment {
        Vec2 from;
        Vec2 to;
        float radius;
        Color4F color;
    };
    // A zero-length segment is a disc.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void clear() { m_segments.clear(); }
    const std::vector<Segment>& getSegments() const { return m_segments; }

    void draw(Renderer& renderer, const Affine& nodeToWorld, uint8_t displayedOpacity) override;
    std::string getDescription() const override { return "DrawNode"; }

protected:
    DrawNode() = default;

private:
    std::vector<Segment> m_segments;
};

}  // namespace engine
