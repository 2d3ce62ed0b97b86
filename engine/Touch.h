// One finger's touch: id, location in design points, previous location.
#pragma once

#include "Ref.h"
#include "Types.h"

namespace engine {

class Touch : public Ref {
public:
    Touch(int id, const Vec2& location) : m_id(id), m_location(location), m_previous(location) {}
    int getId() const { return m_id; }
    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previous; }
    // location - previous; (0,0) at began.
    Vec2 getDelta() const { return m_location - m_previous; }
    void moveTo(const Vec2& p) { m_previous = m_location; m_location = p; }

private:
    int m_id;
    Vec2 m_location;
    Vec2 m_previous;
};

}  // namespace engine
