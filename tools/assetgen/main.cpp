// Rerun from the repository root (sounds need `apt-get install lame`): cmake -S . -B build-assets -G Ninja && cmake --build build-assets --target assetgen && ./build-assets/assetgen assets
// Writes every image, map and sound under assets/res/, those assets/CSV/ names included; the same input gives byte-identical files.
#include "Figures.h"
#include "Output.h"
#include "Sound.h"
#include "StageMap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace assetgen;

namespace {

using Row = std::vector<std::string>;

// Splits at every comma; quotes have no special meaning. Header lines come back as ordinary rows,
// so callers pick cells by their suffix. An empty cell between commas is kept, but one after a
// final comma is not: "a,,b" gives three cells and "a,b," two. A file that cannot be opened gives
// no rows and no message.
std::vector<Row> readCsv(const std::filesystem::path& file) {
    std::vector<Row> rows;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // Removing the carriage return before the empty test lets blank lines with Windows line
        // ends be skipped too, and keeps the last cell's suffix comparable.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        Row row;
        std::stringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, ',')) row.push_back(cell);
        rows.push_back(row);
    }
    return rows;
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The length test must come first, since the unsigned subtraction would wrap around for a
    // shorter s. The comparison is case-sensitive.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void collectionIcon(Output& out, const std::string& path, int kind) {
    Canvas c(80, 80);
    static const Rgba colors[] = {palette::red, palette::orange, palette::blue, palette::green, Rgba{230, 90, 30, 255}};
    // Kinds 1 to 5 become indexes 0 to 4: kind 1 is red with "HP", kind 5 the last colour with
    // "FIRE". The colours, the labels and the symbol branches must keep the same order.
    Rgba base = colors[(kind + 4) % 5];
    c.fillRoundRect(0, 0, 80, 80, 16, shade(base, 0.5f));
    c.fillRoundRectGradient(3, 3, 74, 74, 14, mix(base, palette::white, 0.4f), base);
    static const char* labels[] = {"HP", "ATK", "DEF", "SPD", "FIRE"};
    if (kind == 5) {
        Canvas meteor(100, 65);
        drawMeteorFrame(meteor, 0, 0);
        c.paste(meteor, -14, 2);
    } else if (kind == 1) {
        drawHeart(c, 40, 32, 44, Rgba{255, 230, 230, 255});
    } else if (kind == 2) {
        drawSword(c, 40, 32, 44);
    } else if (kind == 3) {
        drawShield(c, 40, 32, 44, Rgba{200, 220, 255, 255});
    } else {
        drawWing(c, 40, 32, 44, palette::white);
    }
    TextStyle style;
    style.size = 20;
    style.outline = 2;
    c.drawText(labels[(kind + 4) % 5], style, 40, 64, 74);
    out.png(path, c);
}

// Every image and map the master data names, by the table that names it. Returns false when a
// CSV names a file of a kind this generator cannot make.
bool generateMasterData(Output& out, const std::filesystem::path& csvFolder) {
    auto load = [&](const char* name) { return readCsv(csvFolder / name); };
    bool ok = true;

    // Advances for every row, a header or a row without images included, so inserting a row
    // changes the index passed to unitLook for all later units.
    int unitIndex = 0;
    std::set<std::string> sheets;
    for (const Row& row : load("unit.csv")) {
        // Every image column of a unit row names both its walk sheet and its portrait.
        const std::string role = row.size() > 2 ? row[2] : "";
        UnitLook look = unitLook(unitIndex++, role);
        for (const std::string& cell : row) {
            // The suffix test runs first, so only image names enter the set. When several rows
            // name the same image, the first row decides its look.
            if (!endsWith(cell, ".png") || !sheets.insert(cell).second) continue;
            Canvas sheet(96, 128), portrait(200, 240);
            drawWalkSheet(sheet, look);
            drawPortrait(portrait, look);
            out.png("res/actor/" + cell, sheet);
            out.png("res/actor_MV/" + cell, portrait);
        }
    }

    // The set removes duplicates across both tables and sorts the names. The index below therefore
    // follows the alphabet, not the row order: a new name changes the body plan, size and hue of
    // those sorted after it.
    std::set<std::string> monsterNames;
    for (const char* table : {"monster.csv", "extraMonster.csv"})
        for (const Row& row : load(table))
            for (const std::string& cell : row)
                if (endsWith(cell, ".png")) monsterNames.insert(cell);
    int monsterIndex = 0;
    for (const std::string& name : monsterNames) {
        // Every third monster is a stage's big one: 80 px instead of 64 (the width sets its contact edge).
        int size = monsterIndex % 3 == 2 ? 80 : 64;
        Canvas c(size, size);
        // Hues step on with every monster and jump a third of the wheel with every round of body plans.
        drawMonster(c, monsterIndex % monsterKinds, 20.f + 47.f * monsterIndex + 120.f * float(monsterIndex / monsterKinds));
        out.png("res/monster/" + name, c);
        ++monsterIndex;
    }

    // A vector keeps the order of first appearance, which the themes and seeds depend on;
    // stage.csv comes before extraStage.csv.
    std::vector<std::string> maps;
    for (const char* table : {"stage.csv", "extraStage.csv"})
        for (const Row& row : load(table))
            for (const std::string& cell : row)
                if (endsWith(cell, ".tmx") && std::find(maps.begin(), maps.end(), cell) == maps.end()) maps.push_back(cell);
    std::set<int> themes;
    for (size_t i = 0; i < maps.size(); ++i) {
        // Themes repeat in turn: with six of them, the map at index 7 gets theme 1 and seed 8.
        int theme = int(i) % stageThemes;
        // Each theme's tileset is written once, just before the first map that uses it, because
        // writeStageMap expects it in the folder already. The theme is marked even if writing
        // fails, so there is no second attempt.
        if (themes.insert(theme).second) {
            std::string tileset = writeTileset(out.full("res/main_stage"), theme);
            if (tileset.empty()) out.fail();
            else out.record("res/main_stage/" + tileset, "320x32 tileset (10 tiles of 32x32)");
        }
        if (writeStageMap(out.full("res/main_stage/" + maps[i]), theme, unsigned(i + 1)))
            out.record("res/main_stage/" + maps[i], "480x352 map (15x11 tiles of 32x32)");
        else out.fail();
    }

    // The cell already holds the path below the asset folder and is used unchanged. Only rows with
    // such a cell have their first column parsed, so a header of plain titles is passed over; in
    // the others it must begin with a number, or std::stoi throws.
    for (const Row& row : load("collection.csv"))
        for (const std::string& cell : row)
            if (endsWith(cell, ".png") && cell.rfind("res/Collection/", 0) == 0) collectionIcon(out, cell, std::stoi(row[0]));

    // Any other image a table names would be missing in the game: say so rather than skip it.
    for (const auto& entry : std::filesystem::directory_iterator(csvFolder)) {
        std::string name = entry.path().filename().string();
        // These tables were handled above. A table that gains its own generator must be added
        // here, or its images are reported as unknown.
        if (name == "unit.csv" || name == "monster.csv" || name == "extraMonster.csv" || name == "stage.csv" ||
            name == "extraStage.csv" || name == "collection.csv")
            continue;
        for (const Row& row : readCsv(entry.path()))
            for (const std::string& cell : row)
                if (endsWith(cell, ".png") || endsWith(cell, ".tmx")) {
                    std::fprintf(stderr, "assetgen: %s names '%s', which nothing generates\n", name.c_str(), cell.c_str());
                    // The scan goes on after a hit, so one run reports all such names; main turns
                    // the false result into exit code 1.
                    ok = false;
                }
    }
    return ok;
}

std::string repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

// Synthesises all sounds in memory, then saves them one by one. Within each tune, the lengths
// after the colons add up to 32 in every non-empty string; keep these totals equal when editing a
// part.
void generateSounds(Output& out) {
    Tune title{100,
               "E5:1 G5:1 C6:2 B5:1 G5:1 E5:2 F5:1 A5:1 C6:1 A5:1 G5:4 "
               "E5:1 G5:1 C6:2 D6:1 C6:1 B5:2 A5:1 F5:1 D5:1 B4:1 C5:4",
               "C3:2 G3:2 C3:2 G3:2 F3:2 C4:2 G3:2 D3:2 C3:2 G3:2 E3:2 G3:2 F3:2 G3:2 C3:4", ""};
    std::string battleBass;
    for (const char* root : {"A2", "F2", "A2", "E2", "F2", "C3", "D3", "E2"}) {
        // Raises the digit by one for the octave above: "A2" gives "A3". This needs roots of one
        // letter and one digit below 9; a sharp such as "A#2" would not fit. Each root adds four
        // pairs of 0.5, so eight roots fill 32.
        std::string low = root, high = std::string(1, root[0]) + char(root[1] + 1);
        battleBass += repeat(low + ":0.5 " + high + ":0.5 ", 4);
    }
    Tune battle{150,
                "A4:0.5 C5:0.5 E5:0.5 A5:0.5 G5:1 E5:1 F5:0.5 E5:0.5 D5:0.5 C5:0.5 D5:1 E5:1 "
                "A4:0.5 C5:0.5 E5:0.5 A5:0.5 B5:1 G5:1 A5:2 R:2 "
                "C6:0.5 B5:0.5 A5:0.5 G5:0.5 F5:1 A5:1 G5:0.5 F5:0.5 E5:0.5 D5:0.5 E5:2 "
                "D5:0.5 E5:0.5 F5:0.5 G5:0.5 A5:1 G5:1 E5:1 B4:1 A4:2",
                battleBass, repeat("K:0.5 H:0.5 S:0.5 H:0.5 ", 16)};
    Tune glory{110,
               "C5:1 F5:1 A5:1 C6:1 A#5:1 A5:1 G5:2 A5:1 G5:1 F5:1 E5:1 F5:2 C5:2 "
               "D5:1 F5:1 A#5:1 D6:1 C6:1 A5:1 F5:2 G5:1 A5:1 A#5:1 G5:1 F5:4",
               "F3:2 C4:2 A#2:2 C3:2 F3:2 A3:2 F3:2 C3:2 A#2:2 D3:2 F3:2 C3:2 A#2:2 C3:2 F3:4",
               repeat("K:1 H:1 ", 16)};
    const std::pair<const char*, Samples> sounds[] = {
        {"res/SE/Select.mp3", synthSelect()},
        {"res/SE/Cancel.mp3", synthCancel()},
        {"res/SE/lvup.mp3", synthLevelUp()},
        {"res/SE/atk.mp3", synthAttack()},
        {"res/BGM/bgm_RPG_tail2_01_Mugen.mp3", synthTune(title)},
        {"res/BGM/bgm_RPG_tail2_02_Sentou.mp3", synthTune(battle)},
        {"res/BGM/bgm_RPG_tail2_03_Eiga.mp3", synthTune(glory)},
    };
    for (const auto& [path, samples] : sounds) {
        char seconds[32];
        // Dividing as double keeps the fraction of a second for the manifest.
        std::snprintf(seconds, sizeof seconds, "%.2f s", double(samples.size()) / sampleRate);
        // Only Failed counts as a failure. Without lame the run can still succeed: a kept file or
        // WAV data under the .mp3 name is recorded and announced on stderr.
        switch (saveSound(out.full(path), samples)) {
        case SoundResult::Mp3: out.record(path, std::string("MP3 ") + seconds); break;
        case SoundResult::KeptExisting:
            std::fprintf(stderr, "assetgen: lame not found; kept the existing '%s'\n", path);
            out.record(path, "kept (no lame)");
            break;
        case SoundResult::WavData:
            std::fprintf(stderr, "assetgen: lame not found; '%s' holds WAV data\n", path);
            out.record(path, std::string("WAV data ") + seconds);
            break;
        case SoundResult::Failed: out.fail(); break;
        }
    }
}

}  // namespace

// Checks the arguments, starts the image and text libraries, then runs the three generators on one
// shared Output, which collects the manifest and the failure count. Exit code 2 means a wrong call
// or folder, 1 a failed start or incomplete output.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen ASSET_DIR   (the folder holding CSV/; images go to ASSET_DIR/res/)\n");
        return 2;
    }
    std::filesystem::path root = argv[1];
    if (!std::filesystem::is_directory(root / "CSV")) {
        std::fprintf(stderr, "assetgen: '%s' has no CSV/ folder\n", root.c_str());
        return 2;
    }
    // Fix the PNG writer (libpng) so the output does not depend on which back-end SDL_image picks.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0 || !initText()) {
        std::fprintf(stderr, "assetgen: SDL_image/SDL_ttf: %s\n", SDL_GetError());
        return 1;
    }
    Output out(root.string());
    generateInterface(out);
    // The result is held back rather than acted on, so the sounds and the manifest are still
    // produced when a table names an unknown file.
    bool known = generateMasterData(out, root / "CSV");
    generateSounds(out);
    quitText();
    IMG_Quit();
    // The manifest alone goes to stdout and messages go to stderr, so it can be redirected to a
    // file. It is printed even after failures.
    std::fputs(out.manifest().c_str(), stdout);
    // Unknown names do not add to the failure count, so the number printed can be 0 when they are
    // the only problem.
    if (out.failures() > 0 || !known) {
        std::fprintf(stderr, "assetgen: %d file(s) failed\n", out.failures());
        return 1;
    }
    return 0;
}
