// The achievement list: one row per achievement, ids 1 to COUNT from the top of a 1200-point
// container, and a gesture listener whose gestures are only logged.
#pragma once

#include "Layer.h"
#include "Types.h"

// Owned by the list screen's scroll view; it owns its rows. The event dispatcher owns the
// gesture listener registered on it, until the list's clean-up.
class AchivmentScroll : public engine::Layer {
public:
    // Null when the set-up fails. The host sets the content size.
    static AchivmentScroll* create();
    bool init() override;
    ~AchivmentScroll() override;

protected:
    AchivmentScroll() = default;

private:
    void addGestureListener();

    engine::Size visibleSize;
};
