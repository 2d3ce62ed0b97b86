// Covers count their frames with a callback that re-posts itself to each next frame, so they
// also run while the director is paused or its animation stopped (as it is in the background).
#include "AppCover.h"

#include "Application.h"
#include "Director.h"
#include "Log.h"

#include <mutex>

namespace platform {
namespace AppCover {
namespace {

constexpr int kDefaultCoverFrames = 110;

// The Java side may cover from any thread it was called on.
std::mutex g_mutex;
int g_coverFrames = kDefaultCoverFrames;
bool g_covered = false;
unsigned g_generation = 0;  // a new cover or an uncover ends the countdown of the old one

void countDown(unsigned generation, int framesLeft) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (generation != g_generation || !g_covered) return;
    }
    if (framesLeft <= 0) {
        uncover();
        return;
    }
    engine::Director::getInstance()->post([generation, framesLeft] { countDown(generation, framesLeft - 1); });
}

}  // namespace

void background() {
    engine::Application* app = engine::Application::getInstance();
    if (!app) {
        engine::diag("COVER", "no application: background dropped");
        return;
    }
    app->postBackground();
}

void foreground() {
    engine::Application* app = engine::Application::getInstance();
    if (!app) {
        engine::diag("COVER", "no application: foreground dropped");
        return;
    }
    app->postForeground();
}

void cover() {
    unsigned generation;
    int frames;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_covered = true;
        generation = ++g_generation;
        frames = g_coverFrames;
    }
    background();
    if (frames > 0) {
        engine::Director::getInstance()->post([generation, frames] { countDown(generation, frames - 1); });
    }
}

void uncover() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_covered) return;
        g_covered = false;
        ++g_generation;
    }
    foreground();
}

bool isCovered() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_covered;
}

void setCoverFrames(int frames) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_coverFrames = frames < 0 ? 0 : frames;
}

void reset() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_covered = false;
    ++g_generation;
    g_coverFrames = kDefaultCoverFrames;
}

}  // namespace AppCover
}  // namespace platform
