// Per-frame updates and interval timers. Timers hold weak references to their targets, so a
// destroyed target is never called.
#pragma once

#include "Ref.h"

#include <functional>
#include <string>

namespace engine {

class Node;

namespace Scheduler {
// Interval timer keyed by (target, key). The target may be any Ref; a Node target follows its
// node's running and paused state, any other target fires every tick unless `paused`.
// Re-scheduling an existing key only updates its interval. Scheduled during a tick: considered
// from the next tick. Fires at most once per tick with the time since it last fired.
void schedule(Ref* target, const std::string& key, float interval, const std::function<void(float)>& cb,
              bool paused = false);
// Unscheduling an absent timer does nothing; safe inside the timer's own callback.
void unschedule(Ref* target, const std::string& key);
void unscheduleAll(Ref* target);
bool isScheduled(Ref* target, const std::string& key);

// Engine use. Per-frame updates run in opt-in order; opting in again keeps the first place.
void scheduleUpdate(Node* node);
void unscheduleUpdate(Node* node);
// One scheduler pass of the frame: per-frame updates, then interval timers.
void tick(float dt);
// Tests: drops every update and timer.
void clear();
}  // namespace Scheduler

}  // namespace engine
