// The video module fake. All state lives on the engine thread. Scripts advance by one step per
// frame through a callback that re-posts itself while a script has steps left, so they go on
// while the director is paused or stopped, as it is while a video plays.
#include "ADFMovieReward.h"

#include "AppCover.h"
#include "Director.h"
#include "Log.h"
#include "ModuleRecord.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <thread>

namespace {

using Event = ADFMovieReward::Event;
using Script = ADFMovieReward::Script;

constexpr const char* kNetworkName = "desktop";

struct App {
    ADFMovieRewardDelegate* delegate = nullptr;
    bool prepared = false;
    Script script = Script::Watched;
    std::deque<Event> steps;  // the rest of the running script
    std::set<Event> holds;
    bool held = false;      // the next step waits at a hold
    bool released = false;  // the held step may run at the next frame
    int wait = 0;           // frames until the next step; 1 = the next frame
    bool playing = false;
};

struct State {
    std::map<std::string, App> apps;
    int playFrames = 1;
    bool autoPrepare = false;
    bool pumpPosted = false;
};

State& state() {
    static State s;
    return s;
}

std::string idOf(const char* appID) { return appID ? appID : ""; }

void record(const std::string& call) { platform::ModuleRecord::append("ADFMovieReward::" + call); }

void post(const std::function<void()>& fn) { engine::Director::getInstance()->post(fn); }

void setPreparedOn(const std::string& id);

// Runs one event on the engine thread; the listener is looked up now, so a detached or replaced
// listener never gets a late callback.
void dispatch(const std::string& id, Event event) {
    App& app = state().apps[id];
    switch (event) {
        case Event::Background: platform::AppCover::background(); return;
        case Event::Foreground: platform::AppCover::foreground(); return;
        case Event::StartPlaying: app.playing = true; break;
        case Event::FinishedPlaying:
        case Event::FailedPlaying: app.playing = false; break;
        case Event::PrepareSuccess:
        case Event::AdClose: break;
    }
    ADFMovieRewardDelegate* delegate = app.delegate;
    if (!delegate) return;
    switch (event) {
        case Event::PrepareSuccess: delegate->prepareSuccess(id.c_str()); break;
        case Event::StartPlaying: delegate->startPlaying(id.c_str(), kNetworkName); break;
        case Event::FinishedPlaying: delegate->finishedPlaying(id.c_str()); break;
        case Event::FailedPlaying: delegate->failedPlaying(id.c_str()); break;
        case Event::AdClose: delegate->adClose(id.c_str()); break;
        case Event::Background:
        case Event::Foreground: break;
    }
}

void pump();

void schedulePump() {
    if (state().pumpPosted) return;
    state().pumpPosted = true;
    post(pump);
}

void pump() {
    State& s = state();
    s.pumpPosted = false;
    bool again = false;
    // std::map iterators survive the insertions a listener may cause.
    for (auto& [id, app] : s.apps) {
        if (app.steps.empty()) continue;
        if (app.wait > 1) {
            --app.wait;
            again = true;
            continue;
        }
        Event next = app.steps.front();
        if (app.holds.count(next) && !app.released) {
            app.held = true;
            continue;
        }
        app.holds.erase(next);
        app.held = false;
        app.released = false;
        app.steps.pop_front();
        // A cover's lifecycle hook is itself queued to the next frame; the step after it waits
        // one frame more, so every event lands on a frame of its own.
        bool cover = next == Event::Background || next == Event::Foreground;
        app.wait = (cover ? 1 : 0) + (next == Event::Background ? s.playFrames : 1);
        const std::string appId = id;
        bool finished = app.steps.empty();
        dispatch(appId, next);
        if (!finished) {
            again = true;
        } else if (s.autoPrepare) {
            setPreparedOn(appId);
        }
    }
    if (again) schedulePump();
}

void setPreparedOn(const std::string& id) {
    App& app = state().apps[id];
    if (app.prepared) return;
    app.prepared = true;
    post([id] { dispatch(id, Event::PrepareSuccess); });
}

bool isAppId(const std::string& id) {
    return id.size() == 24 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

}  // namespace

void ADFMovieReward::initializeWithAppID(const char* appID) {
    std::string id = idOf(appID);
    record("initializeWithAppID(" + id + ")");
    if (!isAppId(id)) engine::diag("ADF", "app id '%s' is not 24 lowercase hex digits", id.c_str());
    state().apps[id];
    if (state().autoPrepare) setPreparedOn(id);
}

void ADFMovieReward::setDelegate(const char* appID, ADFMovieRewardDelegate* delegate) {
    std::string id = idOf(appID);
    record("setDelegate(" + id + ")");
    App& app = state().apps[id];
    app.delegate = delegate;
    // The module's promise: a listener that arrives after the video is ready hears it at once.
    if (delegate && app.prepared) delegate->prepareSuccess(id.c_str());
}

bool ADFMovieReward::isPrepared(const char* appID) {
    std::string id = idOf(appID);
    bool prepared = state().apps[id].prepared;
    record("isPrepared(" + id + ") -> " + (prepared ? "true" : "false"));
    return prepared;
}

void ADFMovieReward::play(const char* appID) {
    std::string id = idOf(appID);
    record("play(" + id + ")");
    App& app = state().apps[id];
    if (!app.steps.empty() || app.playing) {
        engine::diag("ADF", "a video of '%s' is already playing", id.c_str());
        return;
    }
    if (!app.prepared) {
        engine::diag("ADF", "no video of '%s' is prepared", id.c_str());
        return;
    }
    app.prepared = false;
    switch (app.script) {
        case Script::Watched:
            app.steps = {Event::StartPlaying, Event::Background, Event::FinishedPlaying, Event::Foreground,
                         Event::AdClose};
            break;
        case Script::Failed: app.steps = {Event::StartPlaying, Event::FailedPlaying}; break;
        case Script::Manual: return;
    }
    app.wait = 1;
    schedulePump();
}

void ADFMovieReward::detachDelegate(const char* appID) {
    std::string id = idOf(appID);
    record("detachDelegate(" + id + ")");
    state().apps[id].delegate = nullptr;
}

void ADFMovieReward::setPrepared(const char* appID, bool prepared) {
    std::string id = idOf(appID);
    if (prepared) {
        setPreparedOn(id);
    } else {
        state().apps[id].prepared = false;
    }
}

void ADFMovieReward::setScript(const char* appID, Script script) { state().apps[idOf(appID)].script = script; }

void ADFMovieReward::fire(const char* appID, Event event) {
    std::string id = idOf(appID);
    post([id, event] { dispatch(id, event); });
}

void ADFMovieReward::fireFromThread(const char* appID, Event event) {
    std::string id = idOf(appID);
    std::thread sender([id, event] { post([id, event] { dispatch(id, event); }); });
    sender.join();
}

void ADFMovieReward::hold(const char* appID, Event event) { state().apps[idOf(appID)].holds.insert(event); }

void ADFMovieReward::release(const char* appID) {
    App& app = state().apps[idOf(appID)];
    if (!app.held) return;
    app.held = false;
    app.released = true;
    schedulePump();
}

bool ADFMovieReward::isHeld(const char* appID) { return state().apps[idOf(appID)].held; }

void ADFMovieReward::setPlayFrames(int frames) { state().playFrames = std::max(frames, 1); }

void ADFMovieReward::setAutoPrepare(bool on) { state().autoPrepare = on; }

ADFMovieReward::Video ADFMovieReward::getVideo(const char* appID) {
    const App& app = state().apps[idOf(appID)];
    bool countingDown = !app.steps.empty() && app.steps.front() == Event::FinishedPlaying;
    return {app.playing, app.playing && countingDown ? app.wait : 0};
}

void ADFMovieReward::reset() { state() = State(); }
