// The i-mobile ad module as the game calls it (full-screen, banner and native ads), as a desktop
// fake that tests and the driver script. Its callbacks reach the game on the engine thread, queued
// to the next frame; every call into it is appended to the module-call record.
#pragma once

#include "Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture;
}

enum class AdNotficationType : int { Ready = 0, Fail = 1, Show = 2, Click = 3, Close = 4 };
// The banner is shown with AdType 1.
enum class AdType : int { Banner = 1 };
enum class AdAlignPosition : int { Left = 0, Center = 1, Right = 2 };
enum class AdValignPosition : int { Bottom = 0, Middle = 1, Top = 2 };

// A native-ad request: how many ads, and whether their images are wanted.
struct ImobileModuleNativeAdParams {
    int adCount = 1;
    bool loadImage = true;
};

// One native ad. Owned by its ImobileNativeAds, it lives as long as that result does.
class ImobileNativeAdObject {
public:
    ImobileNativeAdObject(int viewId, std::string title, std::string sponsored, engine::Texture* texture);
    ~ImobileNativeAdObject();
    ImobileNativeAdObject(const ImobileNativeAdObject&) = delete;
    ImobileNativeAdObject& operator=(const ImobileNativeAdObject&) = delete;

    const std::string& getAdTitle() const { return m_title; }
    const std::string& getAdSponsored() const { return m_sponsored; }
    // The ad image, held by this object; a sprite showing it retains its own reference.
    engine::Texture* getAdTexture2d() const { return m_texture; }
    // The player tapped the ad: recorded as "ImobileNativeAdObject::onClickNativeAd(<view id>)".
    void onClickNativeAd();

private:
    int m_viewId;
    std::string m_title;
    std::string m_sponsored;
    engine::Texture* m_texture;
};

// The answer to one native-ad request; reference-counted, the receiver retains it to keep it.
class ImobileNativeAds : public engine::Ref {
public:
    explicit ImobileNativeAds(std::vector<std::unique_ptr<ImobileNativeAdObject>> ads);
    // The next ad of the result; null when all are taken.
    ImobileNativeAdObject* getNativeAdObject();

private:
    std::vector<std::unique_ptr<ImobileNativeAdObject>> m_ads;
    size_t m_next = 0;
};

class ImobileModule {
public:
    // --- the module's operations, as the game calls them -------------------------------------
    static void setTestMode(bool testMode);
    // Ids are decimal texts: publisher 5 digits, media 6, spot 7 (others get a diagnostic).
    static void registerSpotFullScreen(const std::string& publisherId, const std::string& mediaId,
                                       const std::string& spotId);
    static void registerSpotInline(const std::string& publisherId, const std::string& mediaId,
                                   const std::string& spotId);

    // `callback` runs on `observer` when the spot sends that notification; the observer removes
    // itself before it goes. The sender passed to the callback is null.
    template <class T>
    static void addObserver(T* observer, AdNotficationType type, const std::string& spotId,
                            void (T::*callback)(engine::Ref*)) {
        addObserverFn(observer, type, spotId, [observer, callback] { (observer->*callback)(nullptr); });
    }
    static void removeObserver(const void* observer, AdNotficationType type, const std::string& spotId);

    // Shows the full-screen ad of a spot registered with registerSpotFullScreen (else nothing).
    static void show(const std::string& spotId);
    // Shows the banner of a spot registered with registerSpotInline; it stays for good.
    static void show(const std::string& spotId, AdType type, AdAlignPosition align, AdValignPosition valign);

    // Requests native ads of an inline spot; returns a new view id (from 1). The callback runs at
    // most once on `target`, never after removeNativeAdCallback with that id.
    template <class T>
    static int getNativeAdData(const std::string& spotId, T* target, void (T::*callback)(ImobileNativeAds*),
                               const ImobileModuleNativeAdParams& params) {
        return getNativeAdDataFn(spotId, [target, callback](ImobileNativeAds* ads) { (target->*callback)(ads); },
                                 params);
    }
    // 0 or an unknown id does nothing.
    static void removeNativeAdCallback(int viewId);

    // --- fake controls for tests and the driver (engine thread) ------------------------------
    // Answers a waiting request at the next frame with one ad of a w x h placeholder image.
    // False (nothing sent) when the id is unknown, was removed or has been answered already.
    static bool deliverNativeAd(int viewId, const std::string& title, const std::string& sponsored, int width = 400,
                                int height = 216);
    // View ids of the requests still waiting for an answer, oldest first.
    static std::vector<int> pendingNativeAdViewIds();
    // Closes the showing full-screen ad of a spot: its close observers are called at the next
    // frame. False when that spot's ad is not showing.
    static bool fireClose(const std::string& spotId);

    // State an overlay draws from. The full-screen spot showing ("" for none); the banner.
    static std::string getFullScreenShowing();
    struct Banner {
        bool visible = false;
        AdAlignPosition align = AdAlignPosition::Center;
        AdValignPosition valign = AdValignPosition::Bottom;
    };
    static Banner getBanner();

    // Tests: forgets spots, observers, requests and state; view ids restart at 1.
    static void reset();

private:
    static void addObserverFn(const void* observer, AdNotficationType type, const std::string& spotId,
                              std::function<void()> callback);
    static int getNativeAdDataFn(const std::string& spotId, std::function<void(ImobileNativeAds*)> callback,
                                 const ImobileModuleNativeAdParams& params);
};
