// The actions and the action manager. The manager steps actions in start order; entries stopped
// during a step are only marked and swept when the step is over, so a callback may stop the very
// action that runs it and that action still finishes its current step.
#include "Action.h"

#include "Log.h"
#include "Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Action::startWithTarget(Node* target) {
    // The target is stored without taking a reference, so a node's actions must be removed before
    // the node is destroyed. Starting also resets the progress, which is what lets a repeat run
    // the same object again.
    m_target = target;
    m_done = false;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0;
}

// Tells its caller how it went through the return value: negative while still running, otherwise
// the time it did not need. With a duration of 0.5, an elapsed time of 0.45 and a step of 0.1, it
// applies the end state and returns 0.05.
double ActionInterval::step(double dt) {
    m_elapsed += dt;
    const double d = m_duration;
    // The tolerance keeps rounding in the summed steps from costing one more frame. It also makes
    // a duration of 0 finish here, before the division below.
    if (m_elapsed >= d - 1e-6) {
        update(1.0);
        m_done = true;
        // Inside the tolerance the difference can be slightly negative, which the caller would
        // read as still running.
        return std::max(0.0, m_elapsed - d);
    }
    update(m_elapsed / d);
    return -1;
}

namespace {

// The new action belongs to the autorelease pool. Whoever needs it longer takes a reference, as
// ActionManager::add and the composite actions do.
template <class T>
Action* autoreleased(T* a) {
    a->autorelease();
    return a;
}

uint8_t lerpByte(uint8_t from, uint8_t to, double p) {
    // Working in double allows falling values without wrapping: 255 towards 0 at a quarter of the
    // way is 191.25, stored as 191.
    return static_cast<uint8_t>(std::lround(from + (static_cast<double>(to) - from) * p));
}

float lerp(float from, float to, double p) {
    // Returns the target itself at the end, so the final value carries no rounding error.
    return p >= 1.0 ? to : static_cast<float>(from + (static_cast<double>(to) - from) * p);
}

class MoveToAction : public ActionInterval {
public:
    MoveToAction(float d, const Vec2& p) : ActionInterval(d), m_end(p) {}
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        // Read when the move begins, not when it is created, so a move inside a sequence sets out
        // from where the earlier children left the node.
        m_start = target->getPosition();
    }
    void update(double p) override { m_target->setPosition(lerp(m_start.x, m_end.x, p), lerp(m_start.y, m_end.y, p)); }
    Action* cloneAction() const override { return autoreleased(new MoveToAction(getDuration(), m_end)); }

private:
    Vec2 m_start;
    Vec2 m_end;
};

// Additive, so moves running side by side on one node sum up.
class MoveByAction : public ActionInterval {
public:
    MoveByAction(float d, const Vec2& delta) : ActionInterval(d), m_delta(delta) {}
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        // Without this reset a repeated move would start with the full offset still recorded and
        // jump back by it.
        m_applied = Vec2();
    }
    void update(double p) override {
        // Only the difference from the last step is added. For a delta of 100, progress 0.25 wants
        // 25 and progress 0.5 wants 50, so the second step adds 25 to wherever the node is by
        // then.
        const Vec2 want(lerp(0.f, m_delta.x, p), lerp(0.f, m_delta.y, p));
        m_target->setPosition(m_target->getPosition() + (want - m_applied));
        m_applied = want;
    }
    Action* cloneAction() const override { return autoreleased(new MoveByAction(getDuration(), m_delta)); }

private:
    Vec2 m_delta;
    Vec2 m_applied;
};

class FadeToAction : public ActionInterval {
public:
    FadeToAction(float d, uint8_t to) : ActionInterval(d), m_to(to) {}
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        // Fading starts from the current opacity, so a fade-in on a fully opaque node changes
        // nothing but still takes its time.
        m_from = target->getOpacity();
    }
    void update(double p) override { m_target->setOpacity(lerpByte(m_from, m_to, p)); }
    Action* cloneAction() const override { return autoreleased(new FadeToAction(getDuration(), m_to)); }

private:
    uint8_t m_from = 0;
    uint8_t m_to;
};

class ScaleByAction : public ActionInterval {
public:
    ScaleByAction(float d, float factor) : ActionInterval(d), m_factor(factor) {}
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        // The factor applies to the scale at the start: 1.5 with factor 2 ends at 3. Each repeat
        // reads the scale anew, so repeats multiply up.
        m_startX = target->getScaleX();
        m_startY = target->getScaleY();
    }
    void update(double p) override {
        m_target->setScale(lerp(m_startX, m_startX * m_factor, p), lerp(m_startY, m_startY * m_factor, p));
    }
    Action* cloneAction() const override { return autoreleased(new ScaleByAction(getDuration(), m_factor)); }

private:
    float m_factor;
    float m_startX = 1.f;
    float m_startY = 1.f;
};

class TintToAction : public ActionInterval {
public:
    TintToAction(float d, const Color3B& to) : ActionInterval(d), m_to(to) {}
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        m_from = target->getColor();
    }
    void update(double p) override {
        m_target->setColor(
            Color3B(lerpByte(m_from.r, m_to.r, p), lerpByte(m_from.g, m_to.g, p), lerpByte(m_from.b, m_to.b, p)));
    }
    Action* cloneAction() const override { return autoreleased(new TintToAction(getDuration(), m_to)); }

private:
    Color3B m_from;
    Color3B m_to;
};

class DelayAction : public ActionInterval {
public:
    explicit DelayAction(float d) : ActionInterval(d) {}
    // Nothing to apply; the elapsed time counted by the base class is the whole effect.
    void update(double) override {}
    Action* cloneAction() const override { return autoreleased(new DelayAction(getDuration())); }
};

// Instant actions pass the whole step's time on to what follows them.
class InstantAction : public Action {
public:
    double step(double dt) override {
        execute();
        m_done = true;
        // Zero or more means finished, so an instant action never lasts beyond the step it runs
        // in.
        return dt;
    }

protected:
    virtual void execute() = 0;
};

class CallFuncAction : public InstantAction {
public:
    explicit CallFuncAction(const std::function<void()>& fn) : m_fn(fn) {}
    Action* cloneAction() const override { return autoreleased(new CallFuncAction(m_fn)); }

protected:
    void execute() override {
        CallbackScope scope;
        // An empty function is allowed and simply does nothing.
        if (m_fn) m_fn();
    }

private:
    std::function<void()> m_fn;
};

class RemoveSelfAction : public InstantAction {
public:
    Action* cloneAction() const override { return autoreleased(new RemoveSelfAction()); }

protected:
    // Belongs at the end of a sequence: no reference to the node is held here, and a later child
    // would still be started with the same pointer.
    void execute() override { m_target->removeFromParent(true); }
};

// Holds one reference to each child action.
class CompositeAction : public Action {
protected:
    explicit CompositeAction(const std::vector<Action*>& children) : m_children(children) {
        for (Action* c : m_children) {
            ENGINE_CHECK(c, "Sequence/Spawn: null child action");
            // The children usually come straight from a create function, and without this
            // reference they would go when the pool is drained.
            c->retain();
        }
    }
    ~CompositeAction() override {
        for (Action* c : m_children) c->release();
    }
    // Copies every child, so a clone shares no progress with its original. The copies are
    // autoreleased; the constructor of the new composite takes its own references.
    std::vector<Action*> clonedChildren() const {
        std::vector<Action*> out;
        for (Action* c : m_children) out.push_back(c->cloneAction());
        return out;
    }
    std::vector<Action*> m_children;
};

class SequenceAction : public CompositeAction {
public:
    explicit SequenceAction(const std::vector<Action*>& children) : CompositeAction(children) {
        for (Action* c : m_children) m_duration += c->getDuration();
    }
    float getDuration() const override { return m_duration; }
    // No child is started here. Each is started in step() when its turn comes, so it reads the
    // node's state as its predecessor left it.
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        m_index = 0;
        m_childStarted = false;
    }
    // The time left by a finished child goes straight into the next one, so due instant
    // children run in the step in which the child before them ends.
    double step(double dt) override {
        // Example: a delay of 0.1, a callback and a move of 0.5, stepped by 0.25. The delay
        // returns 0.15, the callback runs and passes 0.15 on, and the move is already 0.15 into
        // its course when the step ends.
        double t = dt;
        while (m_index < m_children.size()) {
            Action* c = m_children[m_index];
            if (!m_childStarted) {
                c->startWithTarget(m_target);
                m_childStarted = true;
            }
            const double left = c->step(t);
            // The index stays put, so the next step goes on with this same child without starting
            // it again.
            if (left < 0) return -1;
            ++m_index;
            m_childStarted = false;
            t = left;
        }
        // An empty sequence comes straight here and gives back the whole step.
        m_done = true;
        return t;
    }
    Action* cloneAction() const override { return autoreleased(new SequenceAction(clonedChildren())); }

private:
    float m_duration = 0.f;
    size_t m_index = 0;
    bool m_childStarted = false;
};

class SpawnAction : public CompositeAction {
public:
    explicit SpawnAction(const std::vector<Action*>& children) : CompositeAction(children) {
        // The group lasts as long as its longest child.
        for (Action* c : m_children) m_duration = std::max(m_duration, c->getDuration());
    }
    float getDuration() const override { return m_duration; }
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        m_elapsed = 0;
        m_started = false;
        m_childDone.assign(m_children.size(), false);
    }
    // Children that finish early keep their end values while the longest one goes on.
    double step(double dt) override {
        if (!m_started) {
            // All children are started before the first one is stepped, so each records the node's
            // state before any of them has changed it.
            for (Action* c : m_children) c->startWithTarget(m_target);
            m_started = true;
        }
        m_elapsed += dt;
        bool all = true;
        for (size_t i = 0; i < m_children.size(); ++i) {
            // Stepping a finished child again would run a callback once more in every frame.
            if (m_childDone[i]) continue;
            if (m_children[i]->step(dt) >= 0)
                m_childDone[i] = true;
            else
                all = false;
        }
        if (!all) return -1;
        m_done = true;
        // The time left is measured from the longest child: with children of 0.2 and 0.5 and an
        // elapsed time of 0.55, it is 0.05.
        return std::max(0.0, m_elapsed - m_duration);
    }
    Action* cloneAction() const override { return autoreleased(new SpawnAction(clonedChildren())); }

private:
    float m_duration = 0.f;
    double m_elapsed = 0;
    bool m_started = false;
    std::vector<bool> m_childDone;
};

class RepeatForeverAction : public Action {
public:
    explicit RepeatForeverAction(Action* inner) : m_inner(inner) {
        ENGINE_CHECK(inner, "RepeatForever: null action");
        m_inner->retain();
    }
    ~RepeatForeverAction() override { m_inner->release(); }
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        m_inner->startWithTarget(target);
    }
    // Restarts the inner action with the time it left over; a body without duration runs once
    // per step instead of looping for ever within one.
    double step(double dt) override {
        // With an inner duration of 0.1 and a step of 0.25, the body runs twice in full and is
        // 0.05 into its third round on return. Every return is -1, so the action does not end by
        // itself, and nothing placed after it in a sequence is reached.
        double t = dt;
        for (;;) {
            const double left = m_inner->step(t);
            if (left < 0) return -1;
            // Restarted before the duration check, so the body is ready for the next step on
            // either path.
            m_inner->startWithTarget(m_target);
            if (m_inner->getDuration() <= 1e-6f) return -1;
            t = left;
        }
    }
    Action* cloneAction() const override { return autoreleased(new RepeatForeverAction(m_inner->cloneAction())); }

private:
    Action* m_inner;
};

}  // namespace

Action* MoveTo::create(float d, const Vec2& p) { return autoreleased(new MoveToAction(d, p)); }
Action* MoveBy::create(float d, const Vec2& delta) { return autoreleased(new MoveByAction(d, delta)); }
// Both fades share one class and differ only in the opacity they aim for, 255 or 0.
Action* FadeIn::create(float d) { return autoreleased(new FadeToAction(d, 255)); }
Action* FadeOut::create(float d) { return autoreleased(new FadeToAction(d, 0)); }
Action* ScaleBy::create(float d, float factor) { return autoreleased(new ScaleByAction(d, factor)); }
Action* TintTo::create(float d, uint8_t r, uint8_t g, uint8_t b) {
    return autoreleased(new TintToAction(d, Color3B(r, g, b)));
}
Action* DelayTime::create(float d) { return autoreleased(new DelayAction(d)); }
Action* RepeatForever::create(Action* inner) { return autoreleased(new RepeatForeverAction(inner)); }
Action* Sequence::create(const std::vector<Action*>& actions) { return autoreleased(new SequenceAction(actions)); }
Action* Spawn::create(const std::vector<Action*>& actions) { return autoreleased(new SpawnAction(actions)); }
Action* CallFunc::create(const std::function<void()>& fn) { return autoreleased(new CallFuncAction(fn)); }
Action* RemoveSelf::create() { return autoreleased(new RemoveSelfAction()); }

namespace ActionManager {
namespace {

// One running action. The target is a bare pointer, so it may only be followed while the entry is
// not marked as removed.
struct Entry {
    Action* action;  // one reference, dropped by the sweep
    Node* target;
    bool started = false;
    bool removed = false;
};

std::vector<Entry> g_entries;
// A depth rather than a flag, so the end of a nested update() would not sweep while the outer one
// is still indexing the list.
int g_passDepth = 0;

void sweep() {
    // During a pass the entries must keep their places, because update() walks them by index; the
    // sweep at its end catches up.
    if (g_passDepth > 0) return;
    // References are dropped only after the list is whole again. Releasing an action can destroy a
    // callback and what it captured, and that code may call back into the manager.
    std::vector<Action*> dropped;
    auto keep = std::remove_if(g_entries.begin(), g_entries.end(), [&](const Entry& e) {
        if (e.removed) dropped.push_back(e.action);
        return e.removed;
    });
    g_entries.erase(keep, g_entries.end());
    for (Action* a : dropped) a->release();
}

}  // namespace

void add(Action* action, Node* target) {
    ENGINE_CHECK(action && target, "ActionManager::add: null action or target");
    // An action keeps its progress in itself, so one object cannot run twice at the same time.
    // Entries already marked as removed are ignored, which lets a stopped action be run again
    // before the sweep.
    for (const Entry& e : g_entries)
        ENGINE_CHECK(e.removed || e.action != action, "runAction: this action is already running");
    action->retain();
    g_entries.push_back({action, target});
}

void removeAllFromTarget(Node* target) {
    // Marking works in the middle of a pass as well: update() skips marked entries it has not
    // reached yet. Outside a pass the sweep drops them at once.
    for (Entry& e : g_entries)
        if (e.target == target) e.removed = true;
    sweep();
}

size_t countForTarget(const Node* target) {
    // Actions that were stopped but not yet swept do not count.
    return static_cast<size_t>(std::count_if(g_entries.begin(), g_entries.end(),
                                             [&](const Entry& e) { return !e.removed && e.target == target; }));
}

void update(double dt) {
    ++g_passDepth;
    // Actions run during this pass start in the next one.
    const size_t count = g_entries.size();
    for (size_t i = 0; i < count; ++i) {
        // The removed mark is tested first, so the target pointer of a stopped entry, whose node
        // may be gone, is not followed. Actions of an inactive node are not stepped and later
        // resume where they stood.
        if (g_entries[i].removed || !g_entries[i].target->isActive()) continue;
        // Copied out of the entry, as a callback may add actions and move the list in memory. The
        // entry's reference keeps the action alive through its step even when the callback stops
        // it.
        Action* a = g_entries[i].action;
        Node* target = g_entries[i].target;
        CallbackScope scope;
        // Starting is put off until the first step, so an action reads its start values then and
        // not when it was added.
        if (!g_entries[i].started) {
            g_entries[i].started = true;
            a->startWithTarget(target);
        }
        // Entries may be appended (reallocating) during the step: index again afterwards.
        if (a->step(dt) >= 0) g_entries[i].removed = true;
    }
    --g_passDepth;
    sweep();
}

void clear() {
    // The list is emptied before anything is released, so code run by a release finds no old
    // entries. Call this outside update() only, since a running pass still indexes g_entries.
    std::vector<Entry> all;
    all.swap(g_entries);
    for (Entry& e : all) e.action->release();
}

}  // namespace ActionManager
}  // namespace engine
