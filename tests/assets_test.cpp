// The shipped assets: every file the game's sources and master data name exists, images have the
// sizes the layouts and sprite sheets rely on, and stage maps are complete 15x11 TMX maps.
#include "FileUtils.h"
#include "Ref.h"
#include "TMXTiledMap.h"
#include "backend/ImageIO.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Collects asset paths from the game's source text and its CSV tables, then checks each file on
// disk: that it exists, that its pixel size is right and that its map data is complete. Image
// sizes come straight from the PNG header, without decoding or the engine. Only the map test loads
// through the engine, so only that test switches the engine's asset root. Relative paths are
// appended directly to assetDir, which therefore has to end with a slash.
const std::string assetDir = MORVEL_ASSET_DIR;

// A default value means the file could not be read or is not a PNG, so check valid before trusting
// the zero sizes.
struct PngSize {
    bool valid = false;
    uint32_t width = 0, height = 0;
};

// Reads the IHDR chunk: the signature, then the first chunk's length, type and two big-endian sizes.
PngSize readPngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[24] = {};
    // 24 bytes are the 8 of the signature, 4 of length, 4 of type and 4 each for width and height.
    // A shorter file fails the read and comes back as not valid.
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return {};
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature, signature + 8, head) || std::string(head + 12, head + 16) != "IHDR") return {};
    // The bytes are widened to uint32_t before shifting, because a byte of 0x80 or more shifted by
    // 24 as an int would reach the sign bit. The bytes 00 00 01 E0 give 256 + 224 = 480.
    auto be32 = [&](int at) {
        return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 | head[at + 3];
    };
    return {true, be32(16), be32(20)};
}

// Splits at every comma and knows no quoting, so a cell cannot contain a comma. Blank lines are
// skipped, and a file that cannot be opened yields no rows.
std::vector<std::vector<std::string>> readCsv(const std::string& name) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(assetDir + "CSV/" + name);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::vector<std::string> row;
        std::stringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, ',')) row.push_back(cell);
        rows.push_back(row);
    }
    return rows;
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test comes first, because the unsigned subtraction would wrap around when s is
    // shorter than tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Every complete "res/....png|tmx|mp3" literal of the game's sources; paths built by
// concatenation ("res/monster/" + name) are covered through the master data instead.
std::set<std::string> pathsInSources() {
    std::set<std::string> paths;
    const std::regex literal(R"re("(res/[^"]+\.(png|tmx|mp3))")re");
    for (const auto& entry : fs::recursive_directory_iterator(std::string(MORVEL_SOURCE_DIR) + "Classes")) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) paths.insert((*it)[1]);
    }
    return paths;
}

// The files each table's image and map columns name, with the folder the game prepends.
std::map<std::string, std::string> pathsInMasterData() {
    std::map<std::string, std::string> paths;  // path -> the table naming it
    // A cell is joined with every folder of its table, so x.png in unit.csv must exist both as
    // res/actor/x.png and as res/actor_MV/x.png. When two tables name the same path it is kept
    // once, under the table listed later.
    const std::pair<const char*, std::vector<std::string>> tables[] = {
        {"unit.csv", {"res/actor/", "res/actor_MV/"}},
        {"monster.csv", {"res/monster/"}},
        {"extraMonster.csv", {"res/monster/"}},
        {"stage.csv", {"res/main_stage/"}},
        {"extraStage.csv", {"res/main_stage/"}},
        {"collection.csv", {""}},
    };
    for (const auto& [table, folders] : tables)
        for (const auto& row : readCsv(table))
            for (const std::string& cell : row)
                if (endsWith(cell, ".png") || endsWith(cell, ".tmx"))
                    for (const std::string& folder : folders) paths[folder + cell] = table;
    return paths;
}

TEST(AssetsFiles, EverySourceLiteralExists) {
    std::set<std::string> paths = pathsInSources();
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        // EXPECT rather than ASSERT, so one run reports every missing file and not just the first.
        EXPECT_TRUE(fs::is_regular_file(assetDir + path)) << "missing asset " << path;
    }
}

TEST(AssetsFiles, EveryMasterDataFileExists) {
    auto paths = pathsInMasterData();
    // Without this, unreadable CSV files would give an empty map and the loop below would pass
    // having checked nothing.
    ASSERT_FALSE(paths.empty()) << "no image or map found in " << assetDir << "CSV/";
    for (const auto& [path, table] : paths) {
        SCOPED_TRACE(table + ": " + path);
        EXPECT_TRUE(fs::is_regular_file(assetDir + path)) << "missing asset " << path;
    }
}

TEST(AssetsImages, SheetsAndSpritesHaveTheirSizes) {
    struct Case {
        const char* id;
        std::string path;
        uint32_t width, height;
    };
    // The meteor sheet is 400 wide, four times the 100 of the still image, at the same height of
    // 65.
    std::vector<Case> cases = {
        {"def", "res/actor/def.png", 32, 32},
        {"meteor-sheet", "res/Util/util_meteor_anim.png", 400, 65},
        {"meteor-still", "res/Util/util_meteor.png", 100, 65},
        {"money-bar", "res/MoneyLayer/money_bg.png", 480, 48},
        {"main-bg", "res/main/main_bg.png", 480, 800},
        {"help1", "res/help/help1.png", 480, 800},
        {"help2", "res/help/help2.png", 480, 800},
    };
    for (const auto& [path, table] : pathsInMasterData())
        if (table == "unit.csv" && path.rfind("res/actor/", 0) == 0) cases.push_back({"walk-sheet", path, 96, 128});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.path);
        PngSize size = readPngSize(assetDir + c.path);
        ASSERT_TRUE(size.valid) << "not a PNG: " << c.path;
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

// The main screen draws its money bar (48 high, centred 320 below the top of the 800-point design
// area) over the battle field, and a monster stands centred at 800 - pos_y: every monster image
// must end above the bar, or the bar hides its lower half.
TEST(AssetsImages, MonstersStandClearOfTheMoneyBar) {
    const float barTop = 800 - 320 + 48 / 2.f;
    for (const auto& m : readCsv("monster.csv")) {
        SCOPED_TRACE("monster " + m[0] + " " + m[1]);
        ASSERT_GE(m.size(), 9u);
        const PngSize size = readPngSize(assetDir + "res/monster/" + m[1]);
        ASSERT_TRUE(size.valid);
        const float bottom = 800 - std::stof(m[8]) - static_cast<float>(size.height) / 2;
        EXPECT_GE(bottom, barTop) << "pos_y " << m[8] << " with an image " << size.height << " high";
    }
}

TEST(AssetsImages, ButtonStatesMatchInSize) {
    // A menu item's pressed image replaces its normal one in place, so both must be the same size.
    const std::regex pressed(R"(^(.*)_on\.png$)");
    int pairs = 0;
    for (const auto& entry : fs::recursive_directory_iterator(assetDir + "res")) {
        std::string path = entry.path().string();
        std::smatch m;
        if (!std::regex_match(path, m, pressed)) continue;
        // For start_on.png the partner is start_off.png if that exists, otherwise start.png. An
        // image with neither partner is skipped below and not counted as a pair.
        std::string normal = m[1].str() + (fs::exists(m[1].str() + "_off.png") ? "_off.png" : ".png");
        if (!fs::exists(normal)) continue;
        SCOPED_TRACE(path);
        PngSize a = readPngSize(normal), b = readPngSize(path);
        ASSERT_TRUE(a.valid && b.valid);
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.height, b.height);
        ++pairs;
    }
    // Fails if no pair was found at all, for example after a change of the naming scheme, since
    // the loop alone would then pass.
    EXPECT_GT(pairs, 0);
}

// Images whose size the screens' fixed positions bound: each must leave clear, or fill, the
// room those positions give it.
TEST(AssetsImages, ImagesFitTheRoomTheLayoutGivesThem) {
    struct Case {
        const char* id;
        const char* path;
        uint32_t maxWidth, maxHeight;  // 0: no bound
        uint32_t minHeight;
    };
    const Case cases[] = {
        // Bonus panel: the soul icon at x 158, its row's text from x 170.
        {"soul icon left of its text", "res/Status/Status_bonus_soul.png", 24, 0, 0},
        // Bonus panel button at x 378, its row's description from x 140 reaches x 316; the shop's
        // button at x 405 in a card whose inside ends at x 466.
        {"bonus and shop button", "res/Status/Status_bonus_btn_util_off.png", 120, 0, 0},
        {"bonus lock button", "res/Status/Status_bonus_btn_util_lock.png", 120, 0, 0},
        // The unit row's status button at x 424, in a card whose inside ends at x 467.
        {"unit row status button", "res/UnitCellLayer/btn_status_off.png", 86, 0, 0},
        // The battle screen's power-up buttons: their level is written 25 below their centre.
        {"power-up button above its level", "res/Util/icon_hpup.png", 0, 36, 0},
        {"locked power-up above its plate's texts", "res/Util/icon_collection_lock.png", 0, 36, 0},
        // Centred at y 400, the dialog holds the native ad's image down to y 54 with its 8 px frame
        // clear below it: the window reaches y 40 or lower.
        {"dialog holds the native ad", "res/Util/Confilm_bg.png", 0, 0, 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.path);
        PngSize size = readPngSize(assetDir + c.path);
        ASSERT_TRUE(size.valid);
        if (c.maxWidth) {
            EXPECT_LE(size.width, c.maxWidth);
        }
        if (c.maxHeight) {
            EXPECT_LE(size.height, c.maxHeight);
        }
        EXPECT_GE(size.height, c.minHeight);
    }
}

TEST(AssetsImages, ImagesLeaveTheirMarginsClear) {
    // Ink in these margins would be cut or would cover what the screen puts there.
    struct Case {
        const char* id;
        const char* path;
        int left, top, right, bottom;  // clear pixels at each side
    };
    const Case cases[] = {
        // The unit row shows it at x 47, 80 wide, over its card whose border runs to x 12.
        {"level-up text clears the row border", "res/UnitCellLayer/lvup.png", 8, 0, 8, 0},
        // 92 high, the first card is centred 40 below the top of its list's view.
        {"first achievement card below the view's top", "res/Util/Archivment_cell.png", 0, 6, 0, 0},
        {"first locked card below the view's top", "res/Util/Archivment_cell_lock.png", 0, 6, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.path);
        engine::backend::Image image;
        std::string error;
        ASSERT_TRUE(engine::backend::loadImage(assetDir + c.path, image, error)) << error;
        int ink = 0, inkInMargin = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const bool opaque = (image.pixels[static_cast<size_t>(y * image.width + x)] >> 24) != 0;
                ink += opaque;
                if (x < c.left || y < c.top || x >= image.width - c.right || y >= image.height - c.bottom)
                    inkInMargin += opaque;
            }
        EXPECT_GT(ink, 0);
        EXPECT_EQ(inkInMargin, 0);
    }
}

// Points the engine's file service at the shipped assets for one test and back afterwards.
struct ShippedAssetRoot {
    ShippedAssetRoot() : old(engine::FileUtils::getInstance()->getAssetRoot()) {
        engine::FileUtils::getInstance()->setAssetRoot(assetDir);
    }
    // Being a destructor, this also runs when a failed ASSERT leaves the test early, so later
    // tests find the previous root.
    ~ShippedAssetRoot() { engine::FileUtils::getInstance()->setAssetRoot(old); }
    std::string old;
};

TEST(AssetsMaps, StageMapsAreCompleteOrthogonalMaps) {
    // Has to live through the whole loop, because the engine is given paths relative to the asset
    // root.
    ShippedAssetRoot root;
    for (const auto& [path, table] : pathsInMasterData()) {
        if (!endsWith(path, ".tmx")) continue;
        SCOPED_TRACE(path);
        // The engine's own reader takes it at the 480 x 352 the battle screens place at (0, h - 350).
        engine::TMXTiledMap* loaded = engine::TMXTiledMap::create(path);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->getContentSize().width, 480.f);
        EXPECT_EQ(loaded->getContentSize().height, 352.f);
        // Drains the pool on every round, so the loaded maps do not pile up over the loop. The
        // loaded pointer must not be used after this.
        engine::AutoreleasePool::drain();
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.LoadFile((assetDir + path).c_str()), tinyxml2::XML_SUCCESS);
        const tinyxml2::XMLElement* map = doc.FirstChildElement("map");
        ASSERT_NE(map, nullptr);
        EXPECT_STREQ(map->Attribute("orientation"), "orthogonal");
        int columns = map->IntAttribute("width"), rows = map->IntAttribute("height");
        // Checks the product, so 15 columns of 32 px give 480, and 11 rows of 32 px give 352
        // below.
        EXPECT_EQ(columns * map->IntAttribute("tilewidth"), 480);
        EXPECT_EQ(rows * map->IntAttribute("tileheight"), 352);
        const tinyxml2::XMLElement* image = map->FirstChildElement("tileset")->FirstChildElement("image");
        ASSERT_NE(image, nullptr);
        // The tileset's source is relative to the map file, so it is resolved from the map's own
        // folder and not from assetDir.
        std::string tileset = fs::path(assetDir + path).parent_path().string() + "/" + image->Attribute("source");
        PngSize size = readPngSize(tileset);
        ASSERT_TRUE(size.valid) << "tileset " << tileset;
        EXPECT_EQ(int(size.width), image->IntAttribute("width"));
        // Counts the 32 px tiles in one row of the tileset, so a 480 px image allows ids 1 to 15.
        // Id 0 is the empty cell in TMX.
        int tiles = int(size.width / 32);
        for (const auto* layer = map->FirstChildElement("layer"); layer; layer = layer->NextSiblingElement("layer")) {
            const auto* data = layer->FirstChildElement("data");
            ASSERT_STREQ(data->Attribute("encoding"), "csv");
            std::stringstream cells(data->GetText());
            std::string cell;
            int count = 0;
            while (std::getline(cells, cell, ',')) {
                // stoi skips leading white space, so the line breaks between the rows of the CSV
                // data do no harm.
                int gid = std::stoi(cell);
                EXPECT_TRUE(gid >= 0 && gid <= tiles) << "tile " << gid << " outside the tileset";
                ++count;
            }
            // A full stage has 15 x 11 = 165 cells; a missing or surplus one shows here.
            EXPECT_EQ(count, columns * rows);
        }
    }
}

}  // namespace
