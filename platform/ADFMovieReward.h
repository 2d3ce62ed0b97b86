// The rewarded-video module as the game calls it, as a desktop fake that tests and the driver
// script. Callbacks reach the listener on the engine thread, queued to a later frame; the one
// exception is prepareSuccess from inside setDelegate. Every call is appended to the module-call
// record.
#pragma once

#include <string>

// The listener of one video application id; the module does not own it.
class ADFMovieRewardDelegate {
public:
    virtual ~ADFMovieRewardDelegate() = default;
    virtual void prepareSuccess(const char* appID) = 0;
    virtual void startPlaying(const char* appID, const char* adnetworkKey) = 0;
    virtual void finishedPlaying(const char* appID) = 0;
    virtual void failedPlaying(const char* appID) = 0;
    virtual void adClose(const char* appID) = 0;
};

class ADFMovieReward {
public:
    // --- the module's operations, as the game calls them -------------------------------------
    // The id is 24 lowercase hex digits (others get a diagnostic).
    static void initializeWithAppID(const char* appID);
    // One listener per id; a new one replaces the old. With a video prepared, prepareSuccess is
    // called at once, from inside this call.
    static void setDelegate(const char* appID, ADFMovieRewardDelegate* delegate);
    static bool isPrepared(const char* appID);
    // Plays the prepared video (which is used up) by the id's script; nothing when none is
    // prepared or a video is already playing.
    static void play(const char* appID);
    // No callback reaches the detached listener afterwards.
    static void detachDelegate(const char* appID);

    // --- fake controls for tests and the driver (engine thread unless said otherwise) ---------
    // What the fake can send: the five callbacks, and the two lifecycle covers a full-screen
    // video causes (the app goes to the background and comes back).
    enum class Event { PrepareSuccess, StartPlaying, FinishedPlaying, FailedPlaying, AdClose, Background, Foreground };
    // What follows play(), one event per frame:
    //   Watched (default): StartPlaying, Background, FinishedPlaying, Foreground, AdClose;
    //   Failed: StartPlaying, FailedPlaying;  Manual: nothing (the test fires what it wants).
    enum class Script { Watched, Failed, Manual };

    // Turning it on sends PrepareSuccess at the next frame; off just withdraws the video.
    static void setPrepared(const char* appID, bool prepared);
    static void setScript(const char* appID, Script script);
    // Sends one event at the next frame, in any order the test likes.
    static void fire(const char* appID, Event event);
    // Sends one event from a new thread, as the module's Java side would; the event still reaches
    // the listener on the engine thread. Any thread; returns once the event is queued.
    static void fireFromThread(const char* appID, Event event);
    // The script stops before `event` until release(); release lets it run at the next frame.
    static void hold(const char* appID, Event event);
    static void release(const char* appID);
    static bool isHeld(const char* appID);
    // Frames the video plays, from Background to FinishedPlaying (default 1); an overlay counts
    // them down.
    static void setPlayFrames(int frames);
    // On: initializeWithAppID and the end of each script prepare the next video (the program's
    // window mode). Off by default.
    static void setAutoPrepare(bool on);

    // State an overlay draws from: a video is playing (StartPlaying until FinishedPlaying or
    // FailedPlaying) and the frames left until it is finished.
    struct Video {
        bool playing = false;
        int framesLeft = 0;
    };
    static Video getVideo(const char* appID);

    // Tests: forgets every id, listener, script and setting.
    static void reset();
};
