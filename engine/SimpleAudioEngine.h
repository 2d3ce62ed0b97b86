// The simple audio player: one looping music track and fire-and-forget effects. The latest calls
// are recorded with their arguments and frame (tests and the driver read them); a window plays
// through SDL_mixer, headless plays nothing and never opens a device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace engine {

// One recorded call. `missing`: the file was not found under the asset root.
struct AudioCall {
    enum class Kind { MusicPlay, MusicStop, Effect };
    Kind kind = Kind::Effect;
    std::string path;
    bool loop = false;
    float pitch = 1.f;
    float pan = 0.f;
    float gain = 1.f;
    bool missing = false;
    uint64_t frame = 0;
    // "music play FILE loop=1 frame=N", "music stop frame=N",
    // "effect FILE loop=0 pitch=1 pan=0 gain=1 frame=N"; " missing" before the frame when missing.
    std::string toString() const;
};

class SimpleAudioEngine {
public:
    static SimpleAudioEngine* getInstance();
    // Stops the current music and starts `path` from its beginning, even when it is the same file.
    void playBackgroundMusic(const std::string& path, bool loop = true);
    // Nothing (apart from the record) when no music plays.
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying() const { return !m_music.empty(); }
    // Returns an id. A missing file is recorded, gets one diagnostic per file and plays nothing.
    // Pitch is recorded and otherwise ignored.
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);

    // The calls since the last take, oldest first, as lines (AudioCall::toString) or full records.
    // Only the latest kRecordLimit are kept: a game nobody reads from runs for days.
    static constexpr size_t kRecordLimit = 4096;
    std::vector<std::string> takeRecord();
    std::vector<AudioCall> takeCalls();
    // Chosen at start: on in a window. Off (the default) never opens an audio device.
    static void setDeviceEnabled(bool on);
    // Tests: stops playback, clears the record, the music state and the missing-file memory.
    void reset();

private:
    void record(AudioCall call);
    // False (one diagnostic per file) when the asset is missing.
    bool exists(const std::string& path, std::string& fullPath);

    std::string m_music;
    std::deque<AudioCall> m_record;
    std::set<std::string> m_reportedMissing;
    unsigned m_nextId = 1;
};

}  // namespace engine
