// The director: view and sizes, the scene stack with deferred switching, pause and stop, and the
// frame: platform events, input, scheduler tick, scene switch, draw (in a window), autorelease drain.
#pragma once

#include "Types.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

class GLView;
class Renderer;
class Scene;
class TextureCache;
class TransitionScene;

class Director {
public:
    static Director* getInstance();

    // --- view and sizes -------------------------------------------------------------------
    // Null until the start-up hook sets one. The director holds one reference to its view.
    GLView* getOpenGLView() const { return m_view; }
    void setOpenGLView(GLView* view);
    void setDisplayStats(bool on) { m_displayStats = on; }
    bool isDisplayStats() const { return m_displayStats; }
    void setAnimationInterval(float seconds) { m_interval = seconds; }
    float getAnimationInterval() const { return m_interval; }
    // After the design resolution is set: 480 x 800 for any frame size.
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    void setContentScaleFactor(float f) { m_contentScale = f; }
    float getContentScaleFactor() const { return m_contentScale; }

    // --- scene stack ----------------------------------------------------------------------
    // The stack changes at once; the running scene changes at the next switch phase. The stack
    // holds one reference per entry, the running scene one more. A null scene is a hard check.
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    // Popping the last scene is a hard check.
    void popScene();
    // Replaces the top; `scene` may be a transition.
    void replaceScene(Scene* scene);
    // Null before the first switch. During a transition: the transition scene.
    Scene* getRunningScene() const { return m_running; }
    const std::vector<Scene*>& getSceneStack() const { return m_stack; }
    size_t getStackDepth() const { return m_stack.size(); }
    bool isTransitionRunning() const;

    // --- pause, stop, end -----------------------------------------------------------------
    // Pause stops the scheduler tick only; drawing and input go on. Idempotent.
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    // Stop: no tick, draw or input; platform events are still delivered. Every touch held down
    // is cancelled (its listeners get touch-cancelled). Idempotent.
    void stopAnimation();
    void startAnimation();
    bool isAnimationStopped() const { return m_stopped; }
    // The loop stops after the current frame (at once outside a frame): every scene exits, is
    // cleaned up and released. Later frames do nothing.
    void end();
    bool hasEnded() const { return m_ended; }

    // Drops unused textures, sprite frames, unused font handles and the file-lookup cache.
    void purgeCachedData();
    TextureCache* getTextureCache() const;

    // --- frame ----------------------------------------------------------------------------
    // Thread-safe: `fn` runs on the engine thread in phase 1 of the next frame.
    void post(const std::function<void()>& fn);
    // One whole frame. dt < 0 means the fixed step (the animation interval); the first tick
    // after start-up, a resume that ended a pause and a start that ended a stop use dt 0.
    void runFrame(float dt = -1.f);
    uint64_t getFrameCount() const { return m_frames; }
    // Clears the renderer's frame to black and draws the running scene (or transition) into it.
    // runFrame does this into a window's renderer (it does not present it); headless frames are
    // drawn only by drawFrame, as nothing else looks at them.
    void drawScene(Renderer& renderer);
    // Draws the view's frame now from the scene as it stands and returns it: what a screenshot
    // or a test reading pixels looks at. A missing view is a hard check.
    Renderer& drawFrame();
    // Drawn after the scene in every drawn frame, and over a window's last frame while the
    // animation is stopped (the platform's own screens covering the game). Empty for none; reset
    // clears it.
    void setOverlay(std::function<void(Renderer&)> draw) { m_overlay = std::move(draw); }

    // Tests: releases the stack and every scene, clears queues, caches and state.
    void reset();

private:
    Director() = default;
    Size designSize() const;
    bool showsFrames() const;
    TransitionScene* runningTransition() const;
    void runPosted();
    void tick(float dt);
    void switchScenes();
    void finishTransition(TransitionScene* transition);
    void leaveScene(Scene* scene);
    void releaseAllScenes();
    bool isInStack(const Scene* scene) const;

    GLView* m_view = nullptr;
    bool m_displayStats = true;
    float m_interval = 1.f / 60;
    float m_contentScale = 1.f;
    std::vector<Scene*> m_stack;
    Scene* m_running = nullptr;
    bool m_paused = false;
    bool m_stopped = false;
    bool m_ended = false;
    bool m_zeroNextDt = true;
    bool m_inFrame = false;
    uint64_t m_frames = 0;
    std::mutex m_postMutex;
    std::vector<std::function<void()>> m_posted;
    std::function<void(Renderer&)> m_overlay;
};

}  // namespace engine
