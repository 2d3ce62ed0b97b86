// The unit list, its rows, the status page and the bonus panel played through the real game as
// a player would: title, main screen, bottom bar, taps on the buttons' positions, swipes and the
// back key, checked in the database, the preferences, the scene stack, the texts and the sounds.
#include <gtest/gtest.h>

#include "DbCheck.h"
#include "DesignPoints.h"
#include "GameTestSupport.h"
#include "Labels.h"

#include "Director.h"
#include "Driver.h"
#include "ImobileModule.h"
#include "Log.h"
#include "Menu.h"
#include "ModuleRecord.h"
#include "Node.h"
#include "ScrollView.h"
#include "Sprite.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

using namespace testsupport::points;
using testsupport::labelText;

// Design points. The list opens scrolled to its top: a row's y on the screen is its y in the
// list minus 150 (the 450-point window starts at y 200 and shows the top of an 800-point list).
const Vec2 kStatusLvUp(378, 568);
// One y per panel row, 0 to 4 from top to bottom. Tests tap row b at Vec2(378, kBonusRowY[b]), so
// the order must match the button numbers in the bonus tables.
const float kBonusRowY[] = {575, 490, 400, 315, 220};

// Compared exactly with the paths in the driver's audio lines: kSelect answers a press, kCancel a
// refusal and kLvUp a purchase that went through.
const std::string kSelect = "res/SE/Select.mp3";
const std::string kCancel = "res/SE/Cancel.mp3";
const std::string kLvUp = "res/SE/lvup.mp3";
using Effects = std::vector<std::string>;

}  // namespace

// Shared ground for the roster tests. A test calls start() once for each table row, edits the save
// through SQL, reaches a screen through the open helpers, and then compares the nodes, the
// database and the sounds. Expected values come from the database or the table, not from the
// game's own classes, so an error in the game's arithmetic shows up as a mismatch.
class RosterTest : public ::testing::Test {
protected:
    // The driver goes first, so whatever its destruction still records in the modules or the log
    // is wiped by the three clears after it and cannot reach the next test.
    void TearDown() override {
        d.reset();
        ImobileModule::reset();
        platform::ModuleRecord::clear();
        LogCapture::clear();
    }

    // A fresh install on the title with its bonus notice closed.
    void start(LanguageType language) {
        // A fatal failure inside launchGame returns from here at once, before d is used to run a
        // frame.
        ASSERT_NO_FATAL_FAILURE(testsupport::launchGame(d, language));
        d->frames(1);
        d->tap(kDialogOk);
    }

    // Title -> main screen -> unit list.
    void openUnitList() {
        // The scene name is read one frame after each tap, once the scene change has been carried
        // out. Checking it at both steps shows which of the two taps went wrong.
        d->tap(kTitleStart);
        d->frames(1);
        ASSERT_EQ(screenName(), "MainScene");
        d->tap(kBarUnit);
        d->frames(1);
        ASSERT_EQ(screenName(), "UnitScene");
    }

    // ... -> unit 1's status screen through its row, after the cross-fade.
    void openStatus() {
        openUnitList();
        d->tap(kRowStatus);
        // The cross-fade still runs 0.6 seconds after the tap and is over at 0.8, as
        // RosterOpenersCrossFadeToTheStatus checks. A shorter wait would look at the screen in
        // mid-transition.
        d->wait(0.8);
        ASSERT_EQ(screenName(), "StatusScene");
    }

    // These helpers work on the save file itself, beside the running game. A node built earlier
    // keeps its old text, so edits that a screen must show are made before that screen opens.
    std::string dbFile() const { return testsupport::gameDb(*d); }
    // Gives a single value as text. Queries that compare several columns join them with || ','
    // into one string.
    std::string sql(const std::string& query) const { return testsupport::sqlOne(dbFile(), query); }
    void exec(const std::string& statements) const { testsupport::sqlExec(dbFile(), statements); }
    // Gold is stored in base 10000, with moneyA as the lowest digit: setGold(0, 1) is 10000 gold.
    // Clearing moneyC and moneyD keeps gold() right, as that reads only the two lower digits.
    void setGold(int a, int b) const {
        exec("UPDATE user SET moneyA = " + std::to_string(a) + ", moneyB = " + std::to_string(b) +
             ", moneyC = 0, moneyD = 0");
    }
    // Valid while moneyC and moneyD are 0, as setGold leaves them. Larger amounts must be read
    // column by column, as RosterPriceBeyond32Bits does.
    int gold() const { return std::stoi(sql("SELECT moneyA + 10000 * moneyB FROM user")); }
    int num(const std::string& query) const { return std::stoi(sql(query)); }
    // Unit 1's growth (set 1, unlock 1) over levels from..to, independent of the game's query.
    int lvupSum(const std::string& column, int from, int to) const {
        // Both ends are included. ifnull turns the sum over an empty range into 0, since std::stoi
        // could not parse an empty text. The result is an int, so it does not suit the huge prices
        // of RosterPriceBeyond32Bits.
        return num("SELECT ifnull(SUM(" + column + "),0) FROM lvup WHERE lv BETWEEN " + std::to_string(from) +
                   " AND " + std::to_string(to));
    }
    // Price of reaching level `to` when `from` is the first level gained: +1 at level 20 is
    // price(21, 21), +10 is price(21, 30). The 5 is added once for each purchase, not once for
    // each level.
    int price(int from, int to) const { return lvupSum("keikenti", from, to) + 5; }
    void expectIntact() const { testsupport::expectIntact(dbFile()); }

    Node* screen() const { return d->screenLayer(); }
    // With no screen the name is empty, so a comparison fails with a message instead of following
    // a null pointer.
    std::string screenName() const { return screen() ? screen()->getName() : ""; }
    // The list (the scroll view's only content) and its row i.
    Node* list() const {
        // Tag 5 is the scroll view on the unit list but the page on the status screen, hence the
        // cast. The result is null when there is no screen, no scroll view or no content yet.
        auto* scroll = screen() ? dynamic_cast<ScrollView*>(screen()->getChildByTag(5)) : nullptr;
        if (scroll == nullptr || scroll->getInnerContainer()->getChildrenCount() == 0) return nullptr;
        return scroll->getInnerContainer()->getChildAt(0);
    }
    // Row tags are 100 plus a triangular number: rows 0 to 5 carry 100, 101, 103, 106, 110 and
    // 115. A row that is not on the page gives null, which the paging test uses to count rows.
    Node* row(int i) const { return list() ? list()->getChildByTag(100 + i * (i + 1) / 2) : nullptr; }
    Node* page() const { return screen() ? screen()->getChildByTag(5) : nullptr; }
    // Null while the bonus panel is closed, which is how the tests tell open from closed.
    Node* panel() const { return screen() ? screen()->getChildByTag(6) : nullptr; }
    // The money bar: tag 4 on the unit list, 3 on the status screen.
    std::string moneyText() const {
        // Label 2 of the bar is the gold. The bar's tag depends on the screen, so the name is
        // looked up first.
        return labelText(screen() ? screen()->getChildByTag(screenName() == "UnitScene" ? 4 : 3) : nullptr, 2);
    }
    std::vector<std::string> toasts() const { return testsupport::toastTexts(screen()); }
    // The effect files played since the last call, in order.
    Effects effects() {
        // Reading the driver's audio log also empties it. Tests therefore call effects() alone,
        // just before a tap, to drop earlier sounds; that call discards the music lines too.
        Effects out;
        for (const std::string& line : d->audio()) {
            // The path starts after the 7 characters of "effect " and ends at the next space. With
            // no further space, the count is larger than the text and substr takes the rest of the
            // line.
            if (line.rfind("effect ", 0) == 0) out.push_back(line.substr(7, line.find(' ', 7) - 7));
        }
        return out;
    }
    // Empties the same audio log as effects(), so only one of the two can be asked about a given
    // tap.
    bool musicStopped() {
        const std::vector<std::string> lines = d->audio();
        return std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("music stop", 0) == 0; });
    }
    // The whole line must match, and every line captured since the last LogCapture::clear() is
    // searched. Clear first when the moment of logging matters.
    bool logged(const std::string& line) const {
        const auto& lines = LogCapture::gameLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Null until start() has launched the game.
    std::unique_ptr<Driver> d;
};

// --- unit list row: +1 / +10 ------------------------------------------------------------------

TEST_F(RosterTest, RosterRowLevelPurchase) {
    // One press on a unit list row: lv and cap go into the save, n is the number of levels the
    // tapped button buys (1 or 10), and toast and effects are the expected answer.
    struct Row {
        const char* id;
        LanguageType language;
        int lv, cap, goldA, goldB, n;
        const char* toast;  // "" when bought
        Effects effects;
    };
    // The cap itself may be reached but not passed: 20 + 10 = 30 is bought at cap 30, while 25 +
    // 10 = 35 is refused. On this screen a cap refusal makes no sound, whereas a shortage of gold
    // plays kCancel.
    const Row table[] = {
        {"plus1", LanguageType::ENGLISH, 1, 30, 50, 0, 1, "", {kLvUp}},
        {"plus10 reaches the cap", LanguageType::JAPANESE, 20, 30, 0, 1, 10, "", {kLvUp}},
        {"plus10 over the cap, silent", LanguageType::ENGLISH, 25, 30, 0, 1, 10, "Lv is max", {}},
        {"plus1 at the cap ja", LanguageType::JAPANESE, 30, 30, 0, 1, 1, "Lv上限を超えています", {}},
        {"gold short", LanguageType::ENGLISH, 1, 30, 16, 0, 1, "Gold is not enough", {kCancel}},
        {"gold short ja", LanguageType::JAPANESE, 5, 30, 0, 0, 10, "Goldが足りません", {kCancel}},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.id);
        start(r.language);
        // Round starting stats let the growth be checked as a plain addition. They are written
        // before the list opens, because the row's labels are compared with them before any press.
        exec("UPDATE unit SET lv = " + std::to_string(r.lv) + ", lv_max = " + std::to_string(r.cap) +
             ", hp = 100, atk = 50, def = 20, spd = 1.5, wait = 2.5 WHERE id = 1");
        openUnitList();
        // Set after the list has opened, so the purchase has to go by the stored gold and not by
        // what the money bar showed on opening.
        setGold(r.goldA, r.goldB);
        const int before = gold();
        const int end = r.lv + r.n;
        const bool buys = std::string(r.toast).empty();
        // The prices shown before: "- G" where the cap would be passed.
        EXPECT_EQ(labelText(row(0), 8), r.lv + 1 > r.cap ? "- G" : std::to_string(price(r.lv + 1, r.lv + 1)) + "G");
        // The +10 label holds the price of the whole step. From level 25 with cap 30 it shows "-
        // G" while the +1 label still shows the price of level 26.
        EXPECT_EQ(labelText(row(0), 9), r.lv + 10 > r.cap ? "- G" : std::to_string(price(r.lv + 1, r.lv + 10)) + "G");
        // Drops the sounds of the way here, so the next call returns only those of the press.
        effects();

        d->tap(r.n == 1 ? kRowAdd1 : kRowAdd10);

        EXPECT_EQ(effects(), r.effects);
        EXPECT_EQ(toasts(), buys ? std::vector<std::string>{} : std::vector<std::string>{r.toast});
        if (buys) {
            // A purchase adds the growth of the levels gained, without that of the level the unit
            // had: 1 + 1 adds level 2 alone, 20 + 10 adds levels 21 to 30.
            EXPECT_EQ(sql("SELECT lv || ',' || hp || ',' || atk || ',' || def FROM unit WHERE id = 1"),
                      std::to_string(end) + "," + std::to_string(100 + lvupSum("hp1", r.lv + 1, end)) + "," +
                          std::to_string(50 + lvupSum("atk1", r.lv + 1, end)) + "," +
                          std::to_string(20 + lvupSum("def1", r.lv + 1, end)));
            // Speed is a fractional value, so it is compared within a tolerance instead of as text
            // like the whole-number stats.
            EXPECT_NEAR(std::stod(sql("SELECT spd FROM unit WHERE id = 1")),
                        1.5 + std::stod(sql("SELECT SUM(spd) FROM lvup WHERE lv BETWEEN " + std::to_string(r.lv + 1) +
                                            " AND " + std::to_string(end))),
                        1e-4);
            EXPECT_EQ(gold(), before - price(r.lv + 1, end));
            EXPECT_EQ(moneyText(), std::to_string(gold()) + "G");
            // Read through row(0) again, because the row may have been rebuilt by the purchase; a
            // node pointer kept from before the tap could be stale.
            EXPECT_EQ(labelText(row(0), 7), std::to_string(end));
            EXPECT_EQ(row(0)->getChildByTag(13) != nullptr, end == r.cap);  // the star
            ASSERT_NE(row(0)->getChildByTag(12), nullptr);                   // the float
            d->wait(3.6);
            EXPECT_EQ(row(0)->getChildByTag(12), nullptr);
        } else {
            // A refusal must leave the unit and the gold as they were. HP stands for the other
            // stats here.
            EXPECT_EQ(sql("SELECT lv || ',' || hp FROM unit WHERE id = 1"), std::to_string(r.lv) + ",100");
            EXPECT_EQ(gold(), before);
        }
        // The buttons are enabled again after every press.
        auto* menu = dynamic_cast<Menu*>(row(0)->getChildByTag(2));
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->isEnabled());
        expectIntact();
    }
}

// --- status page ----------------------------------------------------------------------------

TEST_F(RosterTest, RosterStatusPageShowsEffectiveStats) {
    // The save is filled from the numbers, and the texts are what the page must show. hs, as and
    // ds are the bonus levels for HP, attack and defence.
    struct Row {
        const char* id;
        LanguageType language;
        int lv, cap, hs, as, ds, achievements;  // achievements 1..n unlocked (hp 10/20, atk 2/4, def 1/2)
        const char* name;
        const char* tensei;
        const char* hp;
        const char* atk;
        const char* def;
        const char* rebirth;
        bool star;
    };
    // The page adds to the stored stats without changing them. In the first row B alone turns 100
    // / 50 / 20 into 127 / 77 / 47. In the second, B gives 45, the achievements 15 / 3 / 3, and
    // the bonus levels 1, 2 and 3 another 10, 20 and 30: 100 + 45 + 15 + 10 = 170. Divisions drop
    // the remainder, so cap 105 has the same R as cap 100.
    const Row table[] = {
        // R = 100 / 10 - 1 = 9, B = 27.
        {"35 of 100", LanguageType::ENGLISH, 35, 100, 0, 0, 0, 0, "Swordsman", "Reincarnation", "127", "77", "47", "Lv 9",
         false},
        // R = 105 / 10 - 1 = 9, B = 3 x (9 + 6) = 45, achievements 15 / 3 / 3.
        {"cap 105, bonuses, achievements", LanguageType::JAPANESE, 40, 105, 1, 2, 3, 2, "剣士", "転生", "170", "118", "98",
         "Lv 9", false},
        // R = 2, B = 6.
        {"at the cap", LanguageType::ENGLISH, 30, 30, 0, 0, 0, 0, "Swordsman", "Reincarnation", "106", "56", "26", "Lv 2",
         true},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.id);
        start(r.language);
        // Stats, bonus levels and achievements must be stored before the page is opened, since no
        // press follows that would refresh it. With achievements 0 the second UPDATE unlocks
        // nothing.
        exec("UPDATE unit SET lv = " + std::to_string(r.lv) + ", lv_max = " + std::to_string(r.cap) +
             ", hp = 100, atk = 50, def = 20, hp_soul = " + std::to_string(r.hs) + ", atk_soul = " + std::to_string(r.as) +
             ", def_soul = " + std::to_string(r.ds) + " WHERE id = 1; UPDATE achivment SET lockflg = 0 WHERE id <= " +
             std::to_string(r.achievements));
        openStatus();
        // The preference holds the id of the unit the status screen shows, written when its row
        // was tapped.
        EXPECT_EQ(d->prefGet("pref_status_page"), 1);
        Node* p = page();
        EXPECT_EQ(labelText(p, 7), r.name);
        EXPECT_EQ(labelText(p, 11), std::to_string(r.lv) + " / " + std::to_string(r.cap));
        EXPECT_EQ(labelText(p, 8), r.hp);
        EXPECT_EQ(labelText(p, 9), r.atk);
        EXPECT_EQ(labelText(p, 10), r.def);
        EXPECT_EQ(labelText(p, 19), r.rebirth);
        EXPECT_EQ(labelText(p, 20), "Lv " + std::to_string(r.hs));
        EXPECT_EQ(labelText(p, 21), "Lv " + std::to_string(r.as));
        EXPECT_EQ(labelText(p, 22), "Lv " + std::to_string(r.ds));
        EXPECT_EQ(labelText(p, 14), r.tensei);
        EXPECT_EQ(labelText(p, 15), "Lv Up");
        // At the cap this page writes "-G" without the space that the unit list puts in "- G". The
        // two texts are separate expectations.
        EXPECT_EQ(labelText(p, 16), r.star ? "-G" : std::to_string(price(r.lv + 1, r.lv + 1)) + "G");
        // The star has tag 12 here but 13 in a unit list row, where 12 is the floating text.
        auto* star = p->getChildByTag(12);
        EXPECT_EQ(star != nullptr, r.star);
        if (star) {
            EXPECT_EQ(star->getPosition(), Vec2(60, 635));
        }
        auto* portrait = dynamic_cast<Sprite*>(p->getChildByTag(1));
        ASSERT_NE(portrait, nullptr);
        EXPECT_EQ(portrait->getFileName(), "res/actor_MV/actor01.png");
        if (r.star) {
            EXPECT_TRUE(d->screenshot(d->dataDir() + "status.png"));
        }
    }
}

// Buys one level from the status page. Unlike the unit list, each press first plays kSelect, and
// the outcome adds a second sound.
TEST_F(RosterTest, RosterStatusLvUp) {
    struct Row {
        const char* id;
        LanguageType language;
        int lv, goldA;
        const char* toast;  // "" when bought
        Effects effects;
    };
    // Second sound by outcome: kLvUp when bought, kSelect again at the cap, kCancel when the gold
    // is short. Level 30 is the cap because a new game gives unit 1 the cap 30 and this test does
    // not change it.
    const Row table[] = {
        {"bought", LanguageType::ENGLISH, 3, 500, "", {kSelect, kLvUp}},
        {"at the cap", LanguageType::ENGLISH, 30, 500, "Lv is max", {kSelect, kSelect}},
        {"at the cap ja", LanguageType::JAPANESE, 30, 500, "Lv上限を超えています", {kSelect, kSelect}},
        {"gold short", LanguageType::JAPANESE, 3, 5, "Goldが足りません", {kSelect, kCancel}},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.id);
        start(r.language);
        exec("UPDATE unit SET lv = " + std::to_string(r.lv) + ", hp = 100 WHERE id = 1");
        openStatus();
        setGold(r.goldA, 0);
        effects();

        d->tap(kStatusLvUp);

        EXPECT_EQ(effects(), r.effects);
        const bool buys = std::string(r.toast).empty();
        EXPECT_EQ(toasts(), buys ? std::vector<std::string>{} : std::vector<std::string>{r.toast});
        // The level expected after the press. It is also the level whose growth and price are
        // charged: from 3 to 4, HP gains level 4's hp1 and the gold loses price(4, 4).
        const int lv = buys ? r.lv + 1 : r.lv;
        EXPECT_EQ(sql("SELECT lv || ',' || hp FROM unit WHERE id = 1"),
                  std::to_string(lv) + "," + std::to_string(100 + (buys ? lvupSum("hp1", lv, lv) : 0)));
        EXPECT_EQ(gold(), r.goldA - (buys ? price(lv, lv) : 0));
        // Fetched after the tap, so the check holds even if the press rebuilt the page.
        Node* p = page();
        // One portrait and one set of labels after any number of presses; four floats when bought.
        int floats = 0;
        int portraits = 0;
        // The floats are recognised by their z-order 3 and the portrait by tag 1. Walking over all
        // children finds duplicates, which getChildByTag would hide by returning just one.
        for (Node* child : p->getChildren()) {
            if (child->getLocalZOrder() == 3) ++floats;
            if (child->getTag() == 1) ++portraits;
        }
        EXPECT_EQ(floats, buys ? 4 : 0);
        EXPECT_EQ(portraits, 1);
        if (buys) {
            EXPECT_EQ(moneyText(), std::to_string(gold()) + "G");
            // The button must already offer the following level: after buying level 4 it shows the
            // price of level 5.
            EXPECT_EQ(labelText(p, 16), std::to_string(price(lv + 1, lv + 1)) + "G");
            // The floats remove themselves; none may be left after 3.6 seconds.
            d->wait(3.6);
            floats = 0;
            for (Node* child : p->getChildren()) floats += child->getLocalZOrder() == 3;
            EXPECT_EQ(floats, 0);
        }
        expectIntact();
    }
}

// --- bonus panel ------------------------------------------------------------------------------

TEST_F(RosterTest, RosterBonusPurchases) {
    // One press on the bonus panel. The first numbers are stored before it, and the "After"
    // numbers are compared with the save and with the labels.
    struct Row {
        const char* id;
        LanguageType language;
        int lv, cap, hs, as, ds, souls, goldA;
        int button;  // panel row 0-4
        const char* toast;  // "" when bought
        // After: cap, bonus levels, souls, gold.
        int capAfter, hsAfter, asAfter, dsAfter, soulsAfter, goldAfter;
        const char* priceText;  // the row's price or lock label before the press
    };
    // A stat bonus costs as many souls as the level it reaches and needs ten unit levels for each:
    // defence 3 costs 3 souls and opens at level 30, so 29 is refused. Raising the cap costs 10
    // souls at cap 100 and adds 10. Buying souls takes 1000 gold and gives 5 at level 57 but 10 at
    // level 150, and the total stops at 9999: 9998 + 5 is stored as 9999.
    const Row table[] = {
        {"cap", LanguageType::ENGLISH, 100, 100, 0, 0, 0, 12, 0, 0, "", 110, 0, 0, 0, 2, 0, "10Soul"},
        {"cap locked", LanguageType::JAPANESE, 9, 100, 0, 0, 0, 12, 0, 0, "Lvが足りません", 100, 0, 0, 0, 12, 0,
         "Lv100でロック解除"},
        {"cap souls short", LanguageType::ENGLISH, 100, 100, 0, 0, 0, 9, 0, 0, "Soul is not enough", 100, 0, 0, 0, 9, 0,
         "10Soul"},
        {"cap above 998", LanguageType::ENGLISH, 1000, 1000, 0, 0, 0, 500, 0, 0, "Lv is not enough", 1000, 0, 0, 0, 500,
         0, "100Soul"},
        {"hp", LanguageType::JAPANESE, 20, 100, 0, 0, 0, 5, 0, 1, "", 100, 1, 0, 0, 4, 0, "1魂"},
        {"hp locked en", LanguageType::ENGLISH, 9, 100, 0, 0, 0, 5, 0, 1, "Lv is not enough", 100, 0, 0, 0, 5, 0,
         "Lv10 unlock ."},
        {"atk at level 10", LanguageType::ENGLISH, 10, 100, 0, 0, 0, 1, 0, 2, "", 100, 0, 1, 0, 0, 0, "1Soul"},
        {"def level 3", LanguageType::ENGLISH, 30, 100, 0, 0, 2, 3, 0, 3, "", 100, 0, 0, 3, 0, 0, "3Soul"},
        {"def level short", LanguageType::ENGLISH, 29, 100, 0, 0, 2, 3, 0, 3, "Lv is not enough", 100, 0, 0, 2, 3, 0,
         "Lv30 unlock ."},
        {"def souls short ja", LanguageType::JAPANESE, 30, 100, 0, 0, 2, 2, 0, 3, "魂が足りません", 100, 0, 0, 2, 2, 0,
         "3魂"},
        {"souls for gold at 57", LanguageType::ENGLISH, 57, 100, 0, 0, 0, 0, 1200, 4, "", 100, 0, 0, 0, 5, 200, "1000G"},
        {"souls for gold at 150", LanguageType::ENGLISH, 150, 150, 0, 0, 0, 0, 1000, 4, "", 150, 0, 0, 0, 10, 0, "1000G"},
        {"souls capped", LanguageType::JAPANESE, 57, 100, 0, 0, 0, 9998, 1000, 4, "", 100, 0, 0, 0, 9999, 0, "1000G"},
        {"gold short", LanguageType::ENGLISH, 57, 100, 0, 0, 0, 0, 999, 4, "Gold is not enough", 100, 0, 0, 0, 0, 999,
         "1000G"},
        {"souls for gold locked", LanguageType::JAPANESE, 9, 100, 0, 0, 0, 0, 1000, 4, "Lvが足りません", 100, 0, 0, 0, 0,
         1000, "Lv10でロック解除"},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.id);
        start(r.language);
        // The high stats leave room for the growth that a purchase takes back. Speed and wait
        // start at 9.5, away from their base values, so both a reset and a missing reset can be
        // seen.
        exec("UPDATE unit SET lv = " + std::to_string(r.lv) + ", lv_max = " + std::to_string(r.cap) +
             ", hp = 5000, atk = 3000, def = 2000, spd = 9.5, wait = 9.5, hp_soul = " + std::to_string(r.hs) +
             ", atk_soul = " + std::to_string(r.as) + ", def_soul = " + std::to_string(r.ds) + " WHERE id = 1");
        openStatus();
        // Souls and gold are stored before the panel opens and is pressed, so the press has to
        // deal with these amounts.
        exec("UPDATE user SET soulA = " + std::to_string(r.souls));
        setGold(r.goldA, 0);
        d->tap(kStatusTensei);
        ASSERT_NE(panel(), nullptr);
        // Labels 5 to 9 of the panel belong to rows 0 to 4 and hold either the price or the level
        // that unlocks the row.
        EXPECT_EQ(labelText(panel(), 5 + r.button), r.priceText);
        effects();

        d->tap(Vec2(378, kBonusRowY[r.button]));

        const bool buys = std::string(r.toast).empty();
        // The press itself plays kSelect whether or not it succeeds; the second sound tells the
        // outcome.
        EXPECT_EQ(effects(), (buys ? Effects{kSelect, kLvUp} : Effects{kSelect, kCancel}));
        EXPECT_EQ(toasts(), buys ? std::vector<std::string>{} : std::vector<std::string>{r.toast});
        // Each purchase costs ten levels but never goes below 1: 57 becomes 47, while 10 becomes 1
        // and not 0.
        const int lvAfter = buys ? std::max(r.lv - 10, 1) : r.lv;
        // The growth of the ten levels up to the old one is taken back: at level 57 that is levels
        // 48 to 57, at level 10 it is levels 1 to 10. A refusal takes nothing.
        auto lost = [&](const char* column) { return buys ? lvupSum(column, r.lv - 9, r.lv) : 0; };
        EXPECT_EQ(sql("SELECT lv || ',' || lv_max || ',' || hp_soul || ',' || atk_soul || ',' || def_soul || ',' || hp "
                      "|| ',' || atk || ',' || def FROM unit WHERE id = 1"),
                  std::to_string(lvAfter) + "," + std::to_string(r.capAfter) + "," + std::to_string(r.hsAfter) + "," +
                      std::to_string(r.asAfter) + "," + std::to_string(r.dsAfter) + "," +
                      std::to_string(5000 - lost("hp1")) + "," + std::to_string(3000 - lost("atk1")) + "," +
                      std::to_string(2000 - lost("def1")));
        // Speed and wait go back to their base values with every purchase.
        EXPECT_EQ(sql("SELECT spd = spd_s AND wait = wait_s FROM unit WHERE id = 1"), buys ? "1" : "0");
        EXPECT_EQ(num("SELECT soulA FROM user"), r.soulsAfter);
        EXPECT_EQ(gold(), r.goldAfter);
        // Money bar, page and panel show the new state at once.
        EXPECT_EQ(labelText(screen()->getChildByTag(3), 3), std::to_string(r.soulsAfter));
        EXPECT_EQ(labelText(page(), 11), std::to_string(lvAfter) + " / " + std::to_string(r.capAfter));
        // The rebirth level follows the new cap: 110 / 10 - 1 gives "Lv 10" straight after the cap
        // has been raised.
        EXPECT_EQ(labelText(page(), 19), "Lv " + std::to_string(r.capAfter / 10 - 1));
        ASSERT_NE(panel(), nullptr);
        // The panel stays open after a purchase as well as after a refusal, with its content in
        // place.
        EXPECT_NE(panel()->getChildByTag(2), nullptr);
        expectIntact();
    }
}

TEST_F(RosterTest, RosterBonusPanelIsModalAndCloses) {
    start(LanguageType::ENGLISH);
    // Level 9 is one short of the lowest unlock level, so no row of the panel can be bought.
    exec("UPDATE unit SET lv = 9 WHERE id = 1");
    openStatus();
    setGold(5000, 0);
    d->tap(kStatusTensei);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(labelText(panel(), 4), "It won the bonus , and Level 10 down.");
    EXPECT_EQ(labelText(panel(), 14), "0Soul Get .");
    EXPECT_EQ(panel()->getChildByTag(22), nullptr);  // locked rows have no caption
    EXPECT_TRUE(d->screenshot(d->dataDir() + "bonus.png"));

    // Under the panel: the page's "Reincarnation", the header's back and the bottom bar do nothing.
    for (const Vec2& p : {Vec2(378, 645), kHeaderBack, kBarUnit}) {
        // Emptied before each tap, so a sound from one position is not blamed on the next.
        effects();
        d->tap(p);
        d->frames(1);
        EXPECT_EQ(effects(), Effects{});
        EXPECT_EQ(screenName(), "StatusScene");
    }
    // Five levels' worth of taps would show here: neither the level nor the gold may have moved.
    EXPECT_EQ(sql("SELECT lv FROM unit WHERE id = 1"), "9");
    EXPECT_EQ(gold(), 5000);

    d->tap(kBonusClose);
    EXPECT_EQ(effects(), Effects{kSelect});
    d->frames(1);
    EXPECT_EQ(panel(), nullptr);
    d->tap(kStatusTensei);
    EXPECT_NE(panel(), nullptr);

    // The back key still leaves, the music going on.
    d->audio();
    // The panel is open again at this point. It stops taps but not the back key, which goes to the
    // main screen and not to the unit list.
    d->keyBack();
    d->frames(1);
    EXPECT_EQ(screenName(), "MainScene");
    expectIntact();
}

// --- unit list pages and gestures ----------------------------------------------------------------

TEST_F(RosterTest, RosterUnitListPagesAndGestures) {
    // leaveAndReturn goes to the main screen and back, to show that the page is remembered between
    // visits.
    enum class Gesture { none, swipeLeft, swipeRight, shortSwipe, vertical, leaveAndReturn, rightArrow, leftArrow };
    struct Row {
        const char* id;
        int stored;  // "pref_unit_page" before; -1 never written
        Gesture gesture;
        int page;  // shown after
        bool sound;
    };
    // Pages run from 0 to 5 and do not wrap: a swipe beyond either end keeps the page and is
    // silent. The sound column is therefore true exactly where the page changes.
    const Row table[] = {
        {"new game", -1, Gesture::none, 0, false},
        {"swipe left on 0", 0, Gesture::swipeLeft, 1, true},
        {"swipe right on 0", 0, Gesture::swipeRight, 0, false},
        {"swipe left on 5", 5, Gesture::swipeLeft, 5, false},
        {"swipe right on 3", 3, Gesture::swipeRight, 2, true},
        {"short swipe", 2, Gesture::shortSwipe, 2, false},
        {"vertical swipe", 2, Gesture::vertical, 2, false},
        {"leave on 4 and return", 4, Gesture::leaveAndReturn, 4, false},
        {"right arrow", 1, Gesture::rightArrow, 2, true},
        {"left arrow", 5, Gesture::leftArrow, 4, true},
        {"stored page out of range", -3, Gesture::none, 0, false},
    };
    const Vec2 from(330, 430);
    for (const Row& r : table) {
        SCOPED_TRACE(r.id);
        start(LanguageType::ENGLISH);
        // Stored before the list opens, since that is when the page is chosen. With -1 the
        // preference is left unwritten, as in a new game.
        if (r.stored != -1) d->prefSet("pref_unit_page", r.stored);
        openUnitList();
        auto* scroll = dynamic_cast<ScrollView*>(screen()->getChildByTag(5));
        ASSERT_NE(scroll, nullptr);
        // Taken before any scrolling, as the reference for "back at the top" further down.
        const float top = scroll->getContainerOffsetY();
        // Scrolled down first, so a page change shows it jumps back to the top.
        d->swipe(Vec2(330, 300), Vec2(330, 650), 0.5);
        effects();
        switch (r.gesture) {
            case Gesture::none: break;
            // 200 points sideways turn the page while 120 do not, so the threshold lies between
            // the two. Moving the finger left goes to the next page.
            case Gesture::swipeLeft: d->swipe(from, from - Vec2(200, 0), 0.3); break;
            case Gesture::swipeRight: d->swipe(from, from + Vec2(200, 0), 0.3); break;
            case Gesture::shortSwipe: d->swipe(from, from - Vec2(120, 0), 0.3); break;
            case Gesture::vertical: d->swipe(from, from + Vec2(0, -200), 0.3); break;
            // The list is built anew on the way back, so scroll no longer points to the list
            // shown. It is only used again in rows with a sound, and this row has none.
            case Gesture::leaveAndReturn:
                d->tap(kHeaderBack);
                d->frames(1);
                ASSERT_EQ(screenName(), "MainScene");
                d->tap(kBarUnit);
                d->frames(1);
                // Drops the sounds of the two taps, which are not those of a page change.
                effects();
                break;
            case Gesture::rightArrow: d->tap(Vec2(345, 250)); break;
            case Gesture::leftArrow: d->tap(Vec2(145, 250)); break;
        }
        d->frames(1);
        EXPECT_EQ(effects().empty(), !r.sound);
        ASSERT_EQ(screenName(), "UnitScene");
        // The stored page is compared only where a valid one was written. For -1 and -3 the label
        // below shows which page was used.
        if (r.stored >= 0) {
            EXPECT_EQ(d->prefGet("pref_unit_page"), r.page);
        }
        EXPECT_EQ(labelText(list(), 1), std::to_string(r.page + 1) + " / 6 ");
        int rows = 0;
        // Pages 0 to 4 show six rows each and the last one shows a single row.
        for (int i = 0; i < 6; ++i) rows += row(i) != nullptr;
        EXPECT_EQ(rows, r.page == 5 ? 1 : 6);
        // A page change must replace the old content and not add to it: 8 children on a full page,
        // 3 on the last.
        EXPECT_EQ(list()->getChildrenCount(), static_cast<size_t>(rows + 2));  // rows, label, arrows
        Node* arrows = list()->getChildByTag(4);
        ASSERT_NE(arrows, nullptr);
        EXPECT_EQ(arrows->getChildByTag(3) != nullptr, r.page != 0);  // left
        EXPECT_EQ(arrows->getChildByTag(2) != nullptr, r.page != 5);  // right
        // Only a real page change goes back to the top; a gesture that keeps the page need not.
        if (r.sound) {
            EXPECT_EQ(scroll->getContainerOffsetY(), top);
        }
        if (r.stored == -3) {
            EXPECT_TRUE(logged("pref_unit_page: stored value '-3' is not a number from 0 to 5; 0 is used"));
        }
    }
}

TEST_F(RosterTest, RosterUnitListTapsAndShields) {
    start(LanguageType::ENGLISH);
    openUnitList();
    LogCapture::clear();
    d->tap(Vec2(330, 430));
    // The same spot is first tapped and then held for 0.9 seconds. The tap and the long press are
    // told apart by their log lines, and neither leaves the list.
    d->hold(Vec2(330, 430), 0.9);
    EXPECT_TRUE(logged("onTap called."));
    EXPECT_TRUE(logged("onLongTapBegan called."));
    EXPECT_TRUE(logged("onLongTapEnded called."));
    EXPECT_EQ(screenName(), "UnitScene");

    // Scrolled to the bottom, row 2's status button lies under the header band: the shield
    // takes the press.
    d->swipe(Vec2(330, 300), Vec2(330, 700), 0.5);
    effects();
    // Row 1's status button is at y 580 - 114 = 466, so row 2's is at 352. The 800-point list can
    // move 800 - 450 = 350 in its window, and 352 + 350 = 702. The 400-point swipe before this is
    // long enough to reach that end.
    d->tap(Vec2(424, 702));
    // Longer than the cross-fade, so a status screen opened by mistake would be showing by now.
    d->wait(1.0);
    EXPECT_EQ(screenName(), "UnitScene");
    EXPECT_EQ(effects(), Effects{});
    // Still 0: no unit was chosen, not even without a visible scene change.
    EXPECT_EQ(d->prefGet("pref_status_page"), 0);
    EXPECT_TRUE(d->screenshot(d->dataDir() + "unitlist.png"));
}

// --- leaving the screens --------------------------------------------------------------------

TEST_F(RosterTest, RosterLeavesForTheRightScreen) {
    enum class From { unitList, status };
    struct Row {
        const char* id;
        From from;
        Vec2 tap;  // (0, 0): the back key
        const char* to;
        bool musicStop;
    };
    // Only the header's back and the bar's way out of the status screen stop the music. The back
    // key leads to the main screen from both screens, so from the status screen it passes over the
    // unit list.
    const Row table[] = {
        {"unit list header back", From::unitList, kHeaderBack, "MainScene", true},
        {"unit list back key", From::unitList, Vec2(), "MainScene", false},
        {"unit list bar on itself", From::unitList, kBarUnit, "UnitScene", false},
        {"status header back", From::status, kHeaderBack, "UnitScene", true},
        {"status back key", From::status, Vec2(), "MainScene", false},
        {"status bar unit list", From::status, kBarUnit, "UnitScene", true},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.id);
        start(LanguageType::JAPANESE);
        if (r.from == From::unitList) {
            openUnitList();
        } else {
            openStatus();
        }
        // Compared after leaving: the new screen must replace the old one, as one more scene on
        // the stack for each visit would pile up.
        const size_t depth = Director::getInstance()->getStackDepth();
        // Drops the audio lines of the way here, so that musicStopped() sees only what the exit
        // causes.
        d->audio();
        // The default Vec2 is (0, 0), used in the table as the sign for the back key and not as a
        // place to tap.
        if (r.tap == Vec2()) {
            d->keyBack();
        } else {
            d->tap(r.tap);
        }
        d->frames(1);
        EXPECT_EQ(screenName(), r.to);
        EXPECT_EQ(Director::getInstance()->getStackDepth(), depth);
        EXPECT_EQ(musicStopped(), r.musicStop);
    }
}

TEST_F(RosterTest, RosterOpenersCrossFadeToTheStatus) {
    struct Row {
        const char* id;
        bool fromMain;
        Vec2 tap;
        int unit;
        const char* name;
    };
    // Rows are 114 points apart, so the second row's button is at 580 - 114 = 466 and opens unit
    // 2. The main screen's strip opens a status page directly, without the unit list.
    const Row table[] = {
        {"unit row 1", false, Vec2(424, 580 - 114), 2, "Archer"},
        {"main strip slot 0", true, Vec2(80, 378), 1, "Swordsman"},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.id);
        start(LanguageType::ENGLISH);
        if (r.fromMain) {
            d->tap(kTitleStart);
            d->frames(1);
        } else {
            openUnitList();
        }
        d->audio();
        LogCapture::clear();
        d->tap(r.tap);
        // The unit is stored at the tap itself, while the transition is still running.
        EXPECT_EQ(d->prefGet("pref_status_page"), r.unit);
        EXPECT_TRUE(Director::getInstance()->isTransitionRunning());
        // This log line is expected when leaving the main screen and must be absent when coming
        // from the unit list.
        EXPECT_EQ(logged("ゲームデータ保存"), r.fromMain);
        const std::vector<std::string> audio = d->audio();
        // A fatal check, because the next lines index the first three entries.
        ASSERT_GE(audio.size(), 3u);
        // The order matters: the button's sound, then the old music stops, then the new one
        // starts. Only the beginning of each line is compared, as more text may follow the path.
        EXPECT_EQ(audio[0].rfind("effect res/SE/Select.mp3", 0), 0u);
        EXPECT_EQ(audio[1].rfind("music stop", 0), 0u);
        EXPECT_EQ(audio[2].rfind("music play res/BGM/bgm_RPG_tail2_03_Eiga.mp3 loop=1", 0), 0u);
        // Checked at 0.6 and again at 0.8 seconds, which brackets the end of the cross-fade.
        // openStatus() relies on the same 0.8.
        d->wait(0.6);
        EXPECT_TRUE(Director::getInstance()->isTransitionRunning());
        d->wait(0.2);
        ASSERT_EQ(screenName(), "StatusScene");
        EXPECT_EQ(labelText(page(), 7), r.name);
        EXPECT_EQ(d->stack().size(), 2u);
    }
}

TEST_F(RosterTest, RosterForegroundRefreshesTheMoneyBar) {
    for (bool status : {false, true}) {
        SCOPED_TRACE(status ? "status" : "unit list");
        start(LanguageType::ENGLISH);
        if (status) {
            openStatus();
        } else {
            openUnitList();
        }
        d->background();
        // Changed while the game is in the background, so the bar can show 777 only by reading the
        // save again on return.
        setGold(777, 0);
        d->foreground();
        EXPECT_EQ(moneyText(), "777G");
    }
}

// --- a unit write that fails gives the payment back -----------------------------------------------

// A purchase whose save fails takes nothing and says that the game could not be saved: never a
// shortage, and no refusal's sound.
TEST_F(RosterTest, RosterFailedUnitWriteKeepsThePayment) {
    // The ways to pay for something: two on the unit list, one on the status page and two on the
    // bonus panel.
    enum class Where { row, row10, statusPage, bonusHp, bonusGold };
    struct Row {
        const char* id;
        Where where;
        const char* refusedTable;  // the table whose every later change the disk refuses
        LanguageType language;
        const char* line;
        const char* toast;
    };
    const char* const kUnitLine = "level-up of unit 1 not written; no gold taken";
    const char* const kBonusLine = "bonus purchase of unit 1 not written; nothing paid";
    const char* const kSaveFailed = "The saved game cannot be read or written .";
    // Each kind of purchase writes both the unit and the user's money or souls. Refusing one table
    // at a time shows that a failure of either write leaves the other undone as well.
    const Row table[] = {
        {"row +1", Where::row, "unit", LanguageType::ENGLISH, kUnitLine, kSaveFailed},
        {"row +10", Where::row10, "unit", LanguageType::ENGLISH, kUnitLine, kSaveFailed},
        {"row +1, gold not written", Where::row, "user", LanguageType::ENGLISH, kUnitLine, kSaveFailed},
        {"row +10, gold not written ja", Where::row10, "user", LanguageType::JAPANESE, kUnitLine,
         "セーブデータを読み書きできません。"},
        {"status Lv Up", Where::statusPage, "unit", LanguageType::ENGLISH, kUnitLine, kSaveFailed},
        {"status Lv Up, gold not written", Where::statusPage, "user", LanguageType::ENGLISH, kUnitLine, kSaveFailed},
        {"bonus HP", Where::bonusHp, "unit", LanguageType::ENGLISH, kBonusLine, kSaveFailed},
        {"bonus souls for gold", Where::bonusGold, "unit", LanguageType::ENGLISH, kBonusLine, kSaveFailed},
        {"bonus souls, gold not written", Where::bonusGold, "user", LanguageType::ENGLISH, kBonusLine, kSaveFailed},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.id);
        start(r.language);
        // Level 20 under the cap of 30 allows +10 and opens the HP and soul rows, so nothing but
        // the refused write can stop the purchase.
        exec("UPDATE unit SET lv = 20 WHERE id = 1");
        if (r.where == Where::row || r.where == Where::row10) {
            openUnitList();
        } else {
            openStatus();
        }
        setGold(5000, 0);
        exec("UPDATE user SET soulA = 7");
        // RAISE(ABORT) makes every UPDATE of the chosen table fail. The trigger has to come after
        // the test's own updates and after the screen is open, or it would refuse those writes
        // too.
        exec(std::string("CREATE TRIGGER refuse BEFORE UPDATE ON ") + r.refusedTable +
             " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        if (r.where == Where::bonusHp || r.where == Where::bonusGold) d->tap(kStatusTensei);
        effects();
        LogCapture::clear();

        switch (r.where) {
            case Where::row: d->tap(kRowAdd1); break;
            case Where::row10: d->tap(kRowAdd10); break;
            case Where::statusPage: d->tap(kStatusLvUp); break;
            case Where::bonusHp: d->tap(Vec2(378, kBonusRowY[1])); break;
            case Where::bonusGold: d->tap(Vec2(378, kBonusRowY[4])); break;
        }

        const Effects played = effects();
        // Only these two sounds are ruled out. Others may play, such as the kSelect of a press on
        // the status page or the panel.
        EXPECT_EQ(std::count(played.begin(), played.end(), kLvUp), 0);
        EXPECT_EQ(std::count(played.begin(), played.end(), kCancel), 0);
        EXPECT_EQ(toasts(), std::vector<std::string>{r.toast});
        EXPECT_TRUE(logged(r.line)) << r.line;
        EXPECT_EQ(gold(), 5000);
        EXPECT_EQ(num("SELECT soulA FROM user"), 7);
        EXPECT_EQ(sql("SELECT lv || ',' || hp_soul FROM unit WHERE id = 1"), "20,0");
        expectIntact();
    }
}

// Level prices are 64-bit: a "+10" past 2^32 is charged in full or refused, never wrapped; a price
// that is negative or above what the gold holds is refused.
TEST_F(RosterTest, RosterPriceBeyond32Bits) {
    // Amounts are kept as text, four base-10000 digits from lowest to highest, because they do not
    // fit the int helpers setGold() and gold().
    struct Row {
        const char* id;
        const char* keikenti;  // per level of 21..30
        const char* goldBefore;  // moneyA|moneyB|moneyC|moneyD
        const char* label;  // the +10 price shown
        const char* goldAfter;  // "" when refused
    };
    // Ten levels at 429496740 plus 5 make 4294967405, which is 109 above 2^32; cut to 32 bits,
    // 1000 gold would seem enough. In the second row 5000000000 - 4294967405 = 705032595, stored
    // as 2595|503|7|0. Ten times -1000 plus 5 gives -9995. Full gold is 9999999999999999, still 6
    // short of the last price.
    const Row table[] = {
        {"short of a price past 2^32", "429496740", "1000|0|0|0", "4294967405G", ""},
        {"a price past 2^32 paid in full", "429496740", "0|0|50|0", "4294967405G", "2595|503|7|0"},
        {"negative price", "-1000", "1000|0|0|0", "-9995G", ""},
        {"more than the gold can hold", "1000000000000000", "9999|9999|9999|9999", "10000000000000005G", ""},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.id);
        start(LanguageType::ENGLISH);
        exec("UPDATE unit SET lv = 20, lv_max = 30 WHERE id = 1; UPDATE lvup SET keikenti = " + std::string(r.keikenti) +
             " WHERE lv BETWEEN 21 AND 30");
        // The same text serves twice: with bars it is compared with the query's result, with
        // commas it becomes the row value of the UPDATE.
        std::string parts = r.goldBefore;
        for (char& c : parts)
            if (c == '|') c = ',';
        exec("UPDATE user SET (moneyA, moneyB, moneyC, moneyD) = (" + parts + ")");
        openUnitList();
        EXPECT_EQ(labelText(row(0), 9), r.label);
        effects();

        d->tap(kRowAdd10);

        // An empty goldAfter marks a refusal, where the four digits must equal goldBefore.
        const bool buys = *r.goldAfter != '\0';
        EXPECT_EQ(sql("SELECT moneyA || '|' || moneyB || '|' || moneyC || '|' || moneyD FROM user"),
                  buys ? r.goldAfter : r.goldBefore);
        EXPECT_EQ(num("SELECT lv FROM unit WHERE id = 1"), buys ? 30 : 20);
        EXPECT_EQ(effects(), buys ? Effects{kLvUp} : Effects{kCancel});
        EXPECT_EQ(toasts(), buys ? std::vector<std::string>{} : std::vector<std::string>{"Gold is not enough"});
        expectIntact();
    }
}

// A status page whose unit is gone: a bonus row stores nothing and plays no success sound.
TEST_F(RosterTest, RosterBonusForAMissingUnitStoresNothing) {
    start(LanguageType::ENGLISH);
    openStatus();
    exec("UPDATE user SET soulA = 50");
    d->tap(kStatusTensei);
    ASSERT_NE(panel(), nullptr);
    // Renamed while the panel is open, so the panel still stands for unit 1, which no longer
    // exists. The record lives on as 99 and can be checked for changes.
    exec("UPDATE unit SET id = 99 WHERE id = 1");
    effects();
    for (int button = 0; button < 5; ++button) {
        SCOPED_TRACE(button);
        d->tap(Vec2(378, kBonusRowY[button]));
        const Effects played = effects();
        EXPECT_EQ(std::count(played.begin(), played.end(), kLvUp), 0);
        EXPECT_EQ(num("SELECT soulA FROM user"), 50);
        // These are the values a new game gives the unit: level 1, cap 30 and no HP bonus. They
        // are checked after each of the five presses, not only at the end.
        EXPECT_EQ(sql("SELECT lv || ',' || lv_max || ',' || hp_soul FROM unit WHERE id = 99"), "1,30,0");
    }
    expectIntact();
}
