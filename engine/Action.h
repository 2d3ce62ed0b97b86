// Actions: timed changes of a node, stepped once per tick in start order across all nodes.
// An action first steps at the first action step after it was run; each step adds the frame's dt
// (elapsed kept in double); an interval action completes when elapsed >= d - 1e-6, at its end value.
#pragma once

#include "Ref.h"
#include "Types.h"

#include <functional>
#include <vector>

namespace engine {

class Animation;
class Node;

class Action : public Ref {
public:
    // Duration in seconds; 0 for instant actions.
    virtual float getDuration() const { return 0.f; }
    Node* getTarget() const { return m_target; }
    bool isDone() const { return m_done; }

    // Engine use: bind to a node and start; step by dt, returning the time left over after this
    // action completed (carried into the next child of a sequence or repeat), or -1 when not done.
    virtual void startWithTarget(Node* target);
    virtual double step(double dt) = 0;
    // A fresh copy with the same parameters, not started.
    virtual Action* cloneAction() const = 0;

protected:
    Action() = default;
    Node* m_target = nullptr;
    bool m_done = false;
};

// Base of the timed actions: adds each step's dt to the elapsed time and calls update with the
// progress 0..1, exactly 1 in the step where elapsed >= d - 1e-6 (the first step when d is 0).
class ActionInterval : public Action {
public:
    float getDuration() const override { return m_duration; }
    void startWithTarget(Node* target) override;
    double step(double dt) override;

protected:
    explicit ActionInterval(float d) : m_duration(d) {}
    virtual void update(double progress) = 0;
    double getElapsed() const { return m_elapsed; }

private:
    float m_duration;
    double m_elapsed = 0;
};

// Factories return autoreleased actions; a node takes them with runAction.
struct MoveTo { static Action* create(float d, const Vec2& p); };
struct MoveBy { static Action* create(float d, const Vec2& delta); };
struct FadeIn { static Action* create(float d); };
struct FadeOut { static Action* create(float d); };
struct ScaleBy { static Action* create(float d, float factor); };
struct TintTo { static Action* create(float d, uint8_t r, uint8_t g, uint8_t b); };
struct DelayTime { static Action* create(float d); };
// Shows frame floor(elapsed / delay), clamped; keeps the current frame when stopped.
struct Animate { static Action* create(Animation* animation); };
struct RepeatForever { static Action* create(Action* inner); };
// Children run one after another; due instant children run in the step the previous one ends.
struct Sequence {
    static Action* create(const std::vector<Action*>& actions);
    template <class... A>
    static Action* create(A*... actions) { return create(std::vector<Action*>{actions...}); }
};
// Children run in parallel; duration is the longest; shorter ones hold their end values.
struct Spawn {
    static Action* create(const std::vector<Action*>& actions);
    template <class... A>
    static Action* create(A*... actions) { return create(std::vector<Action*>{actions...}); }
};
struct CallFunc { static Action* create(const std::function<void()>& fn); };
// Removes its target from its parent with cleanup; nothing when there is no parent.
struct RemoveSelf { static Action* create(); };

// The action manager: engine use only.
namespace ActionManager {
// Retains the action; running one action object twice is a hard check.
void add(Action* action, Node* target);
void removeAllFromTarget(Node* target);
size_t countForTarget(const Node* target);
// One action step over all actions in start order (skips paused or non-running targets).
void update(double dt);
void clear();
}  // namespace ActionManager

}  // namespace engine
