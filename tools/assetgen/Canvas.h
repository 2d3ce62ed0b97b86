// An RGBA drawing surface for the asset generator: anti-aliased shapes, gradients, text, PNG output.
// Coordinates are pixels from the top-left corner, y down (image space, not design points).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SDL_Surface;

namespace assetgen {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Multiplies the colour channels by `k` (alpha kept), clamped to 0..255.
Rgba shade(Rgba c, float k);
// Linear mix: t 0 gives a, t 1 gives b.
Rgba mix(Rgba a, Rgba b, float t);
// Hue 0..360, saturation and value 0..1.
Rgba hsv(float h, float s, float v);

struct Point {
    float x = 0, y = 0;
};

enum class Face { Japanese, JapaneseBold, Serif, SerifBoldItalic, Sans, SansBold };
enum class Align { Left, Center, Right };

struct TextStyle {
    Face face = Face::SansBold;
    int size = 20;
    Rgba color{255, 255, 255, 255};
    int outline = 0;  // pixels of outline drawn behind the glyphs; 0 for none
    Rgba outlineColor{0, 0, 0, 255};
    Align align = Align::Center;
};

// Owns its SDL surface. Pixels start fully transparent.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }

    // Composites `c` over the pixel with the given coverage (0..1); outside pixels are ignored.
    void blend(int x, int y, Rgba c, float coverage = 1.f);
    void fillRect(int x, int y, int w, int h, Rgba c);
    void fillVGradient(int x, int y, int w, int h, Rgba top, Rgba bottom);

    // Fills every pixel whose 4x4 sub-samples fall inside `inside`, painted by `paint` (at the pixel centre).
    void fillShape(float x0, float y0, float x1, float y1, const std::function<bool(float, float)>& inside,
                   const std::function<Rgba(float, float)>& paint);
    void fillRoundRect(float x, float y, float w, float h, float radius, Rgba c);
    void fillRoundRectGradient(float x, float y, float w, float h, float radius, Rgba top, Rgba bottom);
    void fillEllipse(float cx, float cy, float rx, float ry, Rgba c);
    void fillPolygon(const std::vector<Point>& points, Rgba c);
    // A line of thickness `width` with round ends.
    void drawLine(Point a, Point b, float width, Rgba c);

    // Draws `text` (UTF-8) with its box anchored at `x` per the alignment and vertically centred on `cy`.
    // The size shrinks until the text fits `maxWidth` (0: no limit). Returns false when no font is found.
    bool drawText(const std::string& text, const TextStyle& style, float x, float cy, float maxWidth = 0);

    // Copies `src` (all of it) with its top-left at (x, y), mirrored horizontally when asked.
    void paste(const Canvas& src, int x, int y, bool mirror = false);

    // Writes the image as PNG, creating missing folders. Returns false (and prints why) on failure.
    bool savePng(const std::string& path) const;

private:
    Rgba pixel(int x, int y) const;
    int m_width;
    int m_height;
    SDL_Surface* m_surface;
};

// Opens SDL_ttf; must be called before any drawText. Returns false when the library fails.
bool initText();
void quitText();

}  // namespace assetgen
