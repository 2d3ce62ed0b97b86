// Engine input: touch priority (front-most first), claims and swallowing, paused and removed
// listeners, and key delivery to every active keyboard listener.
#include "Director.h"
#include "EventDispatcher.h"
#include "EventListener.h"
#include "Layer.h"
#include "Node.h"
#include "Scene.h"
#include "Touch.h"
#include "Transition.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

class EngineInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->setAnimationInterval(1.0f / 55);
        Scene* scene = Scene::create();
        m_screen = Layer::create();
        scene->addChild(m_screen);
        Director::getInstance()->runWithScene(scene);
        frame();
    }
    // The director is a singleton shared by the tests, so the scene has to be dropped here;
    // otherwise one test's listeners would still be registered in the next.
    void TearDown() override { Director::getInstance()->reset(); }
    static void frame() { Director::getInstance()->runFrame(); }
    static EventDispatcher* dispatcher() { return EventDispatcher::getInstance(); }

    // A touch listener on `node` that records its calls; `claim` decides began.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim, bool swallow,
                                       const std::function<void()>& onBegan = {}) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [=, this](Touch*) {
            m_events.push_back("began " + name);
            if (onBegan) onBegan();
            return claim;
        };
        l->onTouchMoved = [=, this](Touch* t) {
            m_events.push_back("moved " + name + " dy " + std::to_string(static_cast<int>(t->getDelta().y)));
        };
        l->onTouchEnded = [=, this](Touch*) { m_events.push_back("ended " + name); };
        l->onTouchCancelled = [=, this](Touch*) { m_events.push_back("cancelled " + name); };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    Node* addNode(Node* parent, int z) {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }
    void tap() {
        dispatcher()->queueTouch(TouchPhase::Began, 0, Vec2(100, 100));
        dispatcher()->queueTouch(TouchPhase::Moved, 0, Vec2(100, 110));
        dispatcher()->queueTouch(TouchPhase::Ended, 0, Vec2(100, 110));
        frame();
    }

    Layer* m_screen = nullptr;
    std::vector<std::string> m_events;
};

TEST_F(EngineInputTest, TouchPriorityTable) {
    struct Row {
        const char* id;
        bool dialog;
        // The third argument is null in rows without a dialog, so a tweak may use it only where
        // the dialog flag is set. An empty tweak leaves the tree as built.
        std::function<void(Node* low, Node* gesture, Node* dialog)> tweak;
        std::vector<std::string> expected;
    };
    const std::vector<Row> rows = {
        // The dialog's own menu comes first (child after parent), then its swallow-all shield.
        {"dialog swallows all below it", true, {},
         {"began dialog menu", "began dialog", "moved dialog dy 10", "ended dialog"}},
        {"a non-swallowing claim passes the touch on", false, {},
         {"began gesture", "began low", "moved gesture dy 10", "moved low dy 10", "ended gesture", "ended low"}},
        {"a paused node's listener is skipped", false, [](Node*, Node* g, Node*) { g->pause(); },
         {"began low", "moved low dy 10", "ended low"}},
        {"a paused parent leaves its child's listener on", true, [](Node*, Node*, Node* d) { d->pause(); },
         {"began dialog menu", "began gesture", "began low", "moved gesture dy 10", "moved low dy 10", "ended gesture",
          "ended low"}},
        {"dispatch order ignores visibility", false, [](Node*, Node* g, Node*) { g->setVisible(false); },
         {"began gesture", "began low", "moved gesture dy 10", "moved low dy 10", "ended gesture", "ended low"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        Node* low = addNode(m_screen, 0);
        Node* gesture = addNode(m_screen, 1);
        listen(low, "low", true, true);
        listen(gesture, "gesture", true, false);
        Node* dialog = nullptr;
        if (row.dialog) {
            dialog = addNode(m_screen, 2);
            listen(dialog, "dialog", true, true);
            // This listener asks to swallow but declines the touch, so the dialog is still asked
            // next: swallowing takes effect only together with a claim.
            listen(addNode(dialog, 0), "dialog menu", false, true);
        }
        if (row.tweak) row.tweak(low, gesture, dialog);
        m_events.clear();
        tap();
        EXPECT_EQ(m_events, row.expected);
        // Takes this row's nodes out of the scene so their listeners cannot answer the next row's
        // tap; the node pointers must not be used after this.
        m_screen->removeAllChildren();
    }
}

TEST_F(EngineInputTest, ListenersRemovedOrAddedDuringDispatch) {
    Node* low = addNode(m_screen, 0);
    Node* top = addNode(m_screen, 1);
    EventListener* lowListener = listen(low, "low", true, true);
    // The top listener claims without swallowing, so the touch would normally go on to the low
    // one. The hook runs at every touch that reaches it, and a second tap would remove the same
    // listener again.
    listen(top, "top", true, false, [&] {
        dispatcher()->removeEventListener(lowListener);
        listen(low, "late", true, true);
    });
    tap();
    // The removed listener gets nothing more; the one added meanwhile waits for the next touch.
    EXPECT_EQ(m_events, (std::vector<std::string>{"began top", "moved top dy 10", "ended top"}));
}

TEST_F(EngineInputTest, TheLatestListenerOnOneNodeComesFirst) {
    Node* n = addNode(m_screen, 0);
    // Both listeners decline, so both are asked and neither logs a move or an end.
    listen(n, "first", false, false);
    listen(n, "second", false, false);
    tap();
    EXPECT_EQ(m_events, (std::vector<std::string>{"began second", "began first"}));
}

// A stopped frame loop (the app in the background) gets no input, so the fingers held down are
// cancelled at the stop and their later release reaches nobody.
TEST_F(EngineInputTest, StoppingTheLoopCancelsHeldTouches) {
    Node* low = addNode(m_screen, 0);
    Node* top = addNode(m_screen, 1);
    listen(low, "low", true, true);
    EventListenerTouchOneByOne* topListener = listen(top, "top", true, false);
    dispatcher()->queueTouch(TouchPhase::Began, 0, Vec2(100, 100));
    frame();
    Director::getInstance()->stopAnimation();
    frame();
    Director::getInstance()->startAnimation();
    dispatcher()->queueTouch(TouchPhase::Ended, 0, Vec2(100, 100));
    frame();
    EXPECT_EQ(m_events, (std::vector<std::string>{"began top", "began low", "cancelled top", "cancelled low"}));

    // Stopped from inside a release: the claimers still to come get the cancel, not the release.
    m_events.clear();
    topListener->onTouchEnded = [this](Touch*) {
        m_events.push_back("ended top");
        Director::getInstance()->stopAnimation();
    };
    tap();
    EXPECT_EQ(m_events, (std::vector<std::string>{"began top", "began low", "moved top dy 10", "moved low dy 10",
                                                  "ended top", "cancelled top", "cancelled low"}));
}

// Keys go to every active keyboard listener, front-most first; nothing swallows them.
class KeyLayer : public Layer {
public:
    std::vector<std::string>* events = nullptr;
    // Releases are logged and presses are not, so a press and release pair adds one line per layer
    // that is reached.
    void onKeyReleased(int code) override { events->push_back(getName() + " " + std::to_string(code)); }
};

TEST_F(EngineInputTest, KeysReachEveryActiveListenerOnce) {
    auto make = [&](const char* name, int z) {
        auto* l = new KeyLayer();
        l->init();
        l->autorelease();
        l->setName(name);
        // Has to be set before a key arrives, because the handler dereferences it without a check.
        l->events = &m_events;
        m_screen->addChild(l, z);
        return l;
    };
    KeyLayer* back = make("back", 0);
    KeyLayer* paused = make("paused", 1);
    KeyLayer* front = make("front", 2);
    back->setKeyboardEnabled(true);
    paused->setKeyboardEnabled(true);
    front->setKeyboardEnabled(true);
    front->setKeyboardEnabled(true);  // still one listener
    paused->pause();
    listen(front, "shield", true, true);  // a swallowing touch listener does not block keys
    dispatcher()->queueKey(KEY_BACK, true);
    dispatcher()->queueKey(KEY_BACK, false);
    frame();
    EXPECT_EQ(m_events, (std::vector<std::string>{"front 6", "back 6"}));

    // Dropped during a transition.
    m_events.clear();
    Scene* next = Scene::create();
    Director::getInstance()->replaceScene(TransitionMoveInL::create(0.1f, next));
    frame();
    // An empty log would prove nothing if the transition had already finished, so the test stops
    // here in that case. Its 0.1 seconds span about five and a half intervals of 1/55 second.
    ASSERT_TRUE(Director::getInstance()->isTransitionRunning());
    dispatcher()->queueKey(KEY_BACK, false);
    frame();
    EXPECT_TRUE(m_events.empty());
}

}  // namespace
