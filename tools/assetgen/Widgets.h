// The generator's shared look: buttons, windows, bars and small icons drawn onto a canvas.
#pragma once

#include "Canvas.h"

#include <string>

namespace assetgen {

namespace palette {
inline constexpr Rgba blue{58, 110, 200, 255};
inline constexpr Rgba green{62, 160, 84, 255};
inline constexpr Rgba red{196, 64, 56, 255};
inline constexpr Rgba orange{222, 128, 40, 255};
inline constexpr Rgba gold{214, 172, 52, 255};
inline constexpr Rgba purple{128, 78, 178, 255};
inline constexpr Rgba grey{120, 120, 128, 255};
inline constexpr Rgba cream{250, 242, 222, 255};
inline constexpr Rgba parchment{236, 220, 184, 255};
inline constexpr Rgba wood{120, 78, 44, 255};
inline constexpr Rgba ink{40, 32, 28, 255};
inline constexpr Rgba white{255, 255, 255, 255};
inline constexpr Rgba black{0, 0, 0, 255};
}  // namespace palette

// The face for a caption: IPAPGothic bold when the text holds any non-ASCII byte, else DejaVu Sans Bold.
Face captionFace(const std::string& text);

// A rounded button filling the canvas; the pressed state is darker with its caption 2 px lower.
// An empty caption leaves a plain button (for buttons whose caption is a separate label).
void drawButton(Canvas& c, Rgba base, const std::string& caption, bool pressed, int textSize = 0);
// A grey, hatched button face with a padlock: the locked state of a button.
void drawLockedButton(Canvas& c, const std::string& caption = "");
// A framed window filling the canvas.
void drawWindow(Canvas& c, Rgba fill, Rgba border, float radius = 16);
// A full-width bar filling the canvas, darker at the bottom.
void drawBar(Canvas& c, Rgba base);

// Small symbols, drawn centred at (cx, cy) within a square of `size` pixels.
void drawCoin(Canvas& c, float cx, float cy, float size);
void drawSoul(Canvas& c, float cx, float cy, float size);
void drawPadlock(Canvas& c, float cx, float cy, float size);
void drawStar(Canvas& c, float cx, float cy, float outerRadius, Rgba fill);
void drawHeart(Canvas& c, float cx, float cy, float size, Rgba color);
void drawSword(Canvas& c, float cx, float cy, float size);
void drawShield(Canvas& c, float cx, float cy, float size, Rgba color);
void drawWing(Canvas& c, float cx, float cy, float size, Rgba color);
// A fat arrow pointing left (or right) filling the given box.
void drawArrow(Canvas& c, float x, float y, float w, float h, bool right, Rgba fill);

}  // namespace assetgen
