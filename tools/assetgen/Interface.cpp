// The game's interface images: bars, dialogs, buttons, screen backgrounds and help pages.
// Sizes follow the layouts that place them (design points = pixels, content scale 1); screen
// backgrounds are 480x800 and are drawn with the screen's fixed parts (bars, buttons) left clear.
#include "Figures.h"
#include "Output.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace assetgen {

namespace {

using namespace palette;

// Draws each interface image on a canvas of its own and hands it to the output under a fixed
// resource path. Small helpers at the top supply text styles, plates and symbols; the functions
// after them each cover one area of the game, and a single entry point runs them in turn. Buttons
// come as a normal and a pressed picture made by the same code, so the two states stay alike. Many
// coordinates are tied to the layouts: on a centred image the top row is the centre's y plus half
// the height, and canvas rows count down from there while design y counts up.
constexpr int W = 480, H = 800;

// Collects the style's fields in one call, so that a label can be written on one line. Left alone,
// the defaults give centred text without an outline.
TextStyle text(Face face, int size, Rgba color, Align align = Align::Center, int outline = 0,
               Rgba outlineColor = ink) {
    TextStyle s;
    s.face = face;
    s.size = size;
    s.color = color;
    s.align = align;
    s.outline = outline;
    s.outlineColor = outlineColor;
    return s;
}

// The face is chosen from the caption's own text, so the same string must be passed here and to
// drawText.
TextStyle caption(const std::string& t, int size, Rgba color = white, int outline = 2) {
    return text(captionFace(t), size, color, Align::Center, outline, ink);
}

// A calm vertical gradient with faint bands, the backdrop of most screens.
void drawBackdrop(Canvas& c, Rgba top, Rgba bottom) {
    c.fillVGradient(0, 0, c.width(), c.height(), top, bottom);
    // One faint line every 40 rows, twenty on a full screen, at an alpha of 18 out of 255.
    for (int y = 0; y < c.height(); y += 40) c.fillRect(0, y, c.width(), 1, Rgba{255, 255, 255, 18});
}

// A flat inset plate behind numbers and names.
void drawPlate(Canvas& c, float x, float y, float w, float h, Rgba fill = cream) {
    // The border is the darker rectangle showing round a fill set in by 2. Its radius is 2 smaller
    // as well, so the border keeps its width round the corners.
    c.fillRoundRect(x, y, w, h, 8, shade(fill, 0.6f));
    c.fillRoundRect(x + 2, y + 2, w - 4, h - 4, 6, fill);
}

// A list card filling the canvas, with a frame of 4 px that leaves room to what it holds.
void drawCard(Canvas& c, Rgba fill, Rgba border) {
    const float w = float(c.width()), h = float(c.height());
    c.fillRoundRect(0, 0, w, h, 12, shade(border, 0.6f));
    c.fillRoundRect(1, 1, w - 2, h - 2, 11, border);
    c.fillRoundRectGradient(4, 4, w - 8, h - 8, 8, mix(fill, white, 0.25f), fill);
}

// `size` is the full width and the stroke is a share of it, so the cross keeps its proportions at
// any size.
void drawCross(Canvas& c, float cx, float cy, float size, Rgba color) {
    float r = size / 2;
    c.drawLine({cx - r, cy - r}, {cx + r, cy + r}, size * 0.22f, color);
    c.drawLine({cx - r, cy + r}, {cx + r, cy - r}, size * 0.22f, color);
}

void drawGear(Canvas& c, float cx, float cy, float r, Rgba color) {
    // Eight teeth, 45 degrees apart, run from 0.6 r to r; the disc of 0.72 r drawn afterwards
    // covers their inner ends. The hub is a darker disc, not a hole, so the background doesn't
    // show through.
    for (int i = 0; i < 8; ++i) {
        float a = float(M_PI) * i / 4;
        c.drawLine({cx + r * 0.6f * std::cos(a), cy + r * 0.6f * std::sin(a)}, {cx + r * std::cos(a), cy + r * std::sin(a)},
                   r * 0.34f, color);
    }
    c.fillEllipse(cx, cy, r * 0.72f, r * 0.72f, color);
    c.fillEllipse(cx, cy, r * 0.3f, r * 0.3f, shade(color, 0.4f));
}

void drawTrophy(Canvas& c, float cx, float cy, float size, Rgba color) {
    float r = size / 2;
    c.fillPolygon({{cx - r * 0.7f, cy - r * 0.8f}, {cx + r * 0.7f, cy - r * 0.8f}, {cx + r * 0.4f, cy + r * 0.1f},
                   {cx - r * 0.4f, cy + r * 0.1f}},
                  color);
    c.fillEllipse(cx, cy + r * 0.05f, r * 0.4f, r * 0.2f, color);
    // The casts cut off fractions, so below a size of 50 / 5 = 10 the stem would be 0 wide and
    // vanish. At the bottom bar's 40.48 it is 4 pixels.
    c.fillRect(int(cx - r * 0.1f), int(cy + r * 0.1f), int(r * 0.2f), int(r * 0.45f), shade(color, 0.8f));
    c.fillRoundRect(cx - r * 0.45f, cy + r * 0.55f, r * 0.9f, r * 0.3f, 3, shade(color, 0.7f));
    c.drawLine({cx - r * 0.7f, cy - r * 0.6f}, {cx - r * 0.95f, cy - r * 0.3f}, 3, color);
    c.drawLine({cx + r * 0.7f, cy - r * 0.6f}, {cx + r * 0.95f, cy - r * 0.3f}, 3, color);
}

void drawUpArrow(Canvas& c, float cx, float cy, float size, Rgba color) {
    float r = size / 2;
    // Seven points, clockwise from the tip: the head is 1.6 r wide, the shaft 0.7 r.
    c.fillPolygon({{cx, cy - r}, {cx + r * 0.8f, cy}, {cx + r * 0.35f, cy}, {cx + r * 0.35f, cy + r},
                   {cx - r * 0.35f, cy + r}, {cx - r * 0.35f, cy}, {cx - r * 0.8f, cy}},
                  color);
}

void drawPlay(Canvas& c, float cx, float cy, float size, Rgba color) {
    float r = size / 2;
    // The triangle reaches 0.6 r to the left but r to the right, which puts its centre of mass
    // close to cx so that it looks centred.
    c.fillPolygon({{cx - r * 0.6f, cy - r}, {cx + r, cy}, {cx - r * 0.6f, cy + r}}, color);
}

// A button face with a symbol above a short caption (the bottom bar's and the small buttons).
template <typename Symbol>
void drawSymbolButton(Canvas& c, Rgba base, const std::string& label, bool down, Symbol symbol) {
    float w = float(c.width()), h = float(c.height());
    // The face gets an empty label because the caption is placed below, under the symbol.
    drawButton(c, base, "", down);
    float shift = down ? 2.f : 0.f;
    // With a caption the symbol shrinks and moves up. On an 88-pixel button it is 40.48 in size at
    // y 33.4, with 17-point text at y 70.4; without one it takes 62 percent of the height in the
    // middle.
    float symbolSize = label.empty() ? h * 0.62f : h * 0.46f;
    float symbolY = label.empty() ? h / 2.f : h * 0.38f;
    symbol(c, w / 2.f, symbolY + shift, symbolSize);
    if (!label.empty()) c.drawText(label, caption(label, int(h * 0.2f), white, 2), w / 2.f, h * 0.8f + shift, w - 8);
}

template <typename Symbol>
void symbolButtonPair(Output& out, const std::string& normal, const std::string& pressed, int w, int h, Rgba base,
                      const std::string& label, Symbol symbol) {
    // Each state starts from a fresh canvas, so nothing of the normal picture is left in the
    // pressed one. The symbol runs twice and must draw the same both times.
    for (bool down : {false, true}) {
        Canvas c(w, h);
        drawSymbolButton(c, base, label, down, symbol);
        out.png(down ? pressed : normal, c);
    }
}

void headerAndMoney(Output& out) {
    {
        Canvas c(W, 72);
        drawBar(c, Rgba{70, 52, 110, 255});
        c.fillRect(0, 66, W, 2, gold);
        out.png("res/HeaderLayer/header_bg.png", c);
    }
    // Built by hand because the arrow stands beside the word, not above it. It covers x 8 to 30
    // and the text starts at 31, both centred on row 28; the shift must be added to both.
    for (bool down : {false, true}) {
        Canvas c(80, 56);
        drawButton(c, orange, "", down);
        float shift = down ? 2.f : 0.f;
        drawArrow(c, 8, 16 + shift, 22, 24, false, white);
        c.drawText("BACK", text(Face::SansBold, 14, white, Align::Left, 2, shade(orange, 0.35f)), 31, 28 + shift);
        out.png(down ? "res/HeaderLayer/header_btn_back_on.png" : "res/HeaderLayer/header_btn_back_off.png", c);
    }
    symbolButtonPair(out, "res/HeaderLayer/header_btn_help_off.png", "res/HeaderLayer/header_btn_help_on.png", 80, 56,
                     green, "HELP", [](Canvas& c, float x, float y, float s) {
                         c.drawText("?", text(Face::SansBold, int(s * 1.1f), white, Align::Center, 2, ink), x, y);
                     });
    {
        // The gold label starts at x 60 and the soul label at x 355 (left-aligned in their boxes).
        Canvas c(W, 48);
        // The bar fills the canvas and so goes first. The plates reach from 52 to 320 and from 350
        // to 474, which leaves room for the coin at the left end and the soul in the gap.
        drawBar(c, Rgba{92, 64, 40, 255});
        drawPlate(c, 52, 6, 268, 36);
        drawPlate(c, 350, 6, 124, 36);
        drawCoin(c, 28, 24, 32);
        drawSoul(c, 334, 24, 30);
        out.png("res/MoneyLayer/money_bg.png", c);
    }
}

void settingsAndToast(Output& out) {
    {
        // Centred at (240, 400): the close button (410, 620) sits in its top-right corner,
        // the sound row at y 545..550 and the third button at y 410.
        Canvas c(440, 500);
        drawWindow(c, parchment, wood);
        // The middle of the window is 220, but the title sits at 200 to stay clear of the close
        // button, whose left edge is at 365 here.
        c.drawText("CONFIG", text(Face::SansBold, 30, wood, Align::Center), 200, 36);
        c.fillRect(30, 62, 380, 2, shade(parchment, 0.75f));
        // The top row is at design y 650, so the sound row at 545 to 550 falls on rows 100 to 105,
        // near this plate's middle.
        drawPlate(c, 30, 72, 380, 60, shade(parchment, 0.92f));
        out.png("res/top/top_configwin.png", c);
    }
    {
        Canvas c(150, 50);
        c.drawText("SOUND", text(Face::SansBold, 26, wood, Align::Center), 75, 25);
        out.png("res/top/top_config_sound_lbl.png", c);
    }
    {
        Canvas on(130, 56), off(130, 56);
        drawButton(on, green, "ON", false, 26);
        // "Off" is shown by the pressed look and grey colour, so this switch needs two images and
        // not two pairs.
        drawButton(off, grey, "OFF", true, 26);
        out.png("res/top/top_config_sound_on.png", on);
        out.png("res/top/top_config_sound_off.png", off);
    }
    symbolButtonPair(out, "res/top/top_config_close.png", "res/top/top_config_close_on.png", 50, 50, red, "",
                     [](Canvas& c, float x, float y, float s) { drawCross(c, x, y, s * 0.75f, white); });
    // The caption stays empty: this image carries no text of its own.
    out.buttonPair("res/top/top_util_btn.png", "res/top/top_util_btn_on.png", 220, 70, blue, "");
    {
        // Centred at (240, 220); the message label starts at x 70.
        Canvas c(440, 60);
        c.fillRoundRect(0, 0, 440, 60, 14, Rgba{20, 20, 30, 230});
        c.fillRoundRect(3, 3, 434, 54, 12, Rgba{60, 40, 40, 230});
        // The window's left edge is at design x 20, so the message begins at 50 on the canvas; the
        // badge ends at 42 and leaves it free.
        c.fillEllipse(26, 30, 16, 16, gold);
        c.drawText("!", text(Face::SansBold, 26, ink, Align::Center), 26, 30);
        out.png("res/Util/err_window.png", c);
    }
}

void confirmDialog(Output& out) {
    {
        // Centred at (240, 400): text lines at y 650..530, buttons at y 455, the native ad's
        // title and image below the rule at y 400, the image down to y 54; the window reaches y 32,
        // so its 8 px frame stays 14 below the image.
        Canvas c(440, 736);
        drawWindow(c, cream, wood);
        c.fillRect(30, 368, 380, 2, shade(cream, 0.8f));
        out.png("res/Util/Confilm_bg.png", c);
    }
    out.buttonPair("res/Util/Confilm_btn_ok_off.png", "res/Util/Confilm_btn_ok_on.png", 160, 60, green, "OK", 28);
    out.buttonPair("res/Util/Confilm_btn_yes_off.png", "res/Util/Confilm_btn_yes_on.png", 160, 60, green, "YES", 28);
    out.buttonPair("res/Util/Confilm_btn_no_off.png", "res/Util/Confilm_btn_no_on.png", 160, 60, red, "NO", 28);
    {
        // 24 wide: on the bonus panel it stands at x 158, left of its text from x 170.
        Canvas c(24, 24);
        drawSoul(c, 12, 12.5f, 23);
        out.png("res/Status/Status_bonus_soul.png", c);
    }
}

void bottomBar(Output& out) {
    {
        Canvas c(W, 100);
        drawBar(c, Rgba{60, 50, 80, 255});
        out.png("res/BtnLayer/main_btn_area_bg.png", c);
    }
    // Buttons at x 52, 146, 239, 333, 427 (94 apart).
    symbolButtonPair(out, "res/BtnLayer/main_btn_party_off.png", "res/BtnLayer/main_btn_party_on.png", 88, 88, red,
                     "Battle", [](Canvas& c, float x, float y, float s) {
                         // Crosses two swords: one is drawn directly, the other on a canvas of its
                         // own that is pasted mirrored over the first.
                         drawSword(c, x, y, s);
                         // The size is cut to a whole number, so 2 is added to leave room for the
                         // lost fraction: 40.48 gives 42. Half of that is subtracted when pasting
                         // to keep both swords on one centre.
                         Canvas mirrored(int(s) + 2, int(s) + 2);
                         drawSword(mirrored, mirrored.width() / 2.f, mirrored.height() / 2.f, s);
                         c.paste(mirrored, int(x - mirrored.width() / 2.f), int(y - mirrored.height() / 2.f), true);
                     });
    symbolButtonPair(out, "res/BtnLayer/main_btn_lvup_off.png", "res/BtnLayer/main_btn_lvup_on.png", 88, 88, blue,
                     "Unit", [](Canvas& c, float x, float y, float) {
                         // The figure is pixel art and is pasted at its own 32 pixels, so the size
                         // offered by the button is left unused. Subtracting 16 centres it and 17
                         // lifts it by one pixel.
                         Canvas figure(32, 32);
                         drawFrontFrame(figure, unitLook(0));
                         c.paste(figure, int(x - 16), int(y - 17));
                     });
    symbolButtonPair(out, "res/BtnLayer/main_btn_collection_off.png", "res/BtnLayer/main_btn_collection_on.png", 88, 88,
                     green, "Power", [](Canvas& c, float x, float y, float s) { drawUpArrow(c, x, y, s, gold); });
    symbolButtonPair(out, "res/BtnLayer/main_btn_ranking_off.png", "res/BtnLayer/main_btn_ranking_on.png", 88, 88,
                     orange, "Ranking", [](Canvas& c, float x, float y, float s) { drawStar(c, x, y, s / 2, Rgba{255, 236, 120, 255}); });
    symbolButtonPair(out, "res/BtnLayer/main_btn_arc_off.png", "res/BtnLayer/main_btn_arc_on.png", 88, 88, purple,
                     "Trophy", [](Canvas& c, float x, float y, float s) { drawTrophy(c, x, y, s, gold); });
}

void battleAndStrip(Output& out) {
    {
        // A unit sprite's first image, shown until its walk animation starts.
        Canvas c(32, 32);
        drawFrontFrame(c, defaultLook());
        out.png("res/actor/def.png", c);
    }
    {
        Canvas c(64, 64);
        drawHitSpark(c);
        out.png("res/Util/damege.png", c);
    }
    {
        Canvas still(100, 65), sheet(400, 65);
        drawMeteorFrame(still, 0, 0);
        for (int i = 0; i < 4; ++i) drawMeteorFrame(sheet, 100 * i, i);
        out.png("res/Util/util_meteor.png", still);
        out.png("res/Util/util_meteor_anim.png", sheet);
    }
    {
        // Centred at (240, 390): slots at x 80..400, y 378, arrows at x 25 and 460.
        Canvas c(W, 100);
        drawBar(c, Rgba{70, 90, 120, 255});
        for (int s = 0; s < 5; ++s) c.fillRoundRect(80.f * (s + 1) - 38, 10, 76, 80, 10, Rgba{0, 0, 0, 50});
        out.png("res/main/main_unit_bg.png", c);
    }
    {
        Canvas c(72, 72);
        drawLockedButton(c);
        out.png("res/Util/icon_unit_lock.png", c);
    }
    out.buttonPair("res/Util/icon_unit.png", "res/Util/icon_unit_on.png", 72, 72, Rgba{150, 190, 230, 255}, "");
    {
        // Centred at (240, 265): buttons at y 265, levels at y 240, soul icons and prices at y 210.
        // The bar runs from y 335 (row 10) down into the gap above the bottom bar (y 185), so each
        // plate holds its button and both texts with room under the price (rows 56..156 = design
        // y 289..189).
        Canvas c(W, 160), bar(W, 150);
        drawBar(bar, Rgba{80, 70, 60, 255});
        c.paste(bar, 0, 10);
        for (int k = 0; k < 4; ++k) drawPlate(c, 110.f * k + 22, 56, 106, 100, shade(cream, 0.95f));
        out.png("res/main/main_collection_bg.png", c);
    }
    const struct {
        const char* name;
        const char* label;
        Rgba color;
    } boosts[] = {{"hpup", "HP UP", red}, {"atkup", "ATK UP", orange}, {"defup", "DEF UP", blue}, {"spdup", "SPD UP", green}};
    // 34 high: the level written 25 below the button's centre stays clear of it.
    for (const auto& b : boosts)
        out.buttonPair(std::string("res/Util/icon_") + b.name + ".png", std::string("res/Util/icon_") + b.name + "_on.png",
                       96, 34, b.color, b.label, 18);
    {
        Canvas c(96, 34);
        drawLockedButton(c, "LOCK");
        out.png("res/Util/icon_collection_lock.png", c);
    }
}

void mainScreen(Output& out) {
    {
        Canvas c(W, H);
        drawBackdrop(c, Rgba{40, 44, 70, 255}, Rgba{24, 26, 40, 255});
        out.png("res/main/main_bg.png", c);
    }
    symbolButtonPair(out, "res/main/main_stage_btn_config_off.png", "res/main/main_stage_btn_config_on.png", 90, 56, grey,
                     "CONFIG", [](Canvas& c, float x, float y, float s) { drawGear(c, x, y, s * 0.5f, white); });
    symbolButtonPair(out, "res/Util/icon_reset_btn_off.png", "res/Util/icon_reset_btn_on.png", 90, 56, red, "RESTART",
                     [](Canvas& c, float x, float y, float s) {
                         c.drawText("1", text(Face::SansBold, int(s * 0.9f), white, Align::Center, 2, ink), x, y);
                     });
    for (bool down : {false, true}) {
        // 112 wide: the extra result places it at x 410, inside its window's border (x 470).
        Canvas c(112, 50);
        drawButton(c, Rgba{220, 60, 120, 255}, "", down);
        float shift = down ? 2.f : 0.f;
        drawPlay(c, 20, 25 + shift, 20, white);
        c.drawText("VIDEO", text(Face::SansBold, 17, white, Align::Left, 2, ink), 34, 18 + shift);
        drawSoul(c, 48, 36 + shift, 16);
        c.drawText("+3", text(Face::SansBold, 13, white, Align::Left, 1, ink), 58, 37 + shift);
        out.png(down ? "res/Util/icon_pr_on.png" : "res/Util/icon_pr_off.png", c);
    }
    {
        // Behind the black page counters ("1 / 6 ", 20 pt) between the list's arrows at x 145 and 345.
        Canvas c(96, 34);
        drawPlate(c, 0, 0, 96, 34);
        out.png("res/Util/page_plate.png", c);
    }
    for (bool right : {false, true}) {
        Canvas c(48, 64);
        drawArrow(c, 2, 2, 44, 60, right, gold);
        out.png(right ? "res/Util/right_arrow.png" : "res/Util/left_arrow.png", c);
    }
}

void titleScreen(Output& out) {
    {
        Canvas c(W, H);
        // The scene is painted from far to near: sky, mountains, castle, meadow, bushes. The sky
        // goes down to row 520 and the meadow starts at 500, so no gap can open between them.
        c.fillVGradient(0, 0, W, 520, Rgba{90, 150, 230, 255}, Rgba{250, 210, 170, 255});
        c.fillPolygon({{0, 520}, {0, 380}, {90, 300}, {170, 370}, {260, 280}, {360, 360}, {480, 300}, {480, 520}},
                      Rgba{110, 120, 170, 255});
        // A small castle on the far hill, left of the start button and clear of the other buttons.
        Rgba castle{70, 70, 110, 255};
        // The wall spans x 24 to 100. Four battlements at a pitch of 22 end flush with it, as 90 +
        // 10 is 100, and dip 2 rows into it so that no seam shows.
        c.fillRect(24, 394, 76, 60, castle);
        for (int i = 0; i < 4; ++i) c.fillRect(24 + i * 22, 384, 10, 12, castle);
        // Tower and roof share the centre x 62, and the roof overhangs the tower by 4 on both
        // sides.
        c.fillRect(46, 360, 32, 40, castle);
        c.fillPolygon({{42, 362}, {62, 330}, {82, 362}}, Rgba{150, 60, 80, 255});
        c.fillVGradient(0, 500, W, 300, Rgba{110, 180, 90, 255}, Rgba{50, 110, 60, 255});
        // Bushes 60 wide at a pitch of 35 overlap into one band. The remainder steps them through
        // rows 520, 528 and 536, so the edge looks uneven yet stays the same on each run.
        for (int i = 0; i < 14; ++i)
            c.fillEllipse(20.f + i * 35, 520.f + (i % 3) * 8, 30, 12, Rgba{90, 160, 80, 255});
        out.png("res/top/top_bg.png", c);
    }
    {
        Canvas c(180, 30);
        c.drawText("\xC2\xA9 Morvel Project", text(Face::Sans, 15, white, Align::Center, 1, ink), 90, 15);
        out.png("res/top/top_tyosaku.png", c);
    }
    // Both titles share panel, positions and colours; the words and the typeface differ, since the
    // Japanese text needs a face with its characters.
    for (bool english : {false, true}) {
        Canvas c(440, 180);
        c.fillRoundRect(10, 20, 420, 140, 30, Rgba{30, 20, 60, 150});
        c.drawText(english ? "MORVEL" : "\xE3\x83\xA2\xE3\x83\xBC\xE3\x83\x99\xE3\x83\xAB",  // モーベル
                   text(english ? Face::SerifBoldItalic : Face::JapaneseBold, 76, gold, Align::Center, 4, Rgba{90, 40, 10, 255}),
                   220, 78, 400);
        c.drawText(english ? "Idle Battle RPG"
                           : "\xE6\x94\xBE\xE7\xBD\xAE\xE3\x83\x90\xE3\x83\x88\xE3\x83\xAB RPG",  // 放置バトル RPG
                   text(english ? Face::SansBold : Face::JapaneseBold, 28, white, Align::Center, 2, ink), 220, 135);
        out.png(english ? "res/top/top_title_eng.png" : "res/top/top_title.png", c);
    }
    out.buttonPair("res/top/top_start.png", "res/top/top_start_on.png", 260, 80, orange, "");
    symbolButtonPair(out, "res/top/top_config.png", "res/top/top_config_on.png", 80, 56, grey, "CONFIG",
                     [](Canvas& c, float x, float y, float s) { drawGear(c, x, y, s * 0.5f, white); });
    // The caption is part of the image, so each language has its own button pair of equal size.
    out.buttonPair("res/top/top_appinfo.png", "res/top/top_appinfo_on.png", 160, 56, purple,
                   "\xE3\x82\xA2\xE3\x83\x97\xE3\x83\xAA\xE6\x83\x85\xE5\xA0\xB1", 22);  // アプリ情報
    out.buttonPair("res/top/top_appinfo_eng.png", "res/top/top_appinfo_eng_on.png", 160, 56, purple, "App Info", 22);
}

void helpPages(Output& out) {
    struct Line {
        const char* ja;
        const char* en;
    };
    const struct {
        const char* file;
        const char* title;
        Line lines[4];
    } pages[] = {
        {"res/help/help1.png",
         "\xE5\x9F\xBA\xE6\x9C\xAC / Basic",  // 基本
         {{"\xE3\x83\xA6\xE3\x83\x8B\xE3\x83\x83\xE3\x83\x88\xE3\x81\xAF\xE8\x87\xAA\xE5\x8B\x95\xE3\x81\xA7\xE6\x88\xA6\xE3\x81\x84\xE3\x81\xBE\xE3\x81\x99",  // ユニットは自動で戦います
           "Your units fight on their own."},
          {"\xE3\x82\xBF\xE3\x83\x83\xE3\x83\x97\xE3\x81\xA7\xE3\x83\xA1\xE3\x83\x86\xE3\x82\xAA\xE3\x82\x92\xE6\x94\xBE\xE3\x81\xA6\xE3\x81\xBE\xE3\x81\x99",  // タップでメテオを放てます
           "Tap the screen to cast the meteor."},
          {"Gold\xE3\x81\xA7\xE3\x83\xA6\xE3\x83\x8B\xE3\x83\x83\xE3\x83\x88\xE3\x82\x92Lv\xE3\x82\xA2\xE3\x83\x83\xE3\x83\x97",  // GoldでユニットをLvアップ
           "Spend Gold to level up units."},
          {"\xE9\xAD\x82\xE3\x81\xA7\xE3\x83\x91\xE3\x83\xAF\xE3\x83\xBC\xE3\x82\xA2\xE3\x83\x83\xE3\x83\x97",  // 魂でパワーアップ
           "Spend souls on power-ups."}}},
        {"res/help/help2.png",
         "\xE8\xBB\xA2\xE7\x94\x9F / Reincarnation",  // 転生
         {{"Lv\xE3\x82\x92""10\xE4\xB8\x8B\xE3\x81\x92\xE3\x81\xA6\xE3\x83\x9C\xE3\x83\xBC\xE3\x83\x8A\xE3\x82\xB9",  // Lvを10下げてボーナス
           "Trade 10 levels for a bonus."},
          {"Lv\xE4\xB8\x8A\xE9\x99\x90\xE3\x82\x92\xE4\xB8\x8A\xE3\x81\x92\xE3\x82\x8B",  // Lv上限を上げる
           "Raise the level cap."},
          {"HP\xE3\x83\xBB""ATK\xE3\x83\xBB""DEF\xE3\x82\x92\xE5\xBC\xB7\xE5\x8C\x96",  // HP・ATK・DEFを強化
           "Strengthen HP, ATK or DEF."},
          {"Gold\xE3\x82\x92\xE9\xAD\x82\xE3\x81\xAB\xE4\xBA\xA4\xE6\x8F\x9B",  // Goldを魂に交換
           "Exchange Gold for souls."}}},
    };
    int pageIndex = 0;
    for (const auto& page : pages) {
        Canvas c(W, H);
        drawBackdrop(c, Rgba{60, 50, 90, 255}, Rgba{30, 26, 50, 255});
        // The sheet (rows 70..610) leaves the close button (440, 35) and the tabs (rows 620..690) clear.
        Canvas sheet(440, 540);
        drawWindow(sheet, parchment, wood);
        c.paste(sheet, 20, 70);
        c.drawText(page.title, text(Face::JapaneseBold, 34, wood, Align::Center), 240, 118, 400);
        c.fillRect(50, 146, 380, 2, shade(parchment, 0.7f));
        for (int i = 0; i < 4; ++i) {
            float y = 190.f + i * 100;
            c.fillEllipse(62, y + 14, 16, 16, pageIndex ? purple : blue);
            c.drawText(std::to_string(i + 1), text(Face::SansBold, 20, white), 62, y + 14);
            c.drawText(page.lines[i].ja, text(Face::JapaneseBold, 22, ink, Align::Left), 90, y, 340);
            c.drawText(page.lines[i].en, text(Face::Sans, 18, shade(ink, 1.6f), Align::Left), 90, y + 30, 340);
        }
        Canvas figure(32, 32);
        drawFrontFrame(figure, unitLook(pageIndex));
        c.paste(figure, 360, 560);
        out.png(page.file, c);
        ++pageIndex;
    }
    {
        // One image serves both states of the close button.
        Canvas c(60, 60);
        drawSymbolButton(c, red, "", false, [](Canvas& cc, float x, float y, float s) { drawCross(cc, x, y, s * 0.7f, white); });
        out.png("res/help/help_close.png", c);
    }
}

void rosterScreens(Output& out) {
    {
        Canvas c(W, H);
        drawBackdrop(c, Rgba{52, 70, 96, 255}, Rgba{30, 40, 60, 255});
        out.png("res/Util/util_bg.png", c);
    }
    {
        // Pixel rows = 800 - design y: portrait at (145, 297), name at y 467, stats at y 527 and 595,
        // bonus levels right-aligned in x 290..360 and 388..458 at y 355 and 415; the bars and
        // buttons keep their own places. One image serves both languages, so the four bonus cells
        // are marked by symbols (star: reincarnation, heart, sword, shield) left of their values.
        Canvas c(W, H);
        drawBackdrop(c, Rgba{52, 70, 96, 255}, Rgba{30, 40, 60, 255});
        drawPlate(c, 40, 180, 212, 232, Rgba{210, 220, 235, 255});
        const Rgba bonusPlate{230, 222, 250, 255};
        drawPlate(c, 256, 322, 214, 126, bonusPlate);
        c.fillRect(373, 330, 2, 110, shade(bonusPlate, 0.8f));
        c.fillRect(264, 384, 198, 2, shade(bonusPlate, 0.8f));
        drawStar(c, 272, 355, 11, gold);
        drawHeart(c, 389, 355, 22, red);
        drawSword(c, 277, 415, 26);
        drawShield(c, 389, 415, 22, blue);
        drawPlate(c, 40, 446, 400, 42);
        const struct {
            const char* label;
            float x, y;
        } stats[] = {{"Lv", 40, 527}, {"HP", 267, 527}, {"ATK", 40, 595}, {"DEF", 267, 595}};
        for (const auto& s : stats) {
            drawPlate(c, s.x, s.y - 22, 195, 44);
            c.fillRoundRect(s.x + 3, s.y - 19, 50, 38, 6, blue);
            c.drawText(s.label, text(Face::SansBold, 16, white), s.x + 28, s.y);
        }
        out.png("res/Status/Status_bg.png", c);
    }
    out.buttonPair("res/Status/btn_tensei_off.png", "res/Status/btn_tensei_on.png", 180, 60, purple, "");
    out.buttonPair("res/Status/btn_lvup_off.png", "res/Status/btn_lvup_on.png", 180, 62, green, "");
    {
        Canvas c(40, 40);
        drawStar(c, 20, 21, 19, gold);
        c.drawText("MAX", text(Face::SansBold, 10, white, Align::Center, 1, Rgba{120, 80, 0, 255}), 20, 23);
        out.png("res/Status/max_star.png", c);
    }
    {
        // The unit row places it at x 47, over its card's border (x 5..12): the text keeps 8 px clear
        // at each side.
        Canvas c(80, 28);
        c.drawText("Lv UP!", text(Face::SansBold, 20, Rgba{255, 230, 60, 255}, Align::Center, 2, Rgba{160, 40, 0, 255}), 40, 14,
                   64);
        out.png("res/UnitCellLayer/lvup.png", c);
    }
    {
        // Centred at (240, 400): the header at y 640, rows at y 575..220, the close button at y 155.
        Canvas c(460, 560);
        drawWindow(c, Rgba{236, 230, 250, 255}, purple);
        // The first row's plate reaches 42 below its button's centre, where its two-line description
        // ends; the last one stops above the close button (row 495).
        for (float rowY : {105.f, 190.f, 280.f, 365.f, 460.f})
            drawPlate(c, 18, rowY - 38, 424, rowY == 105.f ? 80 : 76, Rgba{250, 248, 255, 255});
        out.png("res/Status/Status_bonus_bg.png", c);
    }
    out.buttonPair("res/Status/Status_bonus_btn_close_off.png", "res/Status/Status_bonus_btn_close_on.png", 160, 50, red, "CLOSE", 24);
    // 116 wide: on the bonus panel (x 378) it leaves the descriptions from x 140 clear, in the
    // shop's rows (x 405) it ends inside the card.
    out.buttonPair("res/Status/Status_bonus_btn_util_off.png", "res/Status/Status_bonus_btn_util_on.png", 116, 56, blue, "");
    {
        Canvas c(116, 56);
        drawLockedButton(c);
        out.png("res/Status/Status_bonus_btn_util_lock.png", c);
    }
    {
        // A unit row (pitch 114), centred 70 below the row's top, from 14 to 126: the figure (42 high
        // centred at x 45, 45 below the top) on its circle, the +1/+10 buttons at x 215, status at
        // x 424, the +10 price centred 107 below the top. A thin frame leaves the figure and the
        // price clear of it.
        Canvas card(470, 112), cover(470, 112);
        drawCard(card, cream, Rgba{110, 130, 170, 255});
        card.fillEllipse(40, 31, 24, 24, Rgba{210, 225, 245, 255});
        cover.fillRoundRect(0, 0, 470, 112, 12, Rgba{20, 20, 30, 190});
        drawPadlock(cover, 40, 31, 44);  // over the circle, which shows through
        out.png("res/UnitCellLayer/bg.png", card);
        out.png("res/UnitCellLayer/bg_lock.png", cover);
    }
    // 84 wide: placed at x 424, it stays inside the card's frame (inside to x 467).
    out.buttonPair("res/UnitCellLayer/btn_status_off.png", "res/UnitCellLayer/btn_status_on.png", 84, 70, purple, "Status", 20);
    out.buttonPair("res/UnitCellLayer/btn_Add1_off.png", "res/UnitCellLayer/btn_Add1_on.png", 96, 32, green, "+1 Lv", 16);
    out.buttonPair("res/UnitCellLayer/btn_Add10_off.png", "res/UnitCellLayer/btn_Add10_on.png", 96, 32, orange, "+10 Lv", 16);
    {
        Canvas c(470, 140);
        drawWindow(c, cream, Rgba{120, 150, 100, 255}, 14);
        out.png("res/Collection/collection_cell_bg.png", c);
    }
    {
        // The list centres its first card 40 below the top of its view, and a locked card's text
        // reaches 31 above its centre: the card is drawn in rows 6..92 of 92 so that it stays whole,
        // with a thin frame that keeps clear of that text. The trophy sits at the right end of the
        // number's row (row 31), clear of the centred name and bonus line: in Japanese the bonus
        // line reaches to x 12 from No.10 on.
        Canvas open(470, 92), locked(470, 92), openCard(470, 86), lockedCard(470, 86);
        drawCard(openCard, cream, gold);
        drawTrophy(openCard, 440, 25, 28, gold);
        open.paste(openCard, 0, 6);
        drawCard(lockedCard, Rgba{170, 170, 178, 255}, grey);
        drawPadlock(lockedCard, 44, 44, 40);
        locked.paste(lockedCard, 0, 6);
        out.png("res/Util/Archivment_cell.png", open);
        out.png("res/Util/Archivment_cell_lock.png", locked);
    }
}

void extraMode(Output& out) {
    {
        Canvas c(W, H);
        drawBackdrop(c, Rgba{50, 30, 80, 255}, Rgba{20, 12, 36, 255});
        // No star under the screen's texts, where one would read as a stray dot: the prompt, the
        // course buttons and the two lines of the introduction (pixel rows = 800 - design y).
        const struct {
            float x0, y0, x1, y1;
        } texts[] = {{0, 95, 480, 145}, {15, 145, 465, 475}, {170, 560, 440, 665}};
        for (int i = 0; i < 40; ++i) {
            float x = float((i * 137) % W), y = float((i * 251) % H);
            const bool underText = std::any_of(std::begin(texts), std::end(texts), [&](const auto& t) {
                return x >= t.x0 && x < t.x1 && y >= t.y0 && y < t.y1;
            });
            if (!underText) c.fillEllipse(x, y, 1.5f, 1.5f, Rgba{255, 255, 220, 160});
        }
        out.png("res/Extra/Extra_bg.png", c);
    }
    for (bool down : {false, true}) {
        // A course's button carries three lines of text from row 22 down: its sheen stays above them.
        Canvas c(440, 100);
        const Rgba face = down ? shade(purple, 0.62f) : purple;
        c.fillRoundRect(0, 0, 440, 100, 25, shade(face, 0.55f));
        c.fillRoundRectGradient(2, 2, 436, 96, 23, mix(face, white, 0.35f), shade(face, 0.85f));
        if (!down) c.fillRoundRect(12, 4, 416, 12, 6, Rgba{255, 255, 255, 56});
        out.png(down ? "res/Extra/Extra_bg_cell_on.png" : "res/Extra/Extra_bg_cell.png", c);
    }
    {
        // One party member's panel (pitch 120): the figure at (40, row 38), its name below it at row 88,
        // texts from x 100.
        Canvas c(480, 116);
        c.fillRoundRect(4, 2, 472, 112, 14, Rgba{10, 10, 30, 170});
        c.fillEllipse(40, 38, 26, 26, Rgba{255, 255, 255, 40});
        out.png("res/Extra/Extra.png", c);
    }
    {
        // Centred at (240, 400): the score lines (left-aligned from x 22) at rows 50..185, buttons
        // at row 535, the video offer at (410, 260). The title stays in the band above the first line.
        Canvas c(472, 600);
        drawWindow(c, Rgba{236, 230, 250, 255}, purple);
        c.drawText("RESULT", text(Face::SansBold, 18, white, Align::Center, 2, purple), 236, 19);
        c.fillRect(30, 212, 412, 2, shade(purple, 1.4f));
        out.png("res/Extra/Extra_result.png", c);
    }
    out.buttonPair("res/Extra/Extra_top_btn_off.png", "res/Extra/Extra_top_btn_on.png", 160, 60, orange, "TOP", 28);
    out.buttonPair("res/Extra/Extra_ranking_btn_off.png", "res/Extra/Extra_ranking_btn_on.png", 160, 60, blue, "Ranking", 26);
    // Party grid cells (105 x 100 pitch); the caption and level are labels drawn over them.
    out.buttonPair("res/Extra/Extra_unit_select_btn.png", "res/Extra/Extra_unit_select_btn_on.png", 100, 96, Rgba{90, 110, 150, 255}, "");
    out.buttonPair("res/Extra/Extra_unit_select_btn_select.png", "res/Extra/Extra_unit_select_btn_select_on.png", 100, 96, gold, "");
    {
        Canvas c(100, 96);
        drawLockedButton(c);
        out.png("res/Extra/Extra_unit_select_btn_lock.png", c);
    }
}

}  // namespace

// The steps share nothing but the output and write different files, so their order is free. A new
// group of images has to be called here to be produced.
void generateInterface(Output& out) {
    headerAndMoney(out);
    settingsAndToast(out);
    confirmDialog(out);
    bottomBar(out);
    battleAndStrip(out);
    mainScreen(out);
    titleScreen(out);
    helpPages(out);
    rosterScreens(out);
    extraMode(out);
}

}  // namespace assetgen
