// Labels: font resolution with the substitution table, line wrapping, alignment in the box,
// and one cached bitmap per text change.
#include "Label.h"

#include "Director.h"
#include "FileUtils.h"
#include "Log.h"
#include "Renderer.h"
#include "Texture.h"
#include "backend/FontRaster.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <tuple>
#include <vector>

namespace engine {

// Turns a label's text into one bitmap and draws it as a single texture. A text or outline change
// goes through relayout, which resolves the font file, fetches a face, wraps each paragraph and
// blends the rendered lines into a fresh Layout; draw only places that texture. Measuring is done
// in pixels, while the content size is set in points. Resolved names and open faces are cached
// across labels, and purgeUnusedFonts drops the faces that no Layout holds.
struct Label::Layout {
    std::shared_ptr<backend::FontFace> face;  // keeps the handle out of the purge
    Texture* texture = nullptr;               // owned; null when there is nothing to draw
    Vec2 offset;                              // bitmap lower-left in node space, pixels
    ~Layout() {
        if (texture) texture->release();
    }
};

namespace {

// The font files the game asks for are not shipped; each is replaced by a Debian font of its kind.
// The Japanese gothics set Latin text proportionally, so their stand-in is IPA's proportional
// gothic, not the fixed-pitch one; IPA has one weight, so the heavy W8 is drawn in synthetic bold.
// Liberation Serif has Times New Roman's metrics, so texts wrap where the game's boxes expect.
struct Substitute {
    const char* requested;  // file name the game asks for
    const char* kind;       // what the requested font is, for the diagnostic
    const char* family;
    const char* style;
    bool bold;              // synthetic bold through the font style
    const char* standardPath;
};

const Substitute kSubstitutes[] = {
    {"HiraginoKakuGoStdNW3.otf", "proportional sans, regular", "IPAPGothic", "Regular", false,
     "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"},
    {"HiraginoKakuGoStdNW8.otf", "proportional sans, heavy", "IPAPGothic", "Regular", true,
     "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"},
    {"Times New Roman.ttf", "proportional serif, regular", "Liberation Serif", "Regular", false,
     "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf"},
    {"Times New Roman Bold Italic.ttf", "proportional serif, bold italic", "Liberation Serif", "Bold Italic", false,
     "/usr/share/fonts/truetype/liberation2/LiberationSerif-BoldItalic.ttf"},
};
const Substitute kDefaultSubstitute{"", "unknown", "DejaVu Sans", "Book", false,
                                    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

struct ResolvedFont {
    std::string path;  // "" when no font could be found
    bool bold = false;
};

std::map<std::string, ResolvedFont> g_resolved;  // by requested file; also keeps diagnostics to one
// Keyed by the resolved path, so two requested names that end in the same file, size and boldness
// share one handle. The map's own reference keeps a face open until purgeUnusedFonts.
std::map<std::tuple<std::string, int, bool>, std::shared_ptr<backend::FontFace>> g_faces;

const ResolvedFont& resolveFont(const std::string& fontFile) {
    auto it = g_resolved.find(fontFile);
    if (it != g_resolved.end()) return it->second;
    ResolvedFont font;
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(fontFile);
    std::error_code ec;
    if (!fontFile.empty() && std::filesystem::is_regular_file(full, ec)) {
        font.path = full;
    } else {
        const std::string base = fontFile.substr(fontFile.find_last_of('/') + 1);
        const Substitute* sub = &kDefaultSubstitute;
        for (const Substitute& s : kSubstitutes)
            if (base == s.requested) sub = &s;
        // The packages' own files first: fontconfig's configuration parser leaks a little memory,
        // which the sanitizer build reports, so it is asked only when a file is not where Debian puts it.
        if (std::filesystem::is_regular_file(sub->standardPath, ec))
            font.path = sub->standardPath;
        else
            font.path = backend::findSystemFont(sub->family, sub->style);
        font.bold = sub->bold;
        if (font.path.empty()) {
            diag("FONT", "'%s' not found and no %s %s installed; its labels draw nothing", fontFile.c_str(), sub->family,
                 sub->style);
        } else {
            diag("FONT", "'%s' (%s) not found; using %s %s%s (%s)", fontFile.c_str(), sub->kind, sub->family,
                 sub->style, sub->bold ? " in bold style" : "", font.path.c_str());
        }
    }
    return g_resolved.emplace(fontFile, font).first->second;
}

std::shared_ptr<backend::FontFace> faceFor(const std::string& fontFile, int pixelSize) {
    const ResolvedFont& font = resolveFont(fontFile);
    if (font.path.empty()) return nullptr;
    auto key = std::make_tuple(font.path, pixelSize, font.bold);
    auto it = g_faces.find(key);
    if (it != g_faces.end()) return it->second;
    std::string error;
    auto face = backend::openFont(font.path, pixelSize, font.bold, error);
    if (!face) {
        diag("FONT", "cannot open '%s': %s", font.path.c_str(), error.c_str());
        return nullptr;
    }
    g_faces.emplace(key, face);
    return face;
}

// Decodes without validating: the lead byte alone decides the length, and the loop stops at the
// end of the string. `next` moves at least one byte, so callers make progress on malformed text
// too. E3 81 82 gives 3, then 0xC1, then 0x3042.
uint32_t codePointAt(const std::string& s, size_t i, size_t& next) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    next = i + 1;
    for (int k = 0; k < extra && next < s.size(); ++k, ++next) cp = (cp << 6) | (static_cast<unsigned char>(s[next]) & 0x3F);
    return cp;
}

// Kana, ideographs, CJK punctuation, full-width forms and Hangul break between any two characters.
bool isCjk(uint32_t cp) { return cp >= 0x2E80 && cp <= 0xFFEF; }

// A line may end before byte `k` (0 < k < size) when a space or a CJK character touches it.
bool canBreakBefore(const std::string& s, size_t k) {
    size_t prev = k - 1;
    while (prev > 0 && (static_cast<unsigned char>(s[prev]) & 0xC0) == 0x80) --prev;
    size_t n;
    const uint32_t a = codePointAt(s, prev, n), b = codePointAt(s, k, n);
    return a == ' ' || b == ' ' || isCjk(a) || isCjk(b);
}

std::string trimSpaces(const std::string& s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Greedy wrapping of one paragraph; maxWidth <= 0 means no wrapping.
void wrapParagraph(const backend::FontFace& face, const std::string& para, int maxWidth, std::vector<std::string>& out) {
    if (maxWidth <= 0 || backend::textWidth(face, para) <= maxWidth) {
        out.push_back(para);
        return;
    }
    size_t start = 0;
    while (start < para.size()) {
        const std::string rest = para.substr(start);
        if (backend::textWidth(face, rest) <= maxWidth) {
            out.push_back(rest);
            return;
        }
        const size_t fit = backend::fittingPrefix(face, rest, maxWidth);
        size_t cut = fit;
        while (cut > 0 && !canBreakBefore(rest, cut)) --cut;
        if (cut == 0) {  // a word longer than the box stays whole on its own line and overflows it
            codePointAt(rest, 0, cut);
            while (cut < rest.size() && !canBreakBefore(rest, cut)) codePointAt(rest, cut, cut);
        }
        out.push_back(trimSpaces(rest.substr(0, cut)));
        start += cut;
        while (start < para.size() && para[start] == ' ') ++start;
    }
}

}  // namespace

Label::Label() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Label::~Label() = default;

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    Label* label = new Label();
    if (!label->init()) {
        delete label;
        return nullptr;
    }
    label->m_fontFile = fontFile;
    label->m_fontSize = fontSize;
    label->m_dimensions = dimensions;
    label->m_hAlign = hAlign;
    label->m_vAlign = vAlign;
    // Creates m_layout, so that setString below returns at once for an empty text, which equals
    // the initial m_text.
    label->relayout();
    label->setString(text);
    label->autorelease();
    return label;
}

void Label::setString(const std::string& text) {
    // The same text keeps its texture; without this test each repeated call would rasterise again.
    if (text == m_text && m_layout) return;
    m_text = text;
    relayout();
}

void Label::enableOutline(const Color3B& color, int width) {
    m_outlineColor = color;
    m_outlineWidth = std::max(0, width);
    relayout();
}

void Label::relayout() {
    auto layout = std::make_shared<Layout>();
    m_layout = layout;
    const float f = Director::getInstance()->getContentScaleFactor();
    const bool wraps = m_dimensions.width > 0.f;
    const int boxW = static_cast<int>(std::lround(m_dimensions.width * f));
    const int boxH = static_cast<int>(std::lround(m_dimensions.height * f));
    layout->face = faceFor(m_fontFile, static_cast<int>(std::lround(m_fontSize * f)));
    if (!layout->face) {
        setContentSize(wraps ? m_dimensions : Size());
        return;
    }
    const backend::FontFace& face = *layout->face;
    const int outline = static_cast<int>(std::lround(static_cast<float>(m_outlineWidth) * f));

    std::vector<std::string> lines;
    if (!m_text.empty()) {
        size_t start = 0;
        for (;;) {
            const size_t nl = m_text.find('\n', start);
            wrapParagraph(face, m_text.substr(start, nl == std::string::npos ? std::string::npos : nl - start),
                          wraps ? boxW : 0, lines);
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
    }
    std::vector<int> widths;
    int maxW = 0;
    for (const std::string& line : lines) {
        widths.push_back(backend::textWidth(face, line) + 2 * outline);
        maxW = std::max(maxW, widths.back());
    }
    const int skip = backend::lineSkip(face);
    const int blockH = lines.empty() ? 0 : static_cast<int>(lines.size() - 1) * skip + backend::fontHeight(face) + 2 * outline;
    const int areaW = wraps ? boxW : maxW;
    const int areaH = (wraps && boxH > 0) ? boxH : blockH;
    setContentSize(Size(static_cast<float>(areaW) / f, static_cast<float>(areaH) / f));
    if (lines.empty()) return;

    // Node space is y up: `top` is the block's upper edge.
    const int top = m_vAlign == TextVAlignment::TOP ? areaH : m_vAlign == TextVAlignment::CENTER ? (areaH + blockH) / 2 : blockH;
    std::vector<int> xs;
    int minX = 0, maxX = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int x = m_hAlign == TextHAlignment::LEFT ? 0 : m_hAlign == TextHAlignment::CENTER ? (areaW - widths[i]) / 2 : areaW - widths[i];
        xs.push_back(x);
        minX = i == 0 ? x : std::min(minX, x);
        maxX = i == 0 ? x + widths[i] : std::max(maxX, x + widths[i]);
    }
    // Glyphs that reach below the font's descent (IPA's "y" and "p") make a line's image taller than
    // the font height; the bitmap grows downwards to keep them, the block stays where it is placed.
    const uint32_t outlineRgb = (uint32_t(m_outlineColor.r) << 16) | (uint32_t(m_outlineColor.g) << 8) | m_outlineColor.b;
    std::vector<backend::Image> images;
    backend::Image bitmap;
    bitmap.width = maxX - minX;
    bitmap.height = blockH;
    for (size_t i = 0; i < lines.size(); ++i) {
        images.push_back(backend::renderLine(face, lines[i], outline, outlineRgb));
        bitmap.width = std::max(bitmap.width, xs[i] - minX + images.back().width);
        bitmap.height = std::max(bitmap.height, static_cast<int>(i) * skip + images.back().height);
    }
    if (bitmap.width <= 0) return;
    bitmap.pixels.assign(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height), 0u);
    for (size_t i = 0; i < lines.size(); ++i)
        backend::blendImage(bitmap, xs[i] - minX, static_cast<int>(i) * skip, images[i], 0, 0, images[i].width, images[i].height);
    layout->texture = Texture::createWithPixels(bitmap.width, bitmap.height, std::move(bitmap.pixels));
    layout->texture->retain();
    layout->offset = Vec2(static_cast<float>(minX), static_cast<float>(top - bitmap.height));
}

void Label::draw(Renderer& renderer, const Affine& nodeToWorld, uint8_t displayedOpacity) {
    if (!m_layout || !m_layout->texture) return;
    const Texture& tex = *m_layout->texture;
    const float f = Director::getInstance()->getContentScaleFactor();
    const Affine toNode = Affine::scaling(1.f / f, 1.f / f) * Affine::translation(m_layout->offset.x, m_layout->offset.y);
    renderer.drawTexture(tex, Rect(0, 0, static_cast<float>(tex.getPixelsWide()), static_cast<float>(tex.getPixelsHigh())),
                         nodeToWorld * toNode, getColor(), displayedOpacity, m_scaleWatch.next(getScaleX(), getScaleY()));
}

void Label::purgeUnusedFonts() {
    for (auto it = g_faces.begin(); it != g_faces.end();) {
        // A count of 1 means that only this map holds the face; each Layout using it adds one.
        if (it->second.use_count() == 1)
            it = g_faces.erase(it);
        else
            ++it;
    }
}

}  // namespace engine
