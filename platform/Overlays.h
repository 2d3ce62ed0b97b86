// What the platform modules show over the game in the desktop window: the banner box at its
// place, the full-screen ad (a tap closes it), the video with its countdown and the leaderboard.
#pragma once

#include <string>

namespace engine {
class Renderer;
}

namespace platform {
namespace Overlays {

// From now on every frame of the director shows the overlays, and a tap on a showing full-screen
// ad closes it. The window mode only, so headless frames stay the game's own; the director's
// reset removes it. `videoAppId` is the id whose video is shown.
void install(const std::string& videoAppId);
// The overlays of the modules' state now over what `renderer` holds; nothing when none shows.
void draw(engine::Renderer& renderer, const std::string& videoAppId);

}  // namespace Overlays
}  // namespace platform
