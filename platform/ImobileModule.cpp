// The ad module fake. State lives on the engine thread; answers are posted to the director and
// look their receiver up again when they run, so a removal in between drops them.
#include "ImobileModule.h"

#include "Director.h"
#include "Log.h"
#include "ModuleRecord.h"
#include "Texture.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace {

// Keeps registered spots, observers and native-ad requests in one shared state, and lets a test or
// driver decide when an ad answers. Spots must be registered before the show calls accept them,
// while a native request is stored either way and waits under its view id. Delivering an ad or
// closing a full-screen one changes the state at once but runs the game's callback later, from a
// function posted to the director. Calls made by the game are also appended to the module record.
// The observer pointer is only compared here, never dereferenced.
struct Observer {
    unsigned serial;  // tells a re-added observer from the removed one
    const void* observer;
    AdNotficationType type;
    std::string spotId;
    std::function<void()> callback;
};

// One outstanding request, keyed by its view id. It stays in the map after being answered, until
// removeNativeAdCallback or reset drops it.
struct NativeRequest {
    std::string spotId;
    std::function<void(ImobileNativeAds*)> callback;
    int adCount = 1;
    bool answered = false;
};

struct State {
    std::set<std::string> fullScreenSpots;
    std::set<std::string> inlineSpots;
    std::vector<Observer> observers;
    unsigned nextObserverSerial = 1;
    std::map<int, NativeRequest> requests;
    int nextViewId = 1;
    // The spot whose full-screen ad is up; empty means none.
    std::string fullScreenShowing;
    ImobileModule::Banner banner;
};

State& state() {
    static State s;
    return s;
}

void record(const std::string& call) { platform::ModuleRecord::append("ImobileModule::" + call); }

std::string args(std::initializer_list<std::string> values) {
    std::string out;
    for (const std::string& v : values) {
        // The comma goes in before a value only once there is some output, so {"a", "b"} gives
        // "a,b".
        if (!out.empty()) out += ',';
        out += v;
    }
    return out;
}

std::string num(int v) { return std::to_string(v); }

// Only reports a malformed id; the callers carry on and register the spot regardless. With digits
// = 5, "1234" and "12a45" both get the diagnostic.
void checkId(const char* what, const std::string& id, size_t digits) {
    bool ok = id.size() == digits &&
              std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    if (!ok) engine::diag("IMOBILE", "%s '%s' is not %zu decimal digits", what, id.c_str(), digits);
}

void checkIds(const std::string& publisherId, const std::string& mediaId, const std::string& spotId) {
    checkId("publisher id", publisherId, 5);
    checkId("media id", mediaId, 6);
    checkId("spot id", spotId, 7);
}

// A plain placeholder: a grey card with a darker frame, so a delivered ad is visible in a frame.
engine::Texture* placeholderTexture(int width, int height) {
    // Zero or negative sizes become 1, which keeps the pixel count positive and the casts to
    // size_t valid.
    width = std::max(width, 1);
    height = std::max(height, 1);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFFD8D8D8u);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The frame is 4 pixels thick on each side. At width 10, columns 0 to 3 and 6 to 9 are
            // dark and 4 to 5 stay grey; a card 8 pixels or less in either direction is all frame.
            if (x < 4 || y < 4 || x >= width - 4 || y >= height - 4) {
                pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = 0xFF606060u;
            }
        }
    }
    return engine::Texture::createWithPixels(width, height, std::move(pixels));
}

}  // namespace

ImobileNativeAdObject::ImobileNativeAdObject(int viewId, std::string title, std::string sponsored,
                                             engine::Texture* texture)
    : m_viewId(viewId), m_title(std::move(title)), m_sponsored(std::move(sponsored)), m_texture(texture) {
    // Holds a reference of its own, released in the destructor, so the texture outlives the
    // autorelease pool that created it.
    if (m_texture) m_texture->retain();
}

ImobileNativeAdObject::~ImobileNativeAdObject() {
    if (m_texture) m_texture->release();
}

void ImobileNativeAdObject::onClickNativeAd() {
    platform::ModuleRecord::append("ImobileNativeAdObject::onClickNativeAd(" + num(m_viewId) + ")");
}

ImobileNativeAds::ImobileNativeAds(std::vector<std::unique_ptr<ImobileNativeAdObject>> ads) : m_ads(std::move(ads)) {}

// Hands out the ads one after another and then null; there is no rewind. The pointer still belongs
// to this container, so it is valid only while the container lives.
ImobileNativeAdObject* ImobileNativeAds::getNativeAdObject() {
    if (m_next >= m_ads.size()) return nullptr;
    return m_ads[m_next++].get();
}

void ImobileModule::setTestMode(bool testMode) { record(std::string("setTestMode(") + (testMode ? "true" : "false") + ")"); }

void ImobileModule::registerSpotFullScreen(const std::string& publisherId, const std::string& mediaId,
                                           const std::string& spotId) {
    record("registerSpotFullScreen(" + args({publisherId, mediaId, spotId}) + ")");
    checkIds(publisherId, mediaId, spotId);
    state().fullScreenSpots.insert(spotId);
}

void ImobileModule::registerSpotInline(const std::string& publisherId, const std::string& mediaId,
                                       const std::string& spotId) {
    record("registerSpotInline(" + args({publisherId, mediaId, spotId}) + ")");
    checkIds(publisherId, mediaId, spotId);
    state().inlineSpots.insert(spotId);
}

void ImobileModule::addObserverFn(const void* observer, AdNotficationType type, const std::string& spotId,
                                  std::function<void()> callback) {
    record("addObserver(" + args({num(static_cast<int>(type)), spotId}) + ")");
    State& s = state();
    // Duplicates are not merged: adding the same observer twice stores two entries with different
    // serials, and both are called on a close.
    s.observers.push_back({s.nextObserverSerial++, observer, type, spotId, std::move(callback)});
}

void ImobileModule::removeObserver(const void* observer, AdNotficationType type, const std::string& spotId) {
    record("removeObserver(" + args({num(static_cast<int>(type)), spotId}) + ")");
    std::vector<Observer>& list = state().observers;
    // Removes all entries that match the three values, including duplicates; no match is not an
    // error.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Observer& o) {
                                  return o.observer == observer && o.type == type && o.spotId == spotId;
                              }),
               list.end());
}

void ImobileModule::show(const std::string& spotId) {
    record("show(" + spotId + ")");
    State& s = state();
    if (!s.fullScreenSpots.count(spotId)) {
        engine::diag("IMOBILE", "full-screen spot '%s' is not registered; nothing shown", spotId.c_str());
        return;
    }
    // Replaces any spot already showing, so only the latest one can be closed afterwards.
    s.fullScreenShowing = spotId;
}

void ImobileModule::show(const std::string& spotId, AdType type, AdAlignPosition align, AdValignPosition valign) {
    record("show(" + args({spotId, num(static_cast<int>(type)), num(static_cast<int>(align)),
                          num(static_cast<int>(valign))}) +
           ")");
    State& s = state();
    if (!s.inlineSpots.count(spotId)) {
        engine::diag("IMOBILE", "inline spot '%s' is not registered; no banner", spotId.c_str());
        return;
    }
    s.banner = {true, align, valign};
}

int ImobileModule::getNativeAdDataFn(const std::string& spotId, std::function<void(ImobileNativeAds*)> callback,
                                     const ImobileModuleNativeAdParams& params) {
    State& s = state();
    // Taken before the spot check, so an unregistered spot uses up an id as well. The ids count up
    // from 1.
    int viewId = s.nextViewId++;
    record("getNativeAdData(" + args({spotId, num(params.adCount), params.loadImage ? "true" : "false"}) +
           ") -> " + num(viewId));
    if (!s.inlineSpots.count(spotId)) {
        // Kept anyway, like the other requests that never get an answer.
        engine::diag("IMOBILE", "native spot '%s' is not registered", spotId.c_str());
    }
    // At least one ad is delivered per request: an adCount of 0 or -3 is stored as 1, although the
    // record shows the number as given.
    s.requests[viewId] = {spotId, std::move(callback), std::max(params.adCount, 1), false};
    return viewId;
}

void ImobileModule::removeNativeAdCallback(int viewId) {
    record("removeNativeAdCallback(" + num(viewId) + ")");
    // Erasing the entry also cancels an answer that is already queued, because the posted function
    // finds nothing under the id.
    state().requests.erase(viewId);
}

bool ImobileModule::deliverNativeAd(int viewId, const std::string& title, const std::string& sponsored, int width,
                                    int height) {
    auto it = state().requests.find(viewId);
    if (it == state().requests.end() || it->second.answered) {
        engine::diag("IMOBILE", "no native-ad request %d is waiting; nothing delivered", viewId);
        return false;
    }
    // Marked now rather than when the callback runs, so a second delivery in the same frame is
    // refused and the id leaves the pending list.
    it->second.answered = true;
    // Captures the id and copies of the values, not the map iterator, which a removal before the
    // next run would invalidate.
    engine::Director::getInstance()->post([viewId, title, sponsored, width, height] {
        auto found = state().requests.find(viewId);
        if (found == state().requests.end()) return;  // removed since: no callback for this id
        std::vector<std::unique_ptr<ImobileNativeAdObject>> ads;
        for (int i = 0; i < found->second.adCount; ++i) {
            // The texture comes autoreleased; the ad object keeps its own reference.
            ads.push_back(std::make_unique<ImobileNativeAdObject>(viewId, title, sponsored,
                                                                  placeholderTexture(width, height)));
        }
        // The receiver retains the result to keep it; the pool drops the module's reference.
        auto* result = new ImobileNativeAds(std::move(ads));
        result->autorelease();
        // Called through a copy because the callback may remove its own request, which would
        // destroy the stored function while it is running.
        std::function<void(ImobileNativeAds*)> callback = found->second.callback;
        callback(result);
    });
    // True means the answer was queued; a removal before it runs still prevents the callback.
    return true;
}

std::vector<int> ImobileModule::pendingNativeAdViewIds() {
    std::vector<int> ids;
    for (const auto& [id, request] : state().requests) {
        if (!request.answered) ids.push_back(id);
    }
    return ids;
}

bool ImobileModule::fireClose(const std::string& spotId) {
    State& s = state();
    // The empty check is needed because "nothing showing" is also stored as an empty string and
    // would match an empty spot id.
    if (s.fullScreenShowing != spotId || spotId.empty()) {
        engine::diag("IMOBILE", "full-screen ad of spot '%s' is not showing; no close", spotId.c_str());
        return false;
    }
    // Cleared before the observers hear of it, so they see no ad showing and a second close for
    // the same spot fails.
    s.fullScreenShowing.clear();
    engine::Director::getInstance()->post([spotId] {
        // Works on copies, since callbacks may add or remove observers and so move the elements of
        // the live list. Observers added during the callbacks are not called for this close.
        std::vector<Observer> targets;
        for (const Observer& o : state().observers) {
            if (o.type == AdNotficationType::Close && o.spotId == spotId) targets.push_back(o);
        }
        for (const Observer& target : targets) {
            // An earlier callback may have removed this observer.
            const std::vector<Observer>& now = state().observers;
            // Compares serials rather than the observer pointer, so one that was removed and added
            // again in an earlier callback counts as new and is skipped.
            bool still = std::any_of(now.begin(), now.end(), [&](const Observer& o) { return o.serial == target.serial; });
            if (still) target.callback();
        }
    });
    return true;
}

std::string ImobileModule::getFullScreenShowing() { return state().fullScreenShowing; }

ImobileModule::Banner ImobileModule::getBanner() { return state().banner; }

// Both counters restart as well, so the first request after a reset gets view id 1 again.
void ImobileModule::reset() { state() = State(); }
