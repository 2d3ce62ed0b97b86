// Frames compared with reference images in tests/pictures/: a few screens of the real game and
// single draws of the renderer. Resampled, tinted or faded pixels may differ by a small rounding
// tolerance; plain copies must match exactly. MORVEL_WRITE_PICTURES=1 rewrites the references
// instead of comparing (see README.md); a failed comparison writes NAME.actual.png beside them.
#include "DesignPoints.h"
#include "GameTestSupport.h"

#include "Director.h"
#include "Driver.h"
#include "GLView.h"
#include "Renderer.h"
#include "Texture.h"
#include "backend/ImageIO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace testsupport::points;
namespace fs = std::filesystem;

namespace {

// Largest difference allowed per colour channel.
constexpr int kExact = 0;
constexpr int kResampled = 5;  // bilinear weights, tint and fade rounding

const fs::path kPictures = fs::path(MORVEL_SOURCE_DIR) / "tests" / "pictures";

bool rewriting() {
    const char* v = std::getenv("MORVEL_WRITE_PICTURES");
    return v && std::string(v) == "1";
}

// Compares the renderer's frame with the reference `name`.png, or rewrites the reference.
void expectPicture(const Renderer& frame, const std::string& name, int tolerance) {
    const fs::path expected = kPictures / (name + ".png");
    const fs::path actual = kPictures / (name + ".actual.png");
    if (rewriting()) {
        ASSERT_TRUE(frame.savePng(expected.string()));
        fs::remove(actual);
        return;
    }
    backend::Image want;
    std::string error;
    ASSERT_TRUE(backend::loadImage(expected.string(), want, error)) << error;
    ASSERT_EQ(want.width, frame.width());
    ASSERT_EQ(want.height, frame.height());
    const std::vector<uint32_t>& got = frame.pixels();
    int worst = 0;
    size_t over = 0, first = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        int d = 0;
        for (int shift : {16, 8, 0})
            d = std::max(d, std::abs(static_cast<int>((got[i] >> shift) & 0xff) -
                                     static_cast<int>((want.pixels[i] >> shift) & 0xff)));
        if (d > tolerance && over++ == 0) first = i;
        worst = std::max(worst, d);
    }
    if (over == 0) {
        fs::remove(actual);
        return;
    }
    frame.savePng(actual.string());
    ADD_FAILURE() << name << ": " << over << " pixels differ by more than " << tolerance << " (worst " << worst
                  << ", first at x " << first % static_cast<size_t>(frame.width()) << ", row "
                  << first / static_cast<size_t>(frame.width()) << " from the top); actual written to " << actual;
}

// --- screens ----------------------------------------------------------------------------------

struct PictureScreens : testing::Test {
    void TearDown() override { d.reset(); }
    const Renderer& frame() const { return Director::getInstance()->drawFrame(); }
    std::unique_ptr<Driver> d;
};

TEST_F(PictureScreens, TitleDialogAndBattleLookAsBefore) {
    ASSERT_NO_FATAL_FAILURE(testsupport::launchGame(d, LanguageType::ENGLISH));
    d->frames(1);
    expectPicture(frame(), "screen-bonus-dialog", kResampled);
    d->tap(kDialogOk);
    d->frames(30);
    expectPicture(frame(), "screen-title", kResampled);
    d->tap(kTitleStart);
    d->wait(2.0);
    ASSERT_EQ(d->screenLayer()->getName(), "MainScene");
    expectPicture(frame(), "screen-battle", kResampled);
}

// Views of the screen tour (tools/tour.sh) where the art meets texts the screens place: the
// status page and its bonus panel in English, the achievements and the extra course in Japanese.
TEST_F(PictureScreens, RosterAndExtraScreensLookAsBefore) {
    ASSERT_NO_FATAL_FAILURE(testsupport::launchGame(d, LanguageType::ENGLISH));
    d->frames(1);
    d->tap(kDialogOk);
    d->frames(2);
    d->tap(kTitleStart);
    d->wait(2.0);
    d->tap(kBarUnit);
    d->wait(1.0);
    d->tap(kRowStatus);
    d->wait(2.0);
    ASSERT_EQ(d->screenLayer()->getName(), "StatusScene");
    expectPicture(frame(), "screen-status", kResampled);
    d->tap(kStatusTensei);
    d->wait(1.0);
    expectPicture(frame(), "screen-bonus-panel", kResampled);

    ASSERT_NO_FATAL_FAILURE(testsupport::launchGame(d, LanguageType::JAPANESE));
    d->frames(1);
    d->tap(kDialogOk);
    d->frames(2);
    d->tap(kTitleStart);
    d->wait(2.0);
    d->tap(kBarAchivment);
    d->wait(1.0);
    ASSERT_EQ(d->screenLayer()->getName(), "AchivmentScene");
    expectPicture(frame(), "screen-achievements-ja", kResampled);
    d->keyBack();  // to the battle
    d->wait(1.0);
    d->keyBack();
    d->wait(1.0);
    d->tap(kDialogOk);  // back to the title
    d->frames(2);
    d->tap(kTitleExtra);
    d->wait(1.0);
    ASSERT_EQ(d->screenLayer()->getName(), "ModeSelectScene");
    expectPicture(frame(), "screen-extra-course-ja", kResampled);
}

// --- single draws -----------------------------------------------------------------------------

// 12x10 straight-alpha texels: colour ramps, an alpha ramp down the rows and a transparent corner,
// so resampling, premultiplication and edges all show.
Texture* rampTexture() {
    std::vector<uint32_t> px;
    for (uint32_t y = 0; y < 10; ++y)
        for (uint32_t x = 0; x < 12; ++x) {
            const uint32_t a = x >= 9 && y >= 7 ? 0 : 255 - 20 * y;
            px.push_back(a << 24 | (20 * x) << 16 | (255 - 25 * y) << 8 | (x + y) % 2 * 200);
        }
    return Texture::createWithPixels(12, 10, std::move(px));
}

// A sheet of two 6x6 cells, white-on-red then green: a scaled cell must never pick up its neighbour.
Texture* sheetTexture() {
    std::vector<uint32_t> px;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x)
            px.push_back(x >= 6 ? 0xff00ff00u : (x == 1 || y == 4) ? 0xffffffffu : 0xc0ff0000u);
    return Texture::createWithPixels(12, 6, std::move(px));
}

Affine placed(float x, float y, float scale, float degrees = 0) {
    const float r = degrees * 3.14159265f / 180.f;
    Affine m = Affine::identity();
    m.a = scale * std::cos(r);
    m.b = scale * std::sin(r);
    m.c = -scale * std::sin(r);
    m.d = scale * std::cos(r);
    m.tx = x;
    m.ty = y;
    return m;
}

TEST(PictureDraws, SingleDrawsLookAsBefore) {
    Texture& ramp = *rampTexture();
    Texture& sheet = *sheetTexture();
    const Rect whole(0, 0, 12, 10), cell(0, 0, 6, 6), green(6, 0, 6, 6);
    const Color3B white = Color3B::WHITE;
    struct Row {
        const char* name;
        int tolerance;
        std::function<void(Renderer&)> draw;
    };
    // Each draws over a grey background of 40x32, the image at about (6, 6).
    const Row rows[] = {
        {"draw-plain", kExact,
         [&](Renderer& r) {
             r.drawTexture(ramp, whole, placed(6, 6, 1), white, 255);
             r.drawTexture(ramp, whole, placed(20.5f, 16.5f, 1), white, 255);  // half-pixel offset
             r.drawTexture(sheet, green, placed(26, 2, 1), white, 255);
             Affine mirrored = placed(18.5f, 20, 1);  // flipped, its pixel centres on texel edges
             mirrored.a = -1;
             r.drawTexture(ramp, whole, mirrored, white, 255);
         }},
        {"draw-scaled", kResampled,
         [&](Renderer& r) {
             r.drawTexture(ramp, whole, placed(3.3f, 2.6f, 1.3f), white, 255);
             r.drawTexture(ramp, whole, placed(24.2f, 18.f, 0.7f), white, 255);
         }},
        {"draw-faded", kResampled,
         [&](Renderer& r) {
             r.drawTexture(ramp, whole, placed(6, 6, 1), white, 128);
             r.drawTexture(ramp, whole, placed(22, 14, 1.3f), white, 90);
         }},
        {"draw-tinted", kResampled,
         [&](Renderer& r) {
             r.drawTexture(ramp, whole, placed(6, 6, 1), Color3B(200, 0, 50), 255);
             r.drawTexture(ramp, whole, placed(22, 14, 1.3f), Color3B(0, 0, 0), 200);
         }},
        {"draw-cell-scaled-up", kResampled,
         [&](Renderer& r) {
             r.drawTexture(sheet, cell, placed(2.5f, 2.5f, 4.f), white, 255);
             r.drawTexture(sheet, green, placed(28.f, 10.f, 1.5f), white, 255);
         }},
        {"draw-rotated", kResampled,
         [&](Renderer& r) { r.drawTexture(ramp, whole, placed(20, 6, 1.5f, 30), white, 255); }},
        {"draw-fills-and-group", kResampled,
         [&](Renderer& r) {
             r.fillRect(placed(2, 2, 1), Size(10, 12), Color3B(0, 0, 255), 255);
             r.fillRect(placed(8, 8, 1), Size(10, 12), Color3B(255, 255, 0), 100);
             r.drawSegment(Affine::identity(), Vec2(4, 26), Vec2(30, 26), 2, Color4F(1, 0, 0, 1), 255);
             r.beginGroup();
             r.fillRect(placed(22, 4, 1), Size(14, 14), Color3B(255, 255, 255), 255);
             r.drawTexture(ramp, whole, placed(24, 6, 1), white, 255);
             r.endGroup(128);
         }},
    };
    // Drawn as three frames: the first resamples the scaled draws, the next ones draw the copies
    // kept with the textures.
    for (const Row& row : rows)
        for (int frame = 1; frame <= 3; ++frame) {
            SCOPED_TRACE(std::string(row.name) + " frame " + std::to_string(frame));
            Renderer canvas(40, 32);
            canvas.clear(Color3B(90, 90, 90));
            row.draw(canvas);
            expectPicture(canvas, row.name, row.tolerance);
        }
    Director::getInstance()->reset();  // drains the textures' autorelease
}

}  // namespace
