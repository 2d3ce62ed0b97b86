// The native-ad panel of the confirmation dialog and of the extra result (Japanese devices only):
// the request, the empty labels, image and click menu on the host, and their filling on arrival.
#pragma once

#include "AppSettings.h"
#include "ImobileModule.h"
#include "Types.h"

namespace engine {
class Label;
class Menu;
class Node;
class Sprite;
}  // namespace engine

// Held by value by its host. The labels, image and menu are the host's children, not owned here;
// the panel holds one reference to the ad result it shows (released by setAds(nullptr) or at the end).
class NativeAdPanel {
public:
    NativeAdPanel() = default;
    ~NativeAdPanel();
    NativeAdPanel(const NativeAdPanel&) = delete;
    NativeAdPanel& operator=(const NativeAdPanel&) = delete;

    // Registers the native spot and asks for one ad with its image; `callback` runs on `host` when
    // it arrives. Returns the request's view id.
    template <class T>
    static int request(T* host, void (T::*callback)(ImobileNativeAds*)) {
        ImobileModule::registerSpotInline(AppSettings::kImobilePublisherId, AppSettings::kImobileMediaId,
                                          AppSettings::kImobileNativeSpotId);
        ImobileModuleNativeAdParams params;
        params.adCount = 1;
        params.loadImage = true;
        return ImobileModule::getNativeAdData(AppSettings::kImobileNativeSpotId, host, callback, params);
    }

    // Drops the callback of the request with this view id, so no late answer reaches its host.
    // 0 (no request made: the device is not Japanese, or the host never asked) does nothing.
    static void unregister(int viewId);

    // Adds the empty panel to `host`, laid out in `visible`: the title and sponsor labels at z
    // `labelZ`, the image at `imageZ`, the click menu at 0.
    void build(engine::Node* host, const engine::Size& visible, int labelZ, int imageZ);
    // Shows the result's next ad with the image's top edge at `imageTop`, the labels and the click
    // area around it. A null result, a panel not built (or forgotten), or a result without an ad or
    // without an image leaves the panel as it is.
    void fill(ImobileNativeAds* ads, const engine::Size& visible, float imageTop);
    // Retains the new result (null allowed) and releases the old one.
    void setAds(ImobileNativeAds* ads);
    ImobileNativeAds* getAds() const { return heldAds; }

    engine::Label* Title = nullptr;
    engine::Label* Sponsored = nullptr;
    engine::Sprite* ImageSprite = nullptr;
    engine::Menu* ClickMask = nullptr;

private:
    ImobileNativeAds* heldAds = nullptr;
};
