// SDL_ttf faces and fontconfig look-up for the label.
#include "FontRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>

namespace engine::backend {

// Opens font files through SDL_ttf, measures UTF-8 text with them and renders single lines into
// Image pixels, and asks fontconfig for the file of an installed family. A face comes from
// openFont as a shared_ptr, and the measuring and rendering calls work on its TTF_Font. SDL_ttf is
// initialised on the first openFont, so the other font calls need a face obtained there. Rendered
// surfaces pass through toImage, and blendImage lays the white text over its outline.
struct FontFace {
    TTF_Font* font = nullptr;
    ~FontFace() {
        if (font) TTF_CloseFont(font);
    }
};

namespace {

bool ensureTtf(std::string& error) {
    // The static initialiser runs TTF_Init once per process; a failure is remembered and not tried
    // again.
    static bool ready = TTF_Init() == 0;
    if (!ready) error = TTF_GetError();
    return ready;
}

// Takes ownership of `rendered` and frees it on every path. A null surface, which is how SDL_ttf
// reports a failed render, becomes an empty Image, so callers test width == 0.
Image toImage(SDL_Surface* rendered) {
    Image img;
    if (!rendered) return img;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) return img;
    img.width = argb->w;
    img.height = argb->h;
    img.pixels.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
    SDL_LockSurface(argb);
    // Rows are copied one by one because a surface's pitch may be larger than width * 4, while
    // Image rows are packed.
    for (int y = 0; y < argb->h; ++y) {
        std::memcpy(img.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(argb->w),
                    static_cast<const uint8_t*>(argb->pixels) + static_cast<ptrdiff_t>(y) * argb->pitch,
                    static_cast<size_t>(argb->w) * 4);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return img;
}

// Steps from the start of one UTF-8 character to the next by skipping continuation bytes
// (10xxxxxx): in "é!" index 0 goes to 2, then to 3.
size_t nextChar(const std::string& s, size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

}  // namespace

std::shared_ptr<FontFace> openFont(const std::string& path, int pixelSize, bool bold, std::string& error) {
    if (!ensureTtf(error)) return nullptr;
    // SDL_ttf needs a positive size, so zero or a negative size opens at 1.
    TTF_Font* font = TTF_OpenFont(path.c_str(), std::max(1, pixelSize));
    if (!font) {
        error = TTF_GetError();
        return nullptr;
    }
    if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    auto face = std::make_shared<FontFace>();
    face->font = font;
    return face;
}

int lineSkip(const FontFace& face) { return TTF_FontLineSkip(face.font); }

int fontHeight(const FontFace& face) { return TTF_FontHeight(face.font); }

int textWidth(const FontFace& face, const std::string& utf8) {
    if (utf8.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(face.font, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

size_t fittingPrefix(const FontFace& face, const std::string& utf8, int maxWidth) {
    // Binary search over character boundaries: widths grow with the prefix.
    std::vector<size_t> ends;
    for (size_t i = 0; i < utf8.size(); i = nextChar(utf8, i)) ends.push_back(nextChar(utf8, i));
    size_t lo = 0, hi = ends.size();
    while (lo < hi) {
        // Rounding up keeps mid above lo, so the loop ends. With widths 10, 20, 30 and maxWidth
        // 20, mid 2 fits, mid 3 does not, and two characters are returned.
        size_t mid = (lo + hi + 1) / 2;
        if (textWidth(face, utf8.substr(0, ends[mid - 1])) <= maxWidth)
            lo = mid;
        else
            hi = mid - 1;
    }
    // The result is 0 when even the first character is too wide; a caller that consumes text by
    // this count must advance by itself.
    return lo == 0 ? 0 : ends[lo - 1];
}

Image renderLine(const FontFace& face, const std::string& utf8, int outline, uint32_t outlineRgb) {
    if (utf8.empty()) return {};
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Color black{static_cast<Uint8>(outlineRgb >> 16), static_cast<Uint8>(outlineRgb >> 8),
                          static_cast<Uint8>(outlineRgb), 255};
    Image text = toImage(TTF_RenderUTF8_Blended(face.font, utf8.c_str(), white));
    if (outline <= 0 || text.width == 0) return text;
    // The outline is rendered by the same face; it must not stay set for measuring.
    TTF_SetFontOutline(face.font, outline);
    Image line = toImage(TTF_RenderUTF8_Blended(face.font, utf8.c_str(), black));
    TTF_SetFontOutline(face.font, 0);
    if (line.width == 0) return text;
    // The outlined surface is larger by `outline` pixels on each side, so this offset centres the
    // white glyphs in it.
    blendImage(line, outline, outline, text, 0, 0, text.width, text.height);
    return line;
}

std::string findSystemFont(const std::string& family, const std::string& style) {
    if (!FcInit()) return "";
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!style.empty()) FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
    // Substitution applies the user's configuration and the defaults; fontconfig expects both
    // before FcFontMatch.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::string path;
    if (match) {
        // fontconfig always answers with its best guess; only the asked family will do.
        FcChar8* gotFamily = nullptr;
        FcChar8* file = nullptr;
        bool familyOk = false;
        // A font can carry several family names, for instance in different languages, so each is
        // compared, exactly and with case.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &gotFamily) == FcResultMatch; ++i) {
            if (family == reinterpret_cast<const char*>(gotFamily)) familyOk = true;
        }
        // The string belongs to `match`, so it is copied into `path` before the pattern is
        // destroyed.
        if (familyOk && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    return path;
}

}  // namespace engine::backend
