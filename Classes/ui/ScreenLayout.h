// How a full-screen layer goes onto its host: centred on the visible area, and modal when it
// must keep every touch from what is drawn below.
#pragma once

namespace engine {
class Node;
}  // namespace engine

namespace ScreenLayout {

// Adds `layer` to `host` at `z` with `tag`, centred on the visible area with its anchor point
// honoured, as every full-screen layer goes in. A null layer is a hard check.
void fnc_addCentred(engine::Node* host, engine::Node* layer, int z, int tag = -1);
// Makes `layer` modal: a touch listener with its scene-graph priority accepts and swallows
// every touch, so nothing drawn below gets one; the layer's own menus still come first.
void fnc_swallowTouches(engine::Node* layer);

}  // namespace ScreenLayout
