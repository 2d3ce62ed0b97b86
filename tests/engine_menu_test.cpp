// Menus, menu items and the scroll view, driven through queued touches and whole frames: which
// listener or item a touch reaches, teardown from inside a menu callback, and scrolling.
#include "Director.h"
#include "EventDispatcher.h"
#include "EventListener.h"
#include "HeadlessView.h"
#include "Layer.h"
#include "Menu.h"
#include "MenuItem.h"
#include "Renderer.h"
#include "Scene.h"
#include "ScrollView.h"
#include "Sprite.h"
#include "TempDir.h"
#include "Touch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// One touch event for play(): what happens, which finger does it and where, in design coordinates.
struct Step {
    TouchPhase phase;
    int id;
    Vec2 at;
};

std::vector<Step> tap(float x, float y) { return {{TouchPhase::Began, 0, {x, y}}, {TouchPhase::Ended, 0, {x, y}}}; }

// The whole distance arrives in a single move, and the release repeats the end point, so it adds
// no further movement.
std::vector<Step> drag(float x1, float y1, float x2, float y2) {
    return {{TouchPhase::Began, 0, {x1, y1}}, {TouchPhase::Moved, 0, {x2, y2}}, {TouchPhase::Ended, 0, {x2, y2}}};
}

// A headless director running one scene whose screen layer (child 1) has a swallow-all "floor"
// listener, the last in priority, so a touch nothing else takes shows up as "floor".
struct EngineMenuTest : testing::Test {
    void SetUp() override {
        testsupport::attachHeadlessView();
        Director* director = Director::getInstance();
        Scene* scene = Scene::create();
        screen = Layer::create();
        scene->addChild(screen);
        claimer(screen, "floor", true);
        director->runWithScene(scene);
        director->runFrame();
    }

    void TearDown() override {
        Director::getInstance()->reset();
        tempDir.reset();
    }

    // Gives every step its own frame, so the effect of a press is in place before the next step
    // arrives. A gesture may also be split over two calls to look at the state while the finger is
    // still down.
    void play(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            EventDispatcher::getInstance()->queueTouch(s.phase, s.id, s.at);
            Director::getInstance()->runFrame();
        }
    }

    // Claims (and logs) touches that begin inside the node's world bounding box.
    void claimer(Node* node, const std::string& name, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, node, name](Touch* t) {
            // The box is read when the touch begins, so a node that has moved or scrolled is
            // tested where it is now. The node is held as a raw pointer and must live as long as
            // its listener.
            if (!node->getWorldBoundingBox().containsPoint(t->getLocation())) return false;
            log.push_back(name);
            return true;
        };
        EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(l, node);
    }

    // Needs no image file: the rectangle alone gives the sprite its size, and it draws as plain
    // white, which the clipping test relies on.
    static Sprite* quad(float w, float h) {
        Sprite* s = Sprite::create();
        s->setTextureRect(Rect(0, 0, w, h));
        return s;
    }

    // Position is the centre of the touch area. At (240, 400) the default size covers x 140..340
    // and y 370..430. The name is logged when the item's callback fires, not when it is pressed.
    MenuItemSprite* item(const std::string& name, float x, float y, float w = 200, float h = 60) {
        Sprite* image = quad(w, h);
        MenuItemSprite* it = MenuItemSprite::create(image, image, [this, name](Ref*) { log.push_back(name); });
        it->setPosition(x, y);
        return it;
    }

    Menu* menu(Node* parent, int z, const std::vector<MenuItem*>& items) {
        Menu* m = Menu::createWithArray(items);
        // A menu starts at the screen centre, so it is moved to the origin to make item
        // coordinates equal to the parent's coordinates.
        m->setPosition(0, 0);
        parent->addChild(m, z);
        return m;
    }

    Node* shield(Node* parent, int z, float x, float y, float w, float h) {
        Sprite* s = quad(w, h);
        // Zero opacity hides the sprite but leaves its bounding box, which is all that its
        // listener looks at.
        s->setOpacity(0);
        s->setPosition(x, y);
        parent->addChild(s, z);
        claimer(s, "shield", true);
        return s;
    }

    // The list screens' scroll view: window y 200..650, inner 480x800, opened at offset -350; one
    // row button at container y 700 (screen y 550 at open).
    void list() {
        scroll = ScrollView::create();
        scroll->setPosition(0, 200);
        scroll->setDirection(ScrollView::Direction::VERTICAL);
        scroll->setBounceEnabled(false);
        screen->addChild(scroll, 1, 5);
        Layer* rows = Layer::create();
        rows->setContentSize(Size(480, 450));
        scroll->addChild(rows);
        menu(rows, 1, {item("row", 240, 700)});
        // The opening offset is the view height minus the inner height, 450 - 800 = -350, which
        // shows the top of the content. The row button then lands at 200 - 350 + 700 = 550 on
        // screen.
        scroll->setInnerContainerSize(Size(480, 800));
        scroll->setContentSize(Size(480, 450));
    }

    std::string logText() const {
        std::string s;
        for (const std::string& e : log) s += (s.empty() ? "" : ",") + e;
        return s;
    }

    std::string makeTempDir() {
        tempDir.emplace("menu");
        return tempDir->path() + "/";
    }

    Layer* screen = nullptr;
    ScrollView* scroll = nullptr;
    std::vector<std::string> log;
    std::optional<testsupport::TempDir> tempDir;
};

TEST_F(EngineMenuTest, TouchReachesFrontMostTaker) {
    using Build = void (*)(EngineMenuTest&);
    // The menu inside the dialog is asked before the dialog's own listener. Its button covers y
    // 220..280, so a tap at 250 presses it, while a tap at 400 misses it and is swallowed by the
    // dialog before the menu underneath is asked.
    const Build dialog = [](EngineMenuTest& t) {
        t.menu(t.screen, 1, {t.item("under", 240, 400)});
        Layer* d = Layer::create();
        t.screen->addChild(d, 10);
        t.claimer(d, "dialog", true);
        t.menu(d, 1, {t.item("ok", 240, 250)});
    };
    // The gesture layer lies above the list and claims without swallowing, so it is logged first
    // and the touch still goes on to the row button, the scroll view or the floor.
    const Build gestureOverList = [](EngineMenuTest& t) {
        t.list();
        Layer* g = Layer::create();
        t.screen->addChild(g, 3);
        t.claimer(g, "gesture", false);
    };
    // The item covers y 350..450 and the shield y 400..460. A tap at 420 lies in both and goes to
    // the shield; a tap at 370 lies in the item alone.
    const Build shieldOverMenu = [](EngineMenuTest& t) {
        t.menu(t.screen, 1, {t.item("under", 240, 400, 200, 100)});
        t.shield(t.screen, 2, 240, 430, 480, 60);
    };
    // A covers x 65..215 and B x 265..415, both over y 370..430, so a finger sliding from one to
    // the other crosses a gap.
    const Build pairOfItems = [](EngineMenuTest& t) {
        t.menu(t.screen, 1, {t.item("A", 140, 400, 150, 60), t.item("B", 340, 400, 150, 60)});
    };
    // This and the next two setups hide the menu, its ancestor or the item. In all three the menu
    // declines the touch and it falls through to the floor.
    const Build hiddenMenu = [](EngineMenuTest& t) { t.menu(t.screen, 1, {t.item("x", 240, 400)})->setVisible(false); };
    const Build hiddenAncestor = [](EngineMenuTest& t) {
        Layer* l = Layer::create();
        l->setVisible(false);
        t.screen->addChild(l, 1);
        t.menu(l, 1, {t.item("x", 240, 400)});
    };
    const Build hiddenItem = [](EngineMenuTest& t) {
        MenuItem* it = t.item("x", 240, 400);
        it->setVisible(false);
        t.menu(t.screen, 1, {it});
    };
    const Build disabledMenu = [](EngineMenuTest& t) { t.menu(t.screen, 1, {t.item("x", 240, 400)})->setEnabled(false); };
    const Build pausedMenu = [](EngineMenuTest& t) { t.menu(t.screen, 1, {t.item("x", 240, 400)})->pause(); };
    // A paused layer skips its own listener but not its children's menus.
    const Build pausedLayer = [](EngineMenuTest& t) {
        Layer* battle = Layer::create();
        t.screen->addChild(battle, 1);
        t.claimer(battle, "meteor", true);
        t.menu(battle, 1, {t.item("arrow", 240, 400)});
        battle->pause();
    };
    // The item takes its size from the unscaled image, so a tap at 117 hits although the drawn
    // image ends at 108, while x 123 is outside.
    const Build scaledArrow = [](EngineMenuTest& t) {
        Sprite* image = quad(40, 40);
        image->setScale(0.7f);
        MenuItemSprite* it = MenuItemSprite::create(image, image, [&t](Ref*) { t.log.push_back("arrow"); });
        it->setPosition(100, 100);  // touch area 80..120 each way, image drawn over 80..108
        t.menu(t.screen, 1, {it});
    };
    // Opacity plays no part in hit testing, unlike visibility: the item still fires with both its
    // image and its menu fully transparent.
    const Build transparentItem = [](EngineMenuTest& t) {
        MenuItemSprite* it = t.item("clear", 240, 400);
        it->getNormalImage()->setOpacity(0);
        t.menu(t.screen, 1, {it})->setOpacity(0);
    };
    // Scrolled by 150: the row button sits at screen y 700, above the window, under the header strip.
    const Build scrolledUnderShield = [](EngineMenuTest& t) {
        t.list();
        t.scroll->getInnerContainer()->setPositionY(-200);
        // At 150 high around y 725 it covers y 650..800, from the window's top edge to the top of
        // the screen.
        t.shield(t.screen, 2, 240, 725, 480, 150);
    };
    // Same scroll position without the shield: the row button outside the window still takes the
    // tap, because the window clips drawing and not touches. The shield is what keeps such buttons
    // from firing.
    const Build scrolledNoShield = [](EngineMenuTest& t) {
        t.list();
        t.scroll->getInnerContainer()->setPositionY(-200);
    };

    struct Row {
        const char* id;
        Build build;
        std::vector<Step> steps;
        const char* expect;  // takers in order; "scroll" when the list moved
    };
    // A press on the row button belongs to its menu: dragging from y 550 to 650 leaves the button,
    // so nothing fires, and the list does not move either. Sliding from A to B fires B, since the
    // item under the finger at release counts. A menu follows one finger at a time, so a second
    // finger on B falls to the floor while the first still fires A.
    const std::vector<Row> rows = {
        {"dialog_blocks_menu_below", dialog, tap(240, 400), "dialog"},
        {"dialog_own_button", dialog, tap(240, 250), "ok"},
        {"gesture_claims_list_still_drags", gestureOverList, drag(240, 300, 240, 400), "gesture,scroll"},
        {"gesture_then_row_button", gestureOverList, tap(240, 550), "gesture,row"},
        {"row_button_press_never_drags", gestureOverList, drag(240, 550, 240, 650), "gesture"},
        {"drag_below_window_not_list", gestureOverList, drag(240, 150, 240, 250), "gesture,floor"},
        {"shield_over_menu", shieldOverMenu, tap(240, 420), "shield"},
        {"menu_beside_shield", shieldOverMenu, tap(240, 370), "under"},
        {"moved_reselects", pairOfItems, drag(140, 400, 340, 400), "B"},
        {"moved_off_no_fire", pairOfItems, drag(140, 400, 140, 600), ""},
        {"second_finger_refused",
         pairOfItems,
         {{TouchPhase::Began, 0, {140, 400}},
          {TouchPhase::Began, 1, {340, 400}},
          {TouchPhase::Ended, 1, {340, 400}},
          {TouchPhase::Ended, 0, {140, 400}}},
         "floor,A"},
        {"miss_passes_on", pairOfItems, tap(240, 600), "floor"},
        {"hidden_menu", hiddenMenu, tap(240, 400), "floor"},
        {"hidden_ancestor", hiddenAncestor, tap(240, 400), "floor"},
        {"hidden_item", hiddenItem, tap(240, 400), "floor"},
        {"disabled_menu", disabledMenu, tap(240, 400), "floor"},
        {"paused_menu", pausedMenu, tap(240, 400), "floor"},
        {"paused_layer_menu_fires", pausedLayer, tap(240, 400), "arrow"},
        {"paused_layer_listener_skipped", pausedLayer, tap(240, 100), "floor"},
        {"scaled_arrow_unscaled_area", scaledArrow, tap(117, 117), "arrow"},
        {"scaled_arrow_outside", scaledArrow, tap(123, 100), "floor"},
        {"transparent_item_hits", transparentItem, tap(240, 400), "clear"},
        {"scrolled_under_shield", scrolledUnderShield, tap(240, 700), "shield"},
        {"scrolled_out_still_hits", scrolledNoShield, tap(240, 700), "row"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        // Each row starts from a fresh director and scene. SetUp does not touch the log or the
        // scroll pointer, so both are cleared by hand; a stale pointer would refer to the previous
        // row's destroyed view.
        TearDown();
        SetUp();
        log.clear();
        scroll = nullptr;
        row.build(*this);
        Director::getInstance()->runFrame();
        // Read after the frame that follows the build, so opening the list is not mistaken for a
        // drag. Rows without a list leave the pointer null.
        const float before = scroll ? scroll->getContainerOffsetY() : 0.f;
        play(row.steps);
        // Checked once all steps have run, so "scroll" comes last in the log whatever the order of
        // events was.
        if (scroll && scroll->getContainerOffsetY() != before) log.push_back("scroll");
        EXPECT_EQ(logText(), row.expect);
    }
}

TEST_F(EngineMenuTest, ItemImagesAndSelection) {
    const std::string dir = makeTempDir();
    // Writes two plain 30x20 images, whose size the items below are expected to take over.
    for (const char* name : {"on.png", "off.png"}) {
        Renderer r(30, 20);
        r.clear(Color3B::RED);
        ASSERT_TRUE(r.savePng(dir + name));
    }
    // One unreadable image is enough to make creation fail with null, even though the other one
    // exists.
    EXPECT_EQ(MenuItemImage::create(dir + "off.png", dir + "missing.png", nullptr), nullptr);

    MenuItemImage* button = MenuItemImage::create(dir + "off.png", dir + "on.png", [this](Ref* sender) {
        // The sender is the pressed item itself. Its tag is read at press time, so setting it
        // after creation still works.
        log.push_back("tag " + std::to_string(static_cast<Node*>(sender)->getTag()));
    });
    ASSERT_NE(button, nullptr);
    button->setTag(7);
    button->setPosition(240, 400);
    Menu* m = menu(screen, 1, {button});
    EXPECT_EQ(m->getContentSize(), Size(480, 800));
    EXPECT_EQ(button->getContentSize(), Size(30, 20));
    // Both state images stay attached as children, and selection switches which one is visible.
    EXPECT_EQ(button->getChildrenCount(), 2u);
    EXPECT_EQ(button->getNormalImage()->getAnchorPoint(), Vec2(0, 0));

    // Pressed: the selected image replaces the normal one until release.
    play({{TouchPhase::Began, 0, {240, 400}}});
    EXPECT_TRUE(button->isSelected());
    EXPECT_FALSE(button->getNormalImage()->isVisible());
    EXPECT_TRUE(button->getSelectedImage()->isVisible());
    play({{TouchPhase::Ended, 0, {240, 400}}});
    EXPECT_TRUE(button->getNormalImage()->isVisible());
    EXPECT_FALSE(button->getSelectedImage()->isVisible());
    EXPECT_EQ(logText(), "tag 7");

    // One sprite for both states: attached once, shown while pressed; its scale leaves the area alone.
    Sprite* arrow = Sprite::create(dir + "on.png");
    arrow->setScale(0.7f);
    MenuItemSprite* both = MenuItemSprite::create(arrow, arrow, nullptr);
    // Well away from the first button, which covers x 225..255 and y 390..410, so the two menus do
    // not compete for the touch.
    both->setPosition(100, 100);
    menu(screen, 1, {both});
    EXPECT_EQ(both->getChildrenCount(), 1u);
    // Scaling by 0.7 would give 21x14; the item keeps the image's unscaled size.
    EXPECT_EQ(both->getContentSize(), Size(30, 20));
    play({{TouchPhase::Began, 0, {100, 100}}});
    EXPECT_TRUE(both->isSelected());
    EXPECT_TRUE(arrow->isVisible());
    // Cancelling ends the selection just as a release does.
    play({{TouchPhase::Cancelled, 0, {100, 100}}});
    EXPECT_FALSE(both->isSelected());
}

TEST_F(EngineMenuTest, DefaultMenuSitsAtScreenCentre) {
    Menu* m = Menu::create();
    EXPECT_EQ(m->getPosition(), Vec2(240, 400));
    EXPECT_TRUE(m->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(m->getChildrenCount(), 0u);
    m->addChild(item("late", 40, 40));
    screen->addChild(m);
    // Until this call the menu's origin is at (240, 400), which would put the item at (280, 440),
    // and the tap at (40, 40) would miss it.
    m->setPosition(0, 0);
    play(tap(40, 40));
    EXPECT_EQ(logText(), "late");
    // The emptied menu stays on the screen but has nothing to hit, so the next tap goes on to the
    // floor.
    m->removeAllChildren();
    play(tap(40, 40));
    EXPECT_EQ(logText(), "late,floor");
}

// A bar layer with a member read after the bar, its menu and the screen are gone.
struct Bar : Layer {
    // Returns an autoreleased bar, so the caller must add it to a parent if it is to stay.
    static Bar* create() {
        auto* b = new Bar();
        b->init();
        b->autorelease();
        return b;
    }
    int presses = 0;
};

TEST_F(EngineMenuTest, CallbackTearsDownItsOwnScreen) {
    Bar* bar = Bar::create();
    screen->addChild(bar, 3);
    Layer* below = Layer::create();  // behind the screen; takes the next tap once the screen is gone
    // Depth -1 puts this layer behind the screen, whose floor listener swallows taps for as long
    // as the screen exists.
    screen->getParent()->addChild(below, -1);
    claimer(below, "below", true);
    bool foundRebuilt = false;
    MenuItemSprite* button = item("x", 240, 400);
    // Removes, in order, the menu whose callback is running, the bar that holds it and the screen
    // around both. The bar pointer is copied, while the other locals are captured by reference and
    // stay valid because the taps are played inside this test.
    button->setCallback([&, bar](Ref* sender) {
        static_cast<Node*>(sender)->getParent()->removeFromParent();
        Menu* rebuilt = menu(bar, 1, {item("rebuilt", 240, 400)});
        rebuilt->setTag(9);
        // The old menu also has tag 9, so finding the rebuilt one under that tag shows that the
        // old one had already left the bar.
        foundRebuilt = bar->getChildByTag(9) == rebuilt;
        bar->removeFromParent();
        screen->removeFromParent();
        bar->presses += 1;  // still alive until this handler returns
        log.push_back("pressed " + std::to_string(bar->presses));
    });
    menu(bar, 1, {button})->setTag(9);
    Director::getInstance()->runFrame();

    play(tap(240, 400));
    EXPECT_TRUE(foundRebuilt);
    EXPECT_EQ(logText(), "pressed 1");
    // The old menu, the rebuilt one and the screen are gone: the tap falls through.
    play(tap(240, 400));
    EXPECT_EQ(logText(), "pressed 1,below");
}

TEST_F(EngineMenuTest, ScrollViewOffsetsDragAndJump) {
    struct Row {
        const char* id;
        Size inner;
        // Whether the inner size is set before the view size or after it; the opening offset must
        // come out the same.
        bool innerFirst;
        // View height minus inner height: 450 - 1200 = -750. An inner height of 300 is raised to
        // the view's 450, which leaves an offset of 0 and nothing to scroll.
        float open;
    };
    const Row rows[] = {
        {"unit_list", {480, 800}, true, -350},
        {"unit_list_view_first", {480, 800}, false, -350},
        {"achievements", {480, 1200}, true, -750},
        {"inner_below_view", {480, 300}, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        TearDown();
        SetUp();
        ScrollView* sv = ScrollView::create();
        sv->setPosition(0, 200);
        screen->addChild(sv, 1, 5);
        Node* probe = Node::create();
        probe->setPosition(0, 400);
        sv->addChild(probe);
        // Children added to the scroll view end up in its inner container, which is why they move
        // with it.
        ASSERT_EQ(probe->getParent(), sv->getInnerContainer());
        if (row.innerFirst) sv->setInnerContainerSize(row.inner);
        sv->setContentSize(Size(480, 450));
        if (!row.innerFirst) sv->setInnerContainerSize(row.inner);
        Director::getInstance()->runFrame();
        EXPECT_EQ(sv->getContainerOffsetY(), row.open);
        EXPECT_EQ(sv->getInnerContainerSize().height, std::max(row.inner.height, 450.f));
        EXPECT_EQ(probe->convertToWorldSpace(Vec2(0, 0)).y, 400 + 200 + row.open);

        // Dragging up raises the offset, -350 to -250, but never past 0, where the bottom of the
        // content meets the bottom of the window.
        play(drag(240, 300, 260, 400));  // up by 100, sideways ignored
        EXPECT_EQ(sv->getContainerOffsetY(), std::min(row.open + 100, 0.f));
        EXPECT_EQ(sv->getInnerContainer()->getPositionX(), 0.f);
        // A drag of 1000 overshoots and stops at 0; the 1500 back down stops at the opening
        // offset. With bouncing left at its default, the checks still expect the exact limits
        // right after the drag.
        play(drag(240, 300, 240, 1300));
        EXPECT_EQ(sv->getContainerOffsetY(), 0.f);
        play(drag(240, 600, 240, -900));
        EXPECT_EQ(sv->getContainerOffsetY(), row.open);
        play(drag(240, 300, 240, 400));
        // With a duration of 0 the jump is immediate, so the offset is checked without running
        // another frame.
        sv->scrollToTop(0.f, true);
        EXPECT_EQ(sv->getContainerOffsetY(), row.open);
    }
}

TEST_F(EngineMenuTest, ScrollViewClipsDrawingToItsWindow) {
    list();
    Sprite* tall = quad(100, 1000);  // container y 0..1000: screen y -150..850
    tall->setAnchorPoint(Vec2(0, 0));
    scroll->addChild(tall);
    Director::getInstance()->runFrame();
    Renderer& r = Director::getInstance()->drawFrame();
    const uint32_t white = 0xFFFFFFFF;
    EXPECT_EQ(r.pixelAt(50, 205), white);
    EXPECT_EQ(r.pixelAt(50, 645), white);
    EXPECT_NE(r.pixelAt(50, 195), white);
    EXPECT_NE(r.pixelAt(50, 655), white);
}

}  // namespace
