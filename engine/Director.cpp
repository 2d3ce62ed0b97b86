// The director: scene stack with the switch deferred to phase 4, the six phases of a frame, the
// dt rules, pause and stop, and the queue of platform events for phase 1.
#include "Director.h"

#include "Action.h"
#include "Animation.h"
#include "EventDispatcher.h"
#include "FileUtils.h"
#include "GLView.h"
#include "Label.h"
#include "Layer.h"
#include "Log.h"
#include "Ref.h"
#include "Renderer.h"
#include "Scene.h"
#include "Scheduler.h"
#include "SpriteFrame.h"
#include "TextureCache.h"
#include "Transition.h"

#include <algorithm>

namespace engine {

// Runs the game frame by frame: posted functions, queued input, the time step, the scene switch,
// then drawing. Scene calls edit only m_stack; switchScenes later compares its top with m_running
// and carries out the enter, exit and cleanup. A running transition holds that switch back, and
// input is dropped, until tick has advanced it to its end. Calling end within a frame only sets a
// flag, and the scenes go once that frame has drained. m_postMutex guards just the posted
// functions, so everything else belongs on the thread that runs the frames.
Director* Director::getInstance() {
    static Director instance;
    return &instance;
}

// --- view and sizes ---------------------------------------------------------------------------

void Director::setOpenGLView(GLView* view) {
    // Retaining before releasing keeps the view alive when the same one is set again.
    if (view) view->retain();
    if (m_view) m_view->release();
    m_view = view;
}

// The one place that reads the view's design size; 480 x 800 before there is a view.
Size Director::designSize() const { return m_view ? m_view->getDesignResolutionSize() : Size(480.f, 800.f); }

Size Director::getWinSize() const { return designSize(); }

Size Director::getVisibleSize() const { return designSize(); }

Vec2 Director::getVisibleOrigin() const { return Vec2(0.f, 0.f); }

// --- scene stack ------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    ENGINE_CHECK(scene, "Director::runWithScene: null scene");
    ENGINE_CHECK(m_stack.empty(), "Director::runWithScene: a scene is already running");
    pushScene(scene);
}

void Director::pushScene(Scene* scene) {
    ENGINE_CHECK(scene, "Director::pushScene: null scene");
    scene->retain();
    m_stack.push_back(scene);
}

// A running scene popped here stays alive, because m_running holds its own reference until the
// switch, where it also exits and is cleaned up.
void Director::popScene() {
    ENGINE_CHECK(m_stack.size() >= 2, "Director::popScene: popping the last scene");
    Scene* top = m_stack.back();
    m_stack.pop_back();
    top->release();
}

void Director::replaceScene(Scene* scene) {
    ENGINE_CHECK(scene, "Director::replaceScene: null scene");
    if (m_stack.empty()) {
        pushScene(scene);
        return;
    }
    // Taken before the old reference goes, so replacing the top with itself cannot destroy it.
    scene->retain();
    Scene* old = m_stack.back();
    m_stack.back() = scene;
    old->release();
}

bool Director::isTransitionRunning() const { return runningTransition() != nullptr; }

TransitionScene* Director::runningTransition() const { return dynamic_cast<TransitionScene*>(m_running); }

bool Director::isInStack(const Scene* scene) const {
    return std::find(m_stack.begin(), m_stack.end(), scene) != m_stack.end();
}

// A scene that stops being shown exits; one that also left the stack is cleaned up, and its
// last reference (the caller's) goes in this same switch phase.
void Director::leaveScene(Scene* scene) {
    if (scene->isRunning()) scene->onExit();
    if (!isInStack(scene)) scene->cleanup();
}

void Director::switchScenes() {
    CallbackScope scope;
    if (TransitionScene* t = runningTransition()) {
        // Requests made during a transition wait for its end.
        if (!t->isFinished()) return;
        finishTransition(t);
    }
    Scene* top = m_stack.empty() ? nullptr : m_stack.back();
    // Only the final top counts: a scene pushed and popped again before this phase leaves top
    // equal to m_running, and nothing enters or exits.
    if (top == m_running) return;
    Scene* old = m_running;
    auto* transition = dynamic_cast<TransitionScene*>(top);
    if (old) {
        EventDispatcher::getInstance()->cancelTouchesInScene(old);
        // The outgoing scene of a transition keeps ticking until the transition ends.
        if (!transition) leaveScene(old);
    }
    m_running = top;
    if (top) {
        top->retain();
        top->onEnter();
        if (transition) {
            transition->start(old);
            if (!transition->getInScene()->isRunning()) transition->getInScene()->onEnter();
        }
    }
    // Gives up the reference m_running held, kept until now so that old outlives its exit and the
    // start call.
    if (old) old->release();
}

// Puts the incoming scene where the transition stood, in the stack and as the running scene. If a
// replace during the transition took its slot, the incoming scene runs without a stack entry, and
// switchScenes goes on to swap it for the new top.
void Director::finishTransition(TransitionScene* t) {
    Scene* in = t->getInScene();
    if (Scene* out = t->getOutScene()) leaveScene(out);
    auto slot = std::find(m_stack.begin(), m_stack.end(), t);
    if (slot != m_stack.end()) {
        in->retain();
        *slot = in;
        t->release();
    }
    leaveScene(t);
    // This reference is for m_running, apart from the one the stack slot took. It comes before the
    // transition's last release here.
    in->retain();
    m_running = in;
    t->release();
}

void Director::releaseAllScenes() {
    CallbackScope scope;
    if (m_running) {
        EventDispatcher::getInstance()->cancelTouchesInScene(m_running);
        if (TransitionScene* t = runningTransition()) {
            // The scenes of a transition can be running without being m_running or on the stack,
            // so they are exited and cleaned up explicitly.
            for (Scene* s : {t->getOutScene(), t->getInScene()}) {
                if (!s) continue;
                EventDispatcher::getInstance()->cancelTouchesInScene(s);
                if (s->isRunning()) s->onExit();
                s->cleanup();
            }
        }
        if (m_running->isRunning()) m_running->onExit();
        m_running->cleanup();
        m_running->release();
        m_running = nullptr;
    }
    // Swapped out first, so callbacks during cleanup see an empty stack and cannot disturb the
    // loop, which goes from the top down.
    std::vector<Scene*> stack;
    stack.swap(m_stack);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        (*it)->cleanup();
        (*it)->release();
    }
}

// --- pause, stop, end -------------------------------------------------------------------------

void Director::pause() { m_paused = true; }

void Director::resume() {
    // Without this, a resume that ended no pause would still cost the next tick its dt.
    if (!m_paused) return;
    m_paused = false;
    m_zeroNextDt = true;
}

void Director::stopAnimation() {
    m_stopped = true;
    // No input reaches a stopped frame loop, so a finger held now would never be released.
    EventDispatcher::getInstance()->cancelAllTouches();
}

void Director::startAnimation() {
    if (!m_stopped) return;
    m_stopped = false;
    m_zeroNextDt = true;
}

void Director::end() {
    if (m_ended) return;
    m_ended = true;
    if (!m_inFrame) releaseAllScenes();
}

void Director::purgeCachedData() {
    SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    TextureCache::getInstance()->removeUnusedTextures();
    Label::purgeUnusedFonts();
    FileUtils::getInstance()->purgeCachedEntries();
}

TextureCache* Director::getTextureCache() const { return TextureCache::getInstance(); }

// --- frame ------------------------------------------------------------------------------------

void Director::post(const std::function<void()>& fn) {
    std::lock_guard<std::mutex> lock(m_postMutex);
    m_posted.push_back(fn);
}

void Director::runPosted() {
    std::vector<std::function<void()>> batch;
    {
        // The lock covers only the swap: a posted function may post again without deadlock, and
        // what it posts runs in the next frame.
        std::lock_guard<std::mutex> lock(m_postMutex);
        batch.swap(m_posted);
    }
    for (const auto& fn : batch) {
        CallbackScope scope;
        fn();
    }
}

void Director::tick(float dt) {
    ActionManager::update(dt);
    Scheduler::tick(dt);
    // Comes before switchScenes, so a transition finished by this step ends in the same frame.
    // Pausing skips tick, which holds the transition and the switches waiting behind it.
    if (TransitionScene* t = runningTransition()) t->advance(dt);
}

void Director::runFrame(float dt) {
    if (m_ended) return;
    m_inFrame = true;
    ++m_frames;
    runPosted();
    EventDispatcher* dispatcher = EventDispatcher::getInstance();
    if (m_stopped) {
        dispatcher->processQueuedInput(true);
        if (showsFrames() && m_overlay) m_overlay(m_view->getRenderer());
    } else {
        dispatcher->processQueuedInput(isTransitionRunning());
        if (!m_paused) {
            // A negative or long dt becomes one interval: at 1/60, a dt of 0.5 gives a step of
            // about 0.0167, while 0.1 passes unchanged.
            float step = dt < 0.f || dt > 0.2f ? m_interval : dt;
            if (m_zeroNextDt) step = 0.f;
            // Cleared only when a tick happens, so a zero step asked for while paused lasts until
            // the first unpaused frame.
            m_zeroNextDt = false;
            tick(step);
        }
        switchScenes();
        // Showing the frame is the caller's, after the frame.
        if (showsFrames()) drawScene(m_view->getRenderer());
    }
    AutoreleasePool::drain();
    m_inFrame = false;
    if (m_ended) releaseAllScenes();
}

void Director::drawScene(Renderer& renderer) {
    renderer.clear(Color3B::BLACK);
    if (m_running) m_running->visit(renderer, Affine::identity(), 255);
    if (m_overlay) m_overlay(renderer);
    // Before any texture the frame read can go.
    renderer.finish();
}

// Only a window shows every frame.
bool Director::showsFrames() const { return m_view && !m_view->isHeadless(); }

Renderer& Director::drawFrame() {
    ENGINE_CHECK(m_view, "Director::drawFrame: no view");
    Renderer& renderer = m_view->getRenderer();
    drawScene(renderer);
    return renderer;
}

void Director::reset() {
    // Scenes go first, so functions they post while exiting are cleared below with the rest.
    releaseAllScenes();
    {
        std::lock_guard<std::mutex> lock(m_postMutex);
        m_posted.clear();
    }
    AutoreleasePool::drain();
    // Whatever a test left outside the tree.
    ActionManager::clear();
    Scheduler::clear();
    EventDispatcher::getInstance()->reset();
    AnimationCache::getInstance()->clear();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    Label::purgeUnusedFonts();
    FileUtils::getInstance()->purgeCachedEntries();
    Layer::failNextInits(0);
    setOpenGLView(nullptr);
    m_overlay = nullptr;
    m_displayStats = true;
    m_interval = 1.f / 60;
    m_contentScale = 1.f;
    m_paused = false;
    m_stopped = false;
    m_ended = false;
    m_zeroNextDt = true;
    m_inFrame = false;
    m_frames = 0;
}

}  // namespace engine
