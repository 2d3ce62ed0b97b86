// The audio player's record and its hand-off to the audio device when one is enabled.
#include "SimpleAudioEngine.h"

#include "Director.h"
#include "FileUtils.h"
#include "Log.h"
#include "backend/AudioDevice.h"

#include <cstdio>

namespace engine {
namespace {

// Every play or stop call is first written to a bounded record stamped with the current frame, and
// only then handed to the device if this flag is on. The record and m_music are kept either way,
// so a headless run reports the same calls and the same playing state as a windowed one. Play
// calls resolve their path through exists() before recording, because the entry must already say
// whether the file is missing. takeRecord() and takeCalls() drain the same queue, so a call
// returned by one is gone for the other.
bool g_deviceEnabled = false;

// %g drops trailing zeros, so 1.0f prints as "1" and 0.5f as "0.5", which keeps the recorded lines
// short and stable to compare.
std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace

std::string AudioCall::toString() const {
    std::string s;
    switch (kind) {
    case Kind::MusicPlay:
        s = "music play " + path + " loop=" + (loop ? "1" : "0");
        break;
    case Kind::MusicStop:
        s = "music stop";
        break;
    case Kind::Effect:
        s = "effect " + path + " loop=" + (loop ? "1" : "0") + " pitch=" + number(pitch) + " pan=" + number(pan) +
            " gain=" + number(gain);
        break;
    }
    // Added after the switch so it lands just before the frame, as in "effect a.wav loop=0 pitch=1
    // pan=0 gain=0.5 missing frame=12".
    if (missing) s += " missing";
    return s + " frame=" + std::to_string(frame);
}

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    static SimpleAudioEngine instance;
    return &instance;
}

void SimpleAudioEngine::setDeviceEnabled(bool on) {
    if (!on) AudioDevice::close();
    g_deviceEnabled = on;
}

void SimpleAudioEngine::record(AudioCall call) {
    call.frame = Director::getInstance()->getFrameCount();
    // Dropping the oldest entry before the push keeps the queue from ever exceeding the limit.
    if (m_record.size() == kRecordLimit) m_record.pop_front();
    m_record.push_back(std::move(call));
}

bool SimpleAudioEngine::exists(const std::string& path, std::string& fullPath) {
    FileUtils* files = FileUtils::getInstance();
    fullPath = files->fullPathForFilename(path);
    // An empty path counts as missing whatever its resolved full path turns out to be.
    if (!path.empty() && files->isFileExist(fullPath)) return true;
    // insert().second is true only the first time a path is seen, which limits the diagnostic to
    // one per path until reset() clears the set.
    if (m_reportedMissing.insert(path).second) diag("AUDIO", "missing sound '%s'", path.c_str());
    return false;
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    AudioCall call;
    call.kind = AudioCall::Kind::MusicPlay;
    call.path = path;
    call.loop = loop;
    std::string fullPath;
    call.missing = !exists(path, fullPath);
    // record() takes its argument by value, so call.missing can still be read below.
    record(call);
    // The old music stops even when the new file is missing, as a player that started it would.
    if (g_deviceEnabled) AudioDevice::stopMusic();
    m_music.clear();
    if (call.missing) return;
    m_music = path;
    if (g_deviceEnabled) AudioDevice::playMusic(fullPath, loop);
}

void SimpleAudioEngine::stopBackgroundMusic() {
    AudioCall call;
    call.kind = AudioCall::Kind::MusicStop;
    // Recorded before the early return, so a stop with no music playing still shows up in the
    // record.
    record(call);
    if (m_music.empty()) return;
    m_music.clear();
    if (g_deviceEnabled) AudioDevice::stopMusic();
}

unsigned SimpleAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    AudioCall call;
    call.kind = AudioCall::Kind::Effect;
    call.path = path;
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    std::string fullPath;
    call.missing = !exists(path, fullPath);
    record(call);
    // The id advances for missing files and without a device too, so the sequence of ids depends
    // only on the calls made since the last reset.
    unsigned id = m_nextId++;
    if (!call.missing && g_deviceEnabled) AudioDevice::playEffect(fullPath, loop, pan, gain);
    return id;
}

std::vector<std::string> SimpleAudioEngine::takeRecord() {
    std::vector<std::string> lines;
    lines.reserve(m_record.size());
    for (const AudioCall& c : m_record) lines.push_back(c.toString());
    m_record.clear();
    return lines;
}

std::vector<AudioCall> SimpleAudioEngine::takeCalls() {
    std::vector<AudioCall> calls(m_record.begin(), m_record.end());
    m_record.clear();
    return calls;
}

void SimpleAudioEngine::reset() {
    if (g_deviceEnabled) AudioDevice::stopMusic();
    m_music.clear();
    m_record.clear();
    m_reportedMissing.clear();
    m_nextId = 1;
}

}  // namespace engine
