// Tiny square/triangle/noise synthesiser, WAV writer and MP3 hand-off to `lame`.
#include "Sound.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

// Builds each sound by adding notes into one float buffer and then scaling that buffer to a chosen
// peak. The effects place their notes by hand, while synthTune turns three text voices into the
// same addNote calls. Scaling has to come after the last note, because overlapping notes sum and
// can pass full scale. Saving goes through a temporary WAV, which is then encoded, dropped or
// renamed, depending on the encoder's result and on whether the target already exists.
extern char** environ;

namespace assetgen {

namespace {

enum class Wave { Square, Triangle, Noise };

// Note 69 is 440 Hz and 12 steps double the frequency, so 81 gives 880 Hz.
float midiToHz(int midi) { return 440.f * std::pow(2.f, (midi - 69) / 12.f); }

// Adds one note at `start` seconds: a 5 ms attack, then exponential decay; `sweep` bends the pitch.
void addNote(Samples& out, float start, float length, float hz, Wave wave, float gain, float decay = 6.f,
             float sweep = 0.f) {
    int first = int(start * sampleRate), count = int(length * sampleRate);
    // The buffer only grows, so a short note laid over a longer one cuts nothing off.
    if (out.size() < size_t(first + count)) out.resize(first + count, 0.f);
    // Restarting from the same value for each note makes the noise identical on every run.
    unsigned noise = 22222u;
    float phase = 0, held = 0;
    for (int i = 0; i < count; ++i) {
        float t = float(i) / sampleRate;
        float f = hz * (1.f + sweep * t);
        // Phase is accumulated instead of computed as f * t, so the wave stays continuous while
        // the sweep changes f. A sweep of -2.5 takes 110 Hz down to about 69 Hz after 0.15 s.
        phase += f / sampleRate;
        phase -= std::floor(phase);
        float v = 0;
        switch (wave) {
        // The high part lasts a quarter of the cycle, so the low level is only -0.35 to keep the
        // average near zero: 0.25 - 0.75 * 0.35 = -0.0125.
        case Wave::Square: v = phase < 0.25f ? 1.f : -0.35f; break;
        case Wave::Triangle: v = 4.f * std::fabs(phase - 0.5f) - 1.f; break;
        case Wave::Noise:
            // A new value is drawn on every second sample and held for the next; hz has no
            // influence on noise. The 15 bits map to -1 up to just below 1.
            if (i % 2 == 0) noise = noise * 1103515245u + 12345u, held = ((noise >> 16) & 0x7fff) / 16384.f - 1.f;
            v = held;
            break;
        }
        float env = std::min(1.f, t / 0.005f) * std::exp(-decay * t);
        float tail = std::min(1.f, (length - t) / 0.01f);  // no click at the cut
        out[first + i] += v * gain * env * tail;
    }
}

// Returns the MIDI number, or -1 for anything not starting with A to G, which is how "R" becomes a
// rest. "A4" gives 12 * 5 + 9 = 69 and "Bb3" gives 12 * 4 + 10 = 58. Without a digit the octave is
// 4.
int parseNote(const std::string& name) {
    static const int offsets[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') return -1;
    int semitone = offsets[name[0] - 'A'];
    size_t i = 1;
    if (i < name.size() && name[i] == '#') ++semitone, ++i;
    else if (i < name.size() && name[i] == 'b') --semitone, ++i;
    int octave = i < name.size() ? name[i] - '0' : 4;
    return 12 * (octave + 1) + semitone;
}

// Calls `each(symbol, startBeat, beats)` for every token of a voice line.
template <typename Each>
float walkVoice(const std::string& line, Each each) {
    std::istringstream in(line);
    std::string token;
    float beat = 0;
    while (in >> token) {
        size_t colon = token.find(':');
        std::string symbol = token.substr(0, colon);
        // A token without a colon lasts one beat. Text after the colon must start with a number,
        // or std::stof throws.
        float beats = colon == std::string::npos ? 1.f : std::stof(token.substr(colon + 1));
        each(symbol, beat, beats);
        beat += beats;
    }
    return beat;
}

void normalise(Samples& s, float peak) {
    float top = 0;
    for (float v : s) top = std::max(top, std::fabs(v));
    // A silent or empty buffer is left alone, which avoids dividing by zero.
    if (top > 0)
        for (float& v : s) v *= peak / top;
}

bool writeWav(const std::string& path, const Samples& samples) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    auto u32 = [&](uint32_t v) { out.put(char(v)).put(char(v >> 8)).put(char(v >> 16)).put(char(v >> 24)); };
    auto u16 = [&](uint16_t v) { out.put(char(v)).put(char(v >> 8)); };
    uint32_t bytes = uint32_t(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 36 remaining header bytes plus the
    // sample data.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(sampleRate);
    u32(sampleRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    // Clamping comes before the conversion so that a peak cannot wrap around in 16 bits. Full
    // scale is 32000, so 0.7 is stored as 22400.
    for (float v : samples) u16(uint16_t(int16_t(std::lround(std::clamp(v, -1.f, 1.f) * 32000.f))));
    return bool(out);
}

// Runs `lame` on the WAV; false when it is not installed or fails.
bool encodeMp3(const std::string& wav, const std::string& mp3) {
    std::string args[] = {"lame", "--quiet", "-m", "m", "-b", "48", "--noreplaygain", wav, mp3};
    // The pointers refer into args, which must outlive the spawn call, and the list has to end
    // with a null pointer. No shell is involved, so spaces in a path need no quoting.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "lame", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    // Waiting ensures the encoder has finished before the caller removes its input.
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

Samples synthSelect() {
    Samples s;
    addNote(s, 0.00f, 0.07f, midiToHz(84), Wave::Square, 0.5f, 20.f);
    addNote(s, 0.05f, 0.10f, midiToHz(91), Wave::Square, 0.5f, 18.f);
    normalise(s, 0.7f);
    return s;
}

Samples synthCancel() {
    Samples s;
    addNote(s, 0.00f, 0.08f, midiToHz(76), Wave::Square, 0.5f, 14.f);
    addNote(s, 0.07f, 0.14f, midiToHz(69), Wave::Square, 0.5f, 12.f);
    normalise(s, 0.7f);
    return s;
}

Samples synthLevelUp() {
    Samples s;
    const int notes[] = {72, 76, 79, 84, 88};
    // Notes start 0.07 s apart but last 0.12 s, so they overlap; the last one rings for 0.5 s,
    // together with the low triangle note that also starts at 0.28 s.
    for (int i = 0; i < 5; ++i) addNote(s, 0.07f * i, i == 4 ? 0.5f : 0.12f, midiToHz(notes[i]), Wave::Square, 0.45f, i == 4 ? 4.f : 10.f);
    addNote(s, 0.28f, 0.5f, midiToHz(60), Wave::Triangle, 0.4f, 4.f);
    normalise(s, 0.75f);
    return s;
}

Samples synthAttack() {
    Samples s;
    addNote(s, 0.0f, 0.16f, 1800.f, Wave::Noise, 0.6f, 22.f);
    addNote(s, 0.0f, 0.12f, 180.f, Wave::Triangle, 0.7f, 18.f, -3.f);
    normalise(s, 0.75f);
    return s;
}

Samples synthTune(const Tune& tune) {
    Samples s;
    float beat = 60.f / tune.bpm;
    // Only the melody's total counts for the length. At 120 bpm a beat is 0.5 s, so 16 beats give
    // 8 s or 176400 samples; an empty melody gives an empty result whatever the other voices hold.
    float beats = walkVoice(tune.melody, [&](const std::string& n, float at, float len) {
        if (int m = parseNote(n); m >= 0) addNote(s, at * beat, len * beat * 0.95f, midiToHz(m), Wave::Square, 0.22f, 2.5f);
    });
    walkVoice(tune.bass, [&](const std::string& n, float at, float len) {
        if (int m = parseNote(n); m >= 0) addNote(s, at * beat, len * beat * 0.9f, midiToHz(m), Wave::Triangle, 0.35f, 1.5f);
    });
    // A drum's written length only moves the position of the next hit; the sound itself has a
    // fixed duration.
    walkVoice(tune.drums, [&](const std::string& n, float at, float) {
        if (n == "K") addNote(s, at * beat, 0.15f, 110.f, Wave::Triangle, 0.5f, 20.f, -2.5f);
        else if (n == "S") addNote(s, at * beat, 0.12f, 1000.f, Wave::Noise, 0.25f, 25.f);
        else if (n == "H") addNote(s, at * beat, 0.04f, 1000.f, Wave::Noise, 0.08f, 60.f);
    });
    // The loop is exactly the melody's length, so it repeats in time; notes ringing past it are cut.
    s.resize(size_t(beats * beat * sampleRate), 0.f);
    normalise(s, 0.6f);
    return s;
}

SoundResult saveSound(const std::string& path, const Samples& samples) {
    std::error_code error;
    // The error is not checked here, because a missing folder makes writeWav fail just below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::string wav = path + ".tmp.wav";
    if (!writeWav(wav, samples)) {
        std::fprintf(stderr, "assetgen: cannot write '%s'\n", wav.c_str());
        return SoundResult::Failed;
    }
    if (encodeMp3(wav, path)) {
        std::filesystem::remove(wav, error);
        return SoundResult::Mp3;
    }
    // Reached only when encoding failed: an existing file takes priority over the new WAV data.
    if (std::filesystem::exists(path)) {
        std::filesystem::remove(wav, error);
        return SoundResult::KeptExisting;
    }
    std::filesystem::rename(wav, path, error);
    if (error) std::fprintf(stderr, "assetgen: cannot write '%s'\n", path.c_str());
    return error ? SoundResult::Failed : SoundResult::WavData;
}

}  // namespace assetgen
