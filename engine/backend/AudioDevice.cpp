// SDL_mixer playback for the simple audio player: one music stream and cached effect chunks.
#include "backend/AudioDevice.h"

#include "Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>

namespace engine {
namespace AudioDevice {
namespace {

struct Device {
    bool opened = false;
    bool failed = false;  // tried once and failed: do not retry (and re-log) on every call
    Mix_Music* music = nullptr;
    std::map<std::string, Mix_Chunk*> chunks;
};

Device& device() {
    static Device d;
    return d;
}

}  // namespace

bool open() {
    Device& d = device();
    if (d.opened) return true;
    if (d.failed) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        diag("AUDIO", "no audio device: %s", SDL_GetError());
        d.failed = true;
        return false;
    }
    // Opening the mixer without an output makes the sound library print a dozen lines of its own;
    // one of ours says it instead. A driver that cannot list its outputs (-1) is tried.
    if (SDL_GetNumAudioDevices(0) == 0) {
        diag("AUDIO", "no audio device (%s driver): the game plays without sound", SDL_GetCurrentAudioDriver());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        d.failed = true;
        return false;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        diag("AUDIO", "cannot open the mixer: %s", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        d.failed = true;
        return false;
    }
    Mix_AllocateChannels(16);
    d.opened = true;
    return true;
}

void close() {
    Device& d = device();
    if (!d.opened) return;
    Mix_HaltChannel(-1);
    stopMusic();
    for (auto& [path, chunk] : d.chunks) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    d.chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    d.opened = false;
}

void playMusic(const std::string& fullPath, bool loop) {
    if (!open()) return;
    Device& d = device();
    stopMusic();
    d.music = Mix_LoadMUS(fullPath.c_str());
    if (!d.music) {
        diag("AUDIO", "cannot play '%s': %s", fullPath.c_str(), Mix_GetError());
        return;
    }
    if (Mix_PlayMusic(d.music, loop ? -1 : 1) != 0) diag("AUDIO", "cannot play '%s': %s", fullPath.c_str(), Mix_GetError());
}

void stopMusic() {
    Device& d = device();
    if (!d.opened || !d.music) return;
    Mix_HaltMusic();
    Mix_FreeMusic(d.music);
    d.music = nullptr;
}

void playEffect(const std::string& fullPath, bool loop, float pan, float gain) {
    if (!open()) return;
    Device& d = device();
    auto it = d.chunks.find(fullPath);
    if (it == d.chunks.end()) {
        Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
        // A file that cannot be decoded is cached as null, so it is reported once.
        if (!chunk) diag("AUDIO", "cannot play '%s': %s", fullPath.c_str(), Mix_GetError());
        it = d.chunks.emplace(fullPath, chunk).first;
    }
    if (!it->second) return;
    int channel = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
    if (channel < 0) return;  // all channels busy: the effect is dropped, as on a device
    Mix_Volume(channel, static_cast<int>(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME));
    float p = std::clamp(pan, -1.f, 1.f);
    auto left = static_cast<Uint8>(255 * std::min(1.f, 1.f - p));
    auto right = static_cast<Uint8>(255 * std::min(1.f, 1.f + p));
    Mix_SetPanning(channel, left, right);
}

}  // namespace AudioDevice
}  // namespace engine
