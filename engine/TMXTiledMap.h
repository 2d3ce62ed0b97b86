// An orthogonal tiled map read from a TMX file; anchor (0,0), so the position is its lower-left.
#pragma once

#include "Node.h"

#include <string>

namespace engine {

class Texture;

// The tiles are drawn once, at load, into one texture the map owns.
class TMXTiledMap : public Node {
public:
    // Null (and a diagnostic) when the file is missing or invalid, or the map is more than 8192
    // pixels a side. Tile layers draw in file order with their visibility and opacity; data is
    // CSV or uncompressed base64; tilesets are embedded or .tsx, images relative to the file that
    // names them; flip bits are ignored.
    static TMXTiledMap* create(const std::string& assetPath);
    ~TMXTiledMap() override;
    const std::string& getFileName() const { return m_file; }
    void draw(Renderer& renderer, const Affine& nodeToWorld, uint8_t displayedOpacity) override;
    std::string getDescription() const override { return "TMXTiledMap"; }
    std::string getInspectText() const override { return m_file; }

protected:
    TMXTiledMap() = default;

private:
    bool load(const std::string& assetPath);
    std::string m_file;
    Texture* m_texture = nullptr;
};

}  // namespace engine
