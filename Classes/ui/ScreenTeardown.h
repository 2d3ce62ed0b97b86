// The purge a screen or layer runs when it goes: the caches its images filled.
#pragma once

namespace engine {
class Node;
}  // namespace engine

namespace ScreenTeardown {

// Which textures a teardown purge drops, and where in its order the full drop comes.
enum class PurgeTextures { unusedOnly, allAfterChildren, allBeforeChildren };
// The teardown purge: the sprite-frame cache, the textures no node holds, then the children of
// `childrenOf` with clean-up (skipped when null) and every texture in the order `textures`
// names (none for unusedOnly), last the director's cached data.
void fnc_purgeCaches(engine::Node* childrenOf, PurgeTextures textures);

}  // namespace ScreenTeardown
