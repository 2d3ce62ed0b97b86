// Texts and figures our own art lies under or around, measured in the frame (480 x 800) as a
// player sees it: the luminance contrast of a text's colour against the median colour where it
// stands, and the light margin a card keeps around what it holds.
#include "DesignPoints.h"
#include "GameTestSupport.h"

#include "ConfilmLayer.h"
#include "Director.h"
#include "Driver.h"
#include "ImobileModule.h"
#include "Label.h"
#include "Renderer.h"
#include "Scene.h"
#include "UnitIcon.h"
#include "backend/ImageIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace testsupport::points;

namespace {

// Relative luminance of an sRGB colour (0..255 per channel).
double luminance(int r, int g, int b) {
    auto linear = [](int c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double luminance(uint32_t pixel) {
    return luminance(static_cast<int>(pixel >> 16 & 0xff), static_cast<int>(pixel >> 8 & 0xff),
                     static_cast<int>(pixel & 0xff));
}

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// Luminance of the per-channel median of the frame's columns [left, right) on its rows [top,
// bottom] (counted from the top).
double medianLuminance(const Renderer& frame, int left, int right, int top, int bottom) {
    const std::vector<uint32_t>& px = frame.pixels();
    const int width = frame.width();
    int median[3] = {};
    for (int channel = 0; channel < 3; ++channel) {
        std::vector<int> values;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x < right; ++x)
                values.push_back(
                    static_cast<int>((px[static_cast<size_t>(y * width + x)] >> (16 - 8 * channel)) & 0xff));
        std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
        median[channel] = values[values.size() / 2];
    }
    return luminance(median[0], median[1], median[2]);
}

// The first node of the running scene that `match` takes; null when none does.
Node* findNode(Node* node, const std::function<bool(const Node*)>& match) {
    if (match(node)) return node;
    for (Node* child : node->getChildren())
        if (Node* found = findNode(child, match)) return found;
    return nullptr;
}

std::function<bool(const Node*)> labelShowing(const std::string& text) {
    return [text](const Node* n) {
        const auto* label = dynamic_cast<const Label*>(n);
        return label && label->getString() == text;
    };
}

// Columns [left, right) and rows [top, bottom) of the frame, rows from the top.
struct Area {
    int left, right, top, bottom;
};

// The frame drawn now, and the pixels `node` changes in it: those that differ with it hidden.
std::vector<uint32_t> frameInking(Node* node, Area& ink) {
    std::vector<uint32_t> with = Director::getInstance()->drawFrame().pixels();
    node->setVisible(false);
    const std::vector<uint32_t>& without = Director::getInstance()->drawFrame().pixels();
    node->setVisible(true);
    ink = {480, 0, 800, 0};
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 480; ++x)
            if (with[static_cast<size_t>(y * 480 + x)] != without[static_cast<size_t>(y * 480 + x)])
                ink = {std::min(ink.left, x), std::max(ink.right, x + 1), std::min(ink.top, y),
                       std::max(ink.bottom, y + 1)};
    return with;
}

double darkest(const std::vector<uint32_t>& px, const Area& area) {
    double least = 1;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            least = std::min(least, luminance(px[static_cast<size_t>(y * 480 + x)]));
    return least;
}

}  // namespace

// The damage numbers have no outline: black for the party's hits, red for the monsters'. On
// every stage's map both stand out from the ground the fighters walk on: the battle 3 s after
// START, the frame's rows 190-300.
TEST(Readability, DamageNumbersReadOnEveryStageMap) {
    const double black = luminance(0, 0, 0), red = luminance(255, 0, 0);
    std::unique_ptr<Driver> d;
    ASSERT_NO_FATAL_FAILURE(testsupport::launchGame(d, LanguageType::ENGLISH));
    // The first stage of each map stands for every stage drawn on it.
    const std::vector<std::string> maps = testsupport::sqlRows(
        testsupport::gameDb(*d), "SELECT MIN(id), map_file FROM stage GROUP BY map_file ORDER BY MIN(id)");
    ASSERT_FALSE(maps.empty());
    for (const std::string& row : maps) {
        const std::string stage = row.substr(0, row.find('|'));
        SCOPED_TRACE("stage " + row);
        ASSERT_NO_FATAL_FAILURE(testsupport::launchGame(d, LanguageType::ENGLISH));
        testsupport::sqlExec(testsupport::gameDb(*d), "UPDATE user SET stage_id = " + stage);
        d->frames(1);
        d->tap(kDialogOk);  // the login notice
        d->frames(2);
        d->tap(kTitleStart);
        d->wait(3.0);
        ASSERT_EQ(d->screenLayer()->getName(), "MainScene");
        const double ground = medianLuminance(Director::getInstance()->drawFrame(), 0, 480, 190, 300);
        EXPECT_GE(contrast(black, ground), 7.0);
        EXPECT_GE(contrast(red, ground), 1.75);
    }
    d.reset();
}

// The hit burst lies under the damage numbers as they start: wherever it is opaque, both
// colours read on it as on the ground.
TEST(Readability, HitBurstKeepsBothNumberColoursReadable) {
    backend::Image burst;
    std::string error;
    ASSERT_TRUE(backend::loadImage(std::string(MORVEL_ASSET_DIR) + "res/Util/damege.png", burst, error)) << error;
    double darkest = 1;
    for (uint32_t p : burst.pixels)
        if (p >> 24 == 0xff)
            darkest = std::min(darkest, luminance(p));
    EXPECT_GE(contrast(luminance(0, 0, 0), darkest), 7.0);
    EXPECT_GE(contrast(luminance(255, 0, 0), darkest), 1.75);
}

// The black page counters under the unit list (scrolled to its end) and the party choice stand on
// a plate of their own: the median colour around their text, where the plate is, reads >= 7:1.
TEST(Readability, PageCountersReadOnTheirPlates) {
    const struct {
        const char* screen;
        const char* counter;
        std::vector<Vec2> taps;
    } cases[] = {
        {"UnitScene", "1 / 6 ", {kTitleStart, kBarUnit}},
        {"ModeUnitSelect", "1 / 3 ", {kTitleExtra, courseButton(1)}},
    };
    std::unique_ptr<Driver> d;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        ASSERT_NO_FATAL_FAILURE(testsupport::launchGame(d, LanguageType::ENGLISH));
        d->frames(1);
        d->tap(kDialogOk);
        d->frames(2);
        for (const Vec2& p : c.taps) {
            d->tap(p);
            d->wait(2.0);
        }
        d->swipe(Vec2(60, 250), Vec2(60, 600), 0.5);  // to the unit list's end
        d->wait(1.0);
        ASSERT_EQ(d->screenLayer()->getName(), c.screen);
        const Node* counter = findNode(Director::getInstance()->getRunningScene(), labelShowing(c.counter));
        ASSERT_NE(counter, nullptr);
        const Rect box = counter->getWorldBoundingBox();
        const int x = static_cast<int>(box.origin.x + box.size.width / 2);
        const int row = 800 - static_cast<int>(box.origin.y + box.size.height / 2);
        const double behind = medianLuminance(Director::getInstance()->drawFrame(), x - 40, x + 40, row - 12, row + 12);
        EXPECT_GE(contrast(luminance(0, 0, 0), behind), 7.0);
    }
    d.reset();
}

// Where our cards and plates hold a figure or a text close to their frame, a clear margin of
// the card's own light fill lies between them: none of the darker frame, the card's art or what is
// around the card shows in the 4 pixels beside it.
TEST(Readability, CardsLeaveAMarginAroundWhatTheyHold) {
    enum Side { Above, Below, Left };
    const struct {
        const char* id;
        LanguageType language;
        const char* sql;  // run before the first frame
        std::vector<Vec2> taps;
        int swipes;  // of the list, to its end
        std::function<bool(const Node*)> item;
        Side side;
    } cases[] = {
        {"unit row's figure under the card's top", LanguageType::ENGLISH, "", {kTitleStart, kBarUnit}, 0,
         [](const Node* n) { return dynamic_cast<const UnitIcon*>(n) != nullptr; }, Above},
        {"unit row's +10 price over the card's bottom", LanguageType::ENGLISH, "", {kTitleStart, kBarUnit}, 0,
         labelShowing("144G"), Below},
        {"power-up plate's cost over the plate's bottom", LanguageType::ENGLISH,
         "UPDATE collection SET lv = 1 WHERE id = 1", {kTitleStart}, 0, labelShowing("cost 1"), Below},
        {"achievement No.10's bonus line beside the trophy", LanguageType::JAPANESE, "UPDATE achivment SET lockflg = 0",
         {kTitleStart, kBarAchivment}, 2,
         labelShowing("ステータスボーナス : HP+50  ATK+10  DEF+10"), Left},
        {"native ad over the dialog's bottom", LanguageType::JAPANESE, "", {}, 0,
         [](const Node* n) {
             const auto* dialog = dynamic_cast<const ConfilmLayer*>(n);
             return dialog && dialog->getAds() != nullptr;
         },
         Below},
    };
    std::unique_ptr<Driver> d;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_NO_FATAL_FAILURE(testsupport::launchGame(d, c.language));
        if (*c.sql) testsupport::sqlExec(testsupport::gameDb(*d), c.sql);
        d->frames(1);
        if (c.taps.empty()) {  // the login notice stays, with its native ad
            const std::vector<int> waiting = ImobileModule::pendingNativeAdViewIds();
            ASSERT_FALSE(waiting.empty());
            ASSERT_TRUE(ImobileModule::deliverNativeAd(waiting.front(), "Ad", "Maker"));
            d->frames(2);
        } else {
            d->tap(kDialogOk);
            d->frames(2);
        }
        for (const Vec2& p : c.taps) {
            d->tap(p);
            d->wait(2.0);
        }
        for (int i = 0; i < c.swipes; ++i) {
            d->swipe(Vec2(240, 250), Vec2(240, 650), 0.5);
            d->wait(1.0);
        }
        Node* item = findNode(Director::getInstance()->getRunningScene(), c.item);
        ASSERT_NE(item, nullptr);
        if (const auto* dialog = dynamic_cast<const ConfilmLayer*>(item)) item = dialog->getImageSprite();
        Area ink{};
        const std::vector<uint32_t> frame = frameInking(item, ink);
        ASSERT_LT(ink.left, ink.right);
        const Area margin = c.side == Above   ? Area{ink.left, ink.right, ink.top - 4, ink.top}
                            : c.side == Below ? Area{ink.left, ink.right, ink.bottom, ink.bottom + 4}
                                              : Area{ink.left - 4, ink.left, ink.top, ink.bottom};
        EXPECT_GE(darkest(frame, margin), 0.5) << "rows " << margin.top << ".." << margin.bottom << ", columns "
                                               << margin.left << ".." << margin.right;
    }
    d.reset();
}
