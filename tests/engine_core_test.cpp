// Engine core: frame phases and dt, the scene stack and transitions, child order, action timing,
// deferred release, timers and the enter/exit order.
#include "Action.h"
#include "Animation.h"
#include "Director.h"
#include "EventDispatcher.h"
#include "EventListener.h"
#include "Layer.h"
#include "Log.h"
#include "Node.h"
#include "Scene.h"
#include "FileUtils.h"
#include "Scheduler.h"
#include "Sprite.h"
#include "SpriteFrame.h"
#include "Transition.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

// About 0.01818 s. The expected frame numbers in this file follow from it: something that lasts d
// seconds is over in the first frame N with N / 55 >= d, so 0.7 s, which is 38.5 steps, takes 39
// frames.
const float kStep = 1.0f / 55;

// The order of events across nodes, callbacks and destructors. It is global because the
// destructors that write to it may run as late as the director's reset.
std::vector<std::string> g_events;

void record(const std::string& what) { g_events.push_back(what); }

std::string at(const std::string& what, uint64_t frame) { return what + "@" + std::to_string(frame); }

// Creates in two steps, constructor and then init, and hands the object to the autorelease pool.
// The caller owns nothing: unless a parent, the director or a retain takes hold of it, the object
// is gone at the end of the next frame.
template <class T>
T* make() {
    T* t = new T();
    EXPECT_TRUE(t->init());
    t->autorelease();
    return t;
}

// A scene that reports its destruction.
class ProbeScene : public Scene {
public:
    // The name can still be read here, because the base parts are destroyed after this body.
    ~ProbeScene() override { record("destroyed " + getName()); }
};

class EngineCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        // Fixes the step for each test. Tests that reset the director and then carry on set it
        // again for the same reason.
        director()->setAnimationInterval(kStep);
    }
    void TearDown() override {
        // The reset comes first because it destroys scenes whose destructors record; clearing
        // before it would leave those lines for the next test.
        director()->reset();
        g_events.clear();
    }
    static Director* director() { return Director::getInstance(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) director()->runFrame();
    }
    // The counter is used for differences only, so tests remember a base value and do not rely on
    // where it starts.
    static uint64_t frame() { return director()->getFrameCount(); }
    // A named scene with its screen layer at child 1; not yet on the stack.
    static Scene* makeScene(const std::string& name) {
        // The scene is autoreleased, so it has to be handed to the director before a frame passes.
        // The layer lands at child 1 because a scene is created with its camera at child 0.
        Scene* s = make<ProbeScene>();
        s->setName(name);
        Layer* layer = Layer::create();
        layer->setName(name + "Layer");
        s->addChild(layer);
        return s;
    }
    // Runs a scene and steps the frame that makes it the running scene; returns its layer.
    static Layer* runScene(const std::string& name) {
        Scene* s = makeScene(name);
        director()->runWithScene(s);
        // This frame also uses up the zero dt that follows start-up, so in the frames a test steps
        // afterwards time advances by the full kStep.
        frames(1);
        return static_cast<Layer*>(s->getChildAt(1));
    }
};

// --- frame phases and dt ----------------------------------------------------------------------

class ProbeNode : public Node {
public:
    // Records the dt as text, so a frozen or restarted clock shows up as "update 0.000000" in the
    // event list.
    void update(float dt) override { record("update " + std::to_string(dt)); }
};

// A plain Ref, as the gesture listener is: its timers run whatever the scene does.
class PlainRef : public Ref {
public:
    PlainRef() = default;
    ~PlainRef() override { record("plain destroyed"); }
};

TEST_F(EngineCoreTest, FramePhasesRunInOrder) {
    Layer* layer = runScene("A");
    auto* probe = make<ProbeNode>();
    probe->setContentSize(Size(480, 800));
    layer->addChild(probe);
    probe->scheduleUpdate();
    // An interval of 0 fires once per tick.
    probe->schedule([](float) { record("timer"); }, 0.f, "t");
    // A call takes no time, yet repeating it forever runs it once per frame and does not spin
    // within one step.
    probe->runAction(RepeatForever::create(CallFunc::create([] { record("action"); })));
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*) {
        // Returns false below, so the touch is seen but not claimed.
        record("input");
        return false;
    };
    EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(listener, probe);
    // Platform work and the touch are queued last but expected first, and the timer is set before
    // the action but expected after it. The order must therefore come from the phases of the frame
    // and not from the order of these calls.
    director()->post([] { record("platform"); });
    EventDispatcher::getInstance()->queueTouch(TouchPhase::Began, 0, Vec2(10, 10));
    frames(1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"platform", "input", "action", "update " + std::to_string(kStep),
                                                  "timer"}));
}

TEST_F(EngineCoreTest, DtIsZeroAfterStartResumeAndStartAnimation) {
    // Starts with one reference that belongs to this test and is given back at the end. No scene
    // is run here: the timer of a plain Ref ticks without one.
    auto* plain = new PlainRef();
    std::vector<float> dts;
    Scheduler::schedule(plain, "dt", 0.f, [&](float dt) { dts.push_back(dt); });
    struct Row {
        const char* id;
        std::function<void()> before;  // runs between the two measured phases
        std::vector<float> expected;   // dt of the ticks in the 3 frames after `before`
    };
    // The rows share one director and build on each other. Start-up has to be first, because its
    // zero dt exists only until the first frame. The row with two pauses and one resume shows that
    // pauses are not counted, and the last row that starting a running director does not reset the
    // clock.
    const std::vector<Row> rows = {
        {"start-up", [] {}, {0.f, kStep, kStep}},
        {"plain frames", [] {}, {kStep, kStep, kStep}},
        {"pause then resume", [] { director()->pause(); frames(3); director()->pause(); director()->resume(); },
         {0.f, kStep, kStep}},
        {"resume without pause", [] { director()->resume(); }, {kStep, kStep, kStep}},
        {"stop then start", [] { director()->stopAnimation(); frames(3); director()->startAnimation(); },
         {0.f, kStep, kStep}},
        {"start while running", [] { director()->startAnimation(); }, {kStep, kStep, kStep}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        row.before();
        // Cleared after `before`, so that ticks from the frames some rows step in there are not
        // counted. The time spent paused must not appear in the first dt either, which is 0 and
        // not 3 steps.
        dts.clear();
        frames(3);
        EXPECT_EQ(dts, row.expected);
    }
    plain->release();
}

TEST_F(EngineCoreTest, PauseAndStopFreezeTheTickButNotEverything) {
    Layer* layer = runScene("A");
    auto* probe = make<ProbeNode>();
    probe->setContentSize(Size(480, 800));
    layer->addChild(probe);
    probe->scheduleUpdate();
    probe->runAction(MoveBy::create(1.f, Vec2(55, 0)));
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*) {
        record("input");
        return false;
    };
    EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(listener, probe);
    // One step of a move by 55 over 1 s is one unit, so x is 1 here and the checks below show it
    // stays there through both halts.
    frames(1);
    const float x = probe->getPositionX();

    // Paused: input and platform events go on, nothing advances.
    director()->pause();
    g_events.clear();
    director()->post([] { record("platform"); });
    EventDispatcher::getInstance()->queueTouch(TouchPhase::Began, 0, Vec2(10, 10));
    // Five frames make sure that the posted work and the touch are handled once each and that no
    // update slips in.
    frames(5);
    EXPECT_EQ(g_events, (std::vector<std::string>{"platform", "input"}));
    EXPECT_EQ(probe->getPositionX(), x);
    director()->resume();

    // Stopped: only platform events; queued input is dropped, not delivered later.
    director()->stopAnimation();
    g_events.clear();
    director()->post([] { record("platform"); });
    EventDispatcher::getInstance()->queueTouch(TouchPhase::Began, 0, Vec2(10, 10));
    frames(5);
    EXPECT_EQ(g_events, (std::vector<std::string>{"platform"}));
    EXPECT_EQ(probe->getPositionX(), x);
    director()->startAnimation();
    g_events.clear();
    // The first frame after the start has dt 0. The list holds no "input", so the touch queued
    // during the stop was thrown away and not kept.
    frames(1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"update 0.000000"}));
}

// --- scene stack ------------------------------------------------------------------------------

TEST_F(EngineCoreTest, SceneSwitchingIsDeferredToThePhaseOfTheSwitch) {
    struct Row {
        const char* id;
        std::function<void(Scene* next)> request;
        // Counted with the base scene. Base and A make 2, so a push gives 3, while a pop with a
        // push, or a replace, stays at 2.
        size_t depthAfter;
        bool oldDestroyed;  // in the first frame after the request
        bool transition;
    };
    const std::vector<Row> rows = {
        {"push", [](Scene* b) { director()->pushScene(b); }, 3, false, false},
        {"pop then push", [](Scene* b) { director()->popScene(); director()->pushScene(b); }, 2, true, false},
        {"replace", [](Scene* b) { director()->replaceScene(b); }, 2, true, false},
        {"replace with a transition", [](Scene* b) { director()->replaceScene(TransitionCrossFade::create(0.1f, b)); },
         2, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        director()->runWithScene(makeScene("base"));
        director()->pushScene(makeScene("A"));
        // Both requests above are settled in this frame: A, on top, becomes the running scene, and
        // base waits below it without having run.
        frames(1);
        Scene* a = director()->getRunningScene();
        ASSERT_EQ(a->getName(), "A");

        // A finger held on A, claimed there.
        int cancelled = 0;
        auto* claim = EventListenerTouchOneByOne::create();
        claim->onTouchBegan = [](Touch*) { return true; };
        claim->onTouchCancelled = [&](Touch*) { ++cancelled; };
        EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(claim, a->getChildAt(1));
        EventDispatcher::getInstance()->queueTouch(TouchPhase::Began, 0, Vec2(5, 5));
        // Delivers the touch, so A holds a claim by the time the switch is requested.
        frames(1);

        Scene* b = makeScene("B");
        int bTouches = 0;
        auto* onB = EventListenerTouchOneByOne::create();
        // Counts the touch and claims it at once, since the count is above 0 after the increment.
        onB->onTouchBegan = [&](Touch*) { return ++bTouches > 0; };
        EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(onB, b->getChildAt(1));
        g_events.clear();
        row.request(b);

        // Right after the call: the stack has changed, the running scene has not.
        EXPECT_EQ(director()->getRunningScene(), a);
        EXPECT_EQ(director()->getRunningScene()->getChildAt(1)->getName(), "ALayer");
        EXPECT_EQ(director()->getStackDepth(), row.depthAfter);
        EXPECT_TRUE(g_events.empty());

        frames(1);
        if (row.transition) {
            EXPECT_TRUE(director()->isTransitionRunning());
            // The transition is itself the running scene. A and B both run during the fade, but
            // with a count of one they cannot both be its children.
            EXPECT_EQ(director()->getRunningScene()->getChildrenCount(), 1u);
            EXPECT_TRUE(a->isRunning());
            EXPECT_TRUE(b->isRunning());
            EXPECT_EQ(cancelled, 1);
            // Taps during the fade are dropped, on both scenes.
            EventDispatcher::getInstance()->queueTouch(TouchPhase::Began, 2, Vec2(5, 5));
            // Taken after the frame that started the fade, so it counts the ticks that follow: 0.1
            // * 55 = 5.5, rounded up to 6.
            const uint64_t started = frame();
            while (director()->isTransitionRunning()) frames(1);
            // 0.1 s at 1/55 s: the 6th tick after the start reaches the duration.
            EXPECT_EQ(frame() - started, 6u);
            EXPECT_EQ(bTouches, 0);
        }
        EXPECT_EQ(director()->getRunningScene(), b);
        EXPECT_EQ(director()->getRunningScene()->getChildAt(1)->getName(), "BLayer");
        EXPECT_EQ(director()->getStackDepth(), row.depthAfter);
        // The finger on A was cancelled exactly once, whether the switch was immediate or went
        // through a fade.
        EXPECT_EQ(cancelled, 1);
        // With a transition A lives on through the fade and is destroyed at its end, so by now
        // both kinds of replacement have recorded it. After a push A is still on the stack and
        // nothing was destroyed.
        EXPECT_EQ(g_events, row.oldDestroyed || row.transition ? std::vector<std::string>{"destroyed A"}
                                                               : std::vector<std::string>{});
        // Only in the push row is `a` still a live object, so it must not be read in the others.
        if (!row.oldDestroyed && !row.transition) {
            EXPECT_FALSE(a->isRunning());
        }
        // The reset empties the stack for the next row while the two counters, which the listeners
        // hold by reference, are still in scope. The destructors it runs record events, hence the
        // clear that follows.
        director()->reset();
        director()->setAnimationInterval(kStep);
        g_events.clear();
    }
}

TEST_F(EngineCoreTest, ACoveredSceneComesBackWithItsActions) {
    Layer* layer = runScene("A");
    Scene* a = director()->getRunningScene();
    layer->runAction(MoveBy::create(1.f, Vec2(55, 0)));
    frames(1);
    director()->pushScene(makeScene("B"));
    // Actions are stepped before the switch within a frame, so A still moves in the first of these
    // ten frames and stands still in the other nine.
    frames(10);
    EXPECT_FLOAT_EQ(layer->getPositionX(), 2.f);  // one frame before the push, one in the push frame
    director()->popScene();
    // The first frame makes A the running scene again after its action phase has passed, and the
    // second gives A its next step.
    frames(2);
    EXPECT_EQ(director()->getRunningScene(), a);
    EXPECT_FLOAT_EQ(layer->getPositionX(), 3.f);  // steps again from the frame after the switch
}

TEST_F(EngineCoreTest, SeveralRequestsInOneFrameResolveToTheFinalStack) {
    runScene("A");
    Scene* b = makeScene("B");
    // B is replaced before any frame runs, so it never enters. C then takes its place and D goes
    // on top, which leaves C and D as the stack.
    director()->replaceScene(b);
    director()->replaceScene(makeScene("C"));
    director()->pushScene(makeScene("D"));
    frames(1);
    EXPECT_EQ(director()->getRunningScene()->getName(), "D");
    ASSERT_EQ(director()->getStackDepth(), 2u);
    EXPECT_EQ(director()->getSceneStack()[0]->getName(), "C");
    // A leaves at the switch; B, which never ran, goes with the autorelease pool at the frame's end.
    EXPECT_EQ(g_events, (std::vector<std::string>{"destroyed A", "destroyed B"}));
}

TEST_F(EngineCoreTest, EndReleasesTheStackAfterTheFrame) {
    runScene("A");
    director()->pushScene(makeScene("B"));
    frames(1);
    director()->post([] {
        director()->end();
        // Recorded after end() has returned and before the scenes are destroyed, so end() only
        // marks the director and the stack is released later, top scene first.
        record("ended");
    });
    frames(1);
    EXPECT_TRUE(director()->hasEnded());
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getStackDepth(), 0u);
    EXPECT_EQ(g_events, (std::vector<std::string>{"ended", "destroyed B", "destroyed A"}));
    const uint64_t at = frame();
    frames(3);
    // Once ended, running further frames does nothing; even the counter stands still.
    EXPECT_EQ(frame(), at);
}

TEST_F(EngineCoreTest, PostedWorkRunsOnTheEngineThreadInPhaseOne) {
    const std::thread::id engineThread = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    std::thread other([&] {
        // The vector needs no lock: the other thread only posts, and the posted functions, which
        // write to it, run on the engine thread after the join.
        for (int i = 0; i < 3; ++i) director()->post([&] { ranOn.push_back(std::this_thread::get_id()); });
    });
    other.join();
    // Posting runs nothing by itself, even after the posting thread has finished.
    EXPECT_TRUE(ranOn.empty());
    frames(1);
    EXPECT_EQ(ranOn, std::vector<std::thread::id>(3, engineThread));
}

TEST_F(EngineCoreTest, GameLogLinesAreExactAndApartFromDiagnostics) {
    // The capture is static and this fixture does not clear it, so the test does so on both sides.
    LogCapture::clear();
    // Long enough to show that the line is not cut to some fixed buffer size.
    const std::string longText(20000, 'x');
    // The text goes in as an argument, so its "%d" must come out as it is and not be taken for a
    // format.
    engine::log("%s", "\xe3\x82\xb9\xe3\x83\x86\xe3\x83\xbc\xe3\x82\xb8 %d");
    engine::log("stage %d", 3);
    engine::log("%s", longText.c_str());
    engine::diag("TEXTURE", "cannot load '%s'", "res/x.png");
    EXPECT_EQ(LogCapture::gameLines(),
              (std::vector<std::string>{"\xe3\x82\xb9\xe3\x83\x86\xe3\x83\xbc\xe3\x82\xb8 %d", "stage 3", longText}));
    // Diagnostics carry their tag in front and go to a list of their own, so the comparison of the
    // game lines above stays exact.
    EXPECT_EQ(LogCapture::diagLines(), (std::vector<std::string>{"TEXTURE: cannot load 'res/x.png'"}));
    LogCapture::clear();
}

// --- children ---------------------------------------------------------------------------------

TEST_F(EngineCoreTest, ChildrenKeepZThenArrivalOrder) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    a->setName("a");
    b->setName("b");
    c->setName("c");
    d->setName("d");
    // z is the second argument and the tag the third. b and d share z 0, d by default, and a and c
    // share z 1. Within one z the earlier arrival comes first, which gives b, d, a, c.
    parent->addChild(a, 1, 7);
    parent->addChild(b, 0, 7);
    parent->addChild(c, 1, 8);
    parent->addChild(d);
    auto names = [&] {
        std::string s;
        for (Node* n : parent->getChildren()) s += n->getName();
        return s;
    };
    EXPECT_EQ(names(), "bdac");
    EXPECT_EQ(parent->getChildAt(2), a);
    // Both a and b carry tag 7. The search follows child order and not the order of the calls, so
    // it finds b, until b moves behind a.
    EXPECT_EQ(parent->getChildByTag(7), b);
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
    b->setLocalZOrder(1);  // a new arrival among z 1
    EXPECT_EQ(names(), "dacb");
    EXPECT_EQ(parent->getChildByTag(7), a);
    // Takes out only the first match, which is a by now; b has the same tag and stays.
    parent->removeChildByTag(7);
    EXPECT_EQ(names(), "dcb");
    // A tag that no child has is not an error and changes nothing.
    parent->removeChildByTag(42);
    EXPECT_EQ(parent->getChildrenCount(), 3u);
}

TEST_F(EngineCoreTest, LayerAndSceneDefaults) {
    Layer* centred = Layer::create();
    EXPECT_EQ(centred->getContentSize(), Size(480, 800));
    EXPECT_EQ(centred->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(centred->isIgnoreAnchorPointForPosition());
    // A layer at the centre with ignore-anchor off lands like one at the origin.
    centred->setIgnoreAnchorPointForPosition(false);
    // The anchor at one half now counts, so the lower left corner is at 240 - 0.5 * 480 = 0 and
    // 400 - 0.5 * 800 = 0, and the child's world position equals its own.
    centred->setPosition(240, 400);
    Node* child = Node::create();
    child->setPosition(100, 50);
    centred->addChild(child);
    EXPECT_EQ(child->convertToWorldSpace(Vec2()), Vec2(100, 50));

    Scene* s = Scene::create();
    // The camera comes with the scene, which is why the screen layers of these tests are at child
    // 1. Its tag of -1 keeps it out of searches for ordinary tags.
    ASSERT_EQ(s->getChildrenCount(), 1u);
    EXPECT_EQ(s->getChildAt(0)->getDescription(), "Camera");
    EXPECT_EQ(s->getChildAt(0)->getTag(), -1);

    // Makes the given number of layer inits fail. The failed create gives null instead of a
    // half-built layer, and the count is used up by it, so the next create works again.
    Layer::failNextInits(1);
    EXPECT_EQ(Layer::create(), nullptr);
    EXPECT_NE(Layer::create(), nullptr);
}

TEST_F(EngineCoreTest, OpacityCascadesAndTransformsCompose) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    // Opacities multiply on a scale of 255: 128 * 128 / 255 = 64.25, cut to 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setPosition(100, 100);
    parent->setScale(2.f);
    child->setContentSize(Size(10, 10));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(5, 5);
    // The child's centre at (5, 5) puts its corner at the parent's origin. Scaling by 2 and
    // shifting by 100 then gives a corner at (100, 100) and a size of 20. Going back, (110 - 100)
    // / 2 = 5.
    const Rect box = child->getWorldBoundingBox();
    EXPECT_EQ(box.origin, Vec2(100, 100));
    EXPECT_EQ(box.size, Size(20, 20));
    EXPECT_EQ(child->convertToNodeSpace(Vec2(110, 110)), Vec2(5, 5));
}

// --- actions ----------------------------------------------------------------------------------

TEST_F(EngineCoreTest, ActionTimingTable) {
    struct Row {
        const char* id;
        // More frames than the chain needs in most rows, so a callback that fires twice or late
        // would show up in the events.
        int frames;
        // Builds the chain on `node` (a child of `parent`); callbacks record with at(name, f()).
        std::function<void(Node* node, Node* parent, const std::function<uint64_t()>& f)> build;
        std::vector<std::string> expected;
        std::function<void(Node* node)> check;
    };
    const std::vector<Row> rows = {
        {"fade 0.7 then call", 45,
         [](Node* n, Node*, auto f) {
             // 0.7 * 55 = 38.5, so the fade completes in frame 39, and the call follows in that
             // same step.
             n->runAction(Sequence::create(FadeOut::create(0.7f), CallFunc::create([=] { record(at("call", f())); })));
         },
         {"call@39"}, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        // Time carries over between children: 2.1 s is 116 steps, not 50 + 50 + 17.
        {"meteor 0.9 + 0.9 + 0.3", 130,
         [](Node* n, Node*, auto f) {
             n->runAction(Sequence::create(MoveBy::create(0.9f, Vec2(250, 40)), MoveBy::create(0.9f, Vec2(280, -20)),
                                           FadeOut::create(0.3f), CallFunc::create([=] { record(at("landed", f())); })));
         },
         {"landed@116"},
         [](Node* n) {
             EXPECT_NEAR(n->getPositionX(), 530.f, 1e-3);
             EXPECT_NEAR(n->getPositionY(), 20.f, 1e-3);
         }},
        {"spawn of unequal lengths", 40,
         [](Node* n, Node*, auto f) {
             // The inner sequence is done after 0.2 * 55 = 11 steps, but the spawn lasts as long
             // as its longest part, 0.5 * 55 = 27.5, so what follows it runs in frame 28.
             n->runAction(Sequence::create(
                 Spawn::create(Sequence::create(MoveBy::create(0.2f, Vec2(10, 0)),
                                                CallFunc::create([=] { record(at("move", f())); })),
                               FadeOut::create(0.5f)),
                 CallFunc::create([=] { record(at("spawn", f())); })));
         },
         {"move@11", "spawn@28"}, [](Node* n) { EXPECT_EQ(n->getPositionX(), 10.f); }},
        {"0 s scale-by in a sequence", 50,
         [](Node* n, Node*, auto f) {
             // An action of 0 s takes full effect in the first step and uses none of its time: the
             // second scale still ends at 0.8 * 55 = 44 and not a frame later. It works on the
             // scale it finds, so the end value is 3 * 0.3 = 0.9.
             n->runAction(Sequence::create(ScaleBy::create(0.f, 3.f),
                                           CallFunc::create([=] { record(at("x" + std::to_string(n->getScale()), f())); }),
                                           ScaleBy::create(0.8f, 0.3f), CallFunc::create([=] { record(at("end", f())); })));
         },
         {"x3.000000@1", "end@44"}, [](Node* n) { EXPECT_FLOAT_EQ(n->getScale(), 0.9f); }},
        // The current step completes; the other action is not stepped again; new ones wait a frame.
        {"stop-all inside a call, then new actions", 12,
         [](Node* n, Node*, auto f) {
             n->runAction(Sequence::create(
                 DelayTime::create(0.1f), CallFunc::create([=] {
                     record(at("stop", f()));
                     n->stopAllActions();
                     n->runAction(CallFunc::create([=] { record(at("new", f())); }));
                 }),
                 CallFunc::create([=] { record(at("rest", f())); })));
             // Due in frame 6 as well, but added second, so the stop inside the first chain comes
             // before its turn and "other" is never recorded.
             n->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([=] { record(at("other", f())); })));
         },
         {"stop@6", "rest@6", "new@7"}, [](Node* n) { EXPECT_EQ(n->getNumberOfRunningActions(), 0u); }},
        {"fade, remove-self, call, call", 35,
         [](Node* n, Node*, auto f) {
             // Leaving the tree stops a node's actions, yet the sequence that removed the node
             // finishes its current step: both calls run in frame 28, the first one already
             // without a parent.
             n->runAction(Sequence::create(FadeOut::create(0.5f), RemoveSelf::create(),
                                           CallFunc::create([=] { record(at("c1 parent " + std::to_string(n->getParent() != nullptr), f())); }),
                                           CallFunc::create([=] { record(at("c2", f())); })));
         },
         {"c1 parent 0@28", "c2@28"}, [](Node* n) { EXPECT_EQ(n->getParent(), nullptr); }},
        {"remove-self alone", 1,
         [](Node* n, Node* parent, auto) {
             n->runAction(RemoveSelf::create());
             // Never at once: the node stays until the next action step.
             EXPECT_EQ(n->getParent(), parent);
         },
         {}, [](Node* n) { EXPECT_EQ(n->getParent(), nullptr); }},
        {"paused node with an unpaused child", 20,
         [](Node* n, Node*, auto f) {
             Node* child = Node::create();
             n->addChild(child);
             // Pausing a node holds back its own actions, even one added afterwards, and does not
             // reach its children, so the child's call comes on time.
             n->pause();
             n->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([=] { record(at("parent", f())); })));
             child->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([=] { record(at("child", f())); })));
         },
         {"child@6"}, [](Node* n) { EXPECT_TRUE(n->isPaused()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        Layer* layer = runScene("A");
        Node* node = Node::create();
        node->retain();  // outlives its removal, for the checks
        layer->addChild(node);
        g_events.clear();
        // Taken after the scene's first frame, so the first step of an action counts as frame 1.
        const uint64_t base = frame();
        // Captures by value, and the chains copy the function too, since their callbacks run after
        // build has returned.
        row.build(node, layer, [base] { return frame() - base; });
        frames(row.frames);
        EXPECT_EQ(g_events, row.expected);
        row.check(node);
        node->release();
        director()->reset();
        director()->setAnimationInterval(kStep);
    }
}

TEST_F(EngineCoreTest, ActionsStartWhenTheirNodeEnters) {
    Layer* layer = runScene("A");
    Node* node = Node::create();
    node->retain();  // off the tree for a while
    // An action on a node outside the running tree is kept but gets no time: three frames later
    // the position is still 0.
    node->runAction(MoveBy::create(1.f, Vec2(55, 0)));
    frames(3);
    EXPECT_EQ(node->getPositionX(), 0.f);
    layer->addChild(node);
    // Safe to give back once addChild has taken its own reference; in the other order the node
    // could be destroyed first.
    node->release();
    frames(2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 2.f);
}

TEST_F(EngineCoreTest, RepeatForeverCarriesTimeOver) {
    Layer* layer = runScene("A");
    // One loop is 0.05 * 55 = 2.75 steps, so the time left over in a step has to go into the next
    // loop for the count to come out right.
    int loops = 0;
    layer->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] { ++loops; }))));
    // 101 steps are 1.836 s: 36 loops of 0.05 s; restarting without the carry would give 33.
    frames(101);
    EXPECT_EQ(loops, 36);
}

TEST_F(EngineCoreTest, AnimateShowsFramesByElapsedTime) {
    // The asset root is shared by the whole process, so it is kept here and put back at the end.
    const std::string oldRoot = FileUtils::getInstance()->getAssetRoot();
    FileUtils::getInstance()->setAssetRoot(MORVEL_ASSET_DIR);
    Layer* layer = runScene("A");
    std::vector<SpriteFrame*> walk;
    // The frames lie 32 apart in the texture, so the x of the texture rect, 0, 32 or 64, tells
    // which one is shown.
    for (int k = 0; k < 3; ++k) walk.push_back(SpriteFrame::create("res/actor/actor01.png", Rect(32.f * k, 64, 32, 32)));
    ASSERT_NE(walk[0], nullptr);
    Sprite* sprite = Sprite::createWithSpriteFrame(walk[0]);
    layer->addChild(sprite);
    sprite->setOpacity(100);
    sprite->runAction(RepeatForever::create(Animate::create(Animation::createWithSpriteFrames(walk, 0.2f))));
    // (step, frame shown): frame k from k * 0.2 s; the loop restarts in the step that reaches 0.6 s.
    const std::vector<std::pair<int, float>> rows = {{1, 0}, {10, 0}, {11, 32}, {21, 32}, {22, 64}, {32, 64}, {33, 0}, {34, 0}};
    int step = 0;
    for (const auto& [untilStep, x] : rows) {
        SCOPED_TRACE("step " + std::to_string(untilStep));
        // The table holds absolute steps, so only the difference is stepped, for example 10 - 1 =
        // 9 for the second row. The steps come in pairs around each change, as 0.2 s is 11 steps.
        frames(untilStep - step);
        step = untilStep;
        EXPECT_EQ(sprite->getTextureRect().origin.x, x);
    }
    frames(10);  // step 44: frame 1
    sprite->stopAllActions();
    // Stopping leaves the frame that was showing. Had the loop gone on, 30 more steps would have
    // moved it. The opacity check shows that changing frames leaves other properties alone.
    frames(30);
    EXPECT_EQ(sprite->getTextureRect().origin.x, 32.f);
    EXPECT_EQ(sprite->getOpacity(), 100);
    director()->reset();
    FileUtils::getInstance()->setAssetRoot(oldRoot);
}

// --- deferred release -------------------------------------------------------------------------

class CountedLayer : public Layer {
public:
    // Read by the handler after the removal, to show that the object still exists then.
    int value = 42;
    ~CountedLayer() override { record("layer destroyed"); }
};

TEST_F(EngineCoreTest, ACallbackMayTearDownItsOwnNodeAndParent) {
    struct Row {
        const char* id;
        // Attaches the handler to the button. `fire` then sets it off, and is empty for actions
        // and timers because the next frame runs them anyway.
        std::function<void(Node* button, const std::function<void()>& handler)> arm;
        std::function<void()> fire;
    };
    const std::vector<Row> rows = {
        {"touch handler",
         [](Node* button, const std::function<void()>& handler) {
             auto* l = EventListenerTouchOneByOne::create();
             l->setSwallowTouches(true);
             // Copies the handler, because the reference passed in ends with this call while the
             // listener lives on.
             l->onTouchBegan = [=](Touch*) {
                 handler();
                 return true;
             };
             EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(l, button);
         },
         [] { EventDispatcher::getInstance()->queueTouch(TouchPhase::Began, 0, Vec2(1, 1)); }},
        {"action callback",
         [](Node* button, const std::function<void()>& handler) { button->runAction(CallFunc::create(handler)); },
         [] {}},
        {"timer", [](Node* button, const std::function<void()>& handler) { button->schedule([=](float) { handler(); }, 0.f, "k"); },
         [] {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        Layer* screen = runScene("A");
        auto* dialog = make<CountedLayer>();
        screen->addChild(dialog);
        Node* button = Node::create();
        dialog->addChild(button, 0, 5);
        frames(1);  // the autorelease pool lets go: the tree holds the only references
        // The lambda holds plain pointers and no references of its own, so what keeps the two
        // nodes alive inside it is the deferred release alone.
        row.arm(button, [=] {
            // This and the next call drop the last references while the button's own callback is
            // still running.
            button->removeFromParent();
            dialog->removeFromParent();
            // Still alive until the handler returns.
            record("read " + std::to_string(dialog->value) + " " + std::to_string(button->getTag()));
        });
        row.fire();
        frames(1);
        // The read comes first and the destruction follows within the same frame, so release is
        // put off until the callback is over and not until some later frame.
        EXPECT_EQ(g_events, (std::vector<std::string>{"read 42 5", "layer destroyed"}));
        EXPECT_EQ(screen->getChildrenCount(), 0u);
        director()->reset();
        director()->setAnimationInterval(kStep);
        g_events.clear();
    }
}

// Releases its partner when it goes, as a node releases its children.
class Chained : public Ref {
public:
    // Takes over the caller's reference to the partner without adding one, so the caller must not
    // release it as well.
    Chained(std::string name, Ref* partner) : m_name(std::move(name)), m_partner(partner) {}
    ~Chained() override {
        record(m_name);
        if (m_partner) m_partner->release();
    }

private:
    std::string m_name;
    Ref* m_partner;
};

TEST_F(EngineCoreTest, DeferredReleaseIsFifoAndJoinsReleasesOfTheDrain) {
    auto* b = new Chained("b", nullptr);
    auto* a = new Chained("a", b);
    auto* c = new Chained("c", nullptr);
    {
        // Scopes nest. Leaving the inner one destroys nothing: "a" was released inside it, and the
        // list is still empty after "c" has been released too.
        CallbackScope outer;
        {
            CallbackScope inner;
            a->release();
        }
        c->release();
        EXPECT_TRUE(g_events.empty());
    }
    // The queue is worked off in order of release. Destroying "a" releases "b" while that is going
    // on, so "b" joins at the end and comes after "c", not straight after "a".
    EXPECT_EQ(g_events, (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_FALSE(CallbackScope::active());
    auto* d = new Chained("d", nullptr);
    d->release();  // outside any scope: at once
    EXPECT_EQ(g_events.back(), "d");
}

// --- timers -----------------------------------------------------------------------------------

TEST_F(EngineCoreTest, TimerFiringFramesAndElapsed) {
    Layer* layer = runScene("A");
    std::vector<uint64_t> fired;
    float total = 0;
    const uint64_t base = frame();
    layer->schedule(
        [&](float elapsed) {
            fired.push_back(frame() - base);
            total += elapsed;
        },
        0.05f, "poll");
    frames(39);
    // The remainder carries over: mostly every third tick, once in a while every second.
    EXPECT_EQ(fired, (std::vector<uint64_t>{3, 6, 9, 12, 14, 17, 20, 23, 25, 28, 31, 34, 36, 39}));
    // Each firing gets the time since the one before. The last is in frame 39, so together they
    // cover all 39 steps with nothing lost.
    EXPECT_NEAR(total, 39 * kStep, 1e-4);

    // Re-scheduling only changes the interval (the first callback stays); unscheduling inside
    // the callback is safe.
    layer->schedule([&](float) { fired.push_back(1000); }, 0.f, "poll");
    fired.clear();
    layer->schedule(
        [&](float) {
            fired.push_back(1);
            layer->unschedule("self");
        },
        0.f, "self");
    frames(3);
    // In frame 40 both timers fire, the older one first. The single 1 shows that "self" did not
    // fire again after removing itself.
    EXPECT_EQ(fired, (std::vector<uint64_t>{40, 1, 41, 42}));
    EXPECT_FALSE(Scheduler::isScheduled(layer, "self"));
    EXPECT_TRUE(Scheduler::isScheduled(layer, "poll"));
}

// The gesture-poll case: a finger is down, then the back key destroys the screen.
class GestureScreen : public Layer {
public:
    bool init() override {
        if (!Layer::init()) return false;
        // A reference owned by this screen and given back in the destructor.
        m_gesture = new PlainRef();
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](Touch*) {
            PlainRef* g = m_gesture;
            // The target is the plain object and not the layer, so leaving the scene does not end
            // this timer; the destruction of its target does.
            Scheduler::schedule(g, "poll", 0.05f, [](float) { record("poll"); });
            return true;
        };
        EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(l, this);
        setKeyboardEnabled(true);
        return true;
    }
    ~GestureScreen() override { m_gesture->release(); }
    void onKeyReleased(int code) override {
        // The screen removes itself inside its own key handler and relies on the deferred release
        // to outlive the call.
        if (code == KEY_BACK) removeFromParent();
    }

private:
    PlainRef* m_gesture = nullptr;
};

TEST_F(EngineCoreTest, ATimerOfADestroyedTargetIsNeverCalled) {
    Layer* layer = runScene("A");
    layer->addChild(make<GestureScreen>());
    EventDispatcher::getInstance()->queueTouch(TouchPhase::Began, 0, Vec2(100, 100));
    // The first firing needs 2.75 steps and a second one 5.5, so four frames give exactly one
    // poll.
    frames(4);
    EXPECT_EQ(g_events, (std::vector<std::string>{"poll"}));
    g_events.clear();
    // A full key press; the handler acts on the release, which is the second event.
    EventDispatcher::getInstance()->queueKey(KEY_BACK, true);
    EventDispatcher::getInstance()->queueKey(KEY_BACK, false);
    frames(10);
    // Ten frames would allow several more polls. Destroying the screen releases the gesture
    // object, whose timer goes with it, so not even the frame of the key press adds one.
    EXPECT_EQ(g_events, (std::vector<std::string>{"plain destroyed"}));
}

// --- enter and exit ---------------------------------------------------------------------------

class OrderProbe : public Node {
public:
    void onEnter() override {
        // Recorded before the base call, because Node::onEnter is what goes on to the children;
        // afterwards the children would appear first. onExit is the mirror image and records once
        // the children are done.
        record("enter " + getName() + parentState());
        Node::onEnter();
    }
    void onExit() override {
        Node::onExit();
        record("exit " + getName() + parentState());
    }

private:
    // Tells whether the parent counts as running at that moment: it must be so before its children
    // enter and stay so until they have left.
    std::string parentState() const { return getParent() && getParent()->isRunning() ? " (parent running)" : ""; }
};

TEST_F(EngineCoreTest, ParentsEnterBeforeChildrenAndExitAfterThem) {
    Layer* layer = runScene("A");
    auto named = [](const char* name) {
        auto* n = make<OrderProbe>();
        n->setName(name);
        return n;
    };
    OrderProbe* a = named("a");
    OrderProbe* b = named("b");
    a->addChild(b);
    a->addChild(named("c"));
    b->addChild(named("d"));
    // The layer is running, so the subtree enters inside this call and leaves inside the next,
    // with no frame stepped. Joining b, c and d to a above recorded nothing, since a was not
    // running.
    layer->addChild(a);
    layer->removeChild(a);
    // Entering goes depth first, each node before its children: a, b, d, c. Leaving visits the
    // branches in the same order but each node after its children: d, b, c, a.
    EXPECT_EQ(g_events, (std::vector<std::string>{"enter a (parent running)", "enter b (parent running)",
                                                  "enter d (parent running)", "enter c (parent running)",
                                                  "exit d (parent running)", "exit b (parent running)",
                                                  "exit c (parent running)", "exit a (parent running)"}));
}

// --- hard checks ------------------------------------------------------------------------------

using EngineCoreDeathTest = EngineCoreTest;

TEST_F(EngineCoreDeathTest, ProgrammerErrorsStopWithAMessage) {
    // In this style the child process starts the test binary anew and runs only this test up to
    // the statement, which avoids forking a process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each statement dies in a child process, so this one keeps running. The second argument is a
    // pattern looked for in what the child wrote to standard error.
    EXPECT_DEATH(Node::create()->addChild(nullptr), "null child");
    EXPECT_DEATH(Node::create()->getChildAt(0), "out of range");
    EXPECT_DEATH(
        {
            director()->runWithScene(Scene::create());
            director()->popScene();
        },
        "popping the last scene");
}

}  // namespace
