// Scene transitions. A transition is itself a scene whose only child is its camera (so screen-
// layer guards fail while it runs); it holds the outgoing and the incoming scene outside its
// child list and draws both until its clock, advanced only in ticks, reaches the duration.
#pragma once

#include "Scene.h"

namespace engine {

// Holds one reference to each of its two scenes. The director starts, advances and finishes it.
class TransitionScene : public Scene {
public:
    ~TransitionScene() override;
    Scene* getInScene() const { return m_in; }
    // Null until the director starts the transition (and when nothing ran before it).
    Scene* getOutScene() const { return m_out; }
    float getDuration() const { return m_duration; }

    // Engine use: takes the scene that was running, advances the clock, and reports the end
    // (elapsed >= duration, within the same 1e-6 s as actions).
    void start(Scene* outgoing);
    void advance(double dt);
    bool isFinished() const;

    void visit(Renderer& renderer, const Affine& parentToWorld, uint8_t parentOpacity) override;
    std::string getDescription() const override { return "TransitionScene"; }

protected:
    TransitionScene() = default;
    bool initWithDuration(float d, Scene* in);
    // 0 at the start, 1 at the end.
    double getProgress() const;
    virtual void drawScenes(Renderer& renderer, const Affine& parentToWorld, uint8_t opacity) = 0;

private:
    Scene* m_in = nullptr;
    Scene* m_out = nullptr;
    float m_duration = 0.f;
    double m_elapsed = 0;
};

// The outgoing scene, fading from opaque to clear, blended over the incoming one.
class TransitionCrossFade : public TransitionScene {
public:
    // Null when `in` is null.
    static Scene* create(float d, Scene* in);

protected:
    void drawScenes(Renderer& renderer, const Affine& parentToWorld, uint8_t opacity) override;
};

// The incoming scene slides in linearly from the left (x -W to 0) over the outgoing one.
class TransitionMoveInL : public TransitionScene {
public:
    // Null when `in` is null.
    static Scene* create(float d, Scene* in);

protected:
    void drawScenes(Renderer& renderer, const Affine& parentToWorld, uint8_t opacity) override;
};

}  // namespace engine
