// Where a player taps, on the 480 x 800 design area: the centres of the buttons of the title, the
// dialogs and the bars, and of the screens' controls more than one test presses.
#pragma once

#include "Types.h"

namespace testsupport::points {

// The title.
inline const engine::Vec2 kTitleStart(250, 360);
inline const engine::Vec2 kTitleHelp(310, 510);
inline const engine::Vec2 kTitleConfig(410, 510);
inline const engine::Vec2 kTitleExtra(350, 240);
inline const engine::Vec2 kTitleRanking(125, 240);

// A notice's OK, a question's Yes and No.
inline const engine::Vec2 kDialogOk(235, 455);
inline const engine::Vec2 kDialogYes(345, 455);
inline const engine::Vec2 kDialogNo(135, 455);

// The settings dialog: the sound switch, the third button (data reset on the title, retire in the
// extra battle), the close button.
inline const engine::Vec2 kConfigSound(300, 550);
inline const engine::Vec2 kConfigThird(240, 410);
inline const engine::Vec2 kConfigClose(410, 620);

// The help screen's close button.
inline const engine::Vec2 kHelpClose(440, 765);

// The main screen's bar buttons, a header's back button, the battle field clear of the buttons.
inline const engine::Vec2 kBarUnit(146, 130);
inline const engine::Vec2 kBarCollection(239, 130);
inline const engine::Vec2 kBarRanking(333, 130);
inline const engine::Vec2 kBarAchivment(427, 130);
inline const engine::Vec2 kHeaderBack(45, 765);
inline const engine::Vec2 kField(240, 600);

// The unit list opened at its top: the first row's status, +1 and +10 buttons.
inline const engine::Vec2 kRowStatus(424, 580);
inline const engine::Vec2 kRowAdd1(215, 583);
inline const engine::Vec2 kRowAdd10(215, 548);

// The status screen's rebirth button and the bonus panel's close button.
inline const engine::Vec2 kStatusTensei(378, 635);
inline const engine::Vec2 kBonusClose(240, 155);

// The settings button of the main and the extra battle screens, the party screen's sortie button.
inline const engine::Vec2 kSettings(415, 735);
inline const engine::Vec2 kSortie(240, 555);

// The button of course `course` (from 1) on the course choice.
inline engine::Vec2 courseButton(int course) { return engine::Vec2(240, 800 - 90 - 110 * course); }

// Cell j of the party grid, four to a line from the top left.
inline engine::Vec2 partyCell(int j) { return engine::Vec2(90 + 105 * (j % 4), 395 - 100 * (j / 4)); }

}  // namespace testsupport::points
