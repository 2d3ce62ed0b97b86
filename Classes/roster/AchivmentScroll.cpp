// The achievement list and its logging gesture listener.
#include "AchivmentScroll.h"

#include "AchivmentLayer.h"
#include "DBRows.h"
#include "EventListenerGesture.h"
#include "LayerCreate.h"
#include "ScreenTeardown.h"
#include "SelectDB.h"
#include "StoredNumber.h"

#include "Director.h"
#include "EventDispatcher.h"
#include "Log.h"

#include <cstdlib>
#include <new>

using namespace engine;

// Fills the list with one row for each achievement the database counts, in id order from the top,
// and then registers a listener that just writes gestures to the log. The rows are made once, in
// init, and are not refreshed afterwards.
AchivmentScroll* AchivmentScroll::create() {
    return createLayer(new (std::nothrow) AchivmentScroll(), &AchivmentScroll::init);
}

bool AchivmentScroll::init() {
    if (!Layer::init()) return false;
    visibleSize = Director::getInstance()->getVisibleSize();

    number_row count;
    // This preset stands if the query writes nothing, and the list is then empty.
    count[number_col::value] = "0";
    SelectDB::fnc_achivment002(count);
    // Ids run 1 to COUNT without gaps; id k sits at row k.
    const int total = stored::integer(count[number_col::value], "count of achivment", stored::kCount);
    // Counting starts at 1 because a row's height is worked out from an index whose first place is
    // 1. A row that can't be created leaves its place blank, and the ones after it do not move up.
    for (int k = 1; k <= total; ++k) {
        if (AchivmentLayer* row = AchivmentLayer::create(k, k)) addChild(row, 1);
    }
    addGestureListener();
    return true;
}

AchivmentScroll::~AchivmentScroll() {
    ScreenTeardown::fnc_purgeCaches(this, ScreenTeardown::PurgeTextures::allAfterChildren);
}

// The list turns no pages: its gestures are only logged.
void AchivmentScroll::addGestureListener() {
    EventListenerGesture* gesture = EventListenerGesture::create();
    // Without a listener only the log entries are lost, so the list still counts as set up.
    if (gesture == nullptr) return;
    gesture->setLongTapThreshouldSeconds(0.7f);
    gesture->setSwipeThreshouldDistance(120.f);
    gesture->onTap = [](Vec2) { log("onTap called."); };
    gesture->onLongTapBegan = [](Vec2) { log("onLongTapBegan called."); };
    gesture->onLongTapEnded = [](Vec2) { log("onLongTapEnded called."); };
    // Captures nothing of the list, so it does not depend on the list's state. Directions other
    // than left and right are passed over.
    gesture->onSwipe = [](SwipeDirection direction) {
        if (direction == SwipeDirection::right) log("Swipe 右 RIGHT.");
        if (direction == SwipeDirection::left) log("Swipe 左 LEFT.");
    };
    EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(gesture, this);
}
