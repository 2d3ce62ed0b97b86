// The battle's damage numbers have no outline: black for the party's hits, red for the monsters'.
// On every stage's map both must stand out from the ground the fighters walk on, measured as a
// player sees it: the battle 3 s after START, the median colour of the frame's rows 190-300 (480 x
// 800, from the top), against which each colour's luminance contrast is taken.
#include "GameTestSupport.h"

#include "Director.h"
#include "Driver.h"
#include "Renderer.h"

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

// Luminance of the per-channel median of the frame's rows [first, last].
double bandLuminance(const Renderer& frame, int first, int last) {
    const std::vector<uint32_t>& px = frame.pixels();
    const size_t width = static_cast<size_t>(frame.width());
    int median[3] = {};
    for (int channel = 0; channel < 3; ++channel) {
        std::vector<int> values;
        for (size_t i = static_cast<size_t>(first) * width; i < static_cast<size_t>(last + 1) * width; ++i)
            values.push_back(static_cast<int>((px[i] >> (16 - 8 * channel)) & 0xff));
        std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
        median[channel] = values[values.size() / 2];
    }
    return luminance(median[0], median[1], median[2]);
}

}  // namespace

TEST(GroundContrast, DamageNumbersReadOnEveryStageMap) {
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
        d->tap(Vec2(235, 455));  // the login notice
        d->frames(2);
        d->tap(Vec2(250, 360));  // START
        d->wait(3.0);
        ASSERT_EQ(d->screenLayer()->getName(), "MainScene");
        const double ground = bandLuminance(Director::getInstance()->drawFrame(), 190, 300);
        EXPECT_GE(contrast(black, ground), 7.0);
        EXPECT_GE(contrast(red, ground), 1.75);
    }
    d.reset();
}
