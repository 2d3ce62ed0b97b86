// Buttons, windows, bars and symbols in the generator's one consistent style.
#include "Widgets.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// One non-ASCII byte switches the whole caption, so a mixed caption is drawn in a single face. An
// empty text counts as ASCII.
Face captionFace(const std::string& text) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and pass
    // the test as ASCII.
    bool ascii = std::all_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    return ascii ? Face::SansBold : Face::JapaneseBold;
}

// Paints from back to front: a dark rim over the whole canvas, the gradient face inset by 2 px,
// the highlight, then the caption. A 200x80 button gets a corner radius of 20 for the rim and 18
// for the face, so the rim keeps its width round the corners.
void drawButton(Canvas& c, Rgba base, const std::string& caption, bool pressed, int textSize) {
    float w = float(c.width()), h = float(c.height());
    float radius = std::min(w, h) * 0.25f;
    Rgba face = pressed ? shade(base, 0.62f) : base;
    c.fillRoundRect(0, 0, w, h, radius, shade(face, 0.55f));
    c.fillRoundRectGradient(2, 2, w - 4, h - 4, radius - 2, mix(face, palette::white, 0.35f), shade(face, 0.85f));
    // Highlight on the upper half: a lit, raised face; pressed buttons lose it.
    if (!pressed) c.fillRoundRect(5, 4, w - 10, (h - 8) * 0.42f, radius - 4, Rgba{255, 255, 255, 56});
    if (caption.empty()) return;
    TextStyle style;
    style.face = captionFace(caption);
    // A textSize of zero or less means 42% of the height, truncated: 33 for a button 80 px high.
    style.size = textSize > 0 ? textSize : int(h * 0.42f);
    style.color = palette::white;
    style.outline = 2;
    style.outlineColor = shade(face, 0.35f);
    c.drawText(caption, style, w / 2, h / 2 + (pressed ? 2.f : 0.f), w - 10);
}

void drawLockedButton(Canvas& c, const std::string& caption) {
    float w = float(c.width()), h = float(c.height());
    float radius = std::min(w, h) * 0.25f;
    c.fillRoundRect(0, 0, w, h, radius, Rgba{70, 70, 76, 255});
    c.fillRoundRectGradient(2, 2, w - 4, h - 4, radius - 2, Rgba{150, 150, 156, 255}, Rgba{110, 110, 118, 255});
    // Diagonal hatching, kept inside the rounded face so that no stripe shows past its corners.
    const float x0 = 2, y0 = 2, x1 = w - 2, y1 = h - 2, r = radius - 2;
    // The first lambda decides which pixels are hatched, the second gives their translucent
    // colour, so the gradient stays visible under the stripes.
    c.fillShape(x0, y0, x1, y1,
                [=](float px, float py) {
                    // The clamp finds the nearest point of the rectangle spanned by the four
                    // corner centres, so only pixels in a corner have both offsets non-zero. On a
                    // 200x80 button r is 18: (4, 4) gives 16 and 16, and 512 > 324 rejects it,
                    // while (4, 40) gives 16 and 0 and passes.
                    const float dx = px - std::clamp(px, x0 + r, x1 - r), dy = py - std::clamp(py, y0 + r, y1 - r);
                    // px + py is constant along a diagonal, so sums from 20 up to 22 are painted
                    // and those from 22 up to 30 are left bare.
                    return dx * dx + dy * dy <= r * r && std::fmod(px + py, 10.f) < 2.f;
                },
                [](float, float) { return Rgba{90, 90, 98, 90}; });
    // The width term keeps the padlock within half of a narrow button: 40x80 gives 20 rather than
    // 56.
    float size = std::min(h * 0.7f, w * 0.5f);
    if (caption.empty()) {
        drawPadlock(c, w / 2, h / 2, size);
        return;
    }
    drawPadlock(c, size * 0.6f + 4, h / 2, size);
    TextStyle style;
    style.face = captionFace(caption);
    style.size = int(h * 0.36f);
    style.color = Rgba{235, 235, 235, 255};
    style.outline = 1;
    style.outlineColor = Rgba{60, 60, 66, 255};
    // The caption moves right of the middle to make room for the padlock: at 200x80 the padlock is
    // 56 px, centred at x = 37.6, and the caption is placed at 122.4.
    c.drawText(caption, style, w / 2 + size * 0.4f, h / 2, w - size * 1.4f - 8);
}

// Three nested layers, each covering the middle of the one before: 3 px of dark edge stay visible,
// then 5 px of border, then the fill. The default radius of 16 gives corner radii of 16, 14 and
// 10.
void drawWindow(Canvas& c, Rgba fill, Rgba border, float radius) {
    float w = float(c.width()), h = float(c.height());
    c.fillRoundRect(0, 0, w, h, radius, shade(border, 0.6f));
    c.fillRoundRect(3, 3, w - 6, h - 6, radius - 2, border);
    c.fillRoundRectGradient(8, 8, w - 16, h - 16, radius - 6, mix(fill, palette::white, 0.25f), fill);
}

void drawBar(Canvas& c, Rgba base) {
    int w = c.width(), h = c.height();
    c.fillVGradient(0, 0, w, h, mix(base, palette::white, 0.2f), shade(base, 0.7f));
    // Both edge lines go over the gradient, so they must come after it.
    c.fillRect(0, 0, w, 2, mix(base, palette::white, 0.5f));
    c.fillRect(0, h - 3, w, 3, shade(base, 0.45f));
}

void drawCoin(Canvas& c, float cx, float cy, float size) {
    float r = size / 2;
    c.fillEllipse(cx, cy, r, r, Rgba{150, 104, 20, 255});
    c.fillEllipse(cx, cy, r * 0.86f, r * 0.86f, Rgba{246, 200, 60, 255});
    // The lighter disc is shifted up and left but stays inside the gold one: it reaches about 0.74
    // r from the centre, against 0.86 r.
    c.fillEllipse(cx - r * 0.1f, cy - r * 0.1f, r * 0.6f, r * 0.6f, Rgba{255, 226, 120, 255});
    TextStyle style;
    style.face = Face::SerifBoldItalic;
    style.size = int(size * 0.62f);
    style.color = Rgba{150, 104, 20, 255};
    c.drawText("G", style, cx, cy);
}

void drawSoul(Canvas& c, float cx, float cy, float size) {
    // A blue flame: a round body with a pointed, curling tip.
    float r = size * 0.36f;
    Rgba outer{60, 120, 230, 255}, inner{170, 220, 255, 255};
    // The triangle's base lies close to the widest part of the ellipse drawn next in the same
    // colour, so the two merge into one outline. Its tip sits 0.2 r right of the centre, which
    // makes the flame lean.
    c.fillPolygon({{cx - r, cy + r * 0.2f}, {cx + r * 0.2f, cy - size * 0.5f}, {cx + r, cy + r * 0.2f}}, outer);
    c.fillEllipse(cx, cy + r * 0.35f, r, r * 0.95f, outer);
    c.fillEllipse(cx, cy + r * 0.5f, r * 0.55f, r * 0.55f, inner);
    c.fillEllipse(cx - r * 0.25f, cy + r * 0.4f, r * 0.12f, r * 0.18f, palette::ink);
    c.fillEllipse(cx + r * 0.25f, cy + r * 0.4f, r * 0.12f, r * 0.18f, palette::ink);
}

void drawPadlock(Canvas& c, float cx, float cy, float size) {
    float bw = size * 0.7f, bh = size * 0.5f;
    float top = cy - size * 0.5f;
    Rgba metal{210, 180, 80, 255};
    // Shackle: a thick arc above the body.
    float sr = bw * 0.32f;
    // Twelve short chords approximate the half circle, running from the left end over the top to
    // the right end; the sine is subtracted because y grows downwards.
    for (int i = 0; i < 12; ++i) {
        float a0 = float(M_PI) * i / 12, a1 = float(M_PI) * (i + 1) / 12;
        c.drawLine({cx - sr * std::cos(a0), top + sr + 2 - sr * std::sin(a0)},
                   {cx - sr * std::cos(a1), top + sr + 2 - sr * std::sin(a1)}, size * 0.1f, Rgba{120, 120, 130, 255});
    }
    // The legs run down to cy, past the body's top edge (cy - 10 for a size of 100), so the body
    // has to be drawn after them to hide their ends.
    c.drawLine({cx - sr, top + sr + 2}, {cx - sr, cy}, size * 0.1f, Rgba{120, 120, 130, 255});
    c.drawLine({cx + sr, top + sr + 2}, {cx + sr, cy}, size * 0.1f, Rgba{120, 120, 130, 255});
    c.fillRoundRect(cx - bw / 2, cy - bh * 0.2f, bw, bh, size * 0.08f, shade(metal, 0.6f));
    c.fillRoundRect(cx - bw / 2 + 2, cy - bh * 0.2f + 2, bw - 4, bh - 4, size * 0.06f, metal);
    c.fillEllipse(cx, cy + bh * 0.2f, size * 0.07f, size * 0.07f, palette::ink);
    c.fillRect(int(cx - 1), int(cy + bh * 0.2f), 2, int(bh * 0.2f), palette::ink);
}

void drawStar(Canvas& c, float cx, float cy, float outerRadius, Rgba fill) {
    std::vector<Point> points;
    // Ten corners, 36 degrees apart, alternate between the outer radius and 45% of it (20 and 9).
    // The first angle is -90 degrees, which puts a point at the top. The float divisor keeps i /
    // 5.f from truncating to whole numbers.
    for (int i = 0; i < 10; ++i) {
        float r = i % 2 ? outerRadius * 0.45f : outerRadius;
        float a = float(M_PI) * (-0.5f + i / 5.f);
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    c.fillPolygon(points, fill);
}

void drawArrow(Canvas& c, float x, float y, float w, float h, bool right, Rgba fill) {
    // Maps a fraction of the length, 0 at the tail and 1 at the tip, to x, so one list of corners
    // serves both directions. With x = 10 and w = 40 the tip is at 50 pointing right and at 10
    // pointing left.
    auto px = [&](float f) { return right ? x + w * f : x + w * (1 - f); };
    std::vector<Point> shape = {{px(0.0f), y + h * 0.32f}, {px(0.5f), y + h * 0.32f}, {px(0.5f), y},
                                {px(1.0f), y + h * 0.5f},  {px(0.5f), y + h},         {px(0.5f), y + h * 0.68f},
                                {px(0.0f), y + h * 0.68f}};
    c.fillPolygon(shape, shade(fill, 0.5f));
    std::vector<Point> inner;
    float cx = x + w / 2, cy = y + h / 2;
    // Shrinking each corner to 80% of its distance from the box centre leaves the darker shape
    // visible as an outline.
    for (const Point& p : shape) inner.push_back({cx + (p.x - cx) * 0.8f, cy + (p.y - cy) * 0.8f});
    c.fillPolygon(inner, fill);
}

void drawHeart(Canvas& c, float cx, float cy, float size, Rgba color) {
    float r = size * 0.27f;
    c.fillEllipse(cx - r * 0.9f, cy - r * 0.4f, r, r, color);
    c.fillEllipse(cx + r * 0.9f, cy - r * 0.4f, r, r, color);
    // The upper corners end just inside the outer edges of the two lobes (1.85 r against 1.9 r),
    // so the sides run on from the circles without a step.
    c.fillPolygon({{cx - r * 1.85f, cy - r * 0.2f}, {cx + r * 1.85f, cy - r * 0.2f}, {cx, cy + size * 0.45f}}, color);
}

void drawSword(Canvas& c, float cx, float cy, float size) {
    float r = size / 2;
    // The dark edge keeps the pale blade visible on light plates.
    c.drawLine({cx - r * 0.7f, cy + r * 0.7f}, {cx + r * 0.8f, cy - r * 0.8f}, size * 0.14f + 2, Rgba{90, 98, 116, 255});
    // Thinner by 2 px and ending a little short of the dark line, so that line shows along both
    // sides and at the tip.
    c.drawLine({cx - r * 0.7f, cy + r * 0.7f}, {cx + r * 0.75f, cy - r * 0.75f}, size * 0.14f, Rgba{220, 226, 236, 255});
    // The guard crosses the blade at a right angle, with its middle on the blade's axis.
    c.drawLine({cx - r * 0.55f, cy + r * 0.15f}, {cx - r * 0.15f, cy + r * 0.55f}, size * 0.1f, Rgba{200, 150, 40, 255});
    c.drawLine({cx - r * 0.9f, cy + r * 0.9f}, {cx - r * 0.6f, cy + r * 0.6f}, size * 0.12f, palette::wood);
}

void drawShield(Canvas& c, float cx, float cy, float size, Rgba color) {
    float r = size / 2;
    std::vector<Point> shape = {{cx - r * 0.8f, cy - r * 0.8f}, {cx + r * 0.8f, cy - r * 0.8f}, {cx + r * 0.8f, cy},
                                {cx, cy + r}, {cx - r * 0.8f, cy}};
    c.fillPolygon(shape, shade(color, 0.55f));
    std::vector<Point> inner;
    // Scaled about (cx, cy), not the middle of the outline, so the rim is uneven: for a size of 40
    // the bottom tip moves in by 4 px and the sides by 3.2.
    for (const Point& p : shape) inner.push_back({cx + (p.x - cx) * 0.8f, cy + (p.y - cy) * 0.8f});
    c.fillPolygon(inner, color);
    c.fillRect(int(cx - 2), int(cy - r * 0.6f), 4, int(r * 1.2f), mix(color, palette::white, 0.5f));
}

void drawWing(Canvas& c, float cx, float cy, float size, Rgba color) {
    float r = size / 2;
    // Each feather is lower, shorter, darker and further right than the last. With r = 20 they sit
    // at -8, -1 and +6 from cy, with half-widths of 18, 14 and 10.
    for (int i = 0; i < 3; ++i) {
        float y = cy - r * 0.4f + i * r * 0.35f;
        c.fillEllipse(cx + r * 0.1f * i, y, r * (0.9f - 0.2f * i), r * 0.18f, shade(color, 1.f - 0.12f * i));
    }
    // The two strokes start at the same x below the feathers' left part, the lower one being
    // longer; their 3 px width does not scale with size.
    c.drawLine({cx - r * 0.9f, cy + r * 0.7f}, {cx - r * 0.2f, cy + r * 0.7f}, 3, color);
    c.drawLine({cx - r * 0.9f, cy + r * 0.45f}, {cx - r * 0.4f, cy + r * 0.45f}, 3, color);
}

}  // namespace assetgen
