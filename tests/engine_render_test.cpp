// The drawing side of the engine, checked through headless frames: texture and animation caches,
// labels (readback, wrapping, font substitution, Japanese), a screenshot, tiled maps, letterboxing,
// the clear and group layers, tinted copies, and the transitions' blending.
#include "Animation.h"
#include "Director.h"
#include "DrawNode.h"
#include "FileUtils.h"
#include "GLView.h"
#include "GameTestSupport.h"
#include "HeadlessView.h"
#include "Label.h"
#include "Layer.h"
#include "Log.h"
#include "Ref.h"
#include "Renderer.h"
#include "Scene.h"
#include "Sprite.h"
#include "TempDir.h"
#include "SpriteFrame.h"
#include "TMXTiledMap.h"
#include "Texture.h"
#include "TextureCache.h"
#include "Transition.h"
#include "backend/WindowFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Per channel, for blends and rounding in the software renderer.
constexpr int kPixelTolerance = 3;

// Colours are packed as 0xAARRGGBB, so the top byte ff makes each of these opaque; kBlue, for
// example, has only its lowest byte set besides alpha.
constexpr uint32_t kBlack = 0xff000000u, kRed = 0xffff0000u, kGreen = 0xff00ff00u, kBlue = 0xff0000ffu;

// A shift of 16 picks red, 8 green and 0 blue; the mask drops whatever lies above the chosen byte.
int channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xff); }

// Alpha is not compared. With a tolerance of 3, 0xff800000 matches 0xff7d0000 (128 against 125),
// but not 0xff7c0000, which is 4 off.
bool near(uint32_t got, uint32_t want) {
    for (int shift : {16, 8, 0})
        if (std::abs(channel(got, shift) - channel(want, shift)) > kPixelTolerance) return false;
    return true;
}

// Tests compare the hex strings of two pixels instead of the numbers: they are equal exactly when
// the pixels are, and a failure then prints readable colours.
std::string hex(uint32_t v) {
    std::ostringstream out;
    out << std::hex << v;
    return out.str();
}

// A headless director with a 480x800 view, a fresh asset folder, and the scene's screen layer.
struct EngineRenderTest : testing::Test {
    void SetUp() override {
        // FileUtils is a shared instance that outlives the test, so its root is remembered before
        // it is replaced and put back in TearDown.
        oldAssetRoot = FileUtils::getInstance()->getAssetRoot();
        tmp.emplace("render");
        dir = tmp->path();
        fs::create_directories(dir / "img");
        FileUtils::getInstance()->setAssetRoot(dir.string());
        startView();
    }

    // Kept apart from SetUp because the transitions test resets the director between rows and then
    // needs a view again. Clearing the log here makes the diagnostic counts start from zero,
    // without lines from attaching the view.
    void startView() {
        testsupport::attachHeadlessView();
        LogCapture::clear();
    }

    // The director is reset first, while the folder and asset root are still in place; the TempDir
    // goes last, once FileUtils no longer points at its path. The placeholder switch is static, so
    // a test that turns it on would otherwise change the tests after it.
    void TearDown() override {
        Director::getInstance()->reset();
        Texture::setMissingImagePlaceholder(false);
        FileUtils::getInstance()->setAssetRoot(oldAssetRoot);
        tmp.reset();
    }

    // Runs a scene whose screen layer is returned; one frame makes it the running scene.
    Layer* runScene() {
        // The returned layer is a plain pointer held through the running scene, so it must not be
        // used after the director is reset or runs another scene.
        Scene* scene = Scene::create();
        Layer* layer = Layer::create();
        scene->addChild(layer);
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->runFrame();
        return layer;
    }

    // The frame as it would be seen now (headless frames are drawn only on demand).
    Renderer& frame() { return Director::getInstance()->drawFrame(); }

    // Writes a PNG of `w`x`h` pixels filled by `pixel(x, y)` (y down, as in image files).
    template <class F>
    void writeImage(const std::string& name, int w, int h, F pixel) {
        // Names may contain folders that SetUp did not make, such as res/stage, so the parents are
        // created first.
        fs::create_directories((dir / name).parent_path());
        Renderer canvas(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t c = pixel(x, y);
                // The renderer's y axis points up and the image's down, so the rows are turned
                // over: in an image 4 high, row 0 is drawn at y 3 and row 3 at y 0. The alpha byte
                // of `c` is not passed on; each pixel is filled at full opacity.
                canvas.fillRect(Affine::translation(static_cast<float>(x), static_cast<float>(h - 1 - y)), Size(1, 1),
                                Color3B(static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)),
                                255);
            }
        // A fatal assertion returns from the function it stands in, here this helper. The calling
        // test is marked as failed but carries on with its next line.
        ASSERT_TRUE(canvas.savePng((dir / name).string()));
    }

    void writeText(const std::string& name, const std::string& text) {
        fs::create_directories((dir / name).parent_path());
        // The stream is a temporary, destroyed at the end of the statement, so the file is flushed
        // and closed before a caller loads it. Binary mode keeps the bytes as given, which the
        // broken image files rely on.
        std::ofstream((dir / name).string(), std::ios::binary) << text;
    }

    // Ink (non-black pixels) inside a world rect of the frame.
    int inkIn(int x0, int y0, int x1, int y1) {
        // The frame is drawn once and then read many times; calling frame() inside the loop would
        // redraw it for each pixel. The upper bounds are exclusive, and the comparison is exact,
        // so the background must be pure black for the count to mean anything.
        const Renderer& drawn = frame();
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += drawn.pixelAt(x, y) != kBlack;
        return n;
    }

    // Counts lines, not occurrences, since the last LogCapture::clear(): a line that holds `part`
    // twice adds one.
    size_t diagCount(const std::string& part) {
        const auto& lines = LogCapture::diagLines();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                                 [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }

    std::string oldAssetRoot;
    // Optional so that the folder's lifetime follows SetUp and TearDown, and its end can be placed
    // after the director's reset.
    std::optional<testsupport::TempDir> tmp;
    fs::path dir;
};

// A sprite without an image: the texture rect alone gives it its size, and the colour fills it. It
// is placed by its centre, so 480x800 at (240, 400) covers the whole view.
Sprite* colourQuad(float w, float h, const Color3B& c) {
    Sprite* s = Sprite::create();
    s->setTextureRect(Rect(0, 0, w, h));
    s->setColor(c);
    return s;
}

// --- caches -----------------------------------------------------------------------------------

TEST_F(EngineRenderTest, CachesKeepLiveTexturesAndReloadDroppedPaths) {
    writeImage("img/a.png", 8, 8, [](int, int) { return kRed; });
    Layer* layer = runScene();
    Sprite* first = Sprite::create("img/a.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getContentSize(), Size(8, 8));
    EXPECT_EQ(first->getFileName(), "img/a.png");
    first->setPosition(100, 100);
    layer->addChild(first);

    // Running a frame drains the autorelease pool. From here on the sprite's own hold on its
    // texture is what has to keep it alive when the caches are emptied.
    Director::getInstance()->runFrame();
    TextureCache::getInstance()->removeAllTextures();
    EXPECT_EQ(TextureCache::getInstance()->size(), 0u);
    Director::getInstance()->purgeCachedData();
    Director::getInstance()->runFrame();
    EXPECT_EQ(hex(frame().pixelAt(100, 100)), hex(kRed)) << "a purged texture must keep drawing";

    // The next create of the dropped path reads the file again.
    writeImage("img/a.png", 8, 8, [](int, int) { return kBlue; });
    Sprite* second = Sprite::create("img/a.png");
    ASSERT_NE(second, nullptr);
    // The first texture is still alive in its sprite, so its address cannot have been reused, and
    // different pointers do prove a second load.
    EXPECT_NE(second->getTexture(), first->getTexture());
    second->setPosition(200, 100);
    layer->addChild(second);
    Director::getInstance()->runFrame();
    EXPECT_EQ(hex(frame().pixelAt(100, 100)), hex(kRed));
    EXPECT_EQ(hex(frame().pixelAt(200, 100)), hex(kBlue));

    // Unused entries go; a texture a node holds stays cached.
    Sprite::create("img/a.png");  // same cached texture as `second`
    writeImage("img/b.png", 4, 4, [](int, int) { return kGreen; });
    // No node takes this texture, so after the next drain the cache is its sole holder and it
    // counts as unused.
    ASSERT_NE(TextureCache::getInstance()->addImage("img/b.png"), nullptr);
    Director::getInstance()->runFrame();  // drains the pool
    TextureCache::getInstance()->removeUnusedTextures();
    // What is left is the blue a.png held by `second`. The red one is still drawn by `first`, but
    // it left the cache at removeAllTextures() and is not counted.
    EXPECT_EQ(TextureCache::getInstance()->size(), 1u);
}

TEST_F(EngineRenderTest, AnimationSurvivesFrameCachePurgeAndFramesDrawTheirRect) {
    // 2 frames of 4x4: red then green, side by side.
    writeImage("img/sheet.png", 8, 4, [](int x, int) { return x < 4 ? kRed : kGreen; });
    Layer* layer = runScene();
    std::vector<SpriteFrame*> frames = {SpriteFrame::create("img/sheet.png", Rect(0, 0, 4, 4)),
                                        SpriteFrame::create("img/sheet.png", Rect(4, 0, 4, 4))};
    ASSERT_NE(frames[0], nullptr);
    AnimationCache::getInstance()->addAnimation(Animation::createWithSpriteFrames(frames, 0.2f), "walk");
    // Added under a name already in use, this animation must take the place of the earlier one.
    // Comparing pointers below tells the two apart although they share the same frames.
    Animation* replacement = Animation::createWithSpriteFrames(frames, 0.1f);
    AnimationCache::getInstance()->addAnimation(replacement, "walk");
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("walk"), replacement);
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("run"), nullptr);

    // The pool is drained before the purge, so the animation has to live on through the animation
    // cache, and its frames and their texture through the animation, rather than through leftover
    // autoreleased references.
    Director::getInstance()->runFrame();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    Director::getInstance()->purgeCachedData();
    Animation* kept = AnimationCache::getInstance()->getAnimation("walk");
    // purgeCachedData() must leave the animation cache alone: the same object comes back, not one
    // built again.
    ASSERT_EQ(kept, replacement);
    // Frame 1 is the right half of the sheet. A 4x4 content size and a green pixel show that the
    // frame's rect is used; the whole sheet would be 8x4.
    Sprite* s = Sprite::createWithSpriteFrame(kept->getFrames()[1]);
    s->setPosition(50, 50);
    layer->addChild(s);
    Director::getInstance()->runFrame();
    EXPECT_EQ(s->getContentSize(), Size(4, 4));
    EXPECT_EQ(hex(frame().pixelAt(50, 50)), hex(kGreen));

    // A rect beyond the image is clipped, with a diagnostic.
    SpriteFrame* clipped = SpriteFrame::create("img/sheet.png", Rect(6, 0, 4, 8));
    ASSERT_NE(clipped, nullptr);
    // The sheet is 8x4 and the rect starts at x 6, so the width is cut to 8 - 6 = 2 and the height
    // from 8 to 4.
    EXPECT_EQ(clipped->getRect().size, Size(2, 4));
    EXPECT_EQ(diagCount("clipped"), 1u);
}

TEST_F(EngineRenderTest, MissingImageGivesNullOrThePlaceholder) {
    Layer* layer = runScene();
    EXPECT_EQ(Sprite::create("img/none.png"), nullptr);
    EXPECT_EQ(SpriteFrame::create("img/none.png", Rect(0, 0, 1, 1)), nullptr);
    // Both creates log a line, so a failed load is reported each time and not remembered as
    // already told.
    EXPECT_EQ(diagCount("img/none.png"), 2u);

    // The same path that has just failed must now give a sprite, so the earlier failure may not be
    // cached either.
    Texture::setMissingImagePlaceholder(true);
    Sprite* s = Sprite::create("img/none.png");
    ASSERT_NE(s, nullptr);
    // The placeholder has a size of its own, 32x32, and is filled with opaque magenta, which the
    // pixel check below expects exactly.
    EXPECT_EQ(s->getContentSize(), Size(32, 32));
    s->setPosition(100, 100);
    layer->addChild(s);
    Director::getInstance()->runFrame();
    EXPECT_EQ(hex(frame().pixelAt(100, 100)), hex(0xffff00ffu));
}

// Images are PNGs: anything else, under any name, is refused at once, and so is a PNG too large
// for a phone or cut short, each with one line naming the file.
TEST_F(EngineRenderTest, ImagesArePngsOfBoundedSize) {
    // One pixel past the limit in one direction, while the other stays at 1, so the width and
    // height checks are exercised separately; 4096 itself must still load.
    writeImage("img/wide.png", 4097, 1, [](int, int) { return kRed; });
    writeImage("img/tall.png", 1, 4097, [](int, int) { return kRed; });
    writeImage("img/widest.png", 4096, 1, [](int, int) { return kRed; });
    // The bytes of a file that loads are taken as the base for the cut one, so the missing tail is
    // its sole difference.
    const std::string png = [&] {
        std::ifstream in((dir / "img/widest.png").string(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // The length 14 is given because the literal holds a zero byte: 13 characters and the zero.
    // Without it the string would end before that byte.
    std::string xcf = std::string("gimp xcf file\0", 14) + std::string(57, '\x7f');  // 71 bytes, a huge canvas
    writeText("img/xcf.png", xcf);
    writeText("img/empty.png", "");
    // A PNG signature takes 8 bytes and the IHDR chunk 25, so 60 bytes keep both whole. The file
    // passes as a PNG of allowed size and fails later, while its data is read.
    writeText("img/cut.png", png.substr(0, 60));
    const struct {
        const char* name;
        const char* why;  // "" loads
    } rows[] = {
        {"img/xcf.png", "not a PNG file"},
        {"img/empty.png", "not a PNG file"},
        {"img/cut.png", "Read Error"},
        {"img/wide.png", "Image width exceeds user limit in IHDR; Invalid IHDR data"},
        {"img/tall.png", "Image height exceeds user limit in IHDR; Invalid IHDR data"},
        {"img/widest.png", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared for each row so that the single line expected below can only come from this
        // row's load.
        LogCapture::clear();
        Texture* t = Texture::createWithFile(row.name);
        // A null `why` marks the row that must load; the other rows give the text their diagnostic
        // has to show.
        if (!row.why) {
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->getPixelsWide(), 4096);
            continue;
        }
        EXPECT_EQ(t, nullptr);
        // Fatal, because the lines below read element 0 and need it to exist.
        ASSERT_EQ(LogCapture::diagLines().size(), 1u);
        const std::string said = std::string("TEXTURE: cannot load '") + row.name + "': " + row.why;
        // rfind with position 0 can match only at the start, so this is a prefix test: the line
        // may say more after the reason, and it is printed on failure.
        EXPECT_EQ(LogCapture::diagLines()[0].rfind(said, 0), 0u) << LogCapture::diagLines()[0];
    }
}

// --- labels -----------------------------------------------------------------------------------

TEST_F(EngineRenderTest, LabelReadsBackWhatItWasGiven) {
    runScene();
    // Created with empty text and filled afterwards, so the getters are checked against a label
    // that was changed and not only against the creation arguments.
    Label* l = Label::createWithTTF("", "fonts/HiraginoKakuGoStdNW8.otf", 24, Size(390, 60), TextHAlignment::RIGHT,
                                    TextVAlignment::CENTER);
    ASSERT_NE(l, nullptr);
    l->setColor(Color3B::RED);
    l->enableOutline(Color3B::BLACK, 2);
    l->setString("ステージ 12");
    EXPECT_EQ(l->getString(), "ステージ 12");
    EXPECT_EQ(l->getFontFile(), "fonts/HiraginoKakuGoStdNW8.otf");
    EXPECT_EQ(l->getFontSize(), 24.f);
    EXPECT_EQ(l->getDimensions(), Size(390, 60));
    EXPECT_EQ(l->getHorizontalAlignment(), TextHAlignment::RIGHT);
    EXPECT_EQ(l->getVerticalAlignment(), TextVAlignment::CENTER);
    EXPECT_EQ(l->getColor(), Color3B::RED);
    EXPECT_EQ(l->getOutlineWidth(), 2);
    EXPECT_EQ(l->getOutlineColor(), Color3B::BLACK);
    // With a box, the content size is the box itself; the outline of 2 set above adds nothing to
    // it.
    EXPECT_EQ(l->getContentSize(), Size(390, 60));
    EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(l->getInspectText(), "ステージ 12");

    // Without a box the content size is the text extent, which the outline widens on each side.
    Label* plain = Label::createWithTTF("Score", "fonts/Times New Roman.ttf", 20);
    Label* outlined = Label::createWithTTF("", "fonts/Times New Roman.ttf", 20);
    // The outline is set before the text here, so the text is measured with the outline already in
    // force.
    outlined->enableOutline(Color3B::BLACK, 3);
    outlined->setString("Score");
    EXPECT_GT(plain->getContentSize().width, 0.f);
    // An outline of 3 adds 3 on the left and 3 on the right, hence 6; the height grows in the same
    // way by top and bottom.
    EXPECT_EQ(outlined->getContentSize().width, plain->getContentSize().width + 6);
    EXPECT_EQ(outlined->getContentSize().height, plain->getContentSize().height + 6);
}

TEST_F(EngineRenderTest, LabelWrapsAtTheBoxWidth) {
    struct Row {
        const char* id;
        const char* font;
        const char* text;
        const char* firstLine;  // the box is just wide enough for it
        // The number of lines the text must take in a box as wide as `firstLine`, counting breaks
        // from wrapping and from newlines alike.
        int lines;
    };
    // In the second row the seven words break as three, three and one. The newline row's box would
    // hold all its words, so its second line comes from the newline alone. The Japanese row has 15
    // characters without spaces and fits five to a line, so it must break between characters.
    const Row rows[] = {
        {"latin-fits", "fonts/Times New Roman.ttf", "Hello world", "Hello world", 1},
        {"latin-wraps-at-spaces", "fonts/Times New Roman.ttf", "one two three one two three one", "one two three", 3},
        {"newline", "fonts/Times New Roman.ttf", "one\ntwo", "one two three", 2},
        {"cjk-wraps-anywhere", "fonts/HiraginoKakuGoStdNW3.otf", "あいうえおかきくけこさしすせそ", "あいうえお", 3},
    };
    Layer* layer = runScene();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        // An unwrapped label of the same font and size is the yardstick: its width sets the box
        // and its height stands for one line. No font metrics are written into the test.
        const Size one = Label::createWithTTF(row.firstLine, row.font, 20)->getContentSize();
        // One unit of slack keeps rounding from pushing the first line over the edge, yet is too
        // little to let another word or kana in.
        const float boxW = one.width + 1;
        // A zero box height keeps the box width and reports the wrapped block's height.
        Label* l = Label::createWithTTF(row.text, row.font, 20, Size(boxW, 0));
        const float h = l->getContentSize().height;
        EXPECT_EQ(l->getContentSize().width, boxW);
        // The height need not be an exact multiple of one line, as spacing may differ. For 3
        // lines, anything between 2.5 and 3.5 line heights passes, which still rules out 2 or 4.
        EXPECT_GT(h, one.height * (static_cast<float>(row.lines) - 0.5f));
        EXPECT_LT(h, one.height * (static_cast<float>(row.lines) + 0.5f));
        // Left aligned at x 10: ink inside the box, none beyond it.
        l->setAnchorPoint(Vec2(0, 0));
        l->setPosition(10, 400);
        layer->addChild(l);
        Director::getInstance()->runFrame();
        EXPECT_GT(inkIn(10, 400, static_cast<int>(10 + boxW), 400 + static_cast<int>(h)), 0);
        // Looks from just past the box to the right edge of the view, over a band reaching below
        // the label, so text that was not wrapped would be found here.
        EXPECT_EQ(inkIn(static_cast<int>(10 + boxW) + 1, 380, 480, 500), 0);
        // Taken out again, or this label's ink would be counted in the next row's region.
        l->removeFromParent();
    }
}

TEST_F(EngineRenderTest, LabelSubstitutesMissingFontsAndLogsOnce) {
    Layer* layer = runScene();
    // The process id makes the name very unlikely to match a font on the machine.
    const std::string missing = "fonts/NoSuchFont-" + std::to_string(::getpid()) + ".ttf";
    Label* a = Label::createWithTTF("abc", missing, 20);
    // The size differs from the first label's, so the single diagnostic below shows that the
    // notice is given per font file and not per size.
    Label* b = Label::createWithTTF("abc", missing, 30);
    EXPECT_EQ(diagCount(missing), 1u);
    // The label reports the font it was asked for, not the one that stands in for it.
    EXPECT_EQ(a->getFontFile(), missing);
    EXPECT_GT(a->getContentSize().width, 0.f) << "the DejaVu Sans substitute measures the text";
    EXPECT_GT(b->getContentSize().height, a->getContentSize().height);

    // Japanese text renders through the NW3 substitute.
    Label* ja = Label::createWithTTF("日本語のテキスト", "fonts/HiraginoKakuGoStdNW3.otf", 24);
    ja->setPosition(240, 400);
    layer->addChild(ja);
    Director::getInstance()->runFrame();
    // The region is 200x40 around the label's centre. Asking for more than 100 inked pixels
    // demands real text, not a stray dot.
    EXPECT_GT(inkIn(140, 380, 340, 420), 100);

    // Faded out, the label draws nothing.
    ja->setOpacity(0);
    Director::getInstance()->runFrame();
    EXPECT_EQ(inkIn(140, 380, 340, 420), 0);
}

// --- screenshot -------------------------------------------------------------------------------

TEST_F(EngineRenderTest, HeadlessScreenshotMatchesExpectedPixels) {
    // 16x16 image: green left half, red right half.
    writeImage("img/half.png", 16, 16, [](int x, int) { return x < 8 ? kGreen : kRed; });
    Layer* layer = runScene();
    Sprite* quad = colourQuad(100, 50, Color3B(0, 0, 255));
    quad->setPosition(100, 700);  // (50,675)-(150,725)
    layer->addChild(quad);
    Sprite* image = Sprite::create("img/half.png");
    image->setPosition(300, 600);  // (292,592)-(308,608)
    layer->addChild(image);
    Sprite* sized = Sprite::create("img/half.png");
    // Anchored at its lower left corner, so that a wrongly stretched image would spread up and to
    // the right from (400, 500) and reach the probe at (430, 530).
    sized->setAnchorPoint(Vec2(0, 0));
    sized->setPosition(400, 500);
    sized->setContentSize(Size(64, 64));  // never stretches the image: it stays (400,500)-(416,516)
    layer->addChild(sized);
    Sprite* parent = colourQuad(200, 100, Color3B::WHITE);
    parent->setPosition(240, 300);  // (140,250)-(340,350)
    parent->setOpacity(128);
    Sprite* child = colourQuad(50, 50, Color3B::RED);
    child->setPosition(25, 25);  // parent space: (0,0)-(50,50), world (140,250)-(190,300)
    child->setOpacity(128);
    // As a child of the faded quad, its opacity is multiplied by the parent's, and its position
    // counts from the parent's lower left corner.
    parent->addChild(child);
    layer->addChild(parent);
    DrawNode* line = DrawNode::create();
    // Both ends are the same point, so nothing but the round caps is left: a disc of radius 4
    // around (400, 100).
    line->drawSegment(Vec2(400, 100), Vec2(400, 100), 4, Color4F(0, 0, 1, 1));
    layer->addChild(line);
    Director::getInstance()->runFrame();

    struct Probe {
        const char* id;
        int x, y;
        uint32_t want;
    };
    // White at 128 over black is 128; red at 128*128/255 = 64 over that gives (160, 96, 96).
    const Probe probes[] = {
        {"quad-centre", 100, 700, kBlue},     {"quad-outside", 160, 700, kBlack},
        {"image-left", 294, 600, kGreen},     {"image-right", 305, 600, kRed},
        {"image-edge", 310, 600, kBlack},     {"sized-image", 410, 505, kRed},
        {"sized-not-stretched", 430, 530, kBlack}, {"faded-parent", 300, 330, 0xff808080u},
        {"faded-child", 150, 260, 0xffa06060u}, {"disc", 400, 100, kBlue},
        {"background", 10, 10, kBlack},
    };
    // Failures are collected instead of stopping at the first, so every probe is reported and the
    // frame is saved once at the end.
    bool ok = true;
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.id);
        const uint32_t got = frame().pixelAt(p.x, p.y);
        EXPECT_TRUE(near(got, p.want)) << "expected " << hex(p.want) << ", got " << hex(got);
        ok = ok && near(got, p.want);
    }
    if (!ok) {
        // Saved in the working directory, not in `dir`, which TearDown gives up, so the picture
        // can still be looked at after the run.
        const fs::path actual = fs::current_path() / "engine_render_screenshot.actual.png";
        frame().savePng(actual.string());
        ADD_FAILURE() << "actual frame written to " << actual;
    }

    // The PNG reads back as the same pixels, and saving is deterministic.
    ASSERT_TRUE(frame().savePng((dir / "shot1.png").string()));
    ASSERT_TRUE(frame().savePng((dir / "shot2.png").string()));
    Texture* back = Texture::createWithFile((dir / "shot1.png").string());
    ASSERT_NE(back, nullptr);
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would try to print vectors of 480 x 800 =
    // 384000 pixels on a mismatch.
    EXPECT_TRUE(back->getPixels() == frame().pixels());
    std::ifstream f1((dir / "shot1.png").string(), std::ios::binary), f2((dir / "shot2.png").string(), std::ios::binary);
    // The two files are compared byte for byte, which is stricter than equal pixels: the encoding
    // may not vary between saves either.
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(f1), {}) == std::string(std::istreambuf_iterator<char>(f2), {}));
    // savePng() must report a missing folder by returning false; it does not create the folder.
    EXPECT_FALSE(frame().savePng((dir / "no-such-dir" / "x.png").string()));
}

TEST_F(EngineRenderTest, ViewLetterboxesAndMapsFramePixelsUnclipped) {
    struct Row {
        const char* id;
        Size frameSize;
        Rect viewport;
        Vec2 pixel;
        Vec2 design;
    };
    // Frame pixels count y downwards, design points upwards. For 720x1280 the scale is
    // min(720/480, 1280/800) = 1.5, so the view is 1200 high with bands of 40. Frame y 10 lies in
    // the top band: 800 - (10 - 40) / 1.5 = 820, beyond the design's top edge and not clamped. In
    // the wide frame the scale is 1 and x 100 gives 100 - 260 = -160.
    const Row rows[] = {
        {"design-size", Size(480, 800), Rect(0, 0, 480, 800), Vec2(0, 0), Vec2(0, 800)},
        {"tall-frame-centre", Size(720, 1280), Rect(0, 40, 720, 1200), Vec2(360, 640), Vec2(240, 400)},
        {"tall-frame-band", Size(720, 1280), Rect(0, 40, 720, 1200), Vec2(0, 10), Vec2(0, 820)},
        {"wide-frame-band", Size(1000, 800), Rect(260, 0, 480, 800), Vec2(100, 800), Vec2(-160, 0)},
    };
    GLView* view = Director::getInstance()->getOpenGLView();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        // The same view is resized from row to row, so the viewport has to be worked out again at
        // each call and may keep nothing of the row before.
        view->setFrameSize(row.frameSize.width, row.frameSize.height);
        const Rect vp = view->getViewport();
        EXPECT_EQ(vp.origin, row.viewport.origin);
        EXPECT_EQ(vp.size, row.viewport.size);
        const Vec2 got = view->frameToDesign(row.pixel);
        EXPECT_NEAR(got.x, row.design.x, 1e-3);
        EXPECT_NEAR(got.y, row.design.y, 1e-3);
        // Resizing the frame changes the scale and the bands, never the design size that the game
        // lays itself out in.
        EXPECT_EQ(view->getDesignResolutionSize(), Size(480, 800));
    }
}

// The window opens as large as fits the usable screen, frame included, in the design's shape.
TEST_F(EngineRenderTest, WindowFitsTheUsableScreenInTheDesignShape) {
    struct Row {
        const char* id;
        backend::WindowSize usable;
        backend::WindowBorders borders;
        backend::WindowSize window;
    };
    // The shape 480:800 reduces to 3:5, and the expected sizes are whole multiples of it. In the
    // second row 728 - 30 - 4 = 694 is left for the height, room for 138 steps of 5, so 414x690.
    // The width limits the narrow row: 300 - 2 - 2 = 296 gives 98 steps, 294x490. Large screens
    // stop at the design size, and with no room at all one step, 3x5, remains.
    const Row rows[] = {
        {"1366x768, no window manager", {1366, 768}, {}, {459, 765}},
        {"1366x768, title bar and panel", {1366, 728}, {30, 1, 4, 1}, {414, 690}},
        {"1920x1080, title bar and panel", {1920, 1040}, {37, 0, 0, 0}, {480, 800}},
        {"1920x1080 at 150 %", {1280, 680}, {30, 0, 0, 0}, {390, 650}},
        {"exactly the design size", {480, 800}, {}, {480, 800}},
        {"one pixel short", {480, 799}, {}, {477, 795}},
        {"narrow", {300, 1000}, {0, 2, 0, 2}, {294, 490}},
        {"frame taller than the screen", {200, 50}, {60, 0, 0, 0}, {3, 5}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        const backend::WindowSize got = backend::fitWindow({480, 800}, row.usable, row.borders);
        EXPECT_EQ(got.width, row.window.width);
        EXPECT_EQ(got.height, row.window.height);
    }
    // A real window on SDL's stand-in display of 1024 x 768 opens at the fitted size.
    testsupport::ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    std::string error;
    // A failed creation returns null and explains itself in `error`, which the assertion below
    // prints.
    GLView* window = GLView::createWindow("Morvel", error);
    ASSERT_NE(window, nullptr) << error;
    // The height is the limit, as in the first row above: 768 holds 153 steps of 5, which gives
    // 459x765.
    EXPECT_EQ(window->getFrameSize(), Size(459, 765));
}

// --- tiled maps -------------------------------------------------------------------------------

// 3x2 map of 32-pixel tiles over a tileset of red (1) and green (2); row 0 is the top row.
// The hidden layer would paint everything green; the half-opaque one adds a blue tile.
std::string tmx(const std::string& tileset, const std::string& encoding, const std::string& data) {
    // `encoding` is pasted between the quotes as it stands, so a caller can close the quote and
    // add an attribute; the zlib row of the broken files does this to get a compression attribute.
    // In "glass", the fifth of six cells holds gid 3, which is row 1, column 1.
    return "<?xml version=\"1.0\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" width=\"3\" height=\"2\" "
           "tilewidth=\"32\" tileheight=\"32\">\n" +
           tileset + "<layer name=\"ground\" width=\"3\" height=\"2\"><data encoding=\"" + encoding + "\">" + data +
           "</data></layer>\n<layer name=\"hidden\" width=\"3\" height=\"2\" visible=\"0\"><data encoding=\"csv\">"
           "2,2,2,2,2,2</data></layer>\n<layer name=\"glass\" width=\"3\" height=\"2\" opacity=\"0.5\"><data "
           "encoding=\"csv\">0,0,0,0,3,0</data></layer>\n<objectgroup name=\"ignored\"/>\n</map>\n";
}

// A map element with the given attributes and one tile layer of one cell.
std::string mapOf(const std::string& attributes) {
    // Leaves out the tileset and the layer's size, so it suits maps that must be refused for their
    // own attributes.
    return "<?xml version=\"1.0\"?>\n<map orientation=\"orthogonal\" " + attributes +
           "><layer><data encoding=\"csv\">1</data></layer></map>\n";
}

// Also written out as the body of the external tileset file. The image source has no folder, so it
// has to be found beside the map or tileset file in res/stage, not under the asset root.
const char* kEmbeddedTileset =
    "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"32\" columns=\"3\"><image "
    "source=\"tiles.png\" width=\"96\" height=\"32\"/></tileset>\n";

TEST_F(EngineRenderTest, TiledMapLoadsEncodingsAndDrawsItsTiles) {
    // Three tiles of 32 pixels: gid 1 is red, 2 green and 3 blue.
    writeImage("res/stage/tiles.png", 96, 32, [](int x, int) { return x < 32 ? kRed : x < 64 ? kGreen : kBlue; });
    writeText("res/stage/t.tsx", std::string("<?xml version=\"1.0\"?>\n") + kEmbeddedTileset);
    // Layer "ground": 1, 2 | flipped 1, then 0 | 0 | 1 (little-endian base64 of the same gids).
    const std::string csv = "1,2,2147483649,\n0,0,1";
    // Six gids of 4 bytes are 24 bytes, which make exactly 32 base64 characters without padding.
    const std::string base64 = "AQAAAAIAAAABAACAAAAAAAAAAAABAAAA";
    const std::string external = "<tileset firstgid=\"1\" source=\"t.tsx\"/>\n";
    struct Row {
        const char* id;
        std::string tileset;
        std::string encoding;
        std::string data;
    };
    const Row rows[] = {
        {"csv", kEmbeddedTileset, "csv", csv},
        {"base64", kEmbeddedTileset, "base64", base64},
        {"external-tsx", external, "csv", csv},
    };
    Layer* layer = runScene();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        // Each row overwrites the same file, so create() must read it anew; a map remembered by
        // its path would hide the later rows' encodings.
        writeText("res/stage/map.tmx", tmx(row.tileset, row.encoding, row.data));
        TMXTiledMap* map = TMXTiledMap::create("res/stage/map.tmx");
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->getFileName(), "res/stage/map.tmx");
        // 3 x 2 tiles of 32 pixels. With the anchor at (0, 0) and the position set below, the map
        // covers (100,100)-(196,164), and the probes are tile centres: 116, 148 and 180 across,
        // 148 for the top row and 116 for the bottom one.
        EXPECT_EQ(map->getContentSize(), Size(96, 64));
        EXPECT_EQ(map->getAnchorPoint(), Vec2(0, 0));
        map->setPosition(100, 100);
        layer->addChild(map);
        Director::getInstance()->runFrame();
        EXPECT_EQ(hex(frame().pixelAt(116, 148)), hex(kRed));    // top row, column 0
        EXPECT_EQ(hex(frame().pixelAt(148, 148)), hex(kGreen));  // top row, column 1
        // This gid is 2147483649, or 0x80000001: gid 1 with the top bit set. The bit must be
        // masked off before the tile is looked up, or no tile would match.
        EXPECT_EQ(hex(frame().pixelAt(180, 148)), hex(kRed));    // flip bits ignored
        // Black here also proves that the invisible layer was skipped, since it has a green tile
        // in every cell.
        EXPECT_EQ(hex(frame().pixelAt(116, 116)), hex(kBlack));  // empty cell
        // Half opacity may round to 127 or 128, so this probe allows a tolerance. The ground cell
        // beneath is empty, so the blue blends over black.
        EXPECT_TRUE(near(frame().pixelAt(148, 116), 0xff000080u)) << hex(frame().pixelAt(148, 116));  // half blue
        EXPECT_EQ(hex(frame().pixelAt(180, 116)), hex(kRed));    // bottom row, column 2
        map->removeFromParent();
    }
}

TEST_F(EngineRenderTest, TiledMapRefusesBrokenFiles) {
    writeImage("res/stage/tiles.png", 96, 32, [](int, int) { return kRed; });
    struct Row {
        const char* id;
        std::string text;  // "" writes no file
        const char* why;
    };
    // Each row breaks one thing. The wide map measures 2000000000 x 32 = 64000000000 pixels,
    // beyond a 32-bit int, so the size must be computed in a wider type for the limit to catch it.
    // A spacing of -32 on 32-pixel tiles would give a step of 0 from tile to tile. The short data
    // has 2 gids for 6 cells, and a tile 33 high does not fit an image 32 high.
    const Row rows[] = {
        {"missing", "", "no such file"},
        {"not-xml", "<map", "cannot load"},
        {"zlib", tmx(kEmbeddedTileset, "base64\" compression=\"zlib", "AAAA"), "compressed"},
        {"xml-tiles", tmx(kEmbeddedTileset, "xml", ""), "not supported"},
        {"short-data", tmx(kEmbeddedTileset, "csv", "1,2"), "does not match"},
        {"no-tileset-image", tmx("<tileset firstgid=\"1\" tilewidth=\"32\" tileheight=\"32\"><image source=\"none.png\"/></tileset>",
                                 "csv", "1,1,1,1,1,1"),
         "none.png"},
        {"wider-than-int", mapOf("width=\"2000000000\" height=\"2\" tilewidth=\"32\" tileheight=\"32\""),
         "a map of 64000000000 x 64 pixels is larger than 8192 x 8192"},
        {"zero-tile-step", tmx("<tileset firstgid=\"1\" tilewidth=\"32\" tileheight=\"32\" spacing=\"-32\"><image "
                               "source=\"tiles.png\"/></tileset>", "csv", "1,1,1,1,1,1"),
         "negative spacing"},
        {"tile-taller-than-its-image", tmx("<tileset firstgid=\"1\" tilewidth=\"32\" tileheight=\"33\"><image "
                                           "source=\"tiles.png\"/></tileset>", "csv", "1,1,1,1,1,1"),
         "smaller than one tile"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        // Naming the file after the row keeps the rows apart, so the "missing" row really finds no
        // file.
        const std::string name = std::string("res/stage/") + row.id + ".tmx";
        if (!row.text.empty()) writeText(name, row.text);
        LogCapture::clear();
        EXPECT_EQ(TMXTiledMap::create(name), nullptr);
        // The reason must appear in exactly one line; a refusal that goes unexplained or is logged
        // twice fails.
        EXPECT_EQ(diagCount(row.why), 1u);
    }
}

// --- compositing ------------------------------------------------------------------------------

TEST_F(EngineRenderTest, ClearAndGroupsLeaveNothingBehind) {
    // As large as the view, so that while it is opaque it covers the frame completely and no
    // cleared pixel can be seen.
    writeImage("img/opaque.png", 480, 800, [](int, int) { return kRed; });
    Layer* layer = runScene();
    Sprite* opaque = Sprite::create("img/opaque.png");
    opaque->setPosition(240, 400);
    layer->addChild(opaque);
    Director::getInstance()->runFrame();
    EXPECT_EQ(hex(frame().pixelAt(10, 10)), hex(kRed));

    // Faded, the same image no longer hides the clear: it blends over black, not over last frame.
    opaque->setOpacity(128);
    Director::getInstance()->runFrame();
    // Over black, red at opacity 128 gives 255 * 128 / 255 = 128, or 0x80. Blended over the red of
    // the frame before, it would have stayed at ff.
    EXPECT_TRUE(near(frame().pixelAt(10, 10), 0xff800000u)) << hex(frame().pixelAt(10, 10));
    opaque->removeFromParent();

    // A group's layer is empty again for the next group, wherever the last one drew.
    Renderer& r = frame();
    // From here on the test draws into the renderer itself and reads through `r`; another call to
    // frame() would draw the scene over its work.
    r.clear(Color3B::BLACK);
    r.beginGroup();
    r.fillRect(Affine::translation(10, 10), Size(20, 20), Color3B(0, 255, 0), 255);
    r.endGroup(255);
    // Wipes the green square from the canvas but not by way of the group, so green at (15, 15)
    // below could only come from leftovers in the group's layer.
    r.clear(Color3B::BLACK);
    r.beginGroup();
    // Drawn well away from the first square: clearing just the area this group touches would leave
    // the old one in the layer.
    r.fillRect(Affine::translation(100, 100), Size(20, 20), Color3B(0, 0, 255), 255);
    r.endGroup(128);
    EXPECT_EQ(hex(r.pixelAt(15, 15)), hex(kBlack));
    EXPECT_EQ(hex(r.pixelAt(105, 105)), hex(0xff000080u));
}

TEST_F(EngineRenderTest, TintedCopiesBelongToTheirTexture) {
    // Label textures are freed and made again, often at the same address: a tinted copy must
    // never outlive its texture.
    const std::pair<uint32_t, uint32_t> rows[] = {{kRed, 0xff800000u}, {kGreen, 0xff008000u}, {kBlue, 0xff000080u}};
    for (const auto& [colour, tinted] : rows) {
        SCOPED_TRACE(hex(colour));
        // Same size and rect in each row, with only the texels changed, so a copy carried over
        // from the row before would show in the wrong colour.
        Texture* t = Texture::createWithPixels(4, 4, std::vector<uint32_t>(16, colour));
        t->retain();
        Renderer canvas(8, 8);
        canvas.clear(Color3B::BLACK);
        // The tint multiplies each channel: 255 * 128 / 255 = 128, so full red becomes 0x80 red.
        // The canvas is new in each row and cannot hold on to an earlier copy itself.
        canvas.drawTexture(*t, Rect(0, 0, 4, 4), Affine::translation(2, 2), Color3B(128, 128, 128), 255);
        EXPECT_EQ(hex(canvas.pixelAt(3, 3)), hex(tinted));
        t->release();
    }
}

TEST_F(EngineRenderTest, ScaledCopiesAreMadeOnceWithinTheirBudget) {
    // Two textures with equal texels but separate copies: what `a` keeps must count against what
    // `b` may ask for.
    Texture* a = Texture::createWithPixels(4, 4, std::vector<uint32_t>(16, kRed));
    Texture* b = Texture::createWithPixels(4, 4, std::vector<uint32_t>(16, kRed));
    a->retain();
    b->retain();
    AutoreleasePool::drain();  // the tests' references are the only ones
    // Only the size and startX vary between the keys of this test; a difference in any one of them
    // must give a separate copy.
    auto key = [](int width, int height, int32_t startX) {
        return Texture::ScaledKey{Rect(0, 0, 4, 4), Color3B::WHITE, width, height, 50000, -50000, startX, 0};
    };
    int fills = 0;
    // The callback runs only when the copy has to be made, so `fills` counts resamplings. It marks
    // the first texel to show that its output is what gets stored.
    auto ask = [&](Texture* t, const Texture::ScaledKey& k) {
        return t->scaledCopy(k, [&](uint32_t* texels) {
            ++fills;
            texels[0] = kGreen;
        });
    };
    // Each key is resampled once, then kept.
    const Texture::ScaledCopy* made = ask(a, key(8, 8, 0));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->texels.size(), 64u);
    EXPECT_EQ(hex(made->texels[0]), hex(kGreen));
    EXPECT_NE(ask(a, key(8, 8, 1)), nullptr);
    EXPECT_NE(ask(a, key(8, 8, 0)), nullptr);
    // Three requests but two fills: startX 1 is a new key, while the repeated startX 0 is answered
    // from the copy already made.
    EXPECT_EQ(fills, 2);

    // 6 MB held by one texture leave no room for 4 MB more until that texture is gone.
    ASSERT_NE(ask(a, key(1536, 1024, 0)), nullptr);
    // At 4 bytes a texel, 1536 x 1024 is 6 MB and 1024 x 1024 is 4 MB. The refusal is a null
    // result, and asking again just below must not get round it.
    EXPECT_EQ(ask(b, key(1024, 1024, 0)), nullptr);
    EXPECT_EQ(ask(b, key(1024, 1024, 0)), nullptr);
    // The pool was drained earlier, so this release drops the last reference: the texture goes and
    // its 6 MB return to the budget, which lets the same request by `b` succeed.
    a->release();
    EXPECT_NE(ask(b, key(1024, 1024, 0)), nullptr);
    b->release();
}

TEST_F(EngineRenderTest, ScaledCopiesOfAPartyLeaveRoomForAnotherTexture) {
    // Twenty units, each passing thirty frames twice: what each keeps is bounded, so a damage
    // number drawn after them still gets its copy.
    AutoreleasePool::drain();  // no copies of earlier textures
    // A copy takes 64 x 64 x 4 = 16384 bytes. If all 20 x 30 were kept, they would hold 9830400
    // bytes, so it is a bound on each texture that leaves room for one more.
    auto key = [](int32_t startX) {
        return Texture::ScaledKey{Rect(0, 0, 4, 4), Color3B::WHITE, 64, 64, 4096, -4096, startX, 0};
    };
    // The callback writes nothing, as this test looks only at whether a copy is given and not at
    // its pixels.
    auto ask = [&](Texture* t, int32_t startX) { return t->scaledCopy(key(startX), [](uint32_t*) {}); };
    std::vector<Texture*> party;
    for (int unit = 0; unit < 20; ++unit) {
        Texture* t = Texture::createWithPixels(4, 4, std::vector<uint32_t>(16, kRed));
        t->retain();
        party.push_back(t);
        for (int32_t place = 0; place < 30; ++place) {
            // The result is ignored on purpose: a unit may be refused some of its copies, as long
            // as the texture that comes last is not.
            ask(t, place);
            ask(t, place);
        }
    }
    Texture* number = Texture::createWithPixels(4, 4, std::vector<uint32_t>(16, kRed));
    number->retain();
    EXPECT_NE(ask(number, 0), nullptr);
    number->release();
    // Released after the check, since the party must still hold its copies while `number` asks for
    // one.
    for (Texture* t : party) t->release();
}

TEST_F(EngineRenderTest, ScaledImageMovedByWholePixelsDrawsTheSamePixels) {
    // A unit walking: its image (some texels half transparent) scaled 1.3 times at a fraction of
    // a pixel, resampled the first time, then drawn from the copy at whole-pixel moves.
    std::vector<uint32_t> px;
    // Red rises by 4 from texel to texel while blue falls, so no two texels are alike and a shift
    // by a single one would show. Every fifth texel has alpha 0x80.
    for (uint32_t i = 0; i < 64; ++i) px.push_back((i % 5 == 0 ? 0x80u : 0xffu) << 24 | (i * 4) << 16 | (255 - i * 4));
    Texture* t = Texture::createWithPixels(8, 8, std::move(px));
    t->retain();
    auto draw = [&](float x, float y, uint8_t opacity) {
        // A new canvas for each draw, so that whatever is reused between draws can only have been
        // kept with the texture.
        Renderer canvas(40, 40);
        canvas.clear(Color3B(90, 90, 90));
        Affine at = Affine::scaling(1.3f, 1.3f);
        at.tx = x;
        at.ty = y;
        canvas.drawTexture(*t, Rect(0, 0, 8, 8), at, Color3B::WHITE, opacity);
        std::vector<uint32_t> out;
        // The window starts 4 pixels before the whole part of the position and so moves along with
        // the image. At x 6.3 it covers 2 to 21, and the image, 8 x 1.3 = 10.4 wide, ends at 16.7,
        // with room on both sides.
        const int x0 = static_cast<int>(x) - 4, y0 = static_cast<int>(y) - 4;
        for (int row = 0; row < 20; ++row)
            for (int col = 0; col < 20; ++col) out.push_back(canvas.pixelAt(x0 + col, y0 + row));
        return out;
    };
    for (uint8_t opacity : {uint8_t{255}, uint8_t{140}}) {
        SCOPED_TRACE(opacity);
        const std::vector<uint32_t> first = draw(6.3f, 5.6f, opacity);
        // The first pair repeats the position of `first`, comparing a copy with the original draw.
        // The others are 13 pixels right, and 3 right and 12 up, so the fractions .3 and .6 stay
        // the same; with another fraction the pixels could differ.
        for (const auto& [x, y] : {std::pair{6.3f, 5.6f}, {19.3f, 5.6f}, {9.3f, 17.6f}}) {
            SCOPED_TRACE(x);
            EXPECT_EQ(draw(x, y, opacity), first);
        }
    }
    t->release();
}

TEST_F(EngineRenderTest, BackgroundIsWrittenOnlyWhereNothingOpaqueCoversIt) {
    // A screen's background (an opaque image over the whole frame) is put off and written only
    // where a later draw may show it: each frame must look as with the background written first.
    const int w = 40, h = 32;
    std::vector<uint32_t> px, half;
    // The unsigned product wraps around and its top 24 bits become the colour, scattering
    // neighbouring pixels far apart, so a background pixel that is missing or misplaced stands
    // out. The alpha is always ff, which makes the image opaque.
    for (int i = 0; i < w * h; ++i) px.push_back(0xff000000u | static_cast<uint32_t>(i * 2654435761u) >> 8);
    // Every third texel is opaque and the others half transparent, so the background must be
    // present under most of the sprite.
    for (int i = 0; i < 36; ++i) half.push_back((i % 3 ? 0x80u : 0xffu) << 24 | 0x00ff40u);
    Texture* back = Texture::createWithPixels(w, h, std::move(px));
    Texture* sprite = Texture::createWithPixels(6, 6, std::move(half));
    back->retain();
    sprite->retain();
    // A rotation without scaling, as 0.8 * 0.8 + 0.6 * 0.6 = 1. The sprite's edges then cross
    // pixel rows at a slant.
    Affine turned = Affine::translation(20, 4);
    turned.a = turned.d = 0.8f;
    turned.b = 0.6f;
    turned.c = -0.6f;
    struct Row {
        const char* name;
        std::function<void(Renderer&)> draw;
    };
    const Row rows[] = {
        {"background alone", [](Renderer&) {}},
        {"a whole-width band, and a sprite over its edge",
         [&](Renderer& r) {
             // Hides the background across the full width from y 10 to 18. The sprite below spans
             // y 15 to 21, so one part of it blends over the band and the rest over the
             // background.
             r.fillRect(Affine::translation(0, 10), Size(w, 8), Color3B(0, 0, 255), 255);
             r.drawTexture(*sprite, Rect(0, 0, 6, 6), Affine::translation(3, 15), Color3B::WHITE, 255);
         }},
        {"part-width opaque and faded fills",
         [&](Renderer& r) {
             // One pixel short of the full width: the last column still shows the background, so
             // these rows may not be treated as covered.
             r.fillRect(Affine::translation(0, 2), Size(w - 1, 6), Color3B(255, 0, 0), 255);
             r.fillRect(Affine::translation(5, 4), Size(10, 10), Color3B(0, 255, 0), 100);
         }},
        {"a turned sprite, a capsule and a scaled sprite",
         [&](Renderer& r) {
             r.drawTexture(*sprite, Rect(0, 0, 6, 6), turned, Color3B::WHITE, 255);
             r.drawSegment(Affine::identity(), Vec2(4, 26), Vec2(30, 26), 2, Color4F(1, 0, 0, 1), 255);
             r.drawTexture(*sprite, Rect(0, 0, 6, 6), Affine::scaling(1.5f, 1.5f) * Affine::translation(2, 1),
                           Color3B::WHITE, 200);
         }},
        {"a band, then a group over it",
         [&](Renderer& r) {
             r.fillRect(Affine::translation(0, 0), Size(w, 12), Color3B(0, 0, 255), 255);
             // The group is blended at 128 over the upper rows of the band and the background
             // above it, so both have to be in place when it ends.
             r.beginGroup();
             r.drawTexture(*sprite, Rect(0, 0, 6, 6), Affine::translation(10, 9), Color3B::WHITE, 255);
             r.endGroup(128);
             r.fillRect(Affine::translation(0, 20), Size(w, 4), Color3B(9, 9, 9), 255);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Read right after the background, it is written whole before the rest.
        auto frameOf = [&](bool written) {
            Renderer canvas(w, h);
            canvas.clear(Color3B(90, 90, 90));
            canvas.drawTexture(*back, Rect(0, 0, w, h), Affine::identity(), Color3B::WHITE, 255);
            if (written) canvas.pixelAt(0, 0);
            row.draw(canvas);
            // Without the early read, finish() is the last chance to write whatever background is
            // still put off before the pixels are taken.
            canvas.finish();
            return canvas.pixels();
        };
        const std::vector<uint32_t> first = frameOf(true), put = frameOf(false);
        // Reports the first difference and stops, to keep one fault from flooding the output.
        // Index 85 in a frame 40 wide is column 5 of row 2 from the top.
        for (size_t i = 0; i < first.size(); ++i)
            if (first[i] != put[i]) {
                ADD_FAILURE() << "at " << i % w << "," << i / w << " from the top: " << hex(put[i]) << " for "
                              << hex(first[i]);
                break;
            }
    }
    back->release();
    sprite->release();
}

TEST_F(EngineRenderTest, SoftEdgedImageIsCopiedInsideAndBlendedAtItsEdges) {
    // A dialog's background: opaque inside, a transparent rim (white, so a copy would show it) and
    // a half-transparent ring, drawn unscaled inside the frame and partly out of it, plain and tinted.
    const int w = 160, h = 120;
    // The alpha follows from the distance to the nearest edge: 0 and 1 are transparent, 2 and 3
    // half transparent, and from 4 inwards opaque. The same function builds the image and predicts
    // the result.
    const auto alphaAt = [&](int x, int y) {
        const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
        return edge < 2 ? 0u : edge < 4 ? 128u : 255u;
    };
    std::vector<uint32_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t a = alphaAt(x, y);
            px.push_back(a << 24 | (a == 0 ? 0xffffffu : static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(y) << 8));
        }
    Texture* t = Texture::createWithPixels(w, h, std::move(px));
    t->retain();
    const uint32_t grey = 90;
    struct Row {
        int x, y;
        Color3B tint;
    };
    // At (-30, 5) the image runs off the left side; at (100, 70) it ends at x 260 and y 190, past
    // the right and top edges of a 200x160 canvas. The last row adds a tint that keeps red alone.
    for (const Row& row : {Row{10, 10, Color3B::WHITE}, Row{-30, 5, Color3B::WHITE}, Row{100, 70, Color3B::WHITE},
                           Row{10, 10, Color3B(255, 0, 0)}}) {
        SCOPED_TRACE(std::to_string(row.x) + "," + std::to_string(row.y));
        Renderer canvas(200, 160);
        canvas.clear(Color3B(90, 90, 90));
        canvas.drawTexture(*t, Rect(0, 0, w, h), Affine::translation(row.x, row.y), row.tint, 255);
        int wrong = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x) {
                // Turns a canvas pixel back into a texel, with y turned over: for an image placed
                // at y 10, canvas row 10 shows texel row 119 and canvas row 129 shows row 0.
                const int tx = x - row.x, ty = h - 1 - (y - row.y);
                uint32_t want = 0xff000000u | grey << 16 | grey << 8 | grey;
                if (tx >= 0 && tx < w && ty >= 0 && ty < h) {
                    const uint32_t a = alphaAt(tx, ty);
                    const uint32_t r = a == 0 ? 0 : static_cast<uint32_t>(tx) * row.tint.r / 255;
                    const uint32_t g = a == 0 ? 0 : static_cast<uint32_t>(ty) * row.tint.g / 255;
                    // Plain source-over blending with colours not multiplied by alpha beforehand.
                    // A channel of 0 at alpha 128 over grey 90 gives 90 * 127 / 255 = 44.
                    const auto over = [&](uint32_t c) { return (c * a + grey * (255 - a)) / 255; };
                    want = 0xff000000u | over(r) << 16 | over(g) << 8 | over(0);
                }
                // All wrong pixels are counted, but just the first is described; the increment
                // sits behind the && and so runs for mismatches alone.
                if (!near(canvas.pixelAt(x, y), want) && wrong++ == 0)
                    ADD_FAILURE() << "at " << x << "," << y << ": " << hex(canvas.pixelAt(x, y)) << " for " << hex(want);
            }
        EXPECT_EQ(wrong, 0);
    }
    t->release();
}

TEST_F(EngineRenderTest, ScaledSpriteIsDrawnAtWholePixelsAndZoomsInScaleSteps) {
    // A hit effect growing as it floats: draws within one step of scale and one pixel look the
    // same, so they come from one copy. At a fixed scale (a walking unit) too, a fraction of a
    // pixel off looks the same, and a pixel off is the same picture a pixel along.
    writeImage("img/hit.png", 8, 8, [](int x, int y) { return (x + y) % 3 ? kRed : 0x80ffffffu; });
    Layer* layer = runScene();
    Sprite* hit = Sprite::create("img/hit.png");
    hit->setAnchorPoint(Vec2(0, 0));
    layer->addChild(hit);
    // Moves and scales the one sprite, runs a frame and returns the lower left 24x24 pixels. The
    // largest case fits: 8 x 1.5 = 12 pixels from x 7.2 end at 19.2.
    const auto drawn = [&](float x, float y, float scale) {
        hit->setPosition(x, y);
        hit->setScale(scale);
        Director::getInstance()->runFrame();
        const Renderer& r = frame();
        std::vector<uint32_t> out;
        for (int row = 0; row < 24; ++row)
            for (int col = 0; col < 24; ++col) out.push_back(r.pixelAt(col, row));
        return out;
    };
    // The picture is not used: this frame gives the sprite a scale of 1, so that the next draw is
    // a change of scale.
    drawn(6.3f, 5.6f, 1.f);
    const std::vector<uint32_t> zoomed = drawn(6.3f, 5.6f, 1.30f);
    // Both positions round to (6, 6), and 1.30 and 1.31 fall within one scale step, so the
    // pictures must be identical and not merely close.
    EXPECT_EQ(drawn(6.1f, 5.8f, 1.31f), zoomed);
    EXPECT_NE(drawn(6.1f, 5.8f, 1.5f), zoomed);
    // Drawn a second time at 1.5, so the scale has not changed since the frame before and this is
    // the fixed-scale case.
    const std::vector<uint32_t> fixed = drawn(6.1f, 5.8f, 1.5f);
    // (5.9, 6.2) and (6.1, 5.8) both round to (6, 6), though they lie on different sides of it.
    EXPECT_EQ(drawn(5.9f, 6.2f, 1.5f), fixed);
    const std::vector<uint32_t> along = drawn(7.2f, 5.8f, 1.5f);
    // Row by row, columns 0 to 22 of the first picture must equal columns 1 to 23 of the one a
    // pixel to the right. The last column has no partner and is left out.
    for (int row = 0; row < 24; ++row)
        EXPECT_TRUE(std::equal(fixed.begin() + row * 24, fixed.begin() + row * 24 + 23, along.begin() + row * 24 + 1))
            << "row " << row;
}

// --- transitions ------------------------------------------------------------------------------

TEST_F(EngineRenderTest, TransitionsBlendAndSlideAtTheirMidpoint) {
    struct Row {
        const char* id;
        bool crossFade;
        int x;
        // At the midpoint the cross-fade holds half of each colour, 0x80 red and 0x80 blue. The
        // incoming scene of the slide covers the left half, x 0 to 240, so x 100 is blue while x
        // 400 is still red.
        uint32_t want;
    };
    // Red runs, blue comes in over 10 frames; 5 frames in is the midpoint.
    const Row rows[] = {
        {"cross-fade", true, 240, 0xff800080u},
        {"move-in-left-incoming", false, 100, kBlue},
        {"move-in-left-outgoing", false, 400, kRed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        Layer* red = runScene();
        Sprite* full = colourQuad(480, 800, Color3B(255, 0, 0));
        full->setPosition(240, 400);
        red->addChild(full);
        Scene* blue = Scene::create();
        Layer* blueLayer = Layer::create();
        Sprite* fullBlue = colourQuad(480, 800, Color3B(0, 0, 255));
        fullBlue->setPosition(240, 400);
        blueLayer->addChild(fullBlue);
        blue->addChild(blueLayer);
        // Ten frames' worth of time at 55 frames a second, so that five frames make exactly half
        // of it.
        const float d = 10.f / 55;
        Director::getInstance()->replaceScene(row.crossFade ? TransitionCrossFade::create(d, blue)
                                                            : TransitionMoveInL::create(d, blue));
        Director::getInstance()->runFrame();  // the transition starts at this frame's switch
        for (int i = 0; i < 5; ++i) Director::getInstance()->runFrame();
        // Guards the probe: once the transition has ended the frame is plain blue, and the
        // incoming row of the slide would pass without testing anything.
        ASSERT_TRUE(Director::getInstance()->isTransitionRunning());
        const uint32_t got = frame().pixelAt(row.x, 400);
        EXPECT_TRUE(near(got, row.want)) << "expected " << hex(row.want) << ", got " << hex(got);
        // Ends the row in the middle of its transition. The reset also drops the view, so a new
        // one is attached before the next row's runScene().
        Director::getInstance()->reset();
        startView();
    }
}

}  // namespace
