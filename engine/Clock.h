// The one replaceable wall clock (epoch seconds) and the monotonic clock. Headless runs keep the
// wall clock fixed until a test or script moves it; the monotonic one follows the frames.
#pragma once

#include <cstdint>

namespace engine {
namespace Clock {
// Wall clock in epoch seconds; local calendar through localtime/mktime under the process TZ.
// Starts fixed at the real time of the first read.
int64_t now();
// Fixed mode: the clock reads exactly this until moved. Real mode: it runs on from here.
void set(int64_t epochSeconds);
// Moves the clock by `seconds` (negative goes back) in either mode.
void advance(int64_t seconds);
// The times the clock can be set to or moved to: within 2^62 s of the epoch either way, so that
// its sums with the system time and with any such move stay in 64 bits.
bool inRange(int64_t epochSeconds);
// Real mode: the system time, running on from `epochSeconds` when given (the --clock of a window).
void useRealTime();
void useRealTimeFrom(int64_t epochSeconds);
// Fixed mode at `epochSeconds` (what set() does from real mode).
void fixAt(int64_t epochSeconds);
bool isFixed();

// Monotonic microseconds. From frames: round(frames * interval * 1e6) + offset; else a steady clock.
uint64_t monotonicMicros();
void addMonotonicOffset(int64_t micros);
void setMonotonicFromFrames(bool fromFrames);

// Tests: back to the start state (fixed at the real time of the next read, monotonic from frames).
void reset();
}  // namespace Clock
}  // namespace engine
