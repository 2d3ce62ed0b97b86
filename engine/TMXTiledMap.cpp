// TMX reading (tinyxml2) and the one-time drawing of all tile layers into the map's texture.
#include "TMXTiledMap.h"

#include "Director.h"
#include "FileUtils.h"
#include "Log.h"
#include "Renderer.h"
#include "Texture.h"
#include "backend/ImageIO.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace engine {
namespace {

// The side of the map's texture: far more than a phone screen, little enough to allocate.
constexpr int64_t kMaxSide = 8192;

// Loads a map in one pass: parse the XML, read every tileset with its image, then decode each
// layer and blend its visible tiles into a single canvas that becomes the map's texture. After
// that the tilesets and tile ids are discarded, and draw() only draws that one texture. Tilesets
// must be read before layers, since a tile id means nothing until it is matched to a tileset's
// firstGid. Any failure logs one diagnostic and makes create() return null, so no partly loaded
// map gets out.
struct Tileset {
    uint32_t firstGid = 1;
    int tileW = 0, tileH = 0, spacing = 0, margin = 0, columns = 0;
    backend::Image image;
};

// "res/main_stage/" + "../x.png" -> "res/x.png"; asset-relative paths only.
std::string joinPath(const std::string& dir, const std::string& name) {
    // An absolute name is returned unchanged and ignores `dir`.
    if (!name.empty() && name[0] == '/') return name;
    std::vector<std::string> parts;
    std::string all = dir + name, part;
    // Runs one step past the end so the last segment is flushed like the ones before it.
    for (size_t i = 0; i <= all.size(); ++i) {
        if (i == all.size() || all[i] == '/') {
            if (part == "..") {
                // A ".." with nothing left to remove is dropped: "res/" with "../../x.png" gives
                // "x.png".
                if (!parts.empty()) parts.pop_back();
            } else if (!part.empty() && part != ".") {
                parts.push_back(part);
            }
            part.clear();
        } else {
            part += all[i];
        }
    }
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
    return out;
}

// Keeps the trailing slash so joinPath() can simply append: "res/a/map.tmx" gives "res/a/", and
// "map.tmx" gives an empty string.
std::string dirOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Appends the decoded bytes to `out`. Whitespace is skipped because layer text is usually wrapped
// and indented, decoding ends at the first '=', and any other foreign character fails the whole
// layer.
bool decodeBase64(const char* text, std::vector<uint8_t>& out) {
    uint32_t acc = 0;
    int bits = 0;
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        int v;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        else if (c >= '0' && c <= '9') v = c - '0' + 52;
        else if (c == '+') v = 62;
        else if (c == '/') v = 63;
        else if (c == '=') break;
        else if (std::isspace(static_cast<unsigned char>(c))) continue;
        else return false;
        // Old bits run off the top of the accumulator harmlessly, since the cast below keeps only
        // the eight newest unread bits. For "AQ", 0 and 16 give 12 bits with value 16; shifting
        // right by 4 yields the byte 1.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(acc >> bits));
        }
    }
    return true;
}

// Commas and whitespace both count as separators, in runs of any length, so an empty field adds no
// entry; the cell count check in load() catches the shortfall.
bool parseCsv(const char* text, std::vector<uint32_t>& out) {
    const char* p = text;
    while (*p) {
        while (*p && (std::isspace(static_cast<unsigned char>(*p)) || *p == ',')) ++p;
        if (!*p) break;
        char* end = nullptr;
        const unsigned long v = std::strtoul(p, &end, 10);
        // strtoul consumed nothing, so the text is not a number; without this return the loop
        // would never advance.
        if (end == p) return false;
        out.push_back(static_cast<uint32_t>(v));
        p = end;
    }
    return true;
}

// Reads a <tileset> element (embedded or the root of a .tsx); `base` is the folder its image
// path is relative to.
bool readTileset(const tinyxml2::XMLElement* ts, const std::string& base, Tileset& out, std::string& why) {
    // IntAttribute gives 0 for an absent attribute, so a missing tile size is caught by the check
    // below, while a missing spacing or margin simply means none.
    out.tileW = ts->IntAttribute("tilewidth");
    out.tileH = ts->IntAttribute("tileheight");
    out.spacing = ts->IntAttribute("spacing");
    out.margin = ts->IntAttribute("margin");
    out.columns = ts->IntAttribute("columns");
    const tinyxml2::XMLElement* img = ts->FirstChildElement("image");
    const char* src = img ? img->Attribute("source") : nullptr;
    if (out.tileW <= 0 || out.tileH <= 0 || !src) {
        why = "tileset without tile size or image";
        return false;
    }
    // A negative spacing could make the column divisor below zero, as with tile width 16 and
    // spacing -16, and a negative margin could put source positions before the image.
    if (out.spacing < 0 || out.margin < 0) {
        why = "tileset with a negative spacing or margin";
        return false;
    }
    const std::string path = joinPath(base, src);
    std::string error;
    if (!backend::loadImage(FileUtils::getInstance()->fullPathForFilename(path), out.image, error)) {
        why = "tileset image '" + path + "': " + error;
        return false;
    }
    // Derived when the file gives no count. The last tile has no spacing after it, so one spacing
    // is added back: a 102 pixel image with margin 1, spacing 2 and 32 pixel tiles gives (102 - 2
    // + 2) / 34 = 3.
    if (out.columns <= 0)
        out.columns = static_cast<int>((int64_t{out.image.width} - 2 * int64_t{out.margin} + out.spacing) /
                                       (int64_t{out.tileW} + out.spacing));
    // load() divides by `columns`, so it must be positive from here on.
    if (out.columns <= 0 || out.tileW > out.image.width || out.tileH > out.image.height) {
        why = "tileset image '" + path + "' smaller than one tile";
        return false;
    }
    return true;
}

}  // namespace

TMXTiledMap* TMXTiledMap::create(const std::string& assetPath) {
    TMXTiledMap* map = new TMXTiledMap();
    if (!map->init() || !map->load(assetPath)) {
        // m_texture is set only at the very end of load(), so the destructor has nothing to
        // release here.
        delete map;
        return nullptr;
    }
    map->autorelease();
    return map;
}

TMXTiledMap::~TMXTiledMap() {
    if (m_texture) m_texture->release();
}

bool TMXTiledMap::load(const std::string& assetPath) {
    using namespace tinyxml2;
    // Logs the reason and returns false, so each error path below is a single return.
    auto fail = [&](const std::string& why) {
        diag("TMX", "cannot load '%s': %s", assetPath.c_str(), why.c_str());
        return false;
    };
    FileUtils* files = FileUtils::getInstance();
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing.
    if (assetPath.empty() || !std::filesystem::is_regular_file(files->fullPathForFilename(assetPath), ec))
        return fail("no such file");
    const std::string text = files->getStringFromFile(assetPath);
    XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != XML_SUCCESS) return fail(doc.ErrorStr());
    const XMLElement* root = doc.FirstChildElement("map");
    if (!root) return fail("no <map> element");
    const char* orientation = root->Attribute("orientation");
    // A map without the attribute is accepted as orthogonal.
    if (orientation && std::string(orientation) != "orthogonal") return fail("not an orthogonal map");
    const int cols = root->IntAttribute("width"), rows = root->IntAttribute("height");
    const int tileW = root->IntAttribute("tilewidth"), tileH = root->IntAttribute("tileheight");
    if (cols <= 0 || rows <= 0 || tileW <= 0 || tileH <= 0) return fail("missing map or tile size");
    // Widened before multiplying so that huge sizes cannot overflow int and slip under the limit.
    // 256 tiles of 32 pixels are exactly 8192 and pass; 257 are refused, before the canvas is
    // allocated.
    const int64_t width = int64_t{cols} * tileW, height = int64_t{rows} * tileH;
    if (width > kMaxSide || height > kMaxSide)
        return fail("a map of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is larger than " +
                    std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide));
    const std::string base = dirOf(assetPath);

    std::vector<Tileset> tilesets;
    for (const XMLElement* ts = root->FirstChildElement("tileset"); ts; ts = ts->NextSiblingElement("tileset")) {
        Tileset set;
        set.firstGid = ts->UnsignedAttribute("firstgid", 1);
        std::string why;
        // An external tileset takes only firstgid from the map; the rest comes from the .tsx,
        // whose own folder is the base for its image path.
        if (const char* source = ts->Attribute("source")) {
            const std::string tsxPath = joinPath(base, source);
            const std::string tsxText = files->getStringFromFile(tsxPath);
            XMLDocument tsx;
            if (tsxText.empty() || tsx.Parse(tsxText.data(), tsxText.size()) != XML_SUCCESS ||
                !tsx.FirstChildElement("tileset"))
                return fail("cannot read tileset '" + tsxPath + "'");
            if (!readTileset(tsx.FirstChildElement("tileset"), dirOf(tsxPath), set, why)) return fail(why);
        } else if (!readTileset(ts, base, set, why)) {
            return fail(why);
        }
        tilesets.push_back(std::move(set));
    }

    backend::Image canvas;
    canvas.width = static_cast<int>(width);
    canvas.height = static_cast<int>(height);
    // Starts fully transparent, so cells that no layer fills stay see-through.
    canvas.pixels.assign(static_cast<size_t>(canvas.width) * static_cast<size_t>(canvas.height), 0u);
    const size_t cells = static_cast<size_t>(cols) * static_cast<size_t>(rows);
    for (const XMLElement* layer = root->FirstChildElement("layer"); layer; layer = layer->NextSiblingElement("layer")) {
        const XMLElement* data = layer->FirstChildElement("data");
        if (!data) return fail("layer without data");
        const char* encoding = data->Attribute("encoding");
        const std::string enc = encoding ? encoding : "";
        std::vector<uint32_t> gids;
        if (data->Attribute("compression")) return fail("compressed layer data is not supported");
        if (enc == "csv") {
            if (!parseCsv(data->GetText() ? data->GetText() : "", gids)) return fail("bad CSV layer data");
        } else if (enc == "base64") {
            std::vector<uint8_t> bytes;
            if (!decodeBase64(data->GetText() ? data->GetText() : "", bytes)) return fail("bad base64 layer data");
            // Each id is four bytes, least significant first: 1, 2, 0, 0 gives 513. Leftover bytes
            // that do not fill an id are ignored.
            for (size_t i = 0; i + 3 < bytes.size(); i += 4)
                gids.push_back(uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8 | uint32_t(bytes[i + 2]) << 16 |
                               uint32_t(bytes[i + 3]) << 24);
        } else {
            return fail("layer encoding '" + enc + "' is not supported (use csv or base64)");
        }
        // Makes gids[cell] valid for every cell below. It comes before the visibility test, so a
        // hidden layer with bad data also fails the load.
        if (gids.size() != cells) return fail("layer data does not match the map size");
        if (!layer->BoolAttribute("visible", true)) continue;
        const float opacity = layer->FloatAttribute("opacity", 1.f);
        // Adding 0.5 rounds to nearest: opacity 0.5 becomes 128 and 1 becomes 255. The clamp keeps
        // the cast within a byte.
        const auto alpha = static_cast<uint8_t>(std::clamp(opacity, 0.f, 1.f) * 255.f + 0.5f);
        for (size_t cell = 0; cell < cells; ++cell) {
            const uint32_t gid = gids[cell] & 0x0FFFFFFFu;  // flip and rotation bits are ignored
            // Id 0 marks an empty cell.
            if (gid == 0) continue;
            // Picks the tileset with the highest firstGid not above the id, whatever their order
            // in the file. With tilesets starting at 1 and 101, id 105 belongs to the second, as
            // local tile 4.
            const Tileset* set = nullptr;
            for (const Tileset& t : tilesets)
                if (t.firstGid <= gid && (!set || t.firstGid > set->firstGid)) set = &t;
            if (!set) return fail("tile id " + std::to_string(gid) + " has no tileset");
            const int64_t local = gid - set->firstGid;
            // With 3 columns, 32 pixel tiles, margin 1 and spacing 2, local tile 4 is in column 1,
            // row 1, so both sx and sy are 1 + 34 = 35.
            const int64_t sx = set->margin + (local % set->columns) * (int64_t{set->tileW} + set->spacing);
            const int64_t sy = set->margin + (local / set->columns) * (int64_t{set->tileH} + set->spacing);
            if (sx >= set->image.width || sy >= set->image.height) continue;  // past the image: nothing to draw
            const int col = static_cast<int>(cell % static_cast<size_t>(cols));
            // Cells run left to right, then down: cell 7 of a map 5 wide is column 2, row 1.
            const int row = static_cast<int>(cell / static_cast<size_t>(cols));  // row 0 is the top
            // Larger tiles stand on the bottom edge of their cell, as in the editor.
            backend::blendImage(canvas, col * tileW, (row + 1) * tileH - set->tileH, set->image, static_cast<int>(sx),
                                static_cast<int>(sy), set->tileW, set->tileH, alpha);
        }
    }
    m_texture = Texture::createWithPixels(canvas.width, canvas.height, std::move(canvas.pixels));
    // createWithPixels() returns an autoreleased texture, so the map takes its own reference,
    // which the destructor gives back.
    m_texture->retain();
    m_file = assetPath;
    // The content size is in points: the pixel size divided by the content scale factor.
    setContentSize(m_texture->getContentSize());
    return true;
}

void TMXTiledMap::draw(Renderer& renderer, const Affine& nodeToWorld, uint8_t displayedOpacity) {
    if (!m_texture) return;
    const float f = Director::getInstance()->getContentScaleFactor();
    // The source rect is the whole texture in pixels, and the 1/f scaling shrinks it to the
    // content size; at a factor of 2, 640 pixels cover 320 points.
    renderer.drawTexture(*m_texture,
                         Rect(0, 0, static_cast<float>(m_texture->getPixelsWide()), static_cast<float>(m_texture->getPixelsHigh())),
                         nodeToWorld * Affine::scaling(1.f / f, 1.f / f), getColor(), displayedOpacity);
}

}  // namespace engine
