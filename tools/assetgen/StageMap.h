// Stage maps: a themed tileset image and orthogonal TMX maps of 15 x 11 tiles of 32 pixels.
#pragma once

#include <string>

namespace assetgen {

inline constexpr int stageThemes = 6;

// The tileset image of a theme (0..stageThemes-1): 10 tiles of 32x32 in one row (320x32).
// Returns the file name it was saved under, relative to `folder`; empty on failure.
std::string writeTileset(const std::string& folder, int theme);

// A map of the theme's tileset (already written to the same folder), varied by `seed`.
// Two CSV tile layers: the ground and a sparse decoration layer. Returns false on failure.
bool writeStageMap(const std::string& path, int theme, unsigned seed);

}  // namespace assetgen
