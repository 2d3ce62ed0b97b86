// Labels as the game sets them: the stand-ins for the fonts it asks for, and the wrap rule against
// the game's own boxes, checked on the pixels of headless frames.
#include "Director.h"
#include "FileUtils.h"
#include "HeadlessView.h"
#include "Label.h"
#include "Layer.h"
#include "Renderer.h"
#include "Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace engine;

namespace {

constexpr uint32_t kBlack = 0xff000000u;

struct Ink {
    int left = 0, right = 0, bottom = 0, top = 0;  // world pixels, exclusive right and top
};

struct LabelTest : testing::Test {
    void SetUp() override {
        testsupport::attachHeadlessView();
        Director* director = Director::getInstance();
        Scene* scene = Scene::create();
        layer = Layer::create();
        scene->addChild(layer);
        director->runWithScene(scene);
        director->runFrame();
    }

    void TearDown() override { Director::getInstance()->reset(); }

    // Draws `label` alone at the middle of the screen and returns the extent of its ink.
    Ink inkOf(Label* label) {
        label->setPosition(240, 400);
        layer->addChild(label);
        Director::getInstance()->runFrame();
        const Renderer& frame = Director::getInstance()->drawFrame();
        Ink ink{480, 0, 800, 0};
        for (int y = 0; y < 800; ++y)
            for (int x = 0; x < 480; ++x)
                if (frame.pixelAt(x, y) != kBlack) {
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x + 1);
                    ink.bottom = std::min(ink.bottom, y);
                    ink.top = std::max(ink.top, y + 1);
                }
        label->removeFromParent();
        return ink;
    }

    Layer* layer = nullptr;
};

// The Japanese gothics set Latin proportionally, as their stand-in must: narrow letters take
// less room than wide ones. Times New Roman's stand-in has its metrics.
TEST_F(LabelTest, StandInsKeepTheKindOfTheRequestedFont) {
    for (const char* font : {"fonts/HiraginoKakuGoStdNW3.otf", "fonts/HiraginoKakuGoStdNW8.otf",
                             "fonts/Times New Roman.ttf", "fonts/Times New Roman Bold Italic.ttf"}) {
        SCOPED_TRACE(font);
        const float narrow = Label::createWithTTF("iiiiiiiiii", font, 20)->getContentSize().width;
        const float wide = Label::createWithTTF("MMMMMMMMMM", font, 20)->getContentSize().width;
        EXPECT_LT(narrow, wide * 0.5f);
    }
    // Times New Roman sets "Reincarnation" at 22 points about 123 pixels wide.
    const float times = Label::createWithTTF("Reincarnation", "fonts/Times New Roman.ttf", 22)->getContentSize().width;
    EXPECT_NEAR(times, 123.f, 3.f);
}

// Texts of the game in the boxes it gives them stay on one line: the outline does not narrow the
// wrap width, and a word longer than its box overflows it whole instead of losing its last letters.
TEST_F(LabelTest, GameCaptionsStayOnOneLineInTheirBoxes) {
    struct Row {
        const char* id;
        const char* font;
        float size;
        Size box;
        int outline;
        const char* text;
    };
    const Row rows[] = {
        {"extra round banner", "fonts/Times New Roman.ttf", 32, Size(120, 40), 2, "Round  2"},
        {"status page caption", "fonts/Times New Roman.ttf", 22, Size(120, 50), 0, "Reincarnation"},
        {"bonus panel caption", "fonts/Times New Roman.ttf", 18, Size(100, 40), 0, "Reincarnation"},
        {"button caption", "fonts/HiraginoKakuGoStdNW8.otf", 24, Size(210, 60), 2, "Reincarnation"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        const Ink alone = inkOf(Label::createWithTTF(row.text, row.font, row.size));
        Label* boxed = Label::createWithTTF("", row.font, row.size, row.box, TextHAlignment::CENTER, TextVAlignment::CENTER);
        if (row.outline > 0) boxed->enableOutline(Color3B::BLACK, row.outline);
        boxed->setString(row.text);
        const Ink ink = inkOf(boxed);
        EXPECT_LT(ink.top - ink.bottom, (alone.top - alone.bottom) * 3 / 2 + 2 * row.outline) << "wrapped onto a second line";
        EXPECT_GE(ink.right - ink.left, alone.right - alone.left) << "letters lost";
    }
}

TEST_F(LabelTest, LongWordsGoWholeOnTheirOwnLine) {
    const char* font = "fonts/Times New Roman.ttf";
    const float word = Label::createWithTTF("Reincarnation", font, 20)->getContentSize().width;
    const float line = Label::createWithTTF("Reincarnation", font, 20)->getContentSize().height;
    Label* l = Label::createWithTTF("a Reincarnation b", font, 20, Size(word / 2, 0));
    const float h = l->getContentSize().height;
    EXPECT_GT(h, line * 2.5f) << "three lines: a / Reincarnation / b";
    EXPECT_LT(h, line * 3.5f);
    const Ink ink = inkOf(l);
    EXPECT_GE(static_cast<float>(ink.right - ink.left), word - 2) << "the word is drawn whole past the box";
}

// IPA's descenders reach below the font's own descent; they are drawn whole, not cut at it.
TEST_F(LabelTest, DescendersAreDrawnWhole) {
    for (const char* font : {"fonts/HiraginoKakuGoStdNW3.otf", "fonts/HiraginoKakuGoStdNW8.otf"}) {
        SCOPED_TRACE(font);
        const Ink flat = inkOf(Label::createWithTTF("ou", font, 24));
        Label* boxed = Label::createWithTTF("", font, 24, Size(390, 40), TextHAlignment::LEFT, TextVAlignment::CENTER);
        boxed->setString("ou");
        const Ink flatBoxed = inkOf(boxed);
        const Ink deep = inkOf(Label::createWithTTF("you", font, 24));
        boxed = Label::createWithTTF("", font, 24, Size(390, 40), TextHAlignment::LEFT, TextVAlignment::CENTER);
        boxed->setString("you");
        const Ink deepBoxed = inkOf(boxed);
        EXPECT_EQ(deep.top, flat.top) << "the line stays where it was";
        EXPECT_GE(flat.bottom - deep.bottom, 4) << "the tail of the y";
        EXPECT_EQ(deepBoxed.top, flatBoxed.top);
        EXPECT_GE(flatBoxed.bottom - deepBoxed.bottom, 4);
    }
}

}  // namespace
