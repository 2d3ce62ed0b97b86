// The one way the bars and the list screens leave a screen for another: tear the screen layer
// down, empty the caches, and put the target's new scene in the running scene's place.
#pragma once

namespace engine {
class Node;
}  // namespace engine

// The screens a header, the bottom bar or a back key can lead to.
enum class ScreenTarget { topScene, mainScene, unitScene, collectionScene, achivmentScene, modeSelectScene };

// Stops the music when asked, removes every child of `leaving` and then `leaving` itself with
// clean-up, empties the texture cache, purges the cached data, pops the running scene and
// pushes the target's new scene. A `leaving` that is null or has no parent logs one diagnostic
// and changes nothing (false). `leaving` may be freed when the enclosing callback returns: a
// caller touches nothing of it (or of its children) afterwards.
bool ScreenSwitch(engine::Node* leaving, ScreenTarget target, bool stopMusic);
