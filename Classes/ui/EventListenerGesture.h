// A one-finger touch listener that reports a tap, a long tap (begin and end) or one swipe. It
// claims the touches it tracks without swallowing them, so scroll views below still scroll.
#pragma once

#include "EventListener.h"
#include "Types.h"

#include <cstdint>
#include <functional>

// The argument of onSwipe; 0 is never reported. Up is towards larger y, right towards larger x.
enum class SwipeDirection : int { none = 0, up = 1, down = 2, left = 3, right = 4 };

// Owned by the event dispatcher while registered (and by the touch it tracks); its long-tap poll
// runs on the scheduler with the listener as a weak target and never outlives it.
class EventListenerGesture : public engine::EventListenerTouchOneByOne {
public:
    // Null when the set-up fails. Defaults: long tap 0.1 s, swipe 10 points.
    static EventListenerGesture* create();
    ~EventListenerGesture() override;

    // Unassigned callbacks are skipped.
    std::function<void(engine::Vec2)> onTap;
    std::function<void(engine::Vec2)> onLongTapBegan;
    std::function<void(engine::Vec2)> onLongTapEnded;
    std::function<void(SwipeDirection)> onSwipe;

    // A value of 0 or below keeps the old one and writes one log line.
    void setLongTapThreshouldSeconds(const float& seconds);
    void setSwipeThreshouldDistance(const float& distance);
    float getLongTapThreshouldSeconds() const { return longTapThreshouldSeconds; }
    float getSwipeThreshouldDistance() const { return swipeThreshouldDistance; }

    // False (with the engine's diagnostic) when the touch handlers are not installed.
    bool checkAvailable() override;
    // A new listener with the callbacks and thresholds; its touch state starts fresh. Null on failure.
    EventListenerGesture* clone() override;

    // The long-tap poll, every 0.05 s while a finger is down.
    void _updateInTouch(float dt);

protected:
    EventListenerGesture() = default;
    bool init();

private:
    enum class State { none = 0, longTap = 2, swipe = 3 };

    bool touchBegan(engine::Touch* touch);
    void touchMoved(engine::Touch* touch);
    void touchEnded(engine::Touch* touch);
    void touchCancelled(engine::Touch* touch);
    void stopTracking();

    float longTapThreshouldSeconds = 0.1f;
    float swipeThreshouldDistance = 10.f;
    uint64_t touchDownTime = 0;
    engine::Vec2 startLocation;
    engine::Vec2 currentLocation;
    State state = State::none;
    bool isTouching = false;
};
