// Texts our own art lies under, measured as a player sees them: the luminance contrast of the
// text's colour against the median colour of the frame (480 x 800) where it stands.
#include "GameTestSupport.h"

#include "Director.h"
#include "Label.h"
#include "Driver.h"
#include "Renderer.h"
#include "Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Relative luminance of an sRGB colour (0..255 per channel).
double luminance(int r, int g, int b) {
    auto linear = [](int c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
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
                values.push_back(static_cast<int>((px[static_cast<size_t>(y * width + x)] >> (16 - 8 * channel)) & 0xff));
        std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
        median[channel] = values[values.size() / 2];
    }
    return luminance(median[0], median[1], median[2]);
}

// The first label of the running scene showing `text`; null when none does.
const Label* findLabel(const Node* node, const std::string& text) {
    if (const auto* label = dynamic_cast<const Label*>(node); label && label->getString() == text) return label;
    for (const Node* child : node->getChildren())
        if (const Label* found = findLabel(child, text)) return found;
    return nullptr;
}

const Vec2 kDialogOk(235, 455);
const Vec2 kTitleStart(250, 360);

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

// The black page counters under the unit list (scrolled to its end) and the party choice stand on
// a plate of their own: the median colour around their text, where the plate is, reads >= 7:1.
TEST(Readability, PageCountersReadOnTheirPlates) {
    const struct {
        const char* screen;
        const char* counter;
        std::vector<Vec2> taps;
    } cases[] = {
        {"UnitScene", "1 / 6 ", {kTitleStart, Vec2(146, 130)}},
        {"ModeUnitSelect", "1 / 3 ", {Vec2(350, 240), Vec2(240, 600)}},  // Extra, the first course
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
        const Label* counter = findLabel(Director::getInstance()->getRunningScene(), c.counter);
        ASSERT_NE(counter, nullptr);
        const Rect box = counter->getWorldBoundingBox();
        const int x = static_cast<int>(box.origin.x + box.size.width / 2);
        const int row = 800 - static_cast<int>(box.origin.y + box.size.height / 2);
        const double behind = medianLuminance(Director::getInstance()->drawFrame(), x - 40, x + 40, row - 12, row + 12);
        EXPECT_GE(contrast(luminance(0, 0, 0), behind), 7.0);
    }
    d.reset();
}
