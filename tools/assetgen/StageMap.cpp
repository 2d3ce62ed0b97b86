// Themed tilesets and TMX stage maps; the tile choice comes from a fixed-seed generator.
#include "StageMap.h"

#include "Canvas.h"
#include "Widgets.h"

#include <tinyxml2.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace assetgen {

namespace {

// The map measures 15 * 32 = 480 by 11 * 32 = 352 px. `tileCount` must equal the last value of
// `Tile` (Foot, 11), since it sets the width of the strip, the drawing loop and the count written
// to the TMX. The enum starts at 1 because a cell of 0 means no tile.
constexpr int columns = 15, rows = 11, tile = 32, tileCount = 11;
// Three flat sky shades (a gradient per tile would show as bands), then the land.
enum Tile { SkyTop = 1, SkyMid, SkyLow, Cloud, Horizon, Edge, Ground, GroundAlt, Path, Decoration, Foot };
// The screens place the map's bottom 6 px below their money bar (map bottom at design y 450, bar
// from 456): the last row ends in a dark band there instead of showing a sliver of the field.
constexpr int footBand = 6;

// The path is the band the fighters walk on, under the damage numbers (black and red, with no
// outline): on every theme it stays light enough for both, however dark the sky and the land.
struct Theme {
    const char* name;
    // `hills` also tints the top of the Edge tile, `ground` is the base of every land tile but
    // Path, and `accent` colours only the decoration.
    Rgba skyTop, skyBottom, hills, ground, path, accent;
};

// Indexes past the end wrap round to the first themes; a negative one is not allowed, as its
// remainder could be negative too. Raising `stageThemes` needs a new row here, because missing
// rows would be zero-filled and leave `name` null.
const Theme& theme(int index) {
    static const Theme themes[stageThemes] = {
        {"meadow", {110, 170, 240, 255}, {190, 225, 250, 255}, {90, 150, 90, 255}, {96, 168, 72, 255}, {208, 184, 132, 255}, {240, 90, 120, 255}},
        {"desert", {120, 180, 235, 255}, {240, 220, 180, 255}, {200, 150, 90, 255}, {226, 196, 120, 255}, {228, 204, 150, 255}, {60, 140, 70, 255}},
        {"snow", {150, 180, 220, 255}, {225, 235, 250, 255}, {170, 190, 215, 255}, {236, 242, 250, 255}, {190, 200, 214, 255}, {120, 200, 240, 255}},
        {"cave", {40, 36, 52, 255}, {80, 70, 90, 255}, {70, 60, 80, 255}, {110, 96, 100, 255}, {200, 184, 178, 255}, {150, 110, 230, 255}},
        {"volcano", {90, 40, 40, 255}, {200, 100, 60, 255}, {70, 50, 50, 255}, {96, 72, 64, 255}, {222, 184, 164, 255}, {255, 120, 30, 255}},
        {"night", {20, 26, 70, 255}, {70, 80, 140, 255}, {40, 60, 70, 255}, {60, 100, 70, 255}, {178, 184, 204, 255}, {250, 240, 150, 255}},
    };
    return themes[index % stageThemes];
}

// A small fixed LCG: the same seed gives the same map on every machine.
struct Random {
    unsigned state;
    // The comma advances the state first, then returns its bits 16 to 30, as the low bits of such
    // a generator repeat quickly. State 1 becomes 1103527590 and yields 16838.
    unsigned next() { return state = state * 1103515245u + 12345u, (state >> 16) & 0x7fff; }
    // Gives 0 to n - 1; `n` must be positive, since 0 would divide by zero.
    int below(int n) { return int(next() % unsigned(n)); }
};

// Paints one tile into its slot of the strip: index 3 starts at x = 64. The speckle generator is
// seeded from the index alone, so a theme changes the colours and not the scatter.
void drawTile(Canvas& c, int index, const Theme& t) {
    int x = (index - 1) * tile;
    Random r{unsigned(index * 7919)};
    switch (index) {
    case SkyTop: c.fillRect(x, 0, tile, tile, t.skyTop); break;
    case SkyMid: c.fillRect(x, 0, tile, tile, mix(t.skyTop, t.skyBottom, 0.4f)); break;
    case SkyLow: c.fillRect(x, 0, tile, tile, mix(t.skyTop, t.skyBottom, 0.75f)); break;
    case Cloud:
        // Same mix as SkyMid, because both tiles are scattered over rows 1 and 2 and a different
        // shade would show as a square around the cloud.
        c.fillRect(x, 0, tile, tile, mix(t.skyTop, t.skyBottom, 0.4f));
        c.fillEllipse(x + 12.f, 18.f, 9, 6, Rgba{255, 255, 255, 210});
        c.fillEllipse(x + 20.f, 15.f, 8, 7, Rgba{255, 255, 255, 210});
        break;
    case Horizon:
        // Starts at the SkyLow shade so that it joins the row above without a seam.
        c.fillVGradient(x, 0, tile, tile, mix(t.skyTop, t.skyBottom, 0.75f), t.skyBottom);
        c.fillPolygon({{float(x), 32}, {float(x), 18}, {x + 10.f, 8}, {x + 20.f, 16}, {x + 28.f, 10}, {x + 32.f, 14}, {x + 32.f, 32}}, t.hills);
        break;
    case Edge:
        c.fillRect(x, 0, tile, tile, t.ground);
        c.fillRect(x, 0, tile, 6, mix(t.hills, t.ground, 0.5f));
        for (int i = 0; i < 8; ++i) c.fillRect(x + i * 4 + 1, 4, 2, 4, shade(t.ground, 1.15f));
        break;
    case Ground:
    case GroundAlt:
        c.fillRect(x, 0, tile, tile, t.ground);
        // Centres fall at 3 to 28 and the radius is at most 2.5, so specks stay within 0.5 to 30.5
        // and never spill into the next tile of the strip.
        for (int i = 0; i < (index == GroundAlt ? 7 : 3); ++i)
            c.fillEllipse(x + 3.f + r.below(26), 3.f + r.below(26), 1.5f + r.below(2), 1.2f, shade(t.ground, index == GroundAlt ? 0.75f : 0.88f));
        break;
    case Path:
        c.fillRect(x, 0, tile, tile, t.path);
        for (int i = 0; i < 4; ++i) c.fillEllipse(x + 4.f + r.below(24), 6.f + r.below(20), 2, 1.2f, shade(t.path, 0.85f));
        break;
    case Decoration:  // transparent background: drawn on the second layer over the ground
        c.fillEllipse(x + 16.f, 24.f, 8, 4, shade(t.ground, 0.7f));
        c.fillEllipse(x + 12.f, 18.f, 5, 5, t.accent);
        c.fillEllipse(x + 20.f, 20.f, 4, 4, mix(t.accent, palette::white, 0.3f));
        c.fillEllipse(x + 16.f, 14.f, 3, 3, mix(t.accent, palette::white, 0.5f));
        break;
    case Foot:
        c.fillRect(x, 0, tile, tile, t.ground);
        c.fillVGradient(x, tile - footBand, tile, footBand, shade(t.ground, 0.5f), Rgba{24, 26, 40, 255});
        break;
    default: break;
    }
}

// Both the saved PNG and the map's image reference take their name from here, so they cannot drift
// apart. Index 2 gives "tiles_snow.png".
std::string tilesetName(int themeIndex) { return std::string("tiles_") + theme(themeIndex).name + ".png"; }

// Cells are stored row by row. A comma follows each number except the very last, even at a line
// end: 165 cells, 164 commas.
std::string csv(const std::vector<int>& cells) {
    std::string out = "\n";
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            out += std::to_string(cells[y * columns + x]);
            if (x + 1 < columns || y + 1 < rows) out += ",";
        }
        out += "\n";
    }
    return out;
}

// `doc` owns the new elements and frees them, so nothing is deleted here. `cells` must hold
// columns * rows values.
void addLayer(tinyxml2::XMLDocument& doc, tinyxml2::XMLElement* map, int id, const char* name,
              const std::vector<int>& cells) {
    tinyxml2::XMLElement* layer = doc.NewElement("layer");
    layer->SetAttribute("id", id);
    layer->SetAttribute("name", name);
    layer->SetAttribute("width", columns);
    layer->SetAttribute("height", rows);
    tinyxml2::XMLElement* data = doc.NewElement("data");
    data->SetAttribute("encoding", "csv");
    data->SetText(csv(cells).c_str());
    layer->InsertEndChild(data);
    map->InsertEndChild(layer);
}

}  // namespace

// Returns the bare file name without the folder, or an empty string if saving failed.
std::string writeTileset(const std::string& folder, int themeIndex) {
    Canvas c(tile * tileCount, tile);
    for (int i = 1; i <= tileCount; ++i) drawTile(c, i, theme(themeIndex));
    std::string name = tilesetName(themeIndex);
    return c.savePng(folder + "/" + name) ? name : std::string();
}

bool writeStageMap(const std::string& path, int themeIndex, unsigned seed) {
    // The multiplication sends neighbouring seeds to distant states, so consecutive stages do not
    // start alike. Seed 0 gives state 1, whose first draw, 16838 % 5 = 3, makes the first cell of
    // row 1 SkyMid. The theme plays no part in the layout.
    Random r{seed * 2654435761u + 1u};
    std::vector<int> ground(columns * rows), decoration(columns * rows, 0);
    // Only rows 1, 2 and 6 draw random numbers, one per sky cell and two per cell of row 6.
    // Adding, removing or reordering a draw changes everything placed after it for existing seeds.
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            int& cell = ground[y * columns + x];
            // Sky above the horizon, the walking path across rows 7 to 9 (the party's lanes).
            if (y == 0) cell = SkyTop;
            else if (y == 3) cell = SkyLow;
            else if (y < 3) cell = r.below(5) == 0 ? Cloud : SkyMid;
            else if (y == 4) cell = Horizon;
            else if (y == 5) cell = Edge;
            else if (y >= 7 && y <= 9) cell = Path;
            else if (y == rows - 1) cell = Foot;
            else cell = r.below(4) == 0 ? GroundAlt : Ground;
            // The row test comes first, so other rows use up no draw here. Row 6 is the open
            // ground just above the path.
            if (y == 6 && r.below(5) == 0) decoration[y * columns + x] = Decoration;
        }

    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    tinyxml2::XMLElement* map = doc.NewElement("map");
    map->SetAttribute("version", "1.10");
    map->SetAttribute("orientation", "orthogonal");
    map->SetAttribute("renderorder", "right-down");
    map->SetAttribute("width", columns);
    map->SetAttribute("height", rows);
    map->SetAttribute("tilewidth", tile);
    map->SetAttribute("tileheight", tile);
    map->SetAttribute("infinite", 0);
    // Must stay above the highest layer id used below, which is 2.
    map->SetAttribute("nextlayerid", 3);
    map->SetAttribute("nextobjectid", 1);
    doc.InsertEndChild(map);
    tinyxml2::XMLElement* tileset = doc.NewElement("tileset");
    // With a first id of 1, cell value n selects the n-th tile of the strip, matching `Tile` and
    // `drawTile`.
    tileset->SetAttribute("firstgid", 1);
    tileset->SetAttribute("name", theme(themeIndex).name);
    tileset->SetAttribute("tilewidth", tile);
    tileset->SetAttribute("tileheight", tile);
    tileset->SetAttribute("tilecount", tileCount);
    tileset->SetAttribute("columns", tileCount);
    tinyxml2::XMLElement* image = doc.NewElement("image");
    // A bare name is resolved against the map's own folder, so the tileset PNG has to lie beside
    // the TMX file.
    image->SetAttribute("source", tilesetName(themeIndex).c_str());
    image->SetAttribute("width", tile * tileCount);
    image->SetAttribute("height", tile);
    tileset->InsertEndChild(image);
    map->InsertEndChild(tileset);
    // Layers are drawn in document order, so the decoration must be added after the ground to
    // appear on top.
    addLayer(doc, map, 1, "ground", ground);
    addLayer(doc, map, 2, "decoration", decoration);

    std::error_code error;
    // The error code keeps this from throwing, for instance when `path` has no folder part. It is
    // not checked, because a folder that is really missing makes the save below fail.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (doc.SaveFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
        std::fprintf(stderr, "assetgen: cannot write '%s'\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace assetgen
