// Another screen covering the game, as the leaderboard and a video do on the device: the app goes
// to the background and later returns to the foreground. The one place where the platform fakes
// reach the application's lifecycle.
#pragma once

namespace platform {
namespace AppCover {

// The application's queued background / foreground triggers (nothing, with a diagnostic, when
// no application object exists).
void background();
void foreground();

// Leaderboard-style cover: background at the next frame, then foreground after the cover frames
// or at uncover(), whichever comes first. A cover while covered starts a new one.
void cover();
// Ends the cover now (foreground at the next frame); nothing when not covered.
void uncover();
bool isCovered();
// Frames from the background to the automatic foreground; 0 waits for uncover(). Default 110 (2 s).
void setCoverFrames(int frames);

// Tests: not covered, default frames.
void reset();

}  // namespace AppCover
}  // namespace platform
