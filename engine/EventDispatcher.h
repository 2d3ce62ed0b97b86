// Touch and key dispatch in front-most-first order (the reverse of the draw traversal), claims,
// swallowing, and the input queue the platform and tests feed.
#pragma once

#include "Types.h"

namespace engine {

class EventListener;
class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventDispatcher {
public:
    static EventDispatcher* getInstance();

    // Retains the listener. A refused listener (checkAvailable false) is not added.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Safe during dispatch: the removed listener gets nothing more.
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);

    // Input queue, delivered in phase 2 of the next frame; design points, origin bottom-left.
    void queueTouch(TouchPhase phase, int id, const Vec2& location);
    void queueKey(int keyCode, bool pressed);
    // Engine use: deliver the queue (dropped during transitions), cancel claims of a scene.
    void processQueuedInput(bool dropAll);
    void cancelTouchesInScene(Node* scene);
    // Every finger held down is over: its claimers get touch-cancelled, and its later move or
    // release reaches nobody. Safe from inside a touch callback (a press still being dispatched
    // is not held yet).
    void cancelAllTouches();
    void reset();

private:
    EventDispatcher() = default;
};

}  // namespace engine
