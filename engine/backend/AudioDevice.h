// The audio output behind the simple audio player: SDL_mixer in a window, never opened headless.
// Engine-internal; the player records every call itself and only forwards playback here.
#pragma once

#include <string>

namespace engine {
namespace AudioDevice {
// Opens the mixer on first use; false (one diagnostic) when no device can be opened.
bool open();
// Stops everything and frees the loaded sounds.
void close();
// Full file paths. A file the mixer cannot decode gets one diagnostic and plays nothing.
void playMusic(const std::string& fullPath, bool loop);
void stopMusic();
void playEffect(const std::string& fullPath, bool loop, float pan, float gain);
}  // namespace AudioDevice
}  // namespace engine
