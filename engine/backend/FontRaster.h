// Font faces (SDL_ttf) and system-font look-up (fontconfig) behind a small interface the
// label uses: open, measure, render one line of white text over its outline.
#pragma once

#include "ImageIO.h"

#include <memory>
#include <string>

namespace engine::backend {

struct FontFace;  // one open TTF_Font; closed when the last shared_ptr goes

// Null with `error` set when the file cannot be opened as a font.
std::shared_ptr<FontFace> openFont(const std::string& path, int pixelSize, bool bold, std::string& error);
int lineSkip(const FontFace& face);
int fontHeight(const FontFace& face);
// Width of the text in pixels; 0 for "".
int textWidth(const FontFace& face, const std::string& utf8);
// Bytes of the longest prefix of `utf8` that fits in `maxWidth` pixels (whole characters).
size_t fittingPrefix(const FontFace& face, const std::string& utf8, int maxWidth);
// White glyphs over an outline of `outline` pixels (0: none) in `outlineRgb` (0xRRGGBB),
// straight alpha. An empty image for "" or a text the font cannot render.
Image renderLine(const FontFace& face, const std::string& utf8, int outline, uint32_t outlineRgb);

// The file of an installed font of `family` and `style` (fontconfig), or "" when none matches.
std::string findSystemFont(const std::string& family, const std::string& style);

}  // namespace engine::backend
