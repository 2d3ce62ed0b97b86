// The gesture listener: tap, long tap and swipe recognition over one tracked finger.
#include "EventListenerGesture.h"

#include "Clock.h"
#include "Log.h"
#include "Scheduler.h"
#include "Touch.h"

#include <cmath>
#include <new>

using namespace engine;

namespace {
// Turns the touches of one finger into tap, long-tap or swipe callbacks. touchBegan notes time and
// place and starts a scheduler poll; after that touchMoved may decide on a swipe or _updateInTouch
// on a long tap, and whichever first moves state away from none shuts the other out until the
// finger lifts. touchEnded reports according to that state, and stopTracking makes the listener
// ready for the next finger.
const char* const kPollKey = "EventListenerGesture::_updateInTouch";
const float kPollSeconds = 0.05f;
}  // namespace

EventListenerGesture* EventListenerGesture::create() {
    auto* listener = new (std::nothrow) EventListenerGesture();
    if (listener == nullptr) return nullptr;
    if (!listener->init()) {
        listener->release();
        return nullptr;
    }
    listener->autorelease();
    return listener;
}

// The scheduled poll captures this listener, so it has to be gone before the object is.
EventListenerGesture::~EventListenerGesture() { Scheduler::unschedule(this, kPollKey); }

bool EventListenerGesture::init() {
    if (!EventListenerTouchOneByOne::init()) return false;
    // The four handlers capture this object, so they fit no other listener.
    onTouchBegan = [this](Touch* touch) { return touchBegan(touch); };
    onTouchMoved = [this](Touch* touch) { touchMoved(touch); };
    onTouchEnded = [this](Touch* touch) { touchEnded(touch); };
    onTouchCancelled = [this](Touch* touch) { touchCancelled(touch); };
    return true;
}

void EventListenerGesture::setLongTapThreshouldSeconds(const float& seconds) {
    // A NaN fails this comparison too and is refused like 0.
    if (seconds > 0.f) {
        longTapThreshouldSeconds = seconds;
        return;
    }
    log("%s : %s", "setLongTapThreshouldSeconds", "EventListenerGesture::LongTapThreshouldTime can set over 0.0f!");
}

void EventListenerGesture::setSwipeThreshouldDistance(const float& distance) {
    if (distance > 0.f) {
        swipeThreshouldDistance = distance;
        return;
    }
    log("%s : %s", "setSwipeThreshouldDistance", "EventListenerGesture::setSwipeThreshouldDistance can set over 0.0f!");
}

bool EventListenerGesture::checkAvailable() {
    if (!onTouchBegan) {
        diag("GESTURE", "Invalid EventListenerGesture!");
        return false;
    }
    return true;
}

EventListenerGesture* EventListenerGesture::clone() {
    // create installs handlers bound to the copy. Copying the onTouch handlers across as well
    // would make the copy's touches drive this listener.
    EventListenerGesture* copy = create();
    if (copy == nullptr) return nullptr;
    copy->onTap = onTap;
    copy->onLongTapBegan = onLongTapBegan;
    copy->onLongTapEnded = onLongTapEnded;
    copy->onSwipe = onSwipe;
    copy->longTapThreshouldSeconds = longTapThreshouldSeconds;
    copy->swipeThreshouldDistance = swipeThreshouldDistance;
    return copy;
}

bool EventListenerGesture::touchBegan(Touch* touch) {
    // One finger at a time: a second one is left to the others.
    if (isTouching) return false;
    isTouching = true;
    touchDownTime = Clock::monotonicMicros();
    startLocation = touch->getLocation();
    // Preset so that a long tap without any movement reports the point where the finger came down.
    currentLocation = startLocation;
    Scheduler::schedule(this, kPollKey, kPollSeconds, [this](float dt) { _updateInTouch(dt); });
    return true;
}

void EventListenerGesture::touchMoved(Touch* touch) {
    // Once a swipe or a long tap is decided, later moves are ignored: one touch gives at most one
    // swipe, and a long tap cannot turn into one.
    if (state != State::none) return;
    currentLocation = touch->getLocation();
    const float dx = currentLocation.x - startLocation.x;
    const float dy = currentLocation.y - startLocation.y;
    // Fractions are cut off before the comparison: with the threshold at 10, a drag of 10.9 points
    // counts as 10 and is no swipe, while 11 is one.
    const float ax = std::fabs(std::trunc(dx));
    const float ay = std::fabs(std::trunc(dy));
    SwipeDirection direction = SwipeDirection::none;
    // A tie counts as horizontal; a distance equal to the threshold is no swipe.
    if (ax >= ay) {
        // The longer axis picks the direction: dx = -12 and dy = 5 give 12 against 5, which is
        // over 10 and negative, so left.
        if (ax > swipeThreshouldDistance) direction = dx >= 0 ? SwipeDirection::right : SwipeDirection::left;
    } else if (ay > swipeThreshouldDistance) {
        direction = dy >= 0 ? SwipeDirection::up : SwipeDirection::down;
    }
    if (direction == SwipeDirection::none) return;
    state = State::swipe;
    if (onSwipe) onSwipe(direction);
}

void EventListenerGesture::_updateInTouch(float) {
    // The dispatcher keeps a torn-down listener alive until its finger lifts; its host (and
    // whatever the callbacks capture) may be gone by then.
    if (state != State::none || !isRegistered()) {
        Scheduler::unschedule(this, kPollKey);
        // No touchEnded can be relied on to matter here any more, so the tracking state is cleared
        // without calling back.
        if (!isRegistered()) stopTracking();
        return;
    }
    const float elapsed = static_cast<float>(Clock::monotonicMicros() - touchDownTime) / 1000000.f;
    // Only a poll can begin a long tap, so it starts at the first poll past the threshold. A
    // finger lifted before that poll still counts as a tap.
    if (elapsed > longTapThreshouldSeconds) {
        state = State::longTap;
        if (onLongTapBegan) onLongTapBegan(currentLocation);
    }
}

void EventListenerGesture::touchEnded(Touch* touch) {
    // Copied because stopTracking resets it. A swipe matches neither branch below, since onSwipe
    // has already reported it.
    const State ended = state;
    stopTracking();
    // Reported after the reset, so a callback that tears the listener down touches nothing after.
    if (ended == State::none && onTap) {
        // The argument is the touch's latest movement, not its position; onLongTapBegan, in
        // contrast, gets a location.
        onTap(touch->getDelta());
    } else if (ended == State::longTap && onLongTapEnded) {
        onLongTapEnded(touch->getDelta());
    }
}

// A cancelled touch reports nothing, not even the end of a long tap that had begun.
void EventListenerGesture::touchCancelled(Touch*) { stopTracking(); }

void EventListenerGesture::stopTracking() {
    Scheduler::unschedule(this, kPollKey);
    state = State::none;
    isTouching = false;
}
