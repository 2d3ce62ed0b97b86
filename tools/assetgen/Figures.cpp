// Pixel-art units, monsters and effects; every shape comes from fixed numbers, so output never varies.
#include "Figures.h"

#include "Widgets.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace assetgen {

namespace {

// There is no right-facing value: drawWalkSheet gets that row by mirroring the Left view.
enum class Facing { Front, Left, Back };

// Keeps 45% of each colour channel and the full alpha. Callers paint this colour slightly larger
// first and the real colour over it, so only a dark rim stays visible.
Rgba outlineOf(Rgba c) { return shade(c, 0.45f); }

// Sizes are multiples of s, with thin parts held to at least 1 px by std::max so they survive
// small scales. At s 1 the sword blade is 1 px wide (1.5 truncated) and 9 tall; at the portrait's
// s 6 it is 9 by 54.
void drawWeapon(Canvas& c, int weapon, float x, float y, float s) {
    // (x, y) is the hand; s scales a 32 px frame's sizes.
    Rgba steel{200, 208, 220, 255}, woodc{140, 92, 48, 255}, gem{90, 200, 255, 255};
    switch (weapon) {
    case 0:  // sword: blade up
        c.fillRect(int(x - 0.5f * s), int(y - 9 * s), int(std::max(1.f, 1.5f * s)), int(9 * s), steel);
        c.fillRect(int(x - 2 * s), int(y - 1 * s), int(4.5f * s), int(std::max(1.f, 1.2f * s)), Rgba{180, 140, 40, 255});
        break;
    case 1:  // staff with a gem
        c.fillRect(int(x - 0.5f * s), int(y - 10 * s), int(std::max(1.f, 1.5f * s)), int(14 * s), woodc);
        // The shaft runs from x - 0.5s to x + 1s, so its middle is x + 0.25s, where the gem is
        // centred. The gem's lower edge at y - 9s overlaps the shaft's top at y - 10s, leaving no
        // gap.
        c.fillEllipse(x + 0.25f * s, y - 11 * s, 2 * s, 2 * s, gem);
        break;
    case 2:  // bow
        // Eight short lines approximate an arc from -1.2 to 1.2 radians on an ellipse centred at
        // (x - 3s, y - 4s). Its rightmost point is x + 2s, so the bow bulges to the right.
        for (int i = 0; i < 8; ++i) {
            float a0 = -1.2f + 2.4f * i / 8, a1 = -1.2f + 2.4f * (i + 1) / 8;
            c.drawLine({x + 5 * s * std::cos(a0) - 3 * s, y - 4 * s + 6 * s * std::sin(a0)},
                       {x + 5 * s * std::cos(a1) - 3 * s, y - 4 * s + 6 * s * std::sin(a1)}, 1.3f * s, woodc);
        }
        // The string joins the two ends of the arc, so its angles must stay equal to the loop's
        // first and last ones.
        c.drawLine({x - 3 * s + 5 * s * std::cos(-1.2f), y - 4 * s + 6 * s * std::sin(-1.2f)},
                   {x - 3 * s + 5 * s * std::cos(1.2f), y - 4 * s + 6 * s * std::sin(1.2f)}, 0.6f * s,
                   Rgba{230, 230, 230, 255});
        break;
    // Any value other than 0, 1 or 2 ends up here. The handle runs from 8s above the hand to 3s
    // below it, and the head widens from 2s at the handle to 6s at the cutting edge.
    default:  // axe
        c.fillRect(int(x - 0.5f * s), int(y - 8 * s), int(std::max(1.f, 1.5f * s)), int(11 * s), woodc);
        c.fillPolygon({{x, y - 8 * s}, {x + 4 * s, y - 10 * s}, {x + 4 * s, y - 4 * s}, {x, y - 6 * s}}, steel);
        break;
    }
}

// Call this after the head is painted, because the hat has to cover hair and skin. `top` is
// roughly the crown of the head, and `r` sets all the hat's proportions.
void drawHat(Canvas& c, int hat, float cx, float top, float r, Facing facing, const UnitLook& look) {
    switch (hat) {
    case 1: {  // helmet, its rim above the eyes
        Rgba metal{170, 176, 190, 255};
        c.fillEllipse(cx, top + r * 0.5f, r * 1.1f, r * 0.68f, outlineOf(metal));
        c.fillEllipse(cx, top + r * 0.5f, r * 1.0f, r * 0.58f, metal);
        c.fillRect(int(cx - r * 1.1f), int(top + r * 0.85f), int(r * 2.2f), int(std::max(1.f, r * 0.25f)), shade(metal, 0.75f));
        // This vertical band belongs to the front view only and ends at 0.85r, exactly where the
        // rim starts.
        if (facing == Facing::Front)
            c.fillRect(int(cx - r * 0.12f), int(top), int(std::max(1.f, r * 0.25f)), int(r * 0.85f), shade(metal, 0.7f));
        break;
    }
    case 2: {  // pointed hat, tinted by the tunic
        Rgba hatc = shade(look.tunic, 0.8f);
        // In the left view the back of the head is on the right, so a positive lean tips the point
        // backwards. Mirroring the frame turns the lean round with it.
        float lean = facing == Facing::Left ? r * 0.5f : 0.f;
        c.fillPolygon({{cx - r * 0.8f, top + r * 0.7f}, {cx + lean, top - r * 0.3f}, {cx + r * 0.8f, top + r * 0.7f}}, hatc);
        c.fillEllipse(cx, top + r * 0.75f, r * 1.35f, r * 0.3f, shade(hatc, 0.8f));
        break;
    }
    case 3: {  // hood: its back is drawn behind the head (drawHoodBack), this is the brow
        Rgba hood = shade(look.tunic, 0.7f);
        // The side view moves the brow towards the back of the head, which leaves the face on the
        // left open.
        c.fillEllipse(cx + (facing == Facing::Left ? r * 0.2f : 0.f), top + r * 0.55f, r * 1.1f, r * 0.62f, hood);
        break;
    }
    default: break;
    }
}

// Has to run before the head is drawn: the head then covers the middle and a ring of cloth remains
// around it. The 0.7 shade matches the brow in drawHat, so both halves read as one hood. Does
// nothing for other headgear.
void drawHoodBack(Canvas& c, const UnitLook& look, float cx, float cy, float r) {
    if (look.hat == 3) c.fillEllipse(cx, cy, r, r, shade(look.tunic, 0.7f));
}

// One figure on a canvas, its feet near the bottom; `step` -1, 0 or 1 moves the legs and arms.
void drawFigure(Canvas& c, const UnitLook& look, Facing facing, int step, float ox, float oy, float s) {
    // Body parts are given on a 32 by 32 grid; this scales and offsets them. Position and size are
    // rounded to whole pixels separately, which keeps rectangles crisp. At scale 1 and origin 0
    // the grid equals the pixels.
    auto R = [&](float x, float y, float w, float h, Rgba col) {
        c.fillRect(int(std::lround(ox + x * s)), int(std::lround(oy + y * s)), int(std::lround(w * s)),
                   int(std::lround(h * s)), col);
    };
    auto E = [&](float x, float y, float rx, float ry, Rgba col) { c.fillEllipse(ox + x * s, oy + y * s, rx * s, ry * s, col); };
    // Both step frames lift the whole figure by one grid unit while the shadow stays put, so a
    // walk cycle bounces.
    float bob = step != 0 ? -1.f : 0.f;
    Rgba pants = shade(look.tunic, 0.55f);
    Rgba boots{70, 50, 36, 255};
    E(16, 30, 8, 2, Rgba{0, 0, 0, 70});  // shadow
    if (facing == Facing::Left) {
        // Side view: legs stride apart on step frames.
        float front = 13 - 2.f * std::abs(step), back = 16 + 2.f * std::abs(step);
        // Both steps share the same leg positions because of std::abs: front 11 and back 18,
        // against 13 and 16 when standing. The back leg is painted first and darker, so it appears
        // farther away.
        R(back, 22 + bob, 3, 7, shade(pants, 0.8f));
        R(back, 28 + bob, 4, 2, boots);
        R(front, 22 + bob, 3, 7, pants);
        R(front - 1, 28 + bob, 4, 2, boots);
        R(12, 14 + bob, 8, 9, outlineOf(look.tunic));
        R(13, 15 + bob, 6, 7, look.tunic);
        R(12, 20 + bob, 8, 1, shade(look.tunic, 0.6f));
        // Arm swings opposite to the front leg.
        float arm = 15 + 2.f * step;
        // The arm is what separates the two step frames in this view: its x is 13, 15 or 17 for
        // step -1, 0 or 1. The hand and the weapon use the same value and move with it.
        R(arm, 15 + bob, 3, 6, shade(look.tunic, 0.8f));
        R(arm, 20 + bob, 3, 2, look.skin);
        drawWeapon(c, look.weapon, ox + (arm - 1) * s, oy + (21 + bob) * s, s);
        // Order matters from here: hood back over the torso, then head, hair and face, and the hat
        // last.
        drawHoodBack(c, look, ox + 16 * s, oy + (9 + bob) * s, 7.2f * s);
        E(15, 9 + bob, 6, 6, outlineOf(look.skin));
        E(15, 9 + bob, 5.2f, 5.4f, look.skin);
        E(17, 6.5f + bob, 5.5f, 3.8f, look.hair);  // hair towards the back of the head
        R(18, 6 + bob, 3, 6, look.hair);
        R(11, 9 + bob, 1, 2, palette::ink);  // eye looking left
        R(10, 11 + bob, 1, 1, shade(look.skin, 0.8f));
        drawHat(c, look.hat, ox + 15 * s, oy + (2 + bob) * s, 5.5f * s, facing, look);
        // The side view is complete; everything below serves the front and back views.
        return;
    }
    // Front and back: legs side by side, one lifted on a step frame.
    float leftLift = step < 0 ? -1.f : 0.f, rightLift = step > 0 ? -1.f : 0.f;
    // On step -1 the leg at x 12 rises by one more unit than the body: its top goes from 22 to 20,
    // while the other leg's goes to 21.
    R(12, 22 + bob + leftLift, 3, 7, pants);
    R(17, 22 + bob + rightLift, 3, 7, pants);
    R(11, 28 + bob + leftLift, 4, 2, boots);
    R(17, 28 + bob + rightLift, 4, 2, boots);
    R(10, 14 + bob, 12, 9, outlineOf(look.tunic));
    R(11, 15 + bob, 10, 7, look.tunic);
    R(10, 20 + bob, 12, 1, shade(look.tunic, 0.6f));
    // `la` moves the arm at x 22 and `ra` the one at x 8, so the lowered arm is opposite the
    // lifted leg. The offset cancels the bob: on step -1 the arm at x 22 stays at y 15 while the
    // other rises to 14.
    float la = step < 0 ? 1.f : 0.f, ra = step > 0 ? 1.f : 0.f;
    R(8, 15 + bob + ra, 2, 6, shade(look.tunic, 0.8f));
    R(22, 15 + bob + la, 2, 6, shade(look.tunic, 0.8f));
    R(8, 20 + bob + ra, 2, 2, look.skin);
    R(22, 20 + bob + la, 2, 2, look.skin);
    // Seen from behind, the weapon is painted before the head, which may cover part of it. The
    // front view paints it after the head instead.
    if (facing == Facing::Back) drawWeapon(c, look.weapon, ox + 19 * s, oy + (18 + bob) * s, s);
    drawHoodBack(c, look, ox + 16 * s, oy + (9.5f + bob) * s, 7.4f * s);
    E(16, 9 + bob, 6.4f, 6, outlineOf(look.skin));
    E(16, 9 + bob, 5.6f, 5.3f, look.skin);
    if (facing == Facing::Back) {
        // Slightly larger than the skin ellipse and smaller than the outline, so the hair replaces
        // the face but keeps a dark rim.
        E(16, 8.5f + bob, 6, 5.6f, look.hair);
    } else {
        E(16, 6 + bob, 6, 3.6f, look.hair);
        R(10, 6 + bob, 2, 5, look.hair);
        R(20, 6 + bob, 2, 5, look.hair);
        R(13, 9 + bob, 1, 2, palette::ink);
        R(18, 9 + bob, 1, 2, palette::ink);
        R(15, 12 + bob, 2, 1, shade(look.skin, 0.75f));
        // x 23 is the middle of the hand at 22 to 24, and adding `la` keeps the weapon in that
        // hand as the arm moves.
        drawWeapon(c, look.weapon, ox + 23 * s, oy + (21 + bob + la) * s, s);
    }
    drawHat(c, look.hat, ox + 16 * s, oy + (2 + bob) * s, 5.8f * s, facing, look);
}

}  // namespace

// Gives the same look for the same arguments. `index` must not be negative, since % keeps the sign
// and its result subscripts the colour tables.
UnitLook unitLook(int index, const std::string& role) {
    // Golden-angle hues keep neighbouring units far apart in colour.
    UnitLook look;
    // fmod wraps the hue into the range hsv takes: index 0 gives 10, index 1 gives 147.5, and
    // index 3 gives 422.5, which becomes 62.5.
    float hue = std::fmod(index * 137.508f + 10.f, 360.f);
    look.tunic = hsv(hue, 0.65f, 0.85f);
    static const Rgba hairs[] = {{60, 40, 30, 255},   {200, 160, 60, 255}, {30, 30, 40, 255},
                                 {170, 70, 40, 255},  {220, 220, 230, 255}, {90, 60, 140, 255}};
    static const Rgba skins[] = {{250, 214, 180, 255}, {226, 180, 140, 255}, {180, 130, 96, 255}};
    // The cycles have different lengths, so combinations take long to repeat. Index 7 gets hair 1,
    // skin 0 (7 / 2 = 3, 3 % 3 = 0), weapon 3 and hat 1.
    look.hair = hairs[index % 6];
    look.skin = skins[(index / 2) % 3];
    look.weapon = index % 4;
    look.hat = (index / 4) % 4;
    // A unit's class name, when given, picks a fitting weapon and headgear.
    auto has = [&](std::initializer_list<const char*> words) {
        // A plain, case-sensitive substring search, so "Guard" also matches "Guardian".
        for (const char* word : words)
            if (role.find(word) != std::string::npos) return true;
        return false;
    };
    // Without a role the picks by index stand. With one, both are replaced, and a name that
    // matches no keyword gets a sword and a bare head.
    if (role.empty()) return look;
    // The first matching group wins, so the order of the groups decides for names with several
    // keywords. Weapon and hat are looked up independently: "Bard" gives a bow and a pointed hat,
    // "Guardian" an axe and a helmet.
    look.weapon = has({"Arch", "Hunt", "Musket", "Bard"})                                 ? 2
                  : has({"Mage", "Sage", "Summon", "Alchem", "Priest", "Angel", "Shadow"}) ? 1
                  : has({"Berserk", "Brawl", "Guardian", "Dragon"})                         ? 3
                                                                                            : 0;
    look.hat = has({"Knight", "Guard", "Paladin", "Dragoon", "Lancer"})   ? 1
               : has({"Mage", "Sage", "Summon", "Alchem", "Bard"})        ? 2
               : has({"Thief", "Ninja", "Assassin", "Shadow", "Priest"}) ? 3
                                                                          : 0;
    return look;
}

UnitLook defaultLook() {
    UnitLook look;
    look.tunic = {150, 150, 156, 255};
    look.hair = {96, 96, 100, 255};
    look.skin = {200, 200, 204, 255};
    look.weapon = 0;
    look.hat = 0;
    return look;
}

void drawWalkSheet(Canvas& sheet, const UnitLook& look) {
    // Each frame is drawn on its own 32x32 canvas, so nothing spills into a neighbouring frame.
    const int steps[3] = {-1, 0, 1};
    // Left appears twice; the second one is flipped when pasted, so weapon hand and hat lean are
    // mirrored too. This order must match the row order the sheet's header comment promises.
    const Facing rows[4] = {Facing::Front, Facing::Left, Facing::Left, Facing::Back};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col) {
            Canvas frame(32, 32);
            drawFigure(frame, look, rows[row], steps[col], 0, 0, 1);
            sheet.paste(frame, col * 32, row * 32, row == 2);  // row 2 walks right: the left view mirrored
        }
}

// Draws at scale 1 over whatever the canvas holds, without clearing it.
void drawFrontFrame(Canvas& c, const UnitLook& look) { drawFigure(c, look, Facing::Front, 0, 0, 0, 1); }

void drawPortrait(Canvas& c, const UnitLook& look) {
    float w = float(c.width()), h = float(c.height());
    // Narrower canvases shrink the bust, and wider ones keep it at full size in the centre: width
    // 100 gives 0.5, width 400 gives 1. Height plays no part in the scale, so a canvas under 220 *
    // s tall loses the top.
    float s = std::min(w, 200.f) / 200.f;
    float top = h - 220 * s;  // the bust stands on the bottom edge
    auto Y = [&](float y) { return top + y * s; };
    // A soft round backdrop in the unit's colour, then the bust.
    c.fillEllipse(w / 2, Y(100), 96 * s, 96 * s, mix(look.tunic, palette::white, 0.7f));
    // The body reaches down to 230 in bust units while the canvas ends at 220, so its lowest part
    // falls below the edge and the bust looks cut off there.
    c.fillRoundRect(w / 2 - 70 * s, Y(140), 140 * s, 90 * s, 36 * s, outlineOf(look.tunic));
    c.fillRoundRect(w / 2 - 66 * s, Y(144), 132 * s, 86 * s, 32 * s, look.tunic);
    c.fillRect(int(w / 2 - 66 * s), int(Y(182)), int(132 * s), int(8 * s), shade(look.tunic, 0.6f));
    float cx = w / 2, cy = Y(92), r = 46 * s;
    // Same layering as in drawFigure: the hood's back first, the hat after the face.
    drawHoodBack(c, look, cx, cy + 6 * s, r * 1.3f);
    c.fillEllipse(cx, cy + 4 * s, r * 0.95f, r * 1.05f, look.hair);  // hair behind the face
    c.fillEllipse(cx, cy + 10 * s, r * 0.78f, r * 0.82f, outlineOf(look.skin));
    c.fillEllipse(cx, cy + 10 * s, r * 0.74f, r * 0.78f, look.skin);
    c.fillEllipse(cx, cy - 18 * s, r * 0.85f, r * 0.45f, look.hair);  // fringe
    // Steps by 2, so it runs for -1 and 1 only, one eye on each side.
    for (int side = -1; side <= 1; side += 2) {
        float ex = cx + side * 15 * s, ey = cy + 12 * s;
        c.fillEllipse(ex, ey, 6 * s, 8 * s, palette::white);
        c.fillEllipse(ex, ey + 1 * s, 4 * s, 6 * s, shade(look.tunic, 0.5f));
        // The offset is not multiplied by `side`: both highlights sit to the upper left, as if lit
        // by one source.
        c.fillEllipse(ex - 1.5f * s, ey - 2 * s, 1.5f * s, 1.8f * s, palette::white);
    }
    c.drawLine({cx - 8 * s, cy + 32 * s}, {cx + 8 * s, cy + 32 * s}, 2.5f * s, shade(look.skin, 0.6f));
    drawHat(c, look.hat, cx, cy - r * 0.95f, r * 0.85f, Facing::Front, look);
    drawWeapon(c, look.weapon, w / 2 + 78 * s, Y(200), 6 * s);
}

// Shapes are mostly fractions of the canvas size, so a body plan stretches with the canvas. Within
// each case later shapes cover earlier ones, which hides the joints.
void drawMonster(Canvas& c, int kind, float hue) {
    float w = float(c.width()), h = float(c.height());
    Rgba body = hsv(hue, 0.62f, 0.82f);
    Rgba dark = outlineOf(body);
    Rgba light = mix(body, palette::white, 0.45f);
    // (cx, cy) is the point between the eyes and r one eye's radius. The eyes sit 1.3r to either
    // side, the pupils shift 0.35r left, and the brows slope down towards the middle. Call it
    // after the body is painted.
    auto eyes = [&](float cx, float cy, float r) {
        // Two angry eyes looking left, towards the party.
        for (int i = 0; i < 2; ++i) {
            float ex = cx + (i ? r * 1.3f : -r * 1.3f);
            c.fillEllipse(ex, cy, r, r, palette::white);
            c.fillEllipse(ex - r * 0.35f, cy + r * 0.1f, r * 0.55f, r * 0.6f, palette::ink);
        }
        c.drawLine({cx - r * 2.4f, cy - r * 1.4f}, {cx - r * 0.5f, cy - r * 0.8f}, r * 0.4f, palette::ink);
        c.drawLine({cx + r * 2.4f, cy - r * 1.4f}, {cx + r * 0.5f, cy - r * 0.8f}, r * 0.4f, palette::ink);
    };
    c.fillEllipse(w / 2, h * 0.95f, w * 0.4f, h * 0.04f, Rgba{0, 0, 0, 70});
    // Kinds past the last one wrap round, so 9 draws the bat again. A new body plan needs its own
    // case and a higher monsterKinds, or it is never reached.
    switch (kind % monsterKinds) {
    case 0: {  // slime
        // An ellipse centred on h * 0.93 and cut off there leaves a dome with a flat base. The
        // paint function fades from light at the top to the body colour at the bottom.
        c.fillShape(0, h * 0.2f, w, h * 0.95f,
                    [&](float x, float y) {
                        float dx = (x - w / 2) / (w * 0.46f), dy = (y - h * 0.93f) / (h * 0.7f);
                        return y <= h * 0.93f && dx * dx + dy * dy <= 1.f;
                    },
                    [&](float, float y) { return mix(light, body, (y - h * 0.2f) / (h * 0.7f)); });
        c.fillEllipse(w * 0.36f, h * 0.4f, w * 0.08f, h * 0.05f, Rgba{255, 255, 255, 170});
        eyes(w * 0.44f, h * 0.6f, w * 0.07f);
        break;
    }
    case 1: {  // bat
        c.fillPolygon({{w * 0.5f, h * 0.45f}, {w * 0.02f, h * 0.2f}, {w * 0.12f, h * 0.5f}, {w * 0.02f, h * 0.75f},
                       {w * 0.5f, h * 0.6f}, {w * 0.98f, h * 0.75f}, {w * 0.88f, h * 0.5f}, {w * 0.98f, h * 0.2f}},
                      dark);
        c.fillPolygon({{w * 0.38f, h * 0.35f}, {w * 0.33f, h * 0.12f}, {w * 0.46f, h * 0.3f}}, dark);
        c.fillPolygon({{w * 0.62f, h * 0.35f}, {w * 0.67f, h * 0.12f}, {w * 0.54f, h * 0.3f}}, dark);
        // Painted after wings and ears to cover where they meet the body.
        c.fillEllipse(w * 0.5f, h * 0.5f, w * 0.2f, h * 0.22f, body);
        eyes(w * 0.47f, h * 0.46f, w * 0.045f);
        c.fillPolygon({{w * 0.42f, h * 0.6f}, {w * 0.45f, h * 0.68f}, {w * 0.48f, h * 0.6f}}, palette::white);
        break;
    }
    case 2: {  // ghost
        Rgba ghost = mix(body, palette::white, 0.6f);
        ghost.a = 230;
        // The ghost is one shape because its colour is translucent: overlapping pieces would show
        // darker seams. The dome and the straight sides meet at h * 0.45, where both are w * 0.4
        // wide on each side of the centre.
        c.fillShape(0, 0, w, h,
                    [&](float x, float y) {
                        float dx = (x - w / 2) / (w * 0.4f);
                        if (y < h * 0.45f) {
                            float dy = (y - h * 0.45f) / (h * 0.38f);
                            return dx * dx + dy * dy <= 1.f;
                        }
                        // The hem makes three full waves across the canvas width and swings
                        // between h * 0.79 and h * 0.91.
                        float wave = h * 0.85f + std::sin(x / w * 6.f * float(M_PI)) * h * 0.06f;
                        return std::abs(dx) <= 1.f && y <= wave;
                    },
                    [&](float, float) { return ghost; });
        eyes(w * 0.45f, h * 0.4f, w * 0.07f);
        c.fillEllipse(w * 0.43f, h * 0.6f, w * 0.07f, h * 0.06f, palette::ink);
        break;
    }
    case 3: {  // golem: stacked stone blocks
        Rgba stone = mix(body, Rgba{140, 140, 140, 255}, 0.6f);
        c.fillRoundRect(w * 0.18f, h * 0.3f, w * 0.64f, h * 0.45f, w * 0.06f, outlineOf(stone));
        c.fillRoundRect(w * 0.2f, h * 0.32f, w * 0.6f, h * 0.41f, w * 0.05f, stone);
        // The head's outline starts above the torso and overlaps its upper edge, so the head
        // appears to stand in front.
        c.fillRoundRect(w * 0.3f, h * 0.08f, w * 0.4f, h * 0.26f, w * 0.05f, outlineOf(stone));
        c.fillRoundRect(w * 0.32f, h * 0.1f, w * 0.36f, h * 0.22f, w * 0.04f, mix(stone, palette::white, 0.15f));
        c.fillRoundRect(w * 0.05f, h * 0.32f, w * 0.15f, h * 0.4f, w * 0.04f, shade(stone, 0.8f));
        c.fillRoundRect(w * 0.8f, h * 0.32f, w * 0.15f, h * 0.4f, w * 0.04f, shade(stone, 0.8f));
        c.fillRoundRect(w * 0.24f, h * 0.72f, w * 0.18f, h * 0.22f, w * 0.03f, shade(stone, 0.7f));
        c.fillRoundRect(w * 0.58f, h * 0.72f, w * 0.18f, h * 0.22f, w * 0.03f, shade(stone, 0.7f));
        Rgba glow = hsv(hue + 180, 0.9f, 1.f);
        c.fillEllipse(w * 0.42f, h * 0.2f, w * 0.04f, h * 0.03f, glow);
        c.fillEllipse(w * 0.56f, h * 0.2f, w * 0.04f, h * 0.03f, glow);
        c.drawLine({w * 0.3f, h * 0.45f}, {w * 0.45f, h * 0.55f}, 2, shade(stone, 0.6f));
        c.drawLine({w * 0.6f, h * 0.4f}, {w * 0.7f, h * 0.6f}, 2, shade(stone, 0.6f));
        break;
    }
    case 4: {  // mushroom
        c.fillRoundRect(w * 0.32f, h * 0.45f, w * 0.36f, h * 0.48f, w * 0.12f, Rgba{240, 226, 196, 255});
        // The cap is a half ellipse cut at h * 0.52. It is painted after the stem, whose top at h
        // * 0.45 disappears under it.
        c.fillShape(0, 0, w, h * 0.55f,
                    [&](float x, float y) {
                        float dx = (x - w / 2) / (w * 0.48f), dy = (y - h * 0.52f) / (h * 0.45f);
                        return y <= h * 0.52f && dx * dx + dy * dy <= 1.f;
                    },
                    [&](float, float) { return body; });
        c.fillEllipse(w * 0.3f, h * 0.3f, w * 0.07f, h * 0.06f, palette::white);
        c.fillEllipse(w * 0.55f, h * 0.2f, w * 0.09f, h * 0.07f, palette::white);
        c.fillEllipse(w * 0.75f, h * 0.38f, w * 0.06f, h * 0.05f, palette::white);
        eyes(w * 0.46f, h * 0.66f, w * 0.05f);
        break;
    }
    case 5: {  // floating eye with tentacles
        // The tentacles start at h * 0.6, inside the eyeball that is painted next and ends at h *
        // 0.79. The sine gives each one a different but fixed sideways bend.
        for (int i = 0; i < 5; ++i) {
            float x = w * (0.3f + 0.1f * i);
            c.drawLine({x, h * 0.6f}, {x + std::sin(i * 1.7f) * w * 0.08f, h * 0.9f}, w * 0.05f, dark);
        }
        c.fillEllipse(w * 0.5f, h * 0.45f, w * 0.36f, h * 0.34f, dark);
        c.fillEllipse(w * 0.5f, h * 0.45f, w * 0.33f, h * 0.31f, body);
        // White, iris and pupil are centred at 0.45, 0.4 and 0.38 of the width, each further left,
        // which turns the gaze that way.
        c.fillEllipse(w * 0.45f, h * 0.45f, w * 0.22f, h * 0.2f, palette::white);
        c.fillEllipse(w * 0.4f, h * 0.45f, w * 0.11f, h * 0.12f, hsv(hue + 120, 0.8f, 0.7f));
        c.fillEllipse(w * 0.38f, h * 0.45f, w * 0.05f, h * 0.07f, palette::ink);
        break;
    }
    case 6: {  // dragon: head to the left, wings up
        // The wing comes first so that the body covers its base.
        c.fillPolygon({{w * 0.55f, h * 0.45f}, {w * 0.7f, h * 0.05f}, {w * 0.95f, h * 0.3f}, {w * 0.8f, h * 0.5f}}, dark);
        c.fillEllipse(w * 0.6f, h * 0.62f, w * 0.3f, h * 0.25f, body);
        c.fillPolygon({{w * 0.85f, h * 0.7f}, {w * 1.0f, h * 0.95f}, {w * 0.7f, h * 0.85f}}, body);
        c.fillEllipse(w * 0.3f, h * 0.35f, w * 0.2f, h * 0.16f, body);
        c.fillPolygon({{w * 0.14f, h * 0.36f}, {w * 0.02f, h * 0.45f}, {w * 0.2f, h * 0.48f}}, body);
        c.fillPolygon({{w * 0.3f, h * 0.22f}, {w * 0.38f, h * 0.04f}, {w * 0.4f, h * 0.24f}}, light);
        c.fillEllipse(w * 0.6f, h * 0.68f, w * 0.18f, h * 0.13f, light);
        c.fillEllipse(w * 0.25f, h * 0.32f, w * 0.04f, h * 0.045f, Rgba{255, 230, 60, 255});
        c.fillEllipse(w * 0.245f, h * 0.32f, w * 0.015f, h * 0.035f, palette::ink);
        c.fillRoundRect(w * 0.42f, h * 0.8f, w * 0.1f, h * 0.14f, 3, dark);
        c.fillRoundRect(w * 0.66f, h * 0.8f, w * 0.1f, h * 0.14f, 3, dark);
        break;
    }
    default: {  // walking plant
        c.fillRoundRect(w * 0.38f, h * 0.4f, w * 0.24f, h * 0.5f, w * 0.06f, Rgba{120, 80, 50, 255});
        c.drawLine({w * 0.4f, h * 0.9f}, {w * 0.25f, h * 0.95f}, w * 0.06f, Rgba{120, 80, 50, 255});
        c.drawLine({w * 0.6f, h * 0.9f}, {w * 0.75f, h * 0.95f}, w * 0.06f, Rgba{120, 80, 50, 255});
        // Folds the hue into 90..150 so the leaves stay green whatever the monster's colour: hue
        // 200 gives 20 + 90 = 110. The flower carries the real hue.
        Rgba leaf = hsv(std::fmod(hue, 60.f) + 90.f, 0.7f, 0.7f);
        c.fillEllipse(w * 0.5f, h * 0.28f, w * 0.42f, h * 0.26f, shade(leaf, 0.7f));
        c.fillEllipse(w * 0.4f, h * 0.24f, w * 0.26f, h * 0.18f, leaf);
        c.fillEllipse(w * 0.64f, h * 0.3f, w * 0.22f, h * 0.16f, mix(leaf, palette::white, 0.2f));
        c.fillEllipse(w * 0.55f, h * 0.14f, w * 0.08f, h * 0.06f, body);  // a flower of the monster's colour
        eyes(w * 0.48f, h * 0.55f, w * 0.045f);
        break;
    }
    }
}

// `x` is the frame's left edge, so several frames can share one sheet. Nothing clips to the frame
// here; the numbers keep the shapes inside it, as with the head, which spans x + 48 to x + 96.
void drawMeteorFrame(Canvas& c, int x, int phase) {
    // Tail to the left, head at the right; the tail's flames sway by phase.
    const float hx = x + 72.f, hy = 34.f;
    for (int i = 0; i < 5; ++i) {
        float t = i / 5.f;
        // Adding `i` to the phase sends a wave along the tail: before damping, blob 0 in phase 1
        // sways as blob 1 did in phase 0.
        float sway = std::sin((phase + i) * 1.6f) * 4.f;
        Rgba flame = mix(Rgba{255, 80, 20, 150}, Rgba{255, 200, 60, 220}, t);
        // Blobs grow towards the head while the sway fades by 1 - t, from full at the tip to a
        // fifth at the last blob, so the tail stays attached to the head.
        c.fillEllipse(x + 14.f + 12.f * i, hy + sway * (1 - t), 14.f - 1.5f * (4 - i), 9.f + 2.f * i, flame);
    }
    c.fillEllipse(hx, hy, 24, 24, Rgba{255, 120, 30, 255});
    // The two inner layers shift right and up, putting the brightest spot on the leading side.
    c.fillEllipse(hx + 2, hy - 1, 19, 19, Rgba{255, 190, 60, 255});
    c.fillEllipse(hx + 5, hy - 3, 11, 11, Rgba{255, 245, 190, 255});
}

void drawHitSpark(Canvas& c) {
    float w = float(c.width()), h = float(c.height());
    // The 1 px subtracted keeps the tips off the border: a 64 px canvas gives a radius of 31.
    float cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 1;
    std::vector<Point> burst;
    for (int i = 0; i < 16; ++i) {
        float a = float(M_PI) * i / 8.f;
        // Even points use the full radius and odd ones 42% of it, so 16 points make a star with
        // eight tips.
        float rr = i % 2 ? r * 0.42f : r;
        burst.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    // Pale and flat in the middle, where the damage numbers start over it: both of their colours
    // stay readable there.
    c.fillPolygon(burst, Rgba{255, 186, 70, 255});
    std::vector<Point> inner;
    // Scales the same star to 65% about the centre, so the pale core keeps its outline parallel to
    // the outer one. It must be painted second.
    for (const Point& p : burst) inner.push_back({cx + (p.x - cx) * 0.65f, cy + (p.y - cy) * 0.65f});
    c.fillPolygon(inner, Rgba{255, 238, 150, 255});
}

}  // namespace assetgen
