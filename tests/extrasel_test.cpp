// The extra mode's course choice and party choice played through the driver: title, extra
// button, a course, the party grid; checked in the preferences, the texts shown, the scene stack,
// the audio record and the database.
#include <gtest/gtest.h>

#include "DbCheck.h"
#include "DesignPoints.h"
#include "GameTestSupport.h"
#include "Labels.h"

#include "ModeSelectScene.h"
#include "ModeUnitLayer.h"
#include "ModeUnitSelect.h"

#include "Director.h"
#include "Driver.h"
#include "Label.h"
#include "Log.h"
#include "Menu.h"
#include "Node.h"
#include "TMXTiledMap.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

using namespace testsupport::points;

// Design points of this screen on the 480 x 800 area.
const Vec2 kArrowLeft(145, 110);
const Vec2 kArrowRight(345, 110);
const Vec2 kEmpty(300, 50);  // nothing but the party grid's gesture listener takes a touch here

// The complete audio record line for the menu music. The title and the course choice are both
// expected to write it when they are entered again.
const char* kMusic = "music play res/BGM/bgm_RPG_tail2_01_Mugen.mp3 loop=1";

using testsupport::contains;

// Grid cells carry triangular-number tags: cell 0 is 100, 1 is 101, 2 is 103, 3 is 106, 6 is 121
// and 11 is 166. The steps grow by one each time, so no two cells share a tag.
int cellTag(int j) { return 100 + j * (j + 1) / 2; }

}  // namespace

// Fixture without a SetUp: each test calls start() itself, because language and database setup
// differ. toCourse() goes on from the title and toParty() from there through a course button, so
// screens are reached by taps alone and in that order. Preferences a screen reads while it is
// built have to be set before the step that opens it.
class ExtraselTest : public ::testing::Test {
protected:
    void TearDown() override {
        d.reset();
        LogCapture::clear();
    }

    // A fresh install on the title with its bonus notice closed; `setup` runs on the new database.
    void start(LanguageType language, const std::string& setup = "") {
        ASSERT_NO_FATAL_FAILURE(testsupport::launchGame(d, language));
        d->frames(1);
        // Runs before any extra screen is built, so scores, deleted courses and unit locks are in
        // place when those screens read them.
        if (!setup.empty()) exec(setup);
        d->tap(kDialogOk);
        ASSERT_EQ(screenName(), "TopScene");
    }

    void toCourse() {
        d->tap(kTitleExtra);
        d->frames(1);
        ASSERT_EQ(screenName(), "ModeSelectScene");
    }

    // Goes through the real course button rather than opening the screen directly, so the course
    // number is stored on the way, as the sortie test relies on.
    void toParty(int course) {
        toCourse();
        d->tap(courseButton(course));
        d->frames(1);
        ASSERT_EQ(screenName(), "ModeUnitSelect");
    }

    void exec(const std::string& statements) { testsupport::sqlExec(testsupport::gameDb(*d), statements); }
    std::string sql(const std::string& query) const { return testsupport::sqlOne(testsupport::gameDb(*d), query); }

    // The id of the unit list's row n, as the party grid reads it.
    int unitAt(int n) const { return std::stoi(sql("SELECT id FROM unit LIMIT 1 OFFSET " + std::to_string(n))); }

    // Gives an empty name when there is no screen, so a comparison fails with a readable message
    // instead of a crash.
    std::string screenName() const {
        Node* screen = d->screenLayer();
        return screen ? screen->getName() : "";
    }
    // The three slots in order, as text, so they compare directly with ids read from the database;
    // "0" is a free slot.
    std::vector<std::string> prefs() const {
        return {std::to_string(d->prefGet("pref_extra_unit1")), std::to_string(d->prefGet("pref_extra_unit2")),
                std::to_string(d->prefGet("pref_extra_unit3"))};
    }
    // Null when the page has no cell j, which the page test uses to count the cells shown.
    ModeUnitLayer* cell(int j) const { return dynamic_cast<ModeUnitLayer*>(d->findByTagPath({cellTag(j)})); }
    std::string labelText(const std::vector<int>& path) const { return testsupport::labelText(d->findByTagPath(path)); }
    // The tags of the page's arrows, left to right.
    std::vector<int> arrows() const {
        // The menu has tag 9, the left arrow 11 and the right arrow 12. The list stays empty when
        // there is no menu.
        std::vector<int> tags;
        if (Node* menu = d->findByTagPath({9})) {
            for (Node* item : menu->getChildren()) tags.push_back(item->getTag());
        }
        return tags;
    }
    // The warning toasts on the screen now (each fades out within 3.5 s).
    size_t toasts() const { return testsupport::toastCount(d->screenLayer()); }
    void expectIntact() const { testsupport::expectIntact(testsupport::gameDb(*d)); }

    std::unique_ptr<Driver> d;
};

TEST_F(ExtraselTest, ExtraselCourseButtonsShowScoreAndStoreCourse) {
    const struct {
        const char* id;
        LanguageType language;
        int course;
        const char* setup;
        std::vector<std::string> labels;  // number, name, description, score
        const char* font;
        const char* map;  // "" when the party choice shows none
    } table[] = {
        {"english course 1", LanguageType::ENGLISH, 1, "UPDATE extramode SET score = 1234 WHERE id = 1",
         {"Extra1", "Beginner Course", "A 10 round trial", "Best Score 1234pt"}, "fonts/Times New Roman.ttf",
         "res/main_stage/extra01.tmx"},
        {"negative score", LanguageType::ENGLISH, 2, "UPDATE extramode SET score = -35 WHERE id = 2",
         {"Extra2", "Expert Course", "15 rounds of strong foes", "Best Score -35pt"}, "fonts/Times New Roman.ttf",
         "res/main_stage/extra02.tmx"},
        {"japanese course 3", LanguageType::JAPANESE, 3, "",
         {"Extra3", "上級コース", "20ラウンドの死闘", "Best Score 0pt"}, "fonts/HiraginoKakuGoStdNW3.otf",
         "res/main_stage/extra03.tmx"},
        {"course without row", LanguageType::ENGLISH, 3, "DELETE FROM extramode WHERE id = 3",
         {"Extra", "", "", "Best Score pt"}, "fonts/Times New Roman.ttf", ""},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.id);
        start(row.language, row.setup);
        // No course button stores 9, so the later check shows that the tap itself wrote the
        // preference.
        d->prefSet("pref_extra_mode", 9);
        toCourse();
        // The course's four labels, in the order they were added after the menu (tag 5).
        std::vector<std::string> labels;
        Node* screen = d->screenLayer();
        for (Node* child : screen->getChildren()) {
            auto* label = dynamic_cast<Label*>(child);
            // The labels looked for have no tag of their own, which leaves -1; tagged labels and
            // other kinds of node are passed over.
            if (label == nullptr || child->getTag() != -1) continue;
            const float top = 800 - 110 * row.course;
            // Each course owns a band of heights 50 high: 570 to 620 for course 1, 460 to 510 for
            // course 2 and 350 to 400 for course 3. The bands don't overlap, so labels of another
            // course can't slip in.
            if (child->getPositionY() <= top - 70 && child->getPositionY() >= top - 120) {
                labels.push_back(label->getString());
                EXPECT_EQ(label->getFontFile(), row.font);
            }
        }
        EXPECT_EQ(labels, row.labels);
        if (row.course == 1) {
            EXPECT_TRUE(d->screenshot(d->dataDir() + "course.png"));
        }
        // The result is dropped on purpose: reading takes the lines recorded so far, so that those
        // checked below come from the tap.
        d->audio();

        d->tap(Vec2(240, 800 - 90 - 110 * row.course));
        d->frames(1);
        EXPECT_EQ(d->prefGet("pref_extra_mode"), row.course);
        // The course choice is replaced, not kept underneath, so the stack still has two entries.
        EXPECT_EQ(d->stack(), (std::vector<std::string>{"0 \"\"", "1 \"ModeUnitSelect\""}));
        const std::vector<std::string> audio = d->audio();
        EXPECT_TRUE(contains(audio, "effect res/SE/Select.mp3"));
        EXPECT_TRUE(contains(audio, "music stop"));
        auto* map = dynamic_cast<TMXTiledMap*>(d->findByTagPath({4}));
        // A missing map node gives an empty name, which is what the row for a course without data
        // expects.
        EXPECT_EQ(map ? map->getFileName() : "", row.map);
        expectIntact();
    }
}

TEST_F(ExtraselTest, ExtraselLeavingGoesBackOneScreen) {
    const struct {
        const char* id;
        bool party;  // start on the party choice, else on the course choice
        bool header;  // the header's back button, else the back key
        const char* after;
        bool musicStop;
    } table[] = {
        {"course back key", false, false, "TopScene", false},
        {"course header", false, true, "TopScene", true},
        {"party back key", true, false, "ModeSelectScene", false},
        {"party header", true, true, "ModeSelectScene", true},
    };
    // The header button and the back key lead to the same screen, but only the header stops the
    // music first. In both cases the screen arrived at starts it again.
    for (const auto& row : table) {
        SCOPED_TRACE(row.id);
        start(LanguageType::ENGLISH);
        if (row.party) {
            toParty(1);
        } else {
            toCourse();
        }
        // A weak reference doesn't keep the screen alive, so it reads null further down only if
        // the screen was really destroyed and not just covered.
        WeakRef<Node> left(d->screenLayer());
        d->audio();
        if (row.header) {
            d->tap(kHeaderBack);
        } else {
            d->keyBack();
        }
        d->frames(1);
        // The trip out and back leaves one emptied title scene underneath.
        EXPECT_EQ(d->stack(), (std::vector<std::string>{"0 \"\"", std::string("1 \"") + row.after + "\""}));
        EXPECT_EQ(left.get(), nullptr);
        const std::vector<std::string> audio = d->audio();
        EXPECT_EQ(contains(audio, "music stop"), row.musicStop);
        EXPECT_TRUE(contains(audio, kMusic));  // the new screen starts the music from its beginning
    }
}

TEST_F(ExtraselTest, ExtraselPartySlotsFillRefuseAndFree) {
    // Unlocks all units but the sixth. Row ids start at 1 and cells at 0, so the locked one is
    // cell 5.
    start(LanguageType::ENGLISH, "UPDATE unit SET lock_flg = 0; UPDATE unit SET lock_flg = 1 WHERE rowid = 6;");
    // Leftover ids from an earlier visit; opening the party choice must reset all three to 0, as
    // the first check after it requires.
    for (const char* key : {"pref_extra_unit1", "pref_extra_unit2", "pref_extra_unit3"}) d->prefSet(key, 7);
    toParty(1);
    EXPECT_EQ(prefs(), (std::vector<std::string>{"0", "0", "0"}));
    EXPECT_EQ(labelText({16}), "Battle Unit 0 / 3");
    const int a = unitAt(0), b = unitAt(1), c = unitAt(2), u4 = unitAt(3);

    // Sortie with nobody chosen: the toast, and the screen stays.
    d->tap(kSortie);
    EXPECT_NE(d->findLabel("Sortie unit is not selected "), nullptr);
    EXPECT_EQ(screenName(), "ModeUnitSelect");

    // The steps build on each other, so their order can't be changed. Taking A out leaves slot 1
    // free without moving B and C, and the next unit chosen goes into that free slot: {A, B, C},
    // then {0, B, C}, then {U4, B, C}. A refused fourth unit changes neither slots nor count.
    const struct {
        const char* id;
        int cell;
        std::vector<std::string> prefs;
        int count;
        bool cellChosen;
        const char* toast;  // "" for none
    } steps[] = {
        {"choose A", 0, {std::to_string(a), "0", "0"}, 1, true, ""},
        {"choose B", 1, {std::to_string(a), std::to_string(b), "0"}, 2, true, ""},
        {"choose C", 2, {std::to_string(a), std::to_string(b), std::to_string(c)}, 3, true, ""},
        {"fourth refused", 3, {std::to_string(a), std::to_string(b), std::to_string(c)}, 3, false,
         "Battle unit is up to 3 unit ."},
        {"take A out", 0, {"0", std::to_string(b), std::to_string(c)}, 2, false, ""},
        {"fourth fills slot 1", 3, {std::to_string(u4), std::to_string(b), std::to_string(c)}, 3, true, ""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.id);
        // A toast from an earlier step may still be fading, so the check compares the increase
        // rather than the absolute number.
        const size_t toastsBefore = toasts();
        d->tap(partyCell(step.cell));
        EXPECT_EQ(prefs(), step.prefs);
        EXPECT_EQ(labelText({16}), "Battle Unit " + std::to_string(step.count) + " / 3");
        ASSERT_NE(cell(step.cell), nullptr);
        EXPECT_EQ(cell(step.cell)->getSelected(), step.cellChosen ? 1 : 0);
        EXPECT_EQ(labelText({cellTag(step.cell), 7}), step.cellChosen ? "Battle" : "");
        EXPECT_EQ(toasts(), toastsBefore + (*step.toast != '\0' ? 1 : 0));
        EXPECT_TRUE(*step.toast == '\0' || d->findLabel(step.toast) != nullptr);
    }
    // The unit now in slot 1 stands in the middle, the other two behind it.
    const struct {
        int tag;
        Vec2 position;
    } icons[] = {{13, Vec2(240, 620)}, {14, Vec2(190, 630)}, {15, Vec2(290, 630)}};
    for (const auto& icon : icons) {
        Node* node = d->findByTagPath({icon.tag});
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->getPosition() == icon.position) << icon.tag;
        EXPECT_FLOAT_EQ(node->getScale(), 1.3f);
    }

    // A locked unit's cell shows the lock image alone and takes no tap.
    ASSERT_NE(cell(5), nullptr);
    EXPECT_EQ(cell(5)->getChildrenCount(), 1u);
    EXPECT_NE(cell(5)->getChildByTag(8), nullptr);
    const std::vector<std::string> before = prefs();
    d->tap(partyCell(5));
    EXPECT_EQ(prefs(), before);

    // Coming back by the back key clears the party.
    d->keyBack();
    d->frames(1);
    // The height 600 is that of course 1's button, the same point as 800 - 90 - 110 * 1 in the
    // course test.
    d->tap(Vec2(240, 800 - 200));
    d->frames(1);
    ASSERT_EQ(screenName(), "ModeUnitSelect");
    EXPECT_EQ(prefs(), (std::vector<std::string>{"0", "0", "0"}));
    EXPECT_EQ(cell(0)->getSelected(), 0);
    EXPECT_TRUE(d->screenshot(d->dataDir() + "party.png"));
    expectIntact();
}

TEST_F(ExtraselTest, ExtraselPagesTurnBySwipeAndArrow) {
    // Pages are stored from 0 and shown from 1. The first two rows pin the swipe threshold: moving
    // 61 turns the page, while 60 still counts as a tap. Swiping past the first or last page is
    // logged as a swipe but leaves the page alone, and a vertical move does nothing.
    const struct {
        const char* id;
        int page;  // stored before the screen is built
        int gesture;  // 0 swipe, 1 arrow, 2 long tap, 3 tap
        Vec2 from, to;
        int after;
        const char* log;
    } table[] = {
        {"swipe left 61", 0, 0, Vec2(300, 50), Vec2(239, 50), 1, "Swipe 左 LEFT."},
        {"swipe left 60 is a tap", 0, 0, Vec2(300, 50), Vec2(240, 50), 0, "onTap called."},
        {"swipe right", 2, 0, Vec2(200, 50), Vec2(300, 50), 1, "Swipe 右 RIGHT."},
        {"swipe right on first page", 0, 0, Vec2(200, 50), Vec2(300, 50), 0, "Swipe 右 RIGHT."},
        {"swipe left on last page", 2, 0, Vec2(300, 50), Vec2(200, 50), 2, "Swipe 左 LEFT."},
        {"swipe up", 1, 0, Vec2(300, 50), Vec2(300, 130), 1, ""},
        {"arrow right", 0, 1, kArrowRight, kArrowRight, 1, ""},
        {"arrow left", 1, 1, kArrowLeft, kArrowLeft, 0, ""},
        {"long tap", 1, 2, kEmpty, kEmpty, 1, "onLongTapEnded called."},
        {"tap", 1, 3, kEmpty, kEmpty, 1, "onTap called."},
    };
    // Indexed by page: the first page has only the right arrow, the middle one both, and the last
    // only the left, so there is no arrow that leads outside the range.
    const std::vector<std::vector<int>> arrowsOn = {{12}, {11, 12}, {11}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.id);
        start(LanguageType::ENGLISH);
        d->prefSet("pref_extra_unit_page", row.page);
        toParty(1);
        EXPECT_EQ(arrows(), arrowsOn[row.page]);
        // Cleared once the screen is up, so the log holds only what the gesture caused.
        LogCapture::clear();
        // The two holds lie on either side of the long tap limit: 0.6 s must count as long and 0.4
        // s as an ordinary tap.
        switch (row.gesture) {
            case 0: d->swipe(row.from, row.to, 0.2); break;
            case 1: d->tap(row.from); break;
            case 2: d->hold(row.from, 0.6); break;
            default: d->hold(row.from, 0.4); break;
        }
        EXPECT_EQ(d->prefGet("pref_extra_unit_page"), row.after);
        EXPECT_EQ(labelText({10}), std::to_string(row.after + 1) + " / 3 ");
        EXPECT_EQ(arrows(), arrowsOn[row.after]);
        const std::vector<std::string>& log = LogCapture::gameLines();
        const std::string expected = row.log;
        EXPECT_TRUE(expected.empty() || contains(log, expected));
        // rfind with position 0 tests whether the expected text begins with "Swipe". Rows with no
        // expected text, the upward move and the arrows, thereby also require that no swipe was
        // logged.
        EXPECT_EQ(contains(log, "Swipe"), expected.rfind("Swipe", 0) == 0);
        // A long tap reports its begin and end, never a tap; a swipe reports no tap.
        EXPECT_EQ(contains(log, "onLongTapBegan called."), row.gesture == 2);
        EXPECT_EQ(contains(log, "onTap called."), expected == "onTap called.");
        // Page 2 holds rows 24 to 30: seven cells under the tags 100 to 121.
        const int cells = row.after == 2 ? 7 : 12;
        // Twelve cells fill a page, so the 31 units make 12 + 12 + 7. The loop covers all twelve
        // places and so checks that the unused ones are absent too.
        for (int j = 0; j < 12; ++j) EXPECT_EQ(cell(j) != nullptr, j < cells) << j;
    }
}

TEST_F(ExtraselTest, ExtraselPageOutOfRangeShowsFirstPage) {
    start(LanguageType::ENGLISH);
    d->prefSet("pref_extra_unit_page", -1);
    toParty(1);
    EXPECT_EQ(labelText({10}), "1 / 3 ");
    EXPECT_NE(cell(11), nullptr);
    d->tap(kArrowRight);
    // The arrow leads to page 1, so it counts from the first page that is shown; counting from the
    // stored -1 would give 0.
    EXPECT_EQ(d->prefGet("pref_extra_unit_page"), 1);
}

TEST_F(ExtraselTest, ExtraselJapaneseTexts) {
    start(LanguageType::JAPANESE);
    toCourse();
    EXPECT_NE(d->findLabel("ゲームモードを選択してください。"), nullptr);
    EXPECT_NE(d->findLabel("Extraでは育成した勇者で"), nullptr);
    EXPECT_TRUE(d->screenshot(d->dataDir() + "course_ja.png"));
    d->tap(courseButton(1));
    d->frames(1);
    ASSERT_EQ(screenName(), "ModeUnitSelect");
    EXPECT_NE(d->findLabel("出撃ユニットを選択してください"), nullptr);
    EXPECT_EQ(labelText({16}), "出撃ユニット 0 / 3");
    // Tapped before a unit is chosen, since the toast for an empty party appears only then.
    d->tap(kSortie);
    EXPECT_NE(d->findLabel("出撃ユニットが未選択です"), nullptr);
    d->tap(partyCell(0));
    EXPECT_EQ(labelText({cellTag(0), 7}), "出撃");
    EXPECT_EQ(labelText({16}), "出撃ユニット 1 / 3");
    EXPECT_TRUE(d->screenshot(d->dataDir() + "party_ja.png"));
}

TEST_F(ExtraselTest, ExtraselSortieHandsPartyToBattle) {
    start(LanguageType::ENGLISH);
    toParty(2);
    // Slots fill in the order of the taps, not of the grid: cell 1 is tapped first and so takes
    // slot 1, cell 0 takes slot 2, and slot 3 stays 0.
    d->tap(partyCell(1));
    d->tap(partyCell(0));
    const std::vector<std::string> party = {std::to_string(unitAt(1)), std::to_string(unitAt(0)), "0"};
    EXPECT_EQ(prefs(), party);
    WeakRef<Node> left(d->screenLayer());
    d->audio();
    d->tap(kSortie);
    d->frames(1);
    // The battle takes the place of the party choice, which must be destroyed, as the weak
    // reference shows.
    EXPECT_EQ(d->stack(), (std::vector<std::string>{"0 \"\"", "1 \"ExtraGameScene\""}));
    EXPECT_EQ(left.get(), nullptr);
    EXPECT_FALSE(contains(d->audio(), "music stop"));
    // Party and course must survive the change of screen, because the battle takes them from these
    // preferences.
    EXPECT_EQ(prefs(), party);
    EXPECT_EQ(d->prefGet("pref_extra_mode"), 2);
    expectIntact();
}
