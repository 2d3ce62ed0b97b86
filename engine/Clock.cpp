// The wall clock and the monotonic clock, each either fixed (headless, tests) or real.
#include "Clock.h"

#include "Director.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

namespace engine {
namespace Clock {
namespace {

// Two independent clocks behind one mutex: the wall clock counts in seconds, the monotonic one in
// microseconds. Moving one leaves the other's settings alone.
struct State {
    std::mutex mutex;
    bool fixed = true;
    bool fixedValueSet = false;  // the fixed clock takes the real time at its first read
    int64_t fixedValue = 0;
    int64_t realOffset = 0;
    bool monotonicFromFrames = true;
    int64_t monotonicOffset = 0;
};

State& state() {
    // Built at first use, which the language makes thread-safe, so even a call during static
    // initialisation finds a ready state.
    static State s;
    return s;
}

int64_t systemNow() { return static_cast<int64_t>(std::time(nullptr)); }

// Caller holds the mutex.
int64_t nowLocked(State& s) {
    if (!s.fixed) return systemNow() + s.realOffset;
    if (!s.fixedValueSet) {
        s.fixedValue = systemNow();
        s.fixedValueSet = true;
    }
    return s.fixedValue;
}

}  // namespace

int64_t now() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return nowLocked(s);
}

void set(int64_t epochSeconds) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.fixed) {
        s.fixedValue = epochSeconds;
        s.fixedValueSet = true;
    } else {
        // Keeps the difference, so the clock goes on running: set to 1000 while the system reads
        // 900 stores 100, and ten seconds later now() gives 1010.
        s.realOffset = epochSeconds - systemNow();
    }
}

void advance(int64_t seconds) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.fixed) {
        // Calls nowLocked because now() would lock the mutex this thread already holds. It also
        // gives a clock not yet read its starting value, so the seconds are added to the real time
        // and not to 0.
        s.fixedValue = nowLocked(s) + seconds;
    } else {
        s.realOffset += seconds;
    }
}

bool inRange(int64_t epochSeconds) {
    // Both limits count as in range. At 2^62, half of what int64_t holds, a smaller offset can
    // still be added or subtracted without overflow.
    constexpr int64_t kLimit = int64_t{1} << 62;
    return epochSeconds >= -kLimit && epochSeconds <= kLimit;
}

void useRealTime() { useRealTimeFrom(systemNow()); }

void useRealTimeFrom(int64_t epochSeconds) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.fixed = false;
    s.realOffset = epochSeconds - systemNow();
}

void fixAt(int64_t epochSeconds) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.fixed = true;
    s.fixedValue = epochSeconds;
    s.fixedValueSet = true;
}

bool isFixed() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.fixed;
}

uint64_t monotonicMicros() {
    State& s = state();
    int64_t offset;
    bool fromFrames;
    {
        // Only the copying is locked; the director is asked after the mutex is released.
        std::lock_guard<std::mutex> lock(s.mutex);
        offset = s.monotonicOffset;
        fromFrames = s.monotonicFromFrames;
    }
    int64_t base;
    if (fromFrames) {
        Director* d = Director::getInstance();
        // The interval is the float the game set (1/55 s); widen it before multiplying.
        double micros = static_cast<double>(d->getFrameCount()) * static_cast<double>(d->getAnimationInterval()) * 1e6;
        // Rounding absorbs the float's error: 55 frames at 1/55 s give 1000000, where cutting off
        // could give 999999.
        base = static_cast<int64_t>(std::llround(micros));
    } else {
        auto t = std::chrono::steady_clock::now().time_since_epoch();
        base = std::chrono::duration_cast<std::chrono::microseconds>(t).count();
    }
    int64_t v = base + offset;
    // A negative offset can outweigh the base: 2000 with an offset of -5000 returns 0, where a
    // plain cast would wrap to a huge unsigned value.
    return v < 0 ? 0 : static_cast<uint64_t>(v);
}

void addMonotonicOffset(int64_t micros) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.monotonicOffset += micros;
}

void setMonotonicFromFrames(bool fromFrames) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The offset stays, but the base changes source, so readings from before and after a switch
    // are not comparable.
    s.monotonicFromFrames = fromFrames;
}

void reset() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.fixed = true;
    // Forgets the value as well as the mode, so the next now() takes the system time afresh and
    // holds it.
    s.fixedValueSet = false;
    s.fixedValue = 0;
    s.realOffset = 0;
    s.monotonicFromFrames = true;
    s.monotonicOffset = 0;
}

}  // namespace Clock
}  // namespace engine
