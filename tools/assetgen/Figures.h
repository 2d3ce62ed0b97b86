// Characters and effects of the generator: unit walk sheets and portraits, monsters, the meteor.
#pragma once

#include "Canvas.h"

#include <string>

namespace assetgen {

// How one unit looks; every unit of the master data gets its own from its index.
struct UnitLook {
    Rgba tunic;
    Rgba hair;
    Rgba skin;
    int weapon = 0;  // 0 sword, 1 staff, 2 bow, 3 axe
    int hat = 0;     // 0 none, 1 helmet, 2 pointed hat, 3 hood
};

// `role` (the unit's English name, may be empty) picks weapon and headgear by keyword.
UnitLook unitLook(int index, const std::string& role = "");
// The neutral grey look of "res/actor/def.png".
UnitLook defaultLook();

// A 96x128 walk sheet: 3 columns (step left, stand, step right) by 4 rows (front, left, right, back).
void drawWalkSheet(Canvas& sheet, const UnitLook& look);
// One 32x32 frame facing the viewer (the sheet's centre frame of row 0) at the canvas origin.
void drawFrontFrame(Canvas& c, const UnitLook& look);
// A bust portrait standing on the canvas' bottom edge, 200 pixels wide at scale 1.
void drawPortrait(Canvas& c, const UnitLook& look);

// A monster filling the canvas; `kind` picks the body plan, `hue` its colour. Monsters face left.
void drawMonster(Canvas& c, int kind, float hue);
inline constexpr int monsterKinds = 8;

// One 100x65 frame of the flying fireball (heading right) at (x, 0); `phase` 0..3 flickers the tail.
void drawMeteorFrame(Canvas& c, int x, int phase);
// A burst of sparks filling the canvas.
void drawHitSpark(Canvas& c);

}  // namespace assetgen
