// Generated sounds: short effects and looping tunes, synthesised and saved as MP3 through Debian's
// `lame` encoder (apt-get install lame; only the generator needs it, never the game).
#pragma once

#include <string>
#include <vector>

namespace assetgen {

inline constexpr int sampleRate = 22050;
using Samples = std::vector<float>;  // mono, -1..1

Samples synthSelect();
Samples synthCancel();
Samples synthLevelUp();
Samples synthAttack();

// A tune of up to three voices in a small text notation: "C5:1 E5:0.5 R:0.5 ..." (note or R for a
// rest, then the length in beats). The drum line uses "K" (kick), "S" (snare) and "H" (hi-hat).
struct Tune {
    float bpm = 120;
    std::string melody;
    std::string bass;
    std::string drums;
};
Samples synthTune(const Tune& tune);

enum class SoundResult { Mp3, KeptExisting, WavData, Failed };
// Encodes `samples` to MP3 at `path`. Without a working `lame` an existing file is kept as it is,
// and a missing one gets WAV data (SDL_mixer's effect loader reads it by content; music needs MP3).
SoundResult saveSound(const std::string& path, const Samples& samples);

}  // namespace assetgen
