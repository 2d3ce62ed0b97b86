// Per-frame updates in opt-in order and interval timers with weak targets. Entries removed during
// a pass are only marked, and swept once the pass is over.
#include "Scheduler.h"

#include "Log.h"
#include "Node.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace Scheduler {
namespace {

struct UpdateEntry {
    Node* node;  // null once unscheduled
};

struct Timer {
    Ref* target;      // identity only; dereferenced through `weak`
    WeakRefBase weak;
    Node* node;       // the target as a node, or null for other objects
    std::string key;
    float interval;
    double accumulated = 0;  // carries the remainder over after each firing
    double sinceFired = 0;
    bool paused;
    bool removed = false;
    std::function<void(float)> callback;
};

std::vector<UpdateEntry> g_updates;
std::vector<Timer> g_timers;
int g_passDepth = 0;

bool sameTarget(const Timer& t, Ref* target) { return !t.removed && t.target == target && t.weak.getRef(); }

Timer* findTimer(Ref* target, const std::string& key) {
    for (Timer& t : g_timers)
        if (sameTarget(t, target) && t.key == key) return &t;
    return nullptr;
}

void sweep() {
    if (g_passDepth > 0) return;
    g_updates.erase(std::remove_if(g_updates.begin(), g_updates.end(), [](const UpdateEntry& e) { return !e.node; }),
                    g_updates.end());
    g_timers.erase(std::remove_if(g_timers.begin(), g_timers.end(),
                                  [](const Timer& t) { return t.removed || !t.weak.getRef(); }),
                   g_timers.end());
}

}  // namespace

void schedule(Ref* target, const std::string& key, float interval, const std::function<void(float)>& cb,
              bool paused) {
    ENGINE_CHECK(target, "Scheduler::schedule: null target");
    if (Timer* t = findTimer(target, key)) {
        t->interval = interval;
        return;
    }
    Timer t;
    t.target = target;
    t.weak = WeakRefBase(target);
    t.node = dynamic_cast<Node*>(target);
    t.key = key;
    t.interval = interval;
    t.paused = paused;
    t.callback = cb;
    g_timers.push_back(std::move(t));
}

void unschedule(Ref* target, const std::string& key) {
    if (Timer* t = findTimer(target, key)) t->removed = true;
    sweep();
}

void unscheduleAll(Ref* target) {
    for (Timer& t : g_timers)
        if (t.target == target) t.removed = true;
    sweep();
}

bool isScheduled(Ref* target, const std::string& key) { return findTimer(target, key) != nullptr; }

void scheduleUpdate(Node* node) {
    for (const UpdateEntry& e : g_updates)
        if (e.node == node) return;
    g_updates.push_back({node});
}

void unscheduleUpdate(Node* node) {
    for (UpdateEntry& e : g_updates)
        if (e.node == node) e.node = nullptr;
    sweep();
}

void tick(float dt) {
    ++g_passDepth;
    // Entries added during the pass wait for the next tick.
    const size_t updateCount = g_updates.size();
    for (size_t i = 0; i < updateCount; ++i) {
        Node* n = g_updates[i].node;
        if (!n || !n->isActive()) continue;
        CallbackScope scope;
        n->update(dt);
    }
    const size_t timerCount = g_timers.size();
    for (size_t i = 0; i < timerCount; ++i) {
        Timer& t = g_timers[i];
        if (t.removed || !t.weak.getRef()) continue;
        if (t.node ? !t.node->isActive() : t.paused) continue;
        t.accumulated += dt;
        t.sinceFired += dt;
        if (t.accumulated < t.interval) continue;
        t.accumulated -= t.interval;
        const float elapsed = static_cast<float>(t.sinceFired);
        t.sinceFired = 0;
        // The callback may schedule timers (growing the vector), so it runs on a copy.
        const std::function<void(float)> cb = t.callback;
        CallbackScope scope;
        cb(elapsed);
    }
    --g_passDepth;
    sweep();
}

void clear() {
    g_updates.clear();
    g_timers.clear();
}

}  // namespace Scheduler
}  // namespace engine
